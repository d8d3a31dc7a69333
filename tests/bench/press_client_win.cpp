// quorvil-press-client: the editor calls of one ADJOIN press whose every trial fails, made with raw
// IDispatch, for the Wine benchmark (tests/bench/wine_bench.sh), which sets them beside quorvil.exe.
//
//   quorvil-press-client windowless   no window of its own (COM's hidden one only)
//   quorvil-press-client window       behind a bare Win32 window with Quorvil's child controls
//                                      (the same classes, styles and places), and nothing else
//
// It connects to JED.App and makes the calls of Quorvil's create event as quorvil.exe does, then times
// the calls of an ADJOIN press with all three checks ticked: the same names, call kinds, arguments by
// value or by reference, in the same order, GetIDsOfNames before each Invoke, and each object let go
// where quorvil.exe lets it go. The level must make every trial fail with every check passing
// (standin/levels/make_levels.py bench): any other answer ends the run with status 1. Prints
//   seconds: <the press>   calls: <invokes of the press>   message: CANNOT MAKE A VALID ADJOIN

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/raw_variants_win.h"
#include "window/child_window_win.h"
#include "window/controls.h"

namespace {

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

using quorvil::testing::I4;
using quorvil::testing::RefI4;
using quorvil::testing::RefR8;

constexpr WORD kMethod = DISPATCH_METHOD;
constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;  // a value without arguments
constexpr WORD kPut = DISPATCH_PROPERTYPUT;

class Press {
 public:
  long calls() const { return calls_; }

  // GetIDsOfNames, then Invoke; `args` in the caller's order (automation wants them last first).
  VARIANT Call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args = {}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) Fail("GetIDsOfNames failed");
    VARIANT slots[4];
    const UINT count = static_cast<UINT>(args.size());
    for (UINT i = 0; i < count; ++i) slots[count - 1 - i] = args[i];
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS params{count > 0 ? slots : nullptr, nullptr, count, 0};
    if (flags == kPut) {
      params.rgdispidNamedArgs = &put_id;
      params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    UINT bad_argument = 0;
    VARIANT result;
    VariantInit(&result);
    ++calls_;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, flags == kPut ? nullptr : &result,
                        &info, &bad_argument);
    if (FAILED(hr)) Fail("Invoke failed");
    return result;
  }

  IDispatch* Object(IDispatch* object, const wchar_t* name, std::vector<VARIANT> args) {
    VARIANT answer = Call(object, name, kMethod, std::move(args));
    if (V_VT(&answer) != VT_DISPATCH || V_DISPATCH(&answer) == nullptr) Fail("no object answered");
    return V_DISPATCH(&answer);  // the reference the answer held
  }
  IDispatch* Level() {
    VARIANT answer = Call(app, L"Level", kGet);
    if (V_VT(&answer) != VT_DISPATCH || V_DISPATCH(&answer) == nullptr) Fail("Level answered no object");
    return V_DISPATCH(&answer);
  }
  LONG Int(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args = {}) {
    VARIANT answer = Call(object, name, flags, std::move(args));
    if (V_VT(&answer) != VT_I4) Fail("no 32-bit integer answered");
    return V_I4(&answer);
  }
  void True(IDispatch* object, const wchar_t* name) {
    VARIANT answer = Call(object, name, kGet);
    if (V_VT(&answer) != VT_BOOL || V_BOOL(&answer) == VARIANT_FALSE)
      Fail("a check failed: every one must pass");
  }
  void Done(IDispatch* object, const wchar_t* name, std::vector<VARIANT> args = {}) {
    VARIANT answer = Call(object, name, kMethod, std::move(args));
    VariantClear(&answer);
  }

  // The create event: the version, then the selection.
  void Connect() {
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(L"JED.App", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&app))) ||
        app == nullptr) {
      Fail("JED.App cannot be created");
    }
    VARIANT version = Call(app, L"Version", kGet);
    VariantClear(&version);
    Call(app, L"MapMode", kPut, {I4(1)});
    if (Int(app, L"NMultiSelected", kMethod, {I4(1)}) == 0) Fail("nothing is multiselected");
    Done(app, L"GetCurSF", {RefI4(&stay_sc), RefI4(&stay_sf)});
    Done(app, L"GetSelectedSF", {I4(0), RefI4(&move_sc), RefI4(&move_sf)});
  }

  // ADJOIN with all three checks ticked, over surfaces that never adjoin.
  void Adjoin() {
    IDispatch* level = Level();
    stay_sector = Object(level, L"GetSector", {RefI4(&stay_sc)});
    level->Release();
    level = Level();
    move_sector = Object(level, L"GetSector", {RefI4(&move_sc)});
    level->Release();
    stay_surface = Object(stay_sector, L"GetSurface", {RefI4(&stay_sf)});
    move_surface = Object(move_sector, L"GetSurface", {RefI4(&move_sf)});
    True(stay_sector, L"IsConvex");
    True(move_sector, L"IsConvex");
    True(stay_surface, L"IsConvex");
    True(move_surface, L"IsConvex");
    True(stay_surface, L"IsPlanar");
    True(move_surface, L"IsPlanar");
    if (Int(stay_surface, L"GetAdjoinSC", kGet) != -1 || Int(move_surface, L"GetAdjoinSC", kGet) != -1) {
      Fail("a surface is already adjoined");
    }
    n = Int(stay_surface, L"NVertices", kGet);
    if (Int(move_surface, L"NVertices", kGet) != n) Fail("the vertex counts differ");

    saved.resize(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
      vertex_index = Int(move_surface, L"GetVertex", kMethod, {I4(i)});
      ReadSectorVertex(move_sector, saved[i].x, saved[i].y, saved[i].z);
    }
    for (const bool reversed : {false, true}) {
      for (LONG k = 0; k < n; ++k) RunTrial(reversed, k);
    }
  }

  void RunTrial(bool reversed, LONG k) {
    for (LONG i = 0; i < n; ++i) {
      double x = 0.0, y = 0.0, z = 0.0;
      vertex_index = Int(stay_surface, L"GetVertex", kMethod, {I4(i)});
      ReadSectorVertex(stay_sector, x, y, z);
      LONG j = reversed ? n - 1 - i - k : k + i;
      if (j < 0) j += n;
      if (j > n - 1) j -= n;
      vertex_index = Int(move_surface, L"GetVertex", kMethod, {RefI4(&j)});
      Done(move_sector, L"SetVertex", {RefI4(&vertex_index), RefR8(&x), RefR8(&y), RefR8(&z)});
    }
    JedUpdate();
    True(move_sector, L"IsConvex");
    CheckMoveSectorSurfaces(L"IsConvex");
    CheckMoveSectorSurfaces(L"IsPlanar");
    Done(app, L"SetCurSF", {RefI4(&stay_sc), RefI4(&stay_sf)});
    Done(app, L"SendKey", {I4(0), I4(65)});
    if (Int(stay_surface, L"GetAdjoinSC", kGet) != -1) Fail("a trial adjoined");
    RestoreMoveSurface();
  }

  void ReadSectorVertex(IDispatch* sector, double& x, double& y, double& z) {
    x = y = z = std::numeric_limits<double>::quiet_NaN();
    Done(sector, L"GetVertex", {RefI4(&vertex_index), RefR8(&x), RefR8(&y), RefR8(&z)});
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) Fail("GetVertex gave no coordinates");
  }

  void CheckMoveSectorSurfaces(const wchar_t* check) {
    const LONG last = Int(move_sector, L"NSurfaces", kGet) - 1;
    IDispatch* surface = nullptr;  // each fetch replaces the one before, as quorvil.exe's EditorRef
    for (LONG s = 0; s <= last; ++s) {
      IDispatch* next = Object(move_sector, L"GetSurface", {I4(s)});
      if (surface != nullptr) surface->Release();
      surface = next;
      True(surface, check);
    }
    if (surface != nullptr) surface->Release();
  }

  void RestoreMoveSurface() {
    for (LONG i = 0; i < n; ++i) {
      vertex_index = Int(move_surface, L"GetVertex", kMethod, {I4(i)});
      Done(move_sector, L"SetVertex",
           {RefI4(&vertex_index), RefR8(&saved[i].x), RefR8(&saved[i].y), RefR8(&saved[i].z)});
    }
    JedUpdate();
  }

  void JedUpdate() {
    const LONG last = Int(move_sector, L"NSurfaces", kGet) - 1;
    IDispatch* surface = nullptr;
    for (LONG i = 0; i <= last; ++i) {
      IDispatch* next = Object(move_sector, L"GetSurface", {I4(i)});
      if (surface != nullptr) surface->Release();
      surface = next;
      Done(surface, L"Update");
    }
    Done(surface, L"UpdateSector");
    Done(stay_surface, L"Update");
    Done(stay_surface, L"UpdateSector");
    Done(app, L"UpdateMap");
    if (surface != nullptr) surface->Release();
  }

  // In quorvil.exe's order: the move surface, the stay surface, the sectors, the application.
  void Release() {
    for (IDispatch** object : {&move_surface, &stay_surface, &move_sector, &stay_sector, &app}) {
      if (*object != nullptr) (*object)->Release();
      *object = nullptr;
    }
  }

  IDispatch* app = nullptr;
  IDispatch* stay_sector = nullptr;
  IDispatch* move_sector = nullptr;
  IDispatch* stay_surface = nullptr;
  IDispatch* move_surface = nullptr;
  LONG stay_sc = 0, stay_sf = 0, move_sc = 0, move_sf = 0, vertex_index = 0, n = 0;
  struct Saved {
    double x = 0.0, y = 0.0, z = 0.0;
  };
  std::vector<Saved> saved;

 private:
  long calls_ = 0;
};

// A top-level window at Quorvil's place and size with its child controls, as bare as Win32 makes
// them: the system's window procedures, no fonts, colours, hints, subclasses or cursor of its own.
HWND CreateBareWindow(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"QuorvilBenchBareWindow";
  if (RegisterClassExW(&window_class) == 0) return nullptr;
  const quorvil::WindowSpec& w = quorvil::kWindow;
  const HWND window =
      CreateWindowExW(0, window_class.lpszClassName, L"Quorvil bench client", WS_OVERLAPPEDWINDOW, w.left,
                      w.top, w.outer_width, w.outer_height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  for (const quorvil::ControlSpec& spec : quorvil::kControls) {
    const quorvil::ChildWindowClass child_window = quorvil::ChildWindowOf(spec);
    const std::wstring caption(spec.caption.begin(), spec.caption.end());  // ASCII captions
    CreateWindowExW(0, child_window.window_class, caption.c_str(), child_window.style, spec.left, spec.top,
                    spec.width, spec.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                    instance, nullptr);
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

// Lets the new window settle (show, activate, paint) before the press, as Quorvil's has by then.
void PumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode != L"windowless" && mode != L"window") {
    Print("usage: quorvil-press-client windowless|window");
    return 2;
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  int status = 0;
  {
    HWND window = nullptr;
    if (mode == L"window") {
      window = CreateBareWindow(GetModuleHandleW(nullptr));
      if (window == nullptr) {
        Print("error: the window cannot be created");
        return 1;
      }
      PumpFor(500);
    }
    Press press;
    try {
      press.Connect();
      const long before = press.calls();
      LARGE_INTEGER frequency{}, start{}, end{};
      QueryPerformanceFrequency(&frequency);
      QueryPerformanceCounter(&start);
      press.Adjoin();
      QueryPerformanceCounter(&end);
      const double seconds =
          static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
      char text[64];
      std::snprintf(text, sizeof text, "seconds: %.3f", seconds);
      Print(text);
      Print("calls: " + std::to_string(press.calls() - before));
      Print("message: CANNOT MAKE A VALID ADJOIN");
    } catch (const std::exception& e) {
      Print(std::string("error: ") + e.what() + " after " + std::to_string(press.calls()) + " calls");
      status = 1;
    }
    press.Release();
    if (window != nullptr) DestroyWindow(window);
  }
  CoUninitialize();
  return status;
}
