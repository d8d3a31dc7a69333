#pragma once
// The stand-in editor as a COM local server: its class, the class object's registration, the one
// IDispatch wrapper per stand-in object through which other processes reach the Editor's application,
// level, sector and surface objects (com_object_win.h; the class object is class_factory_win.h's), and
// what is written after the calls: the call log's lines and the state file (written by
// server_files_win.h, paced by state_pacing_win.h). The registration in the registry is
// registration_win.h's.

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "standin/model/editor.h"
#include "standin/model/level.h"
#include "standin/server/registration.h"
#include "standin/server/server_files_win.h"
#include "standin/server/state_pacing_win.h"

namespace quorvil::standin {

// The stand-in's own class, registered under the editor's ProgID: kStandinClsidText, read as numbers.
inline constexpr CLSID kStandinClsid = {
    kStandinClassId.data1,
    kStandinClassId.data2,
    kStandinClassId.data3,
    {kStandinClassId.data4[0], kStandinClassId.data4[1], kStandinClassId.data4[2], kStandinClassId.data4[3],
     kStandinClassId.data4[4], kStandinClassId.data4[5], kStandinClassId.data4[6], kStandinClassId.data4[7]}};

class ComObject;
class ClassFactory;

// One editor, served to every client: each CoCreateInstance gets a new application object of it.
// Lives on the thread that called CoInitialize, and outlives every COM object it hands out.
class ComServer {
 public:
  // `log_path` empty: no call log and no state file. The state file, `log_path` + ".state.json",
  // is rewritten after every call and every change in the window that leaves the level different
  // (Editor::change_count tells which calls did), unless PaceStateWrites holds the calls' back.
  ComServer(LevelModel level, std::wstring log_path);
  ~ComServer();
  ComServer(const ComServer&) = delete;
  ComServer& operator=(const ComServer&) = delete;

  // Opens the log (truncating it) and writes the first state file; false when the log cannot be
  // created. Its lines are those of call_log.h, the state file's text that of state_file.h.
  bool OpenLog();
  // From now on a call's change is written to the state file at once only if the last write is at
  // least `interval_ms` old; otherwise it waits for a timer (state_pacing_win.h) to write the level as
  // it is then, `interval_ms` after that write. A search that moves thousands of vertices then costs a
  // rewrite every `interval_ms` instead of one per vertex, and its last state is on file at most
  // `interval_ms` after its last call. Needs a message loop on this thread.
  void PaceStateWrites(unsigned interval_ms);
  // Registers the class object for as long as the server runs (CoRegisterClassObject).
  HRESULT Start();
  void Stop();

  // A new application object of the editor, as the class object hands it to each client.
  HRESULT NewApplication(REFIID riid, void** out);

  Editor& editor() { return editor_; }
  const Editor& editor() const { return editor_; }
  const std::wstring& log_path() const { return files_.log_path(); }

  // Told after every invoke from a client that changed the level (with the operation's name) and
  // after every change the window makes (with an empty name).
  void set_on_change(std::function<void(const std::string& operation)> on_change) {
    on_change_ = std::move(on_change);
  }
  // The window changed the level: rewrites the state file and tells the listener.
  void LevelChangedByWindow();
  // An exception ended a handler of one of the server's windows (the editor's window, the state
  // file's timer): its text goes to the log. Only inside a catch block.
  void ReportEscaped() noexcept;

  // For the COM objects: the one IDispatch that serves `object` (made on first use).
  ComObject& WrapperFor(host::Dispatch* object);
  // For the COM objects: after a client's call, with the by-reference values it got back ("" none).
  void AfterCall(const std::string& outputs);
  // For the COM objects: no client holds `receiver` ("sector[1]", ...) any more.
  void AfterRelease(const std::string& receiver);

 private:
  void AfterCreate();
  void WriteState();

  Editor editor_;
  ServerFiles files_;
  // The editor's change count when the state file and the listener last heard of the level.
  std::uint64_t shown_changes_ = 0;
  StatePacing pacing_{[this] { WriteState(); }, [this] { ReportEscaped(); }};
  std::map<host::Dispatch*, std::unique_ptr<ComObject>> wrappers_;
  std::unique_ptr<ClassFactory> factory_;
  DWORD registration_ = 0;
  std::function<void(const std::string&)> on_change_;
};

}  // namespace quorvil::standin
