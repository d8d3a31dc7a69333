#pragma once
// The search's host as the window hands it to ADJOIN: the press's messages go to the press's boxes,
// the adjoin key's request to stop is answered at the next poll, and each press's report is kept in the
// window's history before the window's host is told of it; everything else goes to the window's host
// unchanged.

#include <functional>
#include <utility>

#include "ui/search_host.h"

namespace quorvil {

class PressHost final : public SearchHost {
 public:
  // `keep` is handed each press's report, to keep.
  PressHost(WindowSearchHost& host, UserMessages& boxes, std::function<void(SearchReport)> keep)
      : host_(host), boxes_(boxes), keep_(std::move(keep)) {}
  PressHost(const PressHost&) = delete;
  PressHost& operator=(const PressHost&) = delete;

  // The adjoin key, pressed while a handler runs: a running search is asked to stop as at Esc (the next
  // PollStop answers kCancel, unless the window's host asks for another stop). A search that starts
  // forgets it, so a press at any other time within a handler (the checks before the search) does
  // nothing.
  void AskToStop() { stop_asked_ = true; }

  void ShowMessage(const std::string& text) override { boxes_.ShowMessage(text); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }
  void SearchStarted(int trials) override {
    stop_asked_ = false;  // a press of the key before the search began asked nothing of it
    host_.SearchStarted(trials);
  }
  void SearchProgress(int done) override { host_.SearchProgress(done); }
  // The window's host's answer (Esc, a close), else the adjoin key's request, answered once. The key's
  // press may come while the window's host runs the messages that waited.
  StopRequest PollStop() override {
    const StopRequest asked = host_.PollStop();
    if (asked != StopRequest::kNone) return asked;
    return std::exchange(stop_asked_, false) ? StopRequest::kCancel : StopRequest::kNone;
  }
  void SearchEnded() override { host_.SearchEnded(); }
  SearchOrder SearchUsed() override { return host_.SearchUsed(); }
  void SearchReported(SearchReport report) override {
    keep_(std::move(report));
    host_.PressKept();
  }

 private:
  WindowSearchHost& host_;
  UserMessages& boxes_;
  std::function<void(SearchReport)> keep_;
  bool stop_asked_ = false;  // by the adjoin key, since the search started
};

}  // namespace quorvil
