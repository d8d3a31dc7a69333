#include "standin/server_win.h"

#include <exception>
#include <new>
#include <utility>

#include "standin/call_log.h"
#include "standin/class_factory_win.h"
#include "standin/com_object_win.h"
#include "standin/state_file.h"

namespace quorvil::standin {

namespace {

ComServer* paced_server = nullptr;  // the server whose held-back writes the thread timer makes

}  // namespace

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
