#pragma once
// Quorvil's own items at the end of the main window's system menu (Alt+Space), below a separator:
// "Fast search", ticked or not and remembered per user; "Search report...", which shows what the
// last ADJOIN presses did, the last first, as the form keeps them in memory for the run; "Adjoin key...",
// which chooses the key that runs REFRESH and ADJOIN from any window and shows it (the main window owns its
// registration with the system, AdjoinKeyRegistration); and "Keep on top", ticked or not and remembered per
// user, which keeps the window above others. The first three are greyed while a search runs and do nothing
// while a handler runs; the report's also until the first press.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "menu/adjoin_key_win.h"
#include "report/press_history.h"

namespace quorvil {

class SystemMenu {
 public:
  // The "Adjoin key..." item chooses `key`, the main window's, and shows it.
  explicit SystemMenu(AdjoinKeyRegistration& key) : key_(key) {}
  SystemMenu(const SystemMenu&) = delete;
  SystemMenu& operator=(const SystemMenu&) = delete;

  // Reads what the items remember; before the window is made, which is made on top when Keep on top
  // is remembered.
  void Load();
  bool keep_on_top() const { return keep_on_top_; }
  // Adds the items to `window`'s system menu, the fast search and Keep on top ticked as remembered.
  void Install(HWND window);
  // The window is going: nothing is asked of its menu any more.
  void Uninstall() { window_ = nullptr; }

  // Handles WM_SYSCOMMAND `command` when it is one of the items'; false for the system's own.
  // `handler_running`: an event's handler runs (a search, or a message it shows).
  bool OnCommand(WPARAM command, bool handler_running);

  // Greys the items while a search runs.
  void SetSearchRunning(bool running);

  // The search the next press uses: the fast search while its item is ticked, else the usual one.
  SearchOrder search_used() const { return fast_search_ ? SearchOrder::kNearestFirst : SearchOrder::kUsual; }

  // The presses the report's item shows, kept by the form; set once, before the window is made.
  void ShowPressesOf(const PressHistory& presses) { presses_ = &presses; }
  // What reads the corners the report's dialog asks for, for the press at a place, through the form's
  // handler guard (TForm1::DeliverRefusingCorners); set once, before the window is made.
  void ReadCornersWith(std::function<void(std::size_t place)> read) { read_corners_ = std::move(read); }
  // A press has been kept: the report's item opens it.
  void PressKept();

  // One of the items' dialogs (the report's, the key's) is open.
  bool dialog_open() const { return dialog_open_; }

  // The adjoin key's item as the key now stands: where another program holds it the item says so (no
  // box interrupts the start).
  void ShowAdjoinKeyItem() const;

 private:
  void Enable(unsigned command, bool enable) const;
  // An item's check or grey as it is added, and its text.
  UINT ItemFlags(unsigned command) const;
  std::wstring ItemText(unsigned command) const;
  bool AnyPress() const { return presses_ != nullptr && !presses_->empty(); }
  void OnFastSearch();
  void OnSearchReport();
  void OnAdjoinKey();
  void OnKeepOnTop();
  // The key typed in the dialog put in force, or the refusal's text.
  std::optional<std::string> ChooseKey(std::uint32_t value);
  void ForgetKey();
  void PlaceOnTop() const;

  HWND window_ = nullptr;
  bool fast_search_ = false;
  bool search_running_ = false;
  bool dialog_open_ = false;
  const PressHistory* presses_ = nullptr;
  std::function<void(std::size_t place)> read_corners_;
  AdjoinKeyRegistration& key_;
  bool keep_on_top_ = false;
};

}  // namespace quorvil
