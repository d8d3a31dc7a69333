#include "menu/adjoin_key_win.h"

#include "menu/settings_win.h"
#include "menu/system_menu_items.h"
#include "win/text_win.h"

namespace quorvil {

std::string LayoutKeyName(unsigned key_code, bool extended) {
  const UINT scan = MapVirtualKeyW(key_code, MAPVK_VK_TO_VSC);
  const LONG where = static_cast<LONG>(scan << 16 | (extended ? 1u << 24 : 0u));
  wchar_t name[64] = {};
  if (scan != 0 && GetKeyNameTextW(where, name, 64) > 0) return win::ToUtf8(name);
  const auto character = static_cast<wchar_t>(MapVirtualKeyW(key_code, MAPVK_VK_TO_CHAR) & 0xFFFF);
  if (character > L' ') return win::ToUtf8(std::wstring(1, character));
  return "key " + std::to_string(key_code);
}

namespace {

std::string NameOf(const AdjoinKey& key) { return AdjoinKeyName(key, &LayoutKeyName); }

}  // namespace

void AdjoinKeyRegistration::Load() { key_ = KeptAdjoinKey(ReadSetting(kAdjoinKeyValue)); }

bool AdjoinKeyRegistration::WindowShown() {
  if (window_ == nullptr || shown_) return false;
  shown_ = true;
  if (!key_) return false;
  registered_ = Register(*key_, id_);
  return true;
}

void AdjoinKeyRegistration::Release() {
  if (registered_ && window_ != nullptr) UnregisterHotKey(window_, id_);
  registered_ = false;
}

std::optional<std::string> AdjoinKeyRegistration::Choose(std::uint32_t value) {
  const std::optional<AdjoinKey> key = UsableAdjoinKey(value);
  if (!key) return kNoCtrlOrAltRefusal;
  if (registered_ && key_ == key) return std::nullopt;  // already in force
  // The new key is held before the old one goes, so a refusal leaves the old one working.
  const int id = id_ == 1 ? 2 : 1;
  if (!Register(*key, id)) return HeldElsewhereRefusal(NameOf(*key));
  Release();
  key_ = key;
  id_ = id;
  registered_ = true;
  WriteSetting(kAdjoinKeyValue, key->Value());
  return std::nullopt;
}

void AdjoinKeyRegistration::Forget() {
  Release();
  key_.reset();
  DeleteSetting(kAdjoinKeyValue);
}

std::wstring AdjoinKeyRegistration::ItemText() const {
  if (!key_) return win::ToUtf16(AdjoinKeyMenuText(AdjoinKeyState::kNone, ""));
  // Before the window is shown the key is not asked for yet: it reads as in force.
  const bool in_use = !registered_ && shown_;
  return win::ToUtf16(
      AdjoinKeyMenuText(in_use ? AdjoinKeyState::kInUse : AdjoinKeyState::kInForce, NameOf(*key_)));
}

bool AdjoinKeyRegistration::OnHotKey(WPARAM id, const std::function<bool()>& press) const {
  if (!registered_ || id != static_cast<WPARAM>(id_)) return false;
  const HWND in_front = GetForegroundWindow();
  if (!press()) return true;
  // The window the key was pressed in is in front again, once the press's boxes are closed; unless
  // it was Quorvil's own, or the user has since gone to another program.
  const auto ours = [](HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
  };
  if (in_front == nullptr || ours(in_front) || !IsWindow(in_front)) return true;
  const HWND now = GetForegroundWindow();
  if (now != in_front && (now == nullptr || ours(now))) SetForegroundWindow(in_front);
  return true;
}

bool AdjoinKeyRegistration::Register(const AdjoinKey& key, int id) const {
  // Without auto-repeat, so a key held down joins once; a system that has no such flag refuses it.
  if (RegisterHotKey(window_, id, key.Modifiers() | kModNoRepeat, key.key_code)) return true;
  if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED) return false;
  return RegisterHotKey(window_, id, key.Modifiers(), key.key_code) != FALSE;
}

}  // namespace quorvil
