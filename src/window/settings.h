#pragma once
// The program's one setting.

namespace quorvil {

// The makers' web page: the logo's hint, and the page its double-click opens.
inline constexpr char kWebPageAddress[] = "https://quorvil.example.org/";

}  // namespace quorvil
