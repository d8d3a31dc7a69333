#pragma once
// The system's message text as the program shows it: the message table's text without its trailing
// line break, spaces and full stop, so that it reads inside a sentence of ours.

#include <string>

namespace quorvil::win {

inline std::wstring TrimmedSystemText(std::wstring text) {
  while (!text.empty() &&
         (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  return text;
}

}  // namespace quorvil::win
