// The window test's host: Quorvil's real window, built from the same code as quorvil.exe, but with
// the start-up refusal held back (its message is not shown and it does not end the program), so the
// window comes up without an editor and a driver can read it and press it from outside. After
// start-up every message and error report shows its real box; a document to open is shown in one.
//
// What the environment may ask of it besides:
//   QUORVIL_HOST_ANNOTATIONS=<file>   the system's annotation service (which names controls for
//                                     screen readers) is stood in for by one that writes every name
//                                     the window sets or clears to <file>, a line each, and accepts it
//   QUORVIL_HOST_FAILING_REPORT=1     the error report shows its box, then throws

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "app/run_win.h"
#include "ui/platform_win.h"
#include "win/text_win.h"
#include "window/controls.h"

namespace {

class WindowTestPlatform : public quorvil::Win32Platform {
 public:
  void ShowBox(quorvil::BoxKind kind, const std::string& text, quorvil::BoxFront front) override {
    if (kind == quorvil::BoxKind::kMessage && starting_) {
      OutputDebugStringA(("quorvil-window-host: held back at start-up: " + text + "\n").c_str());
      return;
    }
    Win32Platform::ShowBox(kind, text, front);
    if (kind == quorvil::BoxKind::kError && report_fails_)
      throw std::runtime_error("THE ERROR REPORT FAILED");
  }
  void Terminate() override {
    if (!starting_) Win32Platform::Terminate();
  }
  // What the shell would be asked to open is shown instead, so a driver can read it.
  void OpenDocument(const std::string& document) override {
    Win32Platform::ShowMessage("OpenDocument " + document);
  }
  void StartUpDone() { starting_ = false; }
  void FailReports() { report_fails_ = true; }

 private:
  bool starting_ = true;
  bool report_fails_ = false;
};

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// The control of Quorvil's main window that `window` is, by its name in the table; else its class.
std::string Described(HWND window) {
  if (!IsWindow(window)) return "(no window)";
  const int id = GetDlgCtrlID(window);
  wchar_t parent_class[64] = {};
  GetClassNameW(GetParent(window), parent_class, 64);
  if (std::wstring(parent_class) == L"QuorvilMainWindow" && id >= 1 && id <= quorvil::kControlCount) {
    return std::string(quorvil::ControlSpecOf(id).name);
  }
  wchar_t own_class[64] = {};
  GetClassNameW(window, own_class, 64);
  return "(a " + std::string(own_class, own_class + wcslen(own_class)) + ")";
}

std::string Utf8(const wchar_t* text) { return text != nullptr ? quorvil::win::ToUtf8(text) : "(null)"; }

std::string Property(const MSAAPROPID& property) {
  return IsEqualGUID(property, PROPID_ACC_NAME) ? "name" : "another property";
}

std::string Target(HWND hwnd, DWORD object, DWORD child) {
  return Described(hwnd) + (object == static_cast<DWORD>(OBJID_CLIENT) ? " client" : " another object") +
         (child == CHILDID_SELF ? " self" : " a child");
}

// Stands in for the system's annotation service, one object for the whole run, and writes down what
// the window asks of it. Of the service it answers only what the window uses.
class RecordingAnnotations : public IAccPropServices, public IClassFactory {
 public:
  explicit RecordingAnnotations(FILE* log) : log_(log) {}

  // IUnknown, for both interfaces: the object lives as long as the host's run.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServices)) {
      *out = static_cast<IAccPropServices*>(this);
    } else if (IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs_)); }
  LONG references() const { return refs_; }

  // IClassFactory
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return QueryInterface(iid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL /*lock*/) override { return S_OK; }

  // IAccPropServices: the window's two calls are written down.
  HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property,
                                           LPCWSTR text) override {
    Write("set " + Target(hwnd, object, child) + " " + Property(property) + " \"" + Utf8(text) + "\"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID* properties,
                                           int count) override {
    std::string what;
    for (int i = 0; i < count; ++i) what += " " + Property(properties[i]);
    Write("clear " + Target(hwnd, object, child) + what);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return Other(); }
  HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                          AnnoScope) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return Other(); }
  HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                              AnnoScope) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return Other(); }
  HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return Other(); }
  HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                               AnnoScope) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return Other(); }
  HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
    return Other();
  }
  HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
    return Other();
  }

  void Write(const std::string& line) {
    std::fprintf(log_, "%s\n", line.c_str());
    std::fflush(log_);
  }

 private:
  HRESULT Other() {
    Write("another call");
    return E_NOTIMPL;
  }

  FILE* log_;
  LONG refs_ = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show_command) {
  WindowTestPlatform platform;
  if (Environment(L"QUORVIL_HOST_FAILING_REPORT") == L"1") platform.FailReports();
  const std::wstring annotations_log = Environment(L"QUORVIL_HOST_ANNOTATIONS");
  if (annotations_log.empty()) {
    return quorvil::RunQuorvil(instance, show_command, platform,
                               {.created = [&platform] { platform.StartUpDone(); }});
  }

  // The stand-in service is registered in the apartment the window is made in, before it is made.
  FILE* log = _wfopen(annotations_log.c_str(), L"w");
  if (log == nullptr) return 2;
  const HRESULT com = CoInitialize(nullptr);
  RecordingAnnotations annotations(log);
  DWORD cookie = 0;
  if (FAILED(CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory*>(&annotations),
                                   CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie))) {
    annotations.Write("the stand-in service could not be registered");
    std::fclose(log);
    return 2;
  }
  const int exit_code = quorvil::RunQuorvil(instance, show_command, platform, {.created = [&] {
                                              platform.StartUpDone();
                                              annotations.Write("window created");
                                            }});
  CoRevokeClassObject(cookie);
  // Every reference the window took is given back by now; the registration held the last ones.
  annotations.Write("references left: " + std::to_string(annotations.references()));
  if (SUCCEEDED(com)) CoUninitialize();
  std::fclose(log);
  return exit_code;
}
