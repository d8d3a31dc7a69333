#pragma once
// The search's host as the window hands it to ADJOIN: the press's messages go to the press's boxes,
// and each press's report is kept before it goes on to the window's host; everything else, the adjoin
// key's request to stop among it, goes to the window's host unchanged.

#include <functional>
#include <utility>

#include "ui/search_host.h"

namespace quorvil {

class PressHost final : public SearchHost {
 public:
  // `keep` is handed each press's report first.
  PressHost(SearchHost& host, UserMessages& boxes, std::function<void(const SearchReport&)> keep)
      : host_(host), boxes_(boxes), keep_(std::move(keep)) {}
  PressHost(const PressHost&) = delete;
  PressHost& operator=(const PressHost&) = delete;

  void ShowMessage(const std::string& text) override { boxes_.ShowMessage(text); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }
  void SearchStarted(int trials) override { host_.SearchStarted(trials); }
  void SearchProgress(int done) override { host_.SearchProgress(done); }
  StopRequest PollStop() override { return host_.PollStop(); }
  void AskToStop() override { host_.AskToStop(); }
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
};

}  // namespace quorvil
