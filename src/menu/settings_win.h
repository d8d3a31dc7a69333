#pragma once
// What Quorvil remembers per user: DWORD values under HKEY_CURRENT_USER\Software\Quorvil (kSettingsKey).

#include <windows.h>

#include <optional>

namespace quorvil {

// The DWORD `name`; none when the key or the value is missing, cannot be read or is not a DWORD.
std::optional<DWORD> ReadSetting(const wchar_t* name);
// Remembers `value` for the next start. A key that cannot be written is let be: the choice still holds
// for this run.
void WriteSetting(const wchar_t* name, DWORD value);
// Forgets `name`; nothing happens when it is not there.
void DeleteSetting(const wchar_t* name);

}  // namespace quorvil
