#pragma once
// The stand-in editor's window as others see it: the controls by the names the tests give them, their
// control IDs and their places in the window's client area, and the band of the map kept for the
// legend. The window is made from these rows (window_win.cpp, map_drawing_win.cpp); the test driver
// finds the controls by the same names and reads their places from the live window.

#include <stdexcept>
#include <string_view>

namespace quorvil::standin {

// A rectangle in pixels, left and top inside, right and bottom outside.
struct LayoutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct StandinControl {
  std::string_view name;
  int id;
  LayoutRect place;  // in the main window's client area
};

namespace standin_control {
inline constexpr int kMap = 101;
inline constexpr int kSurfaceList = 102;
inline constexpr int kMultiselect = 103;
inline constexpr int kClear = 104;
inline constexpr int kHint = 105;
inline constexpr int kStatus = 106;
}  // namespace standin_control

// The window sits below Quorvil's (200, 108, 237 x 203).
inline constexpr int kStandinLeft = 200;
inline constexpr int kStandinTop = 340;
inline constexpr int kStandinClientWidth = 700;
inline constexpr int kStandinClientHeight = 350;

inline constexpr StandinControl kStandinControls[] = {
    {"Map", standin_control::kMap, {8, 8, 308, 308}},
    {"SurfaceList", standin_control::kSurfaceList, {316, 8, 692, 276}},
    {"Multiselect", standin_control::kMultiselect, {316, 282, 500, 306}},
    {"Clear", standin_control::kClear, {508, 282, 692, 306}},
    {"Hint", standin_control::kHint, {316, 312, 692, 344}},
    {"Status", standin_control::kStatus, {8, 314, 308, 334}},
};

// The map's legend: a band this high along the bottom of the map's drawing.
inline constexpr int kMapLegendHeight = 20;

constexpr const StandinControl* StandinControlNamed(std::string_view name) {
  for (const StandinControl& control : kStandinControls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

// The row of `id`; the window asks at compile time, so an id missing from the table does not build.
constexpr const StandinControl& StandinControlOf(int id) {
  for (const StandinControl& control : kStandinControls) {
    if (control.id == id) return control;
  }
  throw std::logic_error("no such control of the stand-in's window");
}

}  // namespace quorvil::standin
