#include "standin/server/server_win.h"

#include <exception>
#include <new>
#include <utility>

#include "common/handled_exception.h"
#include "standin/model/call_log.h"
#include "standin/model/state_file.h"
#include "standin/server/class_factory_win.h"
#include "standin/server/com_object_win.h"

namespace quorvil::standin {

ComServer::ComServer(LevelModel level, std::wstring log_path)
    : editor_(std::move(level)),
      files_(std::move(log_path)),
      factory_(std::make_unique<ClassFactory>(*this)) {}

ComServer::~ComServer() { Stop(); }

bool ComServer::OpenLog() {
  // An empty log path means no log and no state file, and that counts as success.
  if (files_.log_path().empty()) return true;
  if (!files_.Open()) return false;
  WriteState();
  return true;
}

HRESULT ComServer::Start() {
  return CoRegisterClassObject(kStandinClsid, static_cast<IClassFactory*>(factory_.get()),
                               CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &registration_);
}

void ComServer::PaceStateWrites(unsigned interval_ms) { pacing_.Pace(interval_ms); }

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
    // When an exception comes after QueryInterface has filled `out`, that reference is released
    // and `out` cleared, so the caller never gets an interface along with a failure code.
    if (*out != nullptr) static_cast<IUnknown*>(std::exchange(*out, nullptr))->Release();
    // std::bad_alloc becomes E_OUTOFMEMORY; any other std::exception becomes E_UNEXPECTED.
    return dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? E_OUTOFMEMORY : E_UNEXPECTED;
  }
  return hr;
}

ComObject& ComServer::WrapperFor(host::Dispatch* object) {
  // operator[] inserts an empty entry on first use. Nothing here removes entries, so each Dispatch
  // pointer keeps the same wrapper from then on.
  std::unique_ptr<ComObject>& wrapper = wrappers_[object];
  if (wrapper == nullptr) wrapper = std::make_unique<ComObject>(*this, object);
  return *wrapper;
}

void ComServer::AfterCall(const std::string& outputs) {
  std::function<void(const std::string&)> write;
  // With no open log, `write` stays empty, so TakeLogLines is given no writer.
  if (files_.open()) write = [this](const std::string& line) { files_.WriteLine(line); };
  const std::string operation = editor_.TakeLogLines(outputs, write);
  // Calls that leave the level as it was (lookups, reads, refusals, setting what already is) cost
  // neither a state file nor a redraw: the level is only looked at after a change.
  if (editor_.change_count() == shown_changes_) return;
  shown_changes_ = editor_.change_count();
  // pacing_ decides whether the state file is written now or later by its timer.
  pacing_.Changed();
  if (on_change_) on_change_(operation);
}

void ComServer::AfterRelease(const std::string& receiver) {
  if (files_.open()) files_.WriteLine(ReleaseLine(receiver, editor_.LiveReferences()));
}

void ComServer::AfterCreate() {
  if (files_.open()) files_.WriteLine(CreateLine(editor_.LiveReferences()));
}

void ComServer::ReportEscaped() noexcept {
  const std::string text = HandledExceptionText("an exception that is not a std::exception");
  try {
    if (files_.open()) files_.WriteLine(WindowErrorLine(text));
  } catch (...) {  // NOLINT(bugprone-empty-catch): a log that cannot be written has nowhere left to go
  }
}

void ComServer::LevelChangedByWindow() {
  WriteState();
  if (on_change_) on_change_("");
}

void ComServer::WriteState() {
  if (!files_.open()) return;
  // Every write goes through Writing first, paced or not, so a timer that holds back a change is
  // cancelled and the interval starts again from now.
  pacing_.Writing();
  files_.WriteState(StateJson(editor_.level(), editor_.update_map_count()));
}

}  // namespace quorvil::standin
