#pragma once
// Quorvil's own items of the main window's system menu (their rows in system_menu_items.def), and
// where what they remember is kept; the test driver presses and reads the same items.

namespace quorvil {

// The items' WM_SYSCOMMAND ids and texts (kFastSearchCommand, kFastSearchItem, ...), made from their
// rows; the adjoin key's item has no fixed text.
#define QUORVIL_MENU_ITEM(row, command, text, ...) \
  constexpr unsigned k##row##Command = command;    \
  constexpr const wchar_t* k##row##Item = text;
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM

// The items' commands in the menu's order.
constexpr unsigned kMenuItemOrder[] = {
#define QUORVIL_MENU_ITEM(row, command, ...) command,
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
};

// Per user: HKEY_CURRENT_USER\Software\Quorvil, the DWORDs FastSearch and KeepOnTop, 1 for on (anything
// else or nothing is off), and AdjoinKey, the hot-key control's value (none when absent or unusable).
constexpr wchar_t kSettingsKey[] = L"Software\\Quorvil";
constexpr wchar_t kFastSearchValue[] = L"FastSearch";
constexpr wchar_t kKeepOnTopValue[] = L"KeepOnTop";
constexpr wchar_t kAdjoinKeyValue[] = L"AdjoinKey";

}  // namespace quorvil
