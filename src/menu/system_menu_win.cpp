/*
 * Holds the state behind Quorvil's system-menu items and keeps the window's system menu in step
 * with it. Load reads the remembered ticks before Install appends a separator and each item in
 * kMenuItemOrder. After that, OnCommand sends WM_SYSCOMMAND to the handlers, which either toggle a
 * tick and write its setting or open a dialog while dialog_open_ is raised. SetSearchRunning and
 * PressKept grey and ungrey items as searches run and presses are kept. Once Uninstall clears
 * window_, menu changes are skipped.
 */
#include "menu/system_menu_win.h"

#include <string>
#include <utility>
#include <vector>

#include "common/raised_flag.h"
#include "menu/adjoin_key_dialog_win.h"
#include "menu/report_dialog_win.h"
#include "menu/settings_win.h"
#include "menu/system_menu_items.h"

namespace quorvil {

void SystemMenu::Load() {
  // Only a stored 1 turns an item on; a missing or unreadable value, or something like 2, leaves
  // it off.
  fast_search_ = ReadSetting(kFastSearchValue) == 1u;
  keep_on_top_ = ReadSetting(kKeepOnTopValue) == 1u;
}

void SystemMenu::Install(HWND window) {
  window_ = window;
  // FALSE asks for the window's own copy of the menu, so the items are added to it rather than to
  // a reset default.
  const HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu != nullptr) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const unsigned command : kMenuItemOrder) {
      // An item that needs neither tick nor grey gets flags 0, which leaves it enabled and
      // unticked.
      AppendMenuW(menu, MF_STRING | ItemFlags(command), command, ItemText(command).c_str());
    }
  }
}

UINT SystemMenu::ItemFlags(unsigned command) const {
  switch (command) {
    case kFastSearchCommand:
      return fast_search_ ? MF_CHECKED : MF_UNCHECKED;
    case kSearchReportCommand:
      return AnyPress() ? MF_ENABLED : MF_GRAYED;
    case kKeepOnTopCommand:
      return keep_on_top_ ? MF_CHECKED : MF_UNCHECKED;
    default:
      return 0;
  }
}

std::wstring SystemMenu::ItemText(unsigned command) const {
  switch (command) {
// The row with no fixed text, the adjoin key's, takes the key's item text as it stands when the
// menu is built.
#define QUORVIL_MENU_ITEM(row, ...) \
  case k##row##Command:             \
    return k##row##Item != nullptr ? k##row##Item : key_.ItemText();
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
    default:
      return {};
  }
}

// Answers true for every one of the items even when handler_running means nothing was done, so the
// command still counts as handled.
bool SystemMenu::OnCommand(WPARAM command, bool handler_running) {
  // The system uses the low four bits of its own commands; ours keep them 0 as well.
  switch (command & 0xFFF0) {
    case kFastSearchCommand:
      // A search reads the choice once as it starts and keeps it to its end.
      if (!handler_running) OnFastSearch();
      return true;
    case kSearchReportCommand:
      // Between presses only: a press replaces the report as it ends.
      if (!handler_running) OnSearchReport();
      return true;
    case kAdjoinKeyCommand:
      if (!handler_running) OnAdjoinKey();
      return true;
    case kKeepOnTopCommand:
      // Asks nothing of a running search: it may be ticked to watch one.
      OnKeepOnTop();
      return true;
    default:
      return false;
  }
}

void SystemMenu::SetSearchRunning(bool running) {
  search_running_ = running;
  Enable(kFastSearchCommand, !running);
  Enable(kSearchReportCommand, !running && AnyPress());
  Enable(kAdjoinKeyCommand, !running);
}

// A press kept during a search leaves the item greyed; SetSearchRunning(false) ungreys it then,
// because AnyPress is true.
void SystemMenu::PressKept() { Enable(kSearchReportCommand, !search_running_); }

void SystemMenu::OnSearchReport() {
  if (!AnyPress() || window_ == nullptr) return;
  // dialog_open_ stays raised while the modal dialog below runs.
  const RaisedFlag open(dialog_open_);
  // The texts are made only now, however long the searches were.
  const auto press_at = [this](std::size_t place) {
    // The corners button is offered only when a reader was set; otherwise it stays greyed.
    return ReportPress{presses_->Text(place), presses_->CornersButtonText(place),
                       read_corners_ != nullptr && presses_->CornersOffered(place)};
  };
  std::vector<ReportPress> presses;
  presses.reserve(presses_->size());
  for (std::size_t place = 0; place < presses_->size(); ++place) presses.push_back(press_at(place));
  // Captures by reference, so it is only valid while ShowSearchReportDialog runs. It reads the
  // corners and then rebuilds that press so the dialog shows them.
  const AddReportCorners add = [&](std::size_t place) {
    if (read_corners_ != nullptr) read_corners_(place);
    return press_at(place);
  };
  ShowSearchReportDialog(window_, presses, add);
}

void SystemMenu::OnFastSearch() {
  fast_search_ = !fast_search_;
  if (window_ != nullptr) {
    CheckMenuItem(GetSystemMenu(window_, FALSE), kFastSearchCommand,
                  MF_BYCOMMAND | (fast_search_ ? MF_CHECKED : MF_UNCHECKED));
  }
  WriteSetting(kFastSearchValue, fast_search_ ? 1 : 0);
}

void SystemMenu::OnAdjoinKey() {
  if (window_ == nullptr) return;
  const RaisedFlag open(dialog_open_);
  const KeyChoice choice =
      ShowAdjoinKeyDialog(window_, key_.value(), [this](std::uint32_t value) { return ChooseKey(value); });
  // A key that was accepted has already been put in force by ChooseKey while the dialog ran.
  if (choice == KeyChoice::kNoKey) ForgetKey();
}

std::optional<std::string> SystemMenu::ChooseKey(std::uint32_t value) {
  // An empty answer means the key was accepted, so the item's text is refreshed; a refusal goes
  // back to the dialog.
  std::optional<std::string> refusal = key_.Choose(value);
  if (!refusal) ShowAdjoinKeyItem();
  return refusal;
}

void SystemMenu::ForgetKey() {
  key_.Forget();
  ShowAdjoinKeyItem();
}

void SystemMenu::ShowAdjoinKeyItem() const {
  if (window_ == nullptr) return;
  std::wstring text = key_.ItemText();
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = text.data();
  // FALSE finds the item by its command id.
  SetMenuItemInfoW(GetSystemMenu(window_, FALSE), kAdjoinKeyCommand, FALSE, &item);
}

void SystemMenu::OnKeepOnTop() {
  keep_on_top_ = !keep_on_top_;
  if (window_ != nullptr) {
    CheckMenuItem(GetSystemMenu(window_, FALSE), kKeepOnTopCommand,
                  MF_BYCOMMAND | (keep_on_top_ ? MF_CHECKED : MF_UNCHECKED));
    // Runs only while there is a window, but the setting below is written either way.
    PlaceOnTop();
  }
  WriteSetting(kKeepOnTopValue, keep_on_top_ ? 1 : 0);
}

void SystemMenu::PlaceOnTop() const {
  SetWindowPos(window_, keep_on_top_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SystemMenu::Enable(unsigned command, bool enable) const {
  if (window_ == nullptr) return;
  EnableMenuItem(GetSystemMenu(window_, FALSE), command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

}  // namespace quorvil
