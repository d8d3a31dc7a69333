#pragma once
// The search's host as the window hands it to ADJOIN, with the adjoin key added to it: pressed while a
// search runs, the key asks the search to stop, as Esc does; a search starts without it, so a press
// at any other time within a handler (the checks before the search) does nothing. The press's
// messages go to the press's boxes, and each press's report is kept before it goes on to the window's
// host; everything else goes to the window's host unchanged.

#include <functional>
#include <utility>

#include "ui/search_host.h"

namespace quorvil {

class KeyStoppedSearch final : public SearchHost {
 public:
  // `keep` is handed each press's report first.
  KeyStoppedSearch(SearchHost& host, UserMessages& boxes, std::function<void(const SearchReport&)> keep)
      : host_(host), boxes_(boxes), keep_(std::move(keep)) {}
  KeyStoppedSearch(const KeyStoppedSearch&) = delete;
  KeyStoppedSearch& operator=(const KeyStoppedSearch&) = delete;

  // The adjoin key was pressed while a handler ran.
  void KeyPressed() { stop_asked_ = true; }

  void ShowMessage(const std::string& text) override { boxes_.ShowMessage(text); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }
  void SearchStarted(int trials) override {
    stop_asked_ = false;
    host_.SearchStarted(trials);
  }
  void SearchProgress(int done) override { host_.SearchProgress(done); }
  // The window's own requests first (a close wins over a cancel), then the key's, once.
  StopRequest PollStop() override {
    const StopRequest asked = host_.PollStop();
    if (asked != StopRequest::kNone) return asked;
    return std::exchange(stop_asked_, false) ? StopRequest::kCancel : StopRequest::kNone;
  }
  void SearchEnded() override { host_.SearchEnded(); }
  bool FastSearch() override { return host_.FastSearch(); }
  void SearchReported(SearchReport report) override {
    keep_(report);
    host_.SearchReported(std::move(report));
  }

 private:
  SearchHost& host_;
  UserMessages& boxes_;
  std::function<void(const SearchReport&)> keep_;
  bool stop_asked_ = false;
};

}  // namespace quorvil
