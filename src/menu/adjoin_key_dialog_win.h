#pragma once
// The adjoin key's dialog, "Quorvil adjoin key": a line saying what the key does, the system's hot-key
// control showing the key in force, below it a line warning of AltGr for a key that may be a character
// (empty for the rest), and OK, No key and Cancel. OK hands the key typed to the caller,
// who refuses it (the dialog then says why and stays open) or puts it in force. It is sized for its
// text at the owner's density.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "win/font_win.h"

namespace quorvil {

constexpr wchar_t kAdjoinKeyTitle[] = L"Quorvil adjoin key";
constexpr wchar_t kAdjoinKeyLine[] =
    L"Press this key in any window, the editor's included, to read the editor's selection and join it, as "
    L"REFRESH and then ADJOIN do.";
// The child windows' control IDs, which the test driver reads by.
constexpr int kAdjoinKeyTextId = 100;
constexpr int kAdjoinKeyControlId = 101;
constexpr int kAdjoinKeyNoKeyId = 102;
constexpr int kAdjoinKeyWarningId = 103;
constexpr int kAdjoinKeyOkId = IDOK;
constexpr int kAdjoinKeyCancelId = IDCANCEL;

// The dialog's font at `dpi`: "MS Shell Dlg 2" at 8 point, as the system's dialogs, or a look-alike.
FontRequest AdjoinKeyFont(UINT dpi);

enum class KeyChoice { kCancelled, kChosen, kNoKey };

// The key typed (the hot-key control's value) refused, with the refusal's text, or taken: nothing.
using KeyChooser = std::function<std::optional<std::string>(std::uint32_t value)>;

// Shows the dialog modally, owned by `owner`, the control showing `shown` (0: no key), until OK has a
// key `choose` takes, or No key or Cancel is pressed.
// An exception in one of its handlers (`choose`'s included) ends it and is thrown again from here.
KeyChoice ShowAdjoinKeyDialog(HWND owner, std::uint32_t shown, const KeyChooser& choose);

}  // namespace quorvil
