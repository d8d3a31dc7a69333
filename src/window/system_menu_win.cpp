#include "window/system_menu_win.h"

#include <string>
#include <utility>
#include <vector>

#include "win/text_win.h"
#include "window/adjoin_key_dialog_win.h"
#include "window/raised_flag.h"
#include "window/report_dialog_win.h"
#include "window/settings_win.h"
#include "window/system_menu_items.h"

namespace quorvil {

namespace {

// The system's name of a key, as its keyboard layout names it; the key code's character, or its
// number, where the system has no name.
std::string SystemKeyName(unsigned key_code, bool extended) {
  const UINT scan = MapVirtualKeyW(key_code, MAPVK_VK_TO_VSC);
  const LONG where = static_cast<LONG>(scan << 16 | (extended ? 1u << 24 : 0u));
  wchar_t name[64] = {};
  if (scan != 0 && GetKeyNameTextW(where, name, 64) > 0) return win::ToUtf8(name);
  const bool letter_or_digit = (key_code >= '0' && key_code <= '9') || (key_code >= 'A' && key_code <= 'Z');
  return letter_or_digit ? std::string(1, static_cast<char>(key_code)) : "key " + std::to_string(key_code);
}

std::string NameOf(const AdjoinKey& key) { return AdjoinKeyName(key, &SystemKeyName); }

}  // namespace

void SystemMenu::Load() {
  fast_search_ = ReadSetting(kFastSearchValue) == 1u;
  keep_on_top_ = ReadSetting(kKeepOnTopValue) == 1u;
  key_ = KeptAdjoinKey(ReadSetting(kAdjoinKeyValue));
}

void SystemMenu::Install(HWND window) {
  window_ = window;
  const HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu != nullptr) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (fast_search_ ? MF_CHECKED : MF_UNCHECKED), kFastSearchCommand,
                kFastSearchItem);
    AppendMenuW(menu, MF_STRING | (AnyPress() ? MF_ENABLED : MF_GRAYED), kSearchReportCommand,
                kSearchReportItem);
    AppendMenuW(menu, MF_STRING, kAdjoinKeyCommand, AdjoinKeyItem().c_str());
    AppendMenuW(menu, MF_STRING | (keep_on_top_ ? MF_CHECKED : MF_UNCHECKED), kKeepOnTopCommand,
                kKeepOnTopItem);
  }
}

void SystemMenu::WindowShown() {
  if (window_ == nullptr || shown_) return;
  shown_ = true;
  if (!key_) return;
  key_registered_ = Register(*key_, key_id_);
  ShowAdjoinKeyItem();
}

void SystemMenu::ReleaseAdjoinKey() {
  if (key_registered_ && window_ != nullptr) UnregisterHotKey(window_, key_id_);
  key_registered_ = false;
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

void SystemMenu::PressKept() { Enable(kSearchReportCommand, !search_running_); }

void SystemMenu::OnSearchReport() {
  if (!AnyPress() || window_ == nullptr) return;
  const RaisedFlag open(dialog_open_);
  // The texts are made only now, however long the searches were.
  std::vector<std::string> texts;
  texts.reserve(presses_->size());
  for (std::size_t place = 0; place < presses_->size(); ++place) texts.push_back(presses_->Text(place));
  ShowSearchReportDialog(window_, texts);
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
  const KeyChoice choice = ShowAdjoinKeyDialog(window_, key_ ? key_->Value() : 0,
                                               [this](std::uint32_t value) { return ChooseKey(value); });
  if (choice == KeyChoice::kNoKey) ForgetKey();
}

std::optional<std::string> SystemMenu::ChooseKey(std::uint32_t value) {
  const std::optional<AdjoinKey> key = UsableAdjoinKey(value);
  if (!key) return kNoCtrlOrAltRefusal;
  if (key_registered_ && key_ == key) return std::nullopt;  // already in force
  // The new key is held before the old one goes, so a refusal leaves the old one working.
  const int id = key_id_ == 1 ? 2 : 1;
  if (!Register(*key, id)) return HeldElsewhereRefusal(NameOf(*key));
  ReleaseAdjoinKey();
  key_ = key;
  key_id_ = id;
  key_registered_ = true;
  WriteSetting(kAdjoinKeyValue, key->Value());
  ShowAdjoinKeyItem();
  return std::nullopt;
}

void SystemMenu::ForgetKey() {
  ReleaseAdjoinKey();
  key_.reset();
  DeleteSetting(kAdjoinKeyValue);
  ShowAdjoinKeyItem();
}

bool SystemMenu::Register(const AdjoinKey& key, int id) const {
  // Without auto-repeat, so a key held down joins once; a system that has no such flag refuses it.
  if (RegisterHotKey(window_, id, key.Modifiers() | kModNoRepeat, key.key_code)) return true;
  if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED) return false;
  return RegisterHotKey(window_, id, key.Modifiers(), key.key_code) != FALSE;
}

std::wstring SystemMenu::AdjoinKeyItem() const {
  if (!key_) return win::ToUtf16(AdjoinKeyMenuText(AdjoinKeyState::kNone, ""));
  // Before the window is shown the key is not asked for yet: it reads as in force.
  const bool in_use = !key_registered_ && shown_;
  return win::ToUtf16(
      AdjoinKeyMenuText(in_use ? AdjoinKeyState::kInUse : AdjoinKeyState::kInForce, NameOf(*key_)));
}

void SystemMenu::ShowAdjoinKeyItem() const {
  if (window_ == nullptr) return;
  std::wstring text = AdjoinKeyItem();
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = text.data();
  SetMenuItemInfoW(GetSystemMenu(window_, FALSE), kAdjoinKeyCommand, FALSE, &item);
}

void SystemMenu::OnKeepOnTop() {
  keep_on_top_ = !keep_on_top_;
  if (window_ != nullptr) {
    CheckMenuItem(GetSystemMenu(window_, FALSE), kKeepOnTopCommand,
                  MF_BYCOMMAND | (keep_on_top_ ? MF_CHECKED : MF_UNCHECKED));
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
