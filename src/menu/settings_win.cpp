/*
 * Reads, writes and deletes the per-user DWORD settings stored as values under kSettingsKey in
 * HKEY_CURRENT_USER. Each call opens its own key through win::UniqueRegKey, which closes it when
 * the call ends. Reading and deleting open the key only when it already exists; writing creates it
 * if it is missing.
 */
#include "menu/settings_win.h"

#include "menu/system_menu_items.h"
#include "win/unique_handle.h"

namespace quorvil {

std::optional<DWORD> ReadSetting(const wchar_t* name) {
  win::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  // Type and size are both checked, so a REG_DWORD stored with fewer than four bytes is also
  // answered as none.
  if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return std::nullopt;
  }
  return value;
}

void WriteSetting(const wchar_t* name, DWORD value) {
  win::UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void DeleteSetting(const wchar_t* name) {
  win::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS)
    return;
  RegDeleteValueW(key.get(), name);
}

}  // namespace quorvil
