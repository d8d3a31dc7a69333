#pragma once
// What standin-editor.exe /RegServer and /UnregServer do with the editor's ProgID, decided from what
// the classes roots hold. An installed editor keeps JED.App unless the user takes it over on
// purpose, and gets it back, value for value, when the stand-in is unregistered.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvil::standin {

// The stand-in's own class, which JED.App names while the stand-in serves it.
inline constexpr wchar_t kStandinClsidText[] = L"{636FDFE6-E525-45B8-9C1A-A9B4F8463A26}";

// A class's numbers, field for field as a CLSID holds them.
struct ClassId {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
};

// The numbers a class text names, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in hexadecimal digits of
// either case. For constants: a text of another shape does not compile.
consteval ClassId ClassIdOf(std::wstring_view text) {
  constexpr std::wstring_view kShape = L"{00000000-0000-0000-0000-000000000000}";
  if (text.size() != kShape.size()) throw "a class text has 38 characters";
  std::uint8_t bytes[16] = {};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != L'0') {
      if (text[i] != kShape[i]) throw "a class text has its braces and dashes where a CLSID's are";
      continue;
    }
    const wchar_t c = text[i];
    const unsigned digit = c >= L'0' && c <= L'9'   ? static_cast<unsigned>(c - L'0')
                           : c >= L'A' && c <= L'F' ? static_cast<unsigned>(c - L'A' + 10)
                           : c >= L'a' && c <= L'f' ? static_cast<unsigned>(c - L'a' + 10)
                                                    : throw "a class text's digits are hexadecimal";
    bytes[count / 2] = static_cast<std::uint8_t>(bytes[count / 2] << 4 | digit);
    ++count;
  }
  ClassId id;
  for (std::size_t i = 0; i < 4; ++i) id.data1 = id.data1 << 8 | bytes[i];
  id.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  id.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  for (std::size_t i = 0; i < 8; ++i) id.data4[i] = bytes[8 + i];
  return id;
}

// The stand-in's class as numbers (server_win.h's CLSID is made of them).
inline constexpr ClassId kStandinClassId = ClassIdOf(kStandinClsidText);
inline constexpr wchar_t kProgId[] = L"JED.App";

// The class that JED.App\CLSID names in one classes root.
enum class ProgIdHolder {
  kNone,     // no JED.App, or none naming a class
  kStandin,  // the stand-in's
  kOther,    // another class: the installed editor's
};

// The holder a class text (JED.App\CLSID's default value) names; `clsid` null when there is none.
ProgIdHolder HolderOf(const wchar_t* clsid);

// JED.App in the user's classes (HKCU\Software\Classes) and the machine's (HKLM\Software\Classes).
struct ProgIdFound {
  ProgIdHolder user = ProgIdHolder::kNone;
  ProgIdHolder machine = ProgIdHolder::kNone;
};

// JED.App as COM on Windows resolves it: the user's classes first, then the machine's.
ProgIdHolder Resolved(const ProgIdFound& found);

// Where a registration writes: the user's classes, or the machine's (/Machine).
enum class RegistrationScope { kUser, kMachine };

enum class RegisterAction {
  kRegister,          // write the ProgID and the class
  kRefuse,            // write nothing: JED.App is the installed editor's
  kSaveThenRegister,  // keep what the scope's JED.App holds under the stand-in's class, then write
};

// Refuses while JED.App resolves to another class, or the scope itself holds another class (which
// writing would overwrite), unless `force`. A forced registration saves what it overwrites, except
// over the stand-in's own ProgID, which holds nothing to give back.
RegisterAction DecideRegister(const ProgIdFound& found, RegistrationScope scope, bool force);

enum class UnregisterAction {
  kRestore,  // put back the JED.App that a forced registration saved
  kDelete,   // remove JED.App: the stand-in's, with nothing saved
  kLeave,    // JED.App is not the stand-in's (any more): not ours to touch
};

// `in_scope`: what the scope's JED.App names now; `saved`: whether a forced registration saved one.
UnregisterAction DecideUnregister(ProgIdHolder in_scope, bool saved);

}  // namespace quorvil::standin
