#pragma once
// Text between the program and Windows: UTF-8 (the program's own) to and from UTF-16 (the W APIs'),
// and the system's own text for an error code.

#include <windows.h>

#include <string>
#include <string_view>

namespace quorvil::win {

// Text of our code is UTF-8; the W APIs take UTF-16. A sequence that is not valid in its encoding
// becomes U+FFFD, as the system converts it.
std::wstring ToUtf16(std::string_view text);
std::string ToUtf8(std::wstring_view text);

// The system's own text for an HRESULT, without the trailing line break; empty when it has none.
std::string SystemText(HRESULT hr);

}  // namespace quorvil::win
