#pragma once
// What the main window shows and hears while an ADJOIN search runs: the wait cursor, the taskbar
// button's progress, the messages, and the user's request to stop, read from the messages that arrive
// between two trials.

#include <windows.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <string>
#include <utility>

#include "menu/system_menu_win.h"
#include "ui/platform_win.h"
#include "ui/search_host.h"

namespace quorvil {

class SearchFeedback final : public WindowSearchHost {
 public:
  // Messages go to `platform`; the menu's items are greyed during a search and say whether it is fast.
  SearchFeedback(Win32Platform& platform, SystemMenu& menu) : platform_(platform), menu_(menu) {}
  SearchFeedback(const SearchFeedback&) = delete;
  SearchFeedback& operator=(const SearchFeedback&) = delete;

  // The main window, from its first message to its last (null then).
  void set_window(HWND window) { window_ = window; }
  // The wait cursor is on; the window keeps it over all its parts while it is.
  bool busy() const { return busy_; }
  // The window was asked to close while a handler ran: a running search stops at its next trial, and
  // the window closes once the handler has ended. TakeCloseRequest answers it once.
  void AskToClose() { close_asked_ = true; }
  bool TakeCloseRequest() { return std::exchange(close_asked_, false); }

  void ShowMessage(const std::string& text) override;
  void SetBusy(bool busy) override;
  void SearchStarted(int trials) override;
  void SearchProgress(int done) override;
  // Runs the window's messages that waited while the editor answered: Esc in the main window or one
  // of its controls asks the search to stop, as the adjoin key does (PressHost::AskToStop); clicks and typed
  // keys there are dropped, so the controls stay as they were when the search began; everything else is
  // dispatched as usual, so a close (its button, Alt+F4, the system menu) reaches the window, which remembers
  // it. A WM_QUIT stops the search as a close does and is posted again for the message loop.
  StopRequest PollStop() override;
  void SearchEnded() override;
  SearchOrder SearchUsed() override { return menu_.search_used(); }
  // The form has kept the press; from now on the "Search report..." item opens it.
  void PressKept() override { menu_.PressKept(); }

 private:
  Win32Platform& platform_;
  SystemMenu& menu_;
  HWND window_ = nullptr;
  bool busy_ = false;
  bool close_asked_ = false;
  // The taskbar's progress for the running search; none outside a search or where the system has none.
  Microsoft::WRL::ComPtr<ITaskbarList3> taskbar_;
  int trials_ = 0;
};

}  // namespace quorvil
