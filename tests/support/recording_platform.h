#pragma once
// A Platform that records what the program asked of the system, in order, and connects to an
// in-process stand-in editor instead of COM; and the search's host, recording into the same events.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "report/press_history.h"
#include "support/fake_journal_files.h"
#include "ui/platform.h"
#include "ui/search_host.h"

namespace quorvil::testing {

class RecordingPlatform : public Platform {
 public:
  // Everything the program asked of the platform and of the search's host, e.g. "message: TEXT",
  // "error: TEXT", "terminate", "open: ADDRESS", "create: JED.App", "busy", "idle", "box forward".
  std::vector<std::string> events;
  // What CreateObject hands out; empty: connecting fails.
  std::function<host::DispatchPtr()> connect;
  // Runs while a message or error box would be shown, as a user acting while it is up.
  std::function<void()> while_box_shown;
  // What Now answers: the clock a test sets.
  LocalTime now{2026, 12, 17, 14, 2, 31};
  // The folder of the search journals.
  FakeJournalFiles journals;
  // What AskYesNo answers; none: No.
  std::function<bool(const std::string& question)> answer;

  // How each box was to come before the user, in the order of the boxes.
  std::vector<BoxFront> fronts;
  // What OwnWindowInFront answers.
  bool own_window_in_front = true;

  void ShowBox(BoxKind kind, const std::string& text, BoxFront front) override {
    fronts.push_back(front);
    Box((kind == BoxKind::kError ? "error: " : "message: ") + text);
  }
  bool OwnWindowInFront() override { return own_window_in_front; }
  void BringBoxForward() override { events.emplace_back("box forward"); }
  bool AskYesNo(const std::string& text) override {
    Box("question: " + text);
    return answer && answer(text);
  }
  void Terminate() override { events.emplace_back("terminate"); }
  void OpenDocument(const std::string& document) override { events.push_back("open: " + document); }
  host::DispatchPtr CreateObject(const std::string& prog_id) override {
    events.push_back("create: " + prog_id);
    return connect ? connect() : host::DispatchPtr();
  }

  LocalTime Now() override { return now; }
  JournalFiles& Journals() override { return journals; }

  // The boxes shown: messages, questions and error reports, without the other events.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& e : events) {
      if (e.rfind("message: ", 0) == 0 || e.rfind("error: ", 0) == 0 || e.rfind("question: ", 0) == 0) {
        boxes.push_back(e);
      }
    }
    return boxes;
  }

 private:
  void Box(std::string event) {
    events.push_back(std::move(event));
    if (while_box_shown) while_box_shown();
  }
};

// The window's part in a running search: its messages and the wait cursor go into the platform's
// events, in order with everything else; the progress and the stop polls are kept apart.
class RecordingSearchHost : public WindowSearchHost {
 public:
  explicit RecordingSearchHost(RecordingPlatform& platform) : platform_(platform) {}
  // The history the window keeps each press's report in (TForm1::presses), read at each PressKept.
  void ReadPressesFrom(const PressHistory& presses) { presses_ = &presses; }

  void ShowMessage(const std::string& text) override { platform_.ShowMessage(text); }
  void SetBusy(bool busy) override { platform_.events.emplace_back(busy ? "busy" : "idle"); }

  // The search's progress: "start N", then the trials done, then "end".
  std::vector<std::string> progress;
  // What PollStop answers at its n-th call (1 = before the first trial); none: never a stop.
  std::function<StopRequest(int poll)> stop_at;
  int polls = 0;

  void SearchStarted(int trials) override { progress.push_back("start " + std::to_string(trials)); }
  void SearchProgress(int done) override { progress.push_back(std::to_string(done)); }
  // `stop_at`'s answer, as Esc or a close would come.
  StopRequest PollStop() override {
    ++polls;
    return stop_at ? stop_at(polls) : StopRequest::kNone;
  }
  void SearchEnded() override { progress.emplace_back("end"); }

  // Whether SearchUsed answers the fast search; how often it was asked.
  bool fast_search = false;
  int fast_search_asked = 0;
  SearchOrder SearchUsed() override {
    ++fast_search_asked;
    return fast_search ? SearchOrder::kNearestFirst : SearchOrder::kUsual;
  }

  // Every report kept, in order, and how many platform events had come before each.
  std::vector<SearchReport> reports;
  std::vector<std::size_t> events_before_report;
  void PressKept() override {
    if (presses_ != nullptr && !presses_->empty()) reports.push_back(presses_->Report(presses_->size() - 1));
    events_before_report.push_back(platform_.events.size());
  }

 private:
  RecordingPlatform& platform_;
  const PressHistory* presses_ = nullptr;
};

}  // namespace quorvil::testing
