#include "standin/server_win.h"

#include <oleauto.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arg.h"
#include "host/dispatch_win.h"
#include "host/text_win.h"
#include "standin/call_log.h"
#include "standin/server_object_win.h"
#include "standin/state_file.h"
#include "win/com_owners.h"

namespace quorvil::standin {

namespace {

using host::Arg;
using host::EditorError;
using host::Fault;

ComServer* paced_server = nullptr;  // the server whose held-back writes the thread timer makes

// A BSTR of UTF-8 text; the caller owns it.
BSTR NewBstr(std::string_view text) {
  const std::wstring wide = host::ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The HRESULT that says why the stand-in refused a call: the one the refusal carries, else its fault's.
HRESULT RefusalCode(const EditorError& error) {
  return error.hresult() != 0 ? static_cast<HRESULT>(error.hresult())
                              : static_cast<HRESULT>(HResultOf(error.fault()));
}

// Fills in the caller's EXCEPINFO, when it gave one, for an answer of DISP_E_EXCEPTION.
void Describe(EXCEPINFO* exception, std::string_view description, HRESULT code) {
  if (exception == nullptr) return;
  win::ScopedExcepInfo info;
  EXCEPINFO& fields = *info.Receive();
  fields.bstrSource = SysAllocString(kProgId);
  fields.bstrDescription = NewBstr(description);
  fields.scode = code;
  *exception = info.Release();
}

// The argument a VARIANT passes, as the stand-in takes it; empty for a type it cannot be given.
std::optional<Arg> ArgOf(VARIANT& value, bool unwrapped) {
  const VARTYPE type = V_VT(&value);
  if (type == (VT_BYREF | VT_I4)) {
    if (V_I4REF(&value) == nullptr) return std::nullopt;
    return Arg::IntRef(*reinterpret_cast<std::int32_t*>(V_I4REF(&value)));
  }
  if (type == (VT_BYREF | VT_R8)) {
    if (V_R8REF(&value) == nullptr) return std::nullopt;
    return Arg::DoubleRef(*V_R8REF(&value));
  }
  if (type == (VT_BYREF | VT_VARIANT)) {
    if (unwrapped || V_VARIANTREF(&value) == nullptr) return std::nullopt;
    return ArgOf(*V_VARIANTREF(&value), true);
  }
  if ((type & VT_BYREF) != 0) return std::nullopt;
  if (type == VT_I4) return Arg::Int(static_cast<std::int32_t>(V_I4(&value)));
  try {
    return Arg::Value(host::FromVariant(value));
  } catch (const EditorError&) {
    return std::nullopt;  // arrays, records and the like: nothing of ours to hand on
  }
}

// The caller's position of the argument a stand-in refusal names ("argument 2 of GetCurSF ...").
std::optional<UINT> RefusedArgument(std::string_view text, UINT count) {
  constexpr std::string_view kPrefix = "argument ";
  if (text.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  UINT number = 0;
  const char* begin = text.data() + kPrefix.size();
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), number);
  if (ec != std::errc{} || number == 0 || number > count) return std::nullopt;
  return number - 1;
}

}  // namespace

// Serves one stand-in object over COM, and lives as long as the server, as the stand-in object does.
// The stand-in object holds one reference while the wrapper has any holder: COM's marshaller takes
// several of its own for one object a client holds (as many as interfaces the client asked for), so
// the Editor's counts are the objects held, which is what a client can be judged by.
class ComObject final : public ServerObject<ComObject, IDispatch> {
 public:
  ComObject(ComServer& server, host::Dispatch* object) : server_(server), object_(object) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*lcid*/, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID /*lcid*/,
                                          DISPID* ids) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (names == nullptr || ids == nullptr || names[0] == nullptr) return E_POINTER;
    // The operations take no named arguments: every name after the first is unknown, and the first
    // until it is found.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    try {
      HRESULT hr = count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
      try {
        ids[0] = static_cast<DISPID>(object_->GetIDsOfNames(host::ToUtf8(names[0])));
      } catch (const EditorError& error) {
        hr = RefusalCode(error);  // DISP_E_UNKNOWNNAME for a name the object lacks
      }
      Called();
      return hr;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception&) {
      return E_UNEXPECTED;  // a fault of the stand-in itself; a lookup has no EXCEPINFO to tell it in
    }
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID /*lcid*/, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument) override {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    DISPPARAMS none{};
    if (params == nullptr) params = &none;
    const UINT count = params->cArgs;
    if (count > 0 && params->rgvarg == nullptr) return E_POINTER;
    if (params->cNamedArgs > 0) {
      const bool put_value = (flags & DISPATCH_PROPERTYPUT) != 0 && params->cNamedArgs == 1 &&
                             params->rgdispidNamedArgs != nullptr &&
                             params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
      if (!put_value) return DISP_E_NONAMEDARGS;
    }
    try {
      // Automation passes the arguments last first; a put's value, named DISPID_PROPERTYPUT, comes
      // first and so ends up last, where the stand-in wants it.
      std::vector<Arg> args;
      args.reserve(count);
      for (UINT i = 0; i < count; ++i) {
        const UINT slot = count - 1 - i;
        std::optional<Arg> arg = ArgOf(params->rgvarg[slot], false);
        if (!arg) {
          if (bad_argument != nullptr) *bad_argument = slot;
          return DISP_E_TYPEMISMATCH;
        }
        args.push_back(std::move(*arg));
      }
      try {
        host::Variant answer =
            object_->Invoke(static_cast<host::DispId>(id), static_cast<host::InvokeKind>(flags), args);
        win::ScopedVariant out;  // the caller's only once the call has succeeded
        if (result != nullptr) ToResult(answer, *out.Receive());
        answer = host::Variant();  // the log counts the references the caller holds, not ours
        Called(OutputsText(args));
        if (result != nullptr) *result = out.Release();
        return S_OK;
      } catch (const EditorError& error) {
        Called();
        return Refusal(error, count, exception, bad_argument);
      }
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
      return Faulted(error, exception);
    }
  }

 private:
  friend class ServerObject<ComObject, IDispatch>;

  void OnFirstHeld() { object_->AddRef(); }
  void OnLastReleased() {
    object_->Release();
    server_.AfterRelease(!receiver_.empty() ? receiver_ : !origin_.empty() ? origin_ : "an object");
  }
  void OnReleasedTooOften() { object_->Release(); }  // the stand-in records the extra release

  // Names the object in release lines by the receiver the stand-in logged for its first call, and
  // before that by the call whose answer it was.
  void Called(const std::string& outputs = "") {
    if (receiver_.empty() && !server_.editor().log().empty())
      receiver_ = server_.editor().log().back().receiver;
    server_.AfterCall(outputs);
  }

  void ToResult(const host::Variant& answer, VARIANT& out) {
    if (answer.type() != host::VarType::kObject) {
      host::ToVariant(answer, out);
      return;
    }
    V_VT(&out) = VT_DISPATCH;
    V_DISPATCH(&out) = nullptr;
    if (host::Dispatch* object = answer.as_object().get(); object != nullptr) {
      ComObject& wrapper = server_.WrapperFor(object);
      if (wrapper.origin_.empty() && !server_.editor().log().empty()) {
        wrapper.origin_ = "answer of " + server_.editor().log().back().text;
      }
      wrapper.AddRef();  // the reference `out` hands to the caller
      V_DISPATCH(&out) = &wrapper;
    }
  }

  // A call the stand-in refused: the HRESULT of its fault, the refused argument for a type mismatch
  // when the refusal names it, and the stand-in's text for its own failures.
  static HRESULT Refusal(const EditorError& error, UINT count, EXCEPINFO* exception, UINT* bad_argument) {
    const HRESULT hr = RefusalCode(error);
    if (hr == DISP_E_TYPEMISMATCH && bad_argument != nullptr) {
      if (std::optional<UINT> position = RefusedArgument(error.what(), count)) {
        *bad_argument = count - 1 - *position;
      }
    }
    // The editor's own failures carry no code of their own.
    if (hr == DISP_E_EXCEPTION) Describe(exception, error.what(), E_FAIL);
    return hr;
  }

  // An exception the stand-in has no refusal for is a fault of its own, told with its text.
  static HRESULT Faulted(const std::exception& error, EXCEPINFO* exception) noexcept {
    try {
      Describe(exception, error.what(), E_UNEXPECTED);
      return DISP_E_EXCEPTION;
    } catch (const std::exception&) {
      return E_UNEXPECTED;
    }
  }

  ComServer& server_;
  host::Dispatch* object_;
  std::string receiver_;  // as the stand-in names it in the log, once called
  std::string origin_;    // the call that answered it, until then
};

// The class object: every instance it makes is a new application object of the one editor.
class ClassFactory final : public ServerObject<ClassFactory, IClassFactory> {
 public:
  explicit ClassFactory(ComServer& server) : server_(server) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return server_.NewApplication(riid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL /*lock*/) override { return S_OK; }

 private:
  ComServer& server_;
};

ComServer::ComServer(LevelModel level, std::wstring log_path)
    : editor_(std::move(level)),
      log_path_(std::move(log_path)),
      factory_(std::make_unique<ClassFactory>(*this)) {}

ComServer::~ComServer() {
  Stop();
  if (pace_timer_ != 0) KillTimer(nullptr, pace_timer_);
  if (paced_server == this) paced_server = nullptr;
  if (log_ != nullptr) std::fclose(log_);
}

bool ComServer::OpenLog() {
  if (log_path_.empty()) return true;
  log_ = _wfopen(log_path_.c_str(), L"wb");
  if (log_ == nullptr) return false;
  WriteState();
  return true;
}

HRESULT ComServer::Start() {
  return CoRegisterClassObject(kStandinClsid, static_cast<IClassFactory*>(factory_.get()),
                               CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registration_);
}

void ComServer::PaceStateWrites(unsigned interval_ms) {
  pace_ms_ = interval_ms;
  paced_server = this;
}

void CALLBACK ComServer::OnPaceTimer(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  if (paced_server == nullptr || paced_server->pace_timer_ != timer) return;
  paced_server->pace_timer_ = 0;
  paced_server->WriteState();
}

void ComServer::WriteStateSoon() {
  if (pace_ms_ == 0 || GetTickCount64() - last_write_ms_ >= pace_ms_) {
    WriteState();
    return;
  }
  if (pace_timer_ != 0) return;  // the write already waiting takes this change along
  const ULONGLONG due = last_write_ms_ + pace_ms_ - GetTickCount64();
  pace_timer_ = SetTimer(nullptr, 0, static_cast<UINT>(due), &ComServer::OnPaceTimer);
  if (pace_timer_ == 0) WriteState();  // no timer to wait for
}

void ComServer::Stop() {
  if (registration_ != 0) CoRevokeClassObject(registration_);
  registration_ = 0;
}

HRESULT ComServer::NewApplication(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  HRESULT hr = E_FAIL;
  try {
    {
      host::DispatchPtr app = editor_.CreateApp();
      hr = WrapperFor(app.get()).QueryInterface(riid, out);
    }
    AfterCreate();
  } catch (const std::exception& error) {
    if (*out != nullptr) static_cast<IUnknown*>(std::exchange(*out, nullptr))->Release();
    return dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? E_OUTOFMEMORY : E_UNEXPECTED;
  }
  return hr;
}

ComObject& ComServer::WrapperFor(host::Dispatch* object) {
  std::unique_ptr<ComObject>& wrapper = wrappers_[object];
  if (wrapper == nullptr) wrapper = std::make_unique<ComObject>(*this, object);
  return *wrapper;
}

void ComServer::AfterCall(const std::string& outputs) {
  std::string operation;  // of the last invoke
  for (const LoggedCall& call : editor_.log()) {
    if (!call.lookup) operation = call.name;
    if (log_ == nullptr) continue;
    WriteLogLine(LogLine(call, outputs, editor_.LiveReferences()));
  }
  editor_.ClearLog();
  // Calls that leave the level as it was (lookups, reads, refusals, setting what already is) cost
  // neither a state file nor a redraw: the level is only looked at after a change.
  if (editor_.change_count() == shown_changes_) return;
  shown_changes_ = editor_.change_count();
  WriteStateSoon();
  if (on_change_) on_change_(operation);
}

void ComServer::AfterRelease(const std::string& receiver) {
  if (log_ != nullptr) WriteLogLine(ReleaseLine(receiver, editor_.LiveReferences()));
}

void ComServer::AfterCreate() {
  if (log_ != nullptr) WriteLogLine(CreateLine(editor_.LiveReferences()));
}

void ComServer::LevelChangedByWindow() {
  WriteState();
  if (on_change_) on_change_("");
}

void ComServer::WriteLogLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), log_);
  std::fputc('\n', log_);
  std::fflush(log_);
}

// Written beside and then moved over the old one, so a reader never sees half a file.
void ComServer::WriteState() {
  if (log_ == nullptr) return;
  if (pace_timer_ != 0) {
    KillTimer(nullptr, pace_timer_);  // this write takes the held-back change along
    pace_timer_ = 0;
  }
  last_write_ms_ = GetTickCount64();
  std::string state = StateJson(editor_.level(), editor_.update_map_count());
  if (state == last_state_) return;
  const std::wstring path = log_path_ + L".state.json";
  const std::wstring temporary = path + L".tmp";
  std::FILE* file = _wfopen(temporary.c_str(), L"wb");
  if (file == nullptr) return;
  const bool written = std::fwrite(state.data(), 1, state.size(), file) == state.size();
  if (std::fclose(file) == 0 && written &&
      MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    last_state_ = std::move(state);
  }
}

}  // namespace quorvil::standin
