/*
 * Turns the hot-key control's 16-bit value into an AdjoinKey and maps it to RegisterHotKey
 * modifiers, and decides which values may be used. It also writes the key's name, the menu text,
 * and the dialog's refusal and AltGr lines, leaving the key's own name to the KeyNamer passed in.
 */
#include "menu/adjoin_key.h"

#include <utility>

namespace quorvil {

unsigned AdjoinKey::Modifiers() const {
  unsigned modifiers = 0;
  // The control's bits and RegisterHotKey's differ: Shift is 0x01 here but 0x0004 there, and Alt
  // is 0x04 here but 0x0001 there, so each is mapped one by one.
  if ((flags & kHotKeyShift) != 0) modifiers |= kModShift;
  if ((flags & kHotKeyControl) != 0) modifiers |= kModControl;
  if ((flags & kHotKeyAlt) != 0) modifiers |= kModAlt;
  return modifiers;
}

std::optional<AdjoinKey> UsableAdjoinKey(std::uint32_t value) {
  constexpr std::uint32_t kKnownBits =
      (kHotKeyShift | kHotKeyControl | kHotKeyAlt | kHotKeyExtended) << 8 | 0xFF;
  const AdjoinKey key{.key_code = value & 0xFF, .flags = (value >> 8) & 0xFF};
  // Example: 0x0641 is key 0x41 with flags 0x06 (Ctrl and Alt) and is usable, while 0x0141, with
  // Shift alone, is refused below. A flag bit outside the four, or any bit above the low 16,
  // refuses the value here.
  if (key.key_code == 0 || (value & ~kKnownBits) != 0) return std::nullopt;
  // Without Ctrl or Alt the key would take what the user types in every other program.
  if ((key.flags & (kHotKeyControl | kHotKeyAlt)) == 0) return std::nullopt;
  return key;
}

std::optional<AdjoinKey> KeptAdjoinKey(std::optional<std::uint32_t> value) {
  return value ? UsableAdjoinKey(*value) : std::nullopt;
}

std::string AdjoinKeyName(const AdjoinKey& key, const KeyNamer& name_of) {
  // In the hot-key control's own order; English, as every text of Quorvil's is, where the system's
  // names differ from one Windows to another ("Strg") and under Wine ("Control").
  std::string name;
  for (const auto& [flag, word] :
       {std::pair{kHotKeyControl, "Ctrl"}, std::pair{kHotKeyShift, "Shift"}, std::pair{kHotKeyAlt, "Alt"}}) {
    if ((key.flags & flag) != 0) name += std::string(word) + "+";
  }
  return name + name_of(key.key_code, (key.flags & kHotKeyExtended) != 0);
}

std::string AdjoinKeyMenuText(AdjoinKeyState state, const std::string& name) {
  switch (state) {
    case AdjoinKeyState::kInForce:
      return "Adjoin key: " + name + "...";
    case AdjoinKeyState::kInUse:
      return "Adjoin key: " + name + " (in use by another program)...";
    // kNone, and any value outside the three, gives the text without a key.
    case AdjoinKeyState::kNone:
      break;
  }
  return "Adjoin key...";
}

std::string HeldElsewhereRefusal(const std::string& name) {
  return "Another program already uses " + name + ": choose another key.";
}

bool MayBeAltGrCharacter(std::uint32_t value) {
  const unsigned key_code = value & 0xFF;
  const unsigned flags = (value >> 8) & 0xFF;
  constexpr unsigned kCtrlAlt = kHotKeyControl | kHotKeyAlt;
  if ((flags & kCtrlAlt) != kCtrlAlt) return false;
  const bool letter = key_code >= 'A' && key_code <= 'Z';
  const bool digit = key_code >= '0' && key_code <= '9';
  // VK_OEM_1 ... VK_OEM_3 (;=,-./`), VK_OEM_4 ... VK_OEM_8 ([\]' and the next) and VK_OEM_102 (<>).
  const bool punctuation =
      (key_code >= 0xBA && key_code <= 0xC0) || (key_code >= 0xDB && key_code <= 0xDF) || key_code == 0xE2;
  return letter || digit || punctuation;
}

std::optional<std::string> AltGrWarning(std::uint32_t value, const KeyNamer& name_of) {
  if (!MayBeAltGrCharacter(value)) return std::nullopt;
  const unsigned key_code = value & 0xFF;
  // Only the extended bit of the value is kept, so any Shift is dropped and both names show the
  // same key with the two modifier sets.
  const unsigned extended = (value >> 8) & kHotKeyExtended;
  const auto with = [&](unsigned modifiers) {
    return AdjoinKeyName({.key_code = key_code, .flags = modifiers | extended}, name_of);
  };
  return "On keyboards with AltGr, " + with(kHotKeyControl | kHotKeyAlt) + " may be a character you type; " +
         with(kHotKeyControl | kHotKeyShift) + " is not.";
}

}  // namespace quorvil
