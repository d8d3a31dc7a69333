#pragma once
// Quorvil's own items at the end of the main window's system menu (Alt+Space), below a separator:
// "Fast search", ticked or not and remembered per user, and "Search report...", which shows what the
// last ADJOIN press did, kept in memory for the run. Each item is greyed while a search runs and does
// nothing while a handler runs; the report's also until the first press.

#include <windows.h>

#include <optional>

#include "report/search_report.h"

namespace quorvil {

class SystemMenu {
 public:
  // Adds the items to `window`'s system menu, the fast search ticked as remembered.
  void Install(HWND window);
  // The window is going: nothing is asked of its menu any more.
  void Uninstall() { window_ = nullptr; }

  // Handles WM_SYSCOMMAND `command` when it is one of the items'; false for the system's own.
  // `handler_running`: an event's handler runs (a search, or a message it shows).
  bool OnCommand(WPARAM command, bool handler_running);

  // Greys the items while a search runs.
  void SetSearchRunning(bool running);

  // The "Fast search" item is ticked: the next press searches the fast way.
  bool fast_search() const { return fast_search_; }

  // Keeps the last press's report in place of the one before; its item opens it.
  void KeepReport(SearchReport report);

 private:
  void Enable(unsigned command, bool enable) const;
  void OnFastSearch();
  void OnSearchReport() const;

  HWND window_ = nullptr;
  bool fast_search_ = false;
  bool search_running_ = false;
  std::optional<SearchReport> report_;
};

}  // namespace quorvil
