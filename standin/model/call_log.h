#pragma once
// The stand-in's call log: every lookup and invoke with its answer, and the text of each, as the
// tests read it and as the COM server writes it to its log file, a line each:
//   call <call text> -> <answer>[ out(<by-reference values after the call>)] refs=N
//   lookup <receiver>.GetIDsOfNames("<name>") -> DISPID <n> | error: <text> refs=N
//   create app refs=N                a client's new application object
//   release <receiver> refs=N        no client holds that object any more
//   window error: <text>             an exception that ended a handler of one of the server's windows:
//                                    the stand-in's window, or the state file's timer (state_pacing_win.h)
// N being the editor's live references then.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arg.h"
#include "host/dispatch_ptr.h"

namespace quorvil::standin {

struct LoggedCall {
  bool lookup = false;   // true: a GetIDsOfNames; false: an Invoke
  std::string receiver;  // "app", "level", "sector[2]", "surface[2,1]"
  std::string name;      // the operation name as asked ("#<dispid>" for an invoke of an unknown DISPID)
  host::InvokeKind kind = host::InvokeKind::kMethod;  // for invokes
  // e.g. "sector[1].SetVertex(&4, &1.5, &0, &-2)"; for lookups receiver.GetIDsOfNames("Name")
  std::string text;
  std::string answer;  // Variant::Describe() of the answer ("DISPID <n>" for lookups), or "error: <text>"
  bool failed = false;
  // Which object was asked: its number among those handed out, from 1, as receiver texts repeat for
  // each object fetched anew.
  int object = 0;
};

// "sector[1].SetVertex(&4, &1.5, &0, &-2)", "app.MapMode=1": an invoke as the log writes it.
std::string CallText(std::string_view receiver, std::string_view name, host::InvokeKind kind,
                     std::span<const host::Arg> args);
// "app.GetIDsOfNames(\"Version\")": a lookup as the log writes it.
std::string LookupText(std::string_view receiver, std::string_view name);
// "&0, &5": what the by-reference arguments hold (after the call); "" when none is by reference.
std::string OutputsText(std::span<const host::Arg> args);

// The log file's lines; `outputs` as OutputsText gives them, for a call.
std::string LogLine(const LoggedCall& call, std::string_view outputs, int refs);
std::string CreateLine(int refs);
std::string ReleaseLine(std::string_view receiver, int refs);
std::string WindowErrorLine(std::string_view text);

class CallLog {
 public:
  // Adds the entry unless the log is paused.
  void Record(LoggedCall entry) {
    if (keep_) entries_.push_back(std::move(entry));
  }
  bool keeping() const { return keep_; }
  void Keep(bool keep) { keep_ = keep; }
  void Clear() { entries_.clear(); }
  const std::vector<LoggedCall>& entries() const { return entries_; }
  std::vector<std::string> Calls() const;  // `text` of every invoke (no lookups), in order

 private:
  std::vector<LoggedCall> entries_;
  bool keep_ = true;
};

}  // namespace quorvil::standin
