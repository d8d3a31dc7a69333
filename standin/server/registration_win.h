#pragma once
// standin-editor.exe /RegServer and /UnregServer in the registry: JED.App and the stand-in's class,
// per user (HKCU\Software\Classes) or for the machine (HKLM\Software\Classes), as
// standin/registration.h decides from what JED.App holds.

#include <string>

namespace quorvil::standin {

// Under the stand-in's class key: what a forced registration found in the scope's JED.App.
inline constexpr wchar_t kSavedProgIdSubkey[] = L"SavedProgId";

enum class RegistrationResult {
  kDone,
  kRefused,  // JED.App is the installed editor's: nothing written
  kFailed,   // a key could not be read or written: whatever was written is undone
};

// Writes JED.App and the stand-in's class, its local server `exe_path`, unless DecideRegister
// refuses; a forced registration first saves the JED.App it overwrites. `message` says why not.
RegistrationResult RegisterServer(bool machine, bool force, const std::wstring& exe_path,
                                  std::wstring& message);

// Removes the stand-in's class and puts back the JED.App that a forced registration saved, or
// removes a JED.App of ours with nothing saved; one that names another class stays. On failure
// `error` says which key failed.
bool UnregisterServer(bool machine, std::wstring& error);

}  // namespace quorvil::standin
