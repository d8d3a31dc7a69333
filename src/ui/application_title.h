#pragma once
// The application title, "Quorvil": the caption of every message box, the main window's and its dialogs'.

#include <string_view>

namespace quorvil {

inline constexpr std::string_view kApplicationTitle = "Quorvil";

}  // namespace quorvil
