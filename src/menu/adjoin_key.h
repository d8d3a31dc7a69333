#pragma once
// The adjoin key: a key the user chooses in the system's hot-key control, which works in every window
// and runs REFRESH and then ADJOIN. What it is kept as, which kept values count, what the system menu
// and the key's dialog say of it, and the one way every text of Quorvil's writes a key. No Windows in
// it: the Windows part (adjoin_key_win.cpp) asks the keyboard layout for the key's name and registers
// the key.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvil {

// The hot-key control's flags, the high byte of its value (HOTKEYF_SHIFT, _CONTROL, _ALT, _EXT).
constexpr unsigned kHotKeyShift = 0x01;
constexpr unsigned kHotKeyControl = 0x02;
constexpr unsigned kHotKeyAlt = 0x04;
constexpr unsigned kHotKeyExtended = 0x08;

// RegisterHotKey's modifiers (MOD_ALT, _CONTROL, _SHIFT, _NOREPEAT).
constexpr unsigned kModAlt = 0x0001;
constexpr unsigned kModControl = 0x0002;
constexpr unsigned kModShift = 0x0004;
constexpr unsigned kModNoRepeat = 0x4000;

struct AdjoinKey {
  unsigned key_code = 0;  // the virtual-key code, 1 to 255
  unsigned flags = 0;     // kHotKey* bits

  // The hot-key control's value, as kept in the registry: low byte the key code, high byte the flags.
  std::uint32_t Value() const { return flags << 8 | key_code; }
  // RegisterHotKey's modifiers, without kModNoRepeat.
  unsigned Modifiers() const;
  bool operator==(const AdjoinKey&) const = default;
};

// The key a value of the hot-key control, or one kept, stands for; none for 0, for a value with no key
// code or with bits beyond the control's, and for a key without Ctrl or Alt.
std::optional<AdjoinKey> UsableAdjoinKey(std::uint32_t value);
// A kept value, none when there is none: the key, or none when it cannot be used.
std::optional<AdjoinKey> KeptAdjoinKey(std::optional<std::uint32_t> value);

// The keyboard layout's name of the key with that code ("A", "F5", "Delete", "Num 7");
// `extended` for the keys of the extended set.
using KeyNamer = std::function<std::string(unsigned key_code, bool extended)>;
// The key as every text of Quorvil's writes it: "Ctrl", "Shift" and "Alt", in that order and in
// Quorvil's own words whatever the system calls them, then the key as the layout names it, joined by
// "+" ("Ctrl+Shift+A").
std::string AdjoinKeyName(const AdjoinKey& key, const KeyNamer& name_of);

enum class AdjoinKeyState {
  kNone,     // no key chosen, or a kept value that cannot be used
  kInForce,  // registered: it works in every window
  kInUse,    // kept, but another program held it at the start
};
// The system menu's item for `state`; `name` the key's name (unused for kNone).
std::string AdjoinKeyMenuText(AdjoinKeyState state, const std::string& name);

// The key dialog's refusals.
constexpr char kNoCtrlOrAltRefusal[] =
    "Choose a key with Ctrl or Alt, so that typing in other programs is not taken.";
std::string HeldElsewhereRefusal(const std::string& name);

// Whether the hot-key control's value may be a character on keyboards with AltGr, which types
// Ctrl+Alt with a character key as a character: a key with both Ctrl and Alt (Shift or not) and a
// letter, a digit of the top row or a punctuation key.
bool MayBeAltGrCharacter(std::uint32_t value);
// The key dialog's line below the control for such a value, naming the key with Ctrl+Alt and with
// Ctrl+Shift as AdjoinKeyName writes them, and nothing for the rest; OK takes the key all the same.
std::optional<std::string> AltGrWarning(std::uint32_t value, const KeyNamer& name_of);

}  // namespace quorvil
