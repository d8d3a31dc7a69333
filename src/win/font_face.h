#pragma once
// The face a text of Quorvil's is drawn in. A font is asked for by its face's name; where the system
// has no face of that name, Windows and Wine draw in a stand-in of their own choosing, and Wine's
// choice can differ from one start to the next (whichever face of the family or pitch its font list
// offers first: a regular weight, a condensed cut). So the program names the face itself: the one it
// asks for where the system has it, else the first of a short list of look-alikes that it has, else
// the one asked for, left to the system.

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace quorvil {

// Proportional faces like the window's "MS Sans Serif" and the dialogs' "MS Shell Dlg 2": Windows'
// own, then those of Linux machines that run Quorvil under Wine.
inline constexpr std::array<std::string_view, 6> kSansLookAlikes{
    "Microsoft Sans Serif", "Tahoma", "Arial", "Liberation Sans", "DejaVu Sans", "Noto Sans"};
// Fixed-pitch faces like "Courier New".
inline constexpr std::array<std::string_view, 5> kMonoLookAlikes{
    "Consolas", "Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono", "Courier"};

// `wanted` when `installed` says the system has it, else the first of `look_alikes` that it has, else
// `wanted`.
std::string_view ChooseFace(std::string_view wanted, std::span<const std::string_view> look_alikes,
                            const std::function<bool(std::string_view face)>& installed);

}  // namespace quorvil
