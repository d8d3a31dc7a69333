#include "window/system_menu_win.h"

#include <utility>

#include "report/search_report_text.h"
#include "win/unique_handle.h"
#include "window/report_dialog_win.h"
#include "window/system_menu_items.h"

namespace quorvil {

namespace {

// The remembered choice of the fast search: on only for the DWORD 1. A key or value that is missing or
// cannot be read means off, without a word.
bool ReadFastSearchSetting() {
  win::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegQueryValueExW(key.get(), kFastSearchValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                          &size) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof value && value == 1;
}

// Remembers the choice for the next start. A key that cannot be written is let be: the item still
// works for this run.
void WriteFastSearchSetting(bool on) {
  win::UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD value = on ? 1 : 0;
  RegSetValueExW(key.get(), kFastSearchValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
}

}  // namespace

void SystemMenu::Install(HWND window) {
  window_ = window;
  fast_search_ = ReadFastSearchSetting();
  const HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (fast_search_ ? MF_CHECKED : MF_UNCHECKED), kFastSearchCommand,
              kFastSearchItem);
  AppendMenuW(menu, MF_STRING | (report_ ? MF_ENABLED : MF_GRAYED), kSearchReportCommand, kSearchReportItem);
}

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
    default:
      return false;
  }
}

void SystemMenu::SetSearchRunning(bool running) {
  search_running_ = running;
  Enable(kFastSearchCommand, !running);
  Enable(kSearchReportCommand, !running && report_);
}

void SystemMenu::KeepReport(SearchReport report) {
  report_ = std::move(report);
  Enable(kSearchReportCommand, !search_running_);
}

void SystemMenu::OnSearchReport() const {
  // The text is made only now, however long the search was.
  if (report_ && window_ != nullptr) ShowSearchReportDialog(window_, SearchReportText(*report_));
}

void SystemMenu::OnFastSearch() {
  fast_search_ = !fast_search_;
  if (window_ != nullptr) {
    CheckMenuItem(GetSystemMenu(window_, FALSE), kFastSearchCommand,
                  MF_BYCOMMAND | (fast_search_ ? MF_CHECKED : MF_UNCHECKED));
  }
  WriteFastSearchSetting(fast_search_);
}

void SystemMenu::Enable(unsigned command, bool enable) const {
  if (window_ == nullptr) return;
  EnableMenuItem(GetSystemMenu(window_, FALSE), command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

}  // namespace quorvil
