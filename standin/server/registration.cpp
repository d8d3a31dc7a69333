/*
 * Classifies the class a JED.App\CLSID value names and turns what the user's and machine's classes
 * hold into register and unregister decisions. HolderOf's answers feed Resolved and
 * DecideRegister, and DecideUnregister takes the scope's holder together with whether a saved
 * record exists.
 */
#include "standin/server/registration.h"

#include <cstddef>
#include <cwctype>
#include <string_view>

namespace quorvil::standin {

ProgIdHolder HolderOf(const wchar_t* clsid) {
  if (clsid == nullptr) return ProgIdHolder::kNone;
  const std::wstring_view text = clsid;
  const std::wstring_view ours = kStandinClsidText;
  if (text.size() != ours.size()) return ProgIdHolder::kOther;
  // Class texts are hexadecimal, which COM reads in either case.
  for (std::size_t i = 0; i < ours.size(); ++i) {
    // kStandinClsidText is all upper case, so uppercasing only the caller's text is enough: a
    // lower-case spelling of the same class still matches.
    if (std::towupper(static_cast<wint_t>(text[i])) != static_cast<wint_t>(ours[i]))
      return ProgIdHolder::kOther;
  }
  return ProgIdHolder::kStandin;
}

ProgIdHolder Resolved(const ProgIdFound& found) {
  return found.user != ProgIdHolder::kNone ? found.user : found.machine;
}

RegisterAction DecideRegister(const ProgIdFound& found, RegistrationScope scope, bool force) {
  const ProgIdHolder in_scope = scope == RegistrationScope::kUser ? found.user : found.machine;
  // For example, with the user holding none, the machine another class and a user scope, Resolved
  // gives kOther, so the call refuses; forced, it saves and registers, because in_scope is kNone.
  if (Resolved(found) != ProgIdHolder::kOther && in_scope != ProgIdHolder::kOther) {
    return RegisterAction::kRegister;
  }
  if (!force) return RegisterAction::kRefuse;
  return in_scope == ProgIdHolder::kStandin ? RegisterAction::kRegister : RegisterAction::kSaveThenRegister;
}

UnregisterAction DecideUnregister(ProgIdHolder in_scope, bool saved) {
  if (in_scope != ProgIdHolder::kStandin) return UnregisterAction::kLeave;
  return saved ? UnregisterAction::kRestore : UnregisterAction::kDelete;
}

}  // namespace quorvil::standin
