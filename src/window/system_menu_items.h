#pragma once
// Quorvil's own items of the main window's system menu, and where what they remember is kept; the test
// driver presses and reads the same items.

namespace quorvil {

// The items' WM_SYSCOMMAND ids: below the system's own commands (0xF000 on), with the low four bits 0,
// which the system uses itself.
constexpr unsigned kFastSearchCommand = 0x0010;
constexpr wchar_t kFastSearchItem[] = L"Fast search";
constexpr unsigned kSearchReportCommand = 0x0020;
constexpr wchar_t kSearchReportItem[] = L"Search report...";
// Its text says which key is in force (window/adjoin_key.h, AdjoinKeyMenuText).
constexpr unsigned kAdjoinKeyCommand = 0x0030;
constexpr unsigned kKeepOnTopCommand = 0x0040;
constexpr wchar_t kKeepOnTopItem[] = L"Keep on top";

// Per user: HKEY_CURRENT_USER\Software\Quorvil, the DWORDs FastSearch and KeepOnTop, 1 for on (anything
// else or nothing is off), and AdjoinKey, the hot-key control's value (none when absent or unusable).
constexpr wchar_t kSettingsKey[] = L"Software\\Quorvil";
constexpr wchar_t kFastSearchValue[] = L"FastSearch";
constexpr wchar_t kKeepOnTopValue[] = L"KeepOnTop";
constexpr wchar_t kAdjoinKeyValue[] = L"AdjoinKey";

}  // namespace quorvil
