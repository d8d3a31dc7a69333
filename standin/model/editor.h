#pragma once
// The stand-in editor: the application, level, sector and surface objects of the JED editor, answering
// every operation the program calls, strictly, from a level model (the operations and the rules of
// their arguments: operations.def, operations.h; what each does: operation_behaviour.h). It records
// every call (call_log.h), keeps the reference counts of the objects it hands out, and fails on demand
// (faults.h).
//
// Names are resolved case-insensitively, as automation servers do. Arguments must have exactly the
// type an operation takes (no coercion), passed by value or by reference as it takes them. A failed
// call changes nothing. Not thread-safe: one caller at a time, as in a single-threaded apartment.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/arg.h"
#include "host/dispatch_ptr.h"
#include "host/editor_error.h"
#include "host/variant.h"
#include "standin/model/call_log.h"
#include "standin/model/faults.h"
#include "standin/model/level.h"
#include "standin/model/operation_behaviour.h"
#include "standin/model/operations.h"

namespace quorvil::standin {

class StandinObject;

// Makes and keeps every object its operations hand out (the behaviours ask it as their ObjectMaker).
class Editor final : private ObjectMaker {
 public:
  explicit Editor(LevelModel level);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // A new application object, one reference for the caller (as CoCreateInstance).
  host::DispatchPtr CreateApp();

  LevelModel& level();
  const LevelModel& level() const;

  const std::vector<LoggedCall>& log() const;
  std::vector<std::string> Calls() const;  // `text` of every invoke (no lookups), in order
  void ClearLog();
  // After a client's call: hands each entry the call left in the log, as its line of the log file
  // (LogLine, with `outputs`, the by-reference values after the call, and the live references), to
  // `write` unless it is empty, then clears the log. Answers the name of the last operation invoked
  // ("" when none). The COM server writes its log file so, and the log's tests read it so.
  std::string TakeLogLines(std::string_view outputs, const std::function<void(const std::string&)>& write);
  // Stops (false) or resumes recording calls in the log; counts and faults go on either way. A long
  // search over large surfaces makes millions of calls.
  void KeepLog(bool keep);
  int invoke_count() const;  // invokes since construction

  // Every object handed out (application, level, sector, surface objects) is kept here, never freed
  // while the Editor lives, with its count; the Editor must outlive every reference to them.
  // The sum of the counts of all objects handed out, kept as they change: asking costs the same however
  // many objects a long search has been handed.
  int LiveReferences() const { return live_references_; }
  // e.g. "surface[0,2] released more often than referenced"
  std::vector<std::string> ReferenceProblems() const;

  // Faults on demand. `receiver` "" matches any object, "sector" or "surface" any object of that kind,
  // otherwise the receiver's exact text ("surface[1,4]"); `name` matches case-insensitively. The call
  // is still checked and logged, its effects do not happen, and the answer is replaced; times = -1
  // forever, else that many calls. A later override of the same call takes precedence.
  void OverrideAnswer(std::string receiver, std::string name, host::Variant answer, int times = -1);
  // The k-th invoke from now (1 = the next) fails with EditorError(fault, text) and has no effect.
  void FailAtInvoke(int k, host::Fault fault = host::Fault::kException,
                    std::string text = "injected failure");
  // From now every k-th invoke (the k-th, 2k-th, ... from now) fails with an editor exception
  // "injected failure at call N", N its number since construction, and has no effect; k = 0 stops it.
  void FailEveryInvoke(int k);
  // From now every GetIDsOfNames and Invoke fails with Fault::kDisconnected.
  void GoAway();
  // The editor vanishes at the k-th invoke from now (that call fails too).
  void GoAwayAtInvoke(int k);
  bool gone() const { return faults_.gone(); }

  // How often Update, UpdateSector and UpdateMap ran (the last is the map redraw count).
  int update_count() const { return counts_.updates; }
  int update_sector_count() const { return counts_.sector_updates; }
  int update_map_count() const { return counts_.map_updates; }

  // Goes up with every call that changed the level (a vertex, the current surface, a multiselection,
  // an adjoin, the map mode, the map's redraw count); calls that only read it, refused calls and calls
  // that set what already was leave it alone. Lets a listener skip its work after such calls.
  std::uint64_t change_count() const { return counts_.changes; }

 private:
  friend class StandinObject;

  host::DispId Lookup(const StandinObject& object, std::string_view name);
  host::Variant Invoke(StandinObject& object, host::DispId id, host::InvokeKind kind,
                       std::span<host::Arg> args);
  // A call's faults on demand, its receiver and its row's rules checked, then the row's behaviour
  // (only checking the values when an override replaces the answer).
  host::Variant Checked(StandinObject& object, const StandinOperation* op, host::DispId id,
                        host::InvokeKind kind, std::span<host::Arg> args, int number);
  host::Variant NewObject(ObjectKind kind, std::int32_t sc, std::int32_t sf) override;
  void ReleasedTooOften(const StandinObject& object);

  LevelModel level_;
  std::vector<std::unique_ptr<StandinObject>> objects_;
  CallLog log_;
  Faults faults_;
  int invoke_count_ = 0;
  std::vector<std::string> reference_problems_;
  OperationCounts counts_;
  int live_references_ = 0;
};

}  // namespace quorvil::standin
