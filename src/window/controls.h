#pragma once
// The main window as data: its own properties and its controls (the rows of window/controls.def), in
// the order they are created.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "quorvil/version.h"
#include "ui/control.h"

namespace quorvil {

struct WindowSpec {
  std::string_view caption = "Quorvil (version " QUORVIL_VERSION_MAJOR_TEXT ")";
  int left = 200;
  int top = 108;
  int outer_width = 237;
  int outer_height = 203;
  Rgb background{128, 0, 0};
  std::string_view font_face = "MS Sans Serif";
  int font_height = 11;  // pixels at 96 dpi: 8 point
  bool font_bold = true;
  int layout_dpi = 96;
};

inline constexpr WindowSpec kWindow{};

// The makers' web page: the logo's hint, and the page its double-click opens.
inline constexpr char kWebPageAddress[] = "https://quorvil.example.org/";

inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};  // the ground of StayBox and MoveBox

// control_id::kAdjoinButton and the others: each control's ID, its row's place.
namespace control_id {
enum : int {
  kNone,  // IDs count from 1
#define QUORVIL_CONTROL(row, ...) k##row,
#include "window/controls.def"
#undef QUORVIL_CONTROL
  kAfterLast
};
}  // namespace control_id

inline constexpr int kControlCount = control_id::kAfterLast - 1;

namespace detail {
// The rows as written, each given its place as its ID.
template <std::size_t N>
constexpr std::array<ControlSpec, N> Numbered(std::array<ControlSpec, N> rows) {
  for (std::size_t i = 0; i < N; ++i) rows[i].id = static_cast<int>(i) + 1;
  return rows;
}
}  // namespace detail

inline constexpr std::array kControls = detail::Numbered(std::array{
#define QUORVIL_CONTROL(row_name, ...) ControlSpec{.name = #row_name, __VA_ARGS__},
#include "window/controls.def"
#undef QUORVIL_CONTROL
});
static_assert(kControls.size() == static_cast<std::size_t>(kControlCount));

// The place of control `id` (1 to kControlCount) in kControls, and in every array kept in the table's
// order.
constexpr std::size_t ControlIndex(int id) { return static_cast<std::size_t>(id - 1); }
// The table's row of control `id` (1 to kControlCount).
constexpr const ControlSpec& ControlSpecOf(int id) { return kControls[ControlIndex(id)]; }

struct AccessibleName {
  int control_id;
  std::string_view name;
};

// The controls the window names for a screen reader, with their names, in the table's order: those
// whose own text does not say what they are.
inline std::vector<AccessibleName> AccessibleNames() {
  std::vector<AccessibleName> names;
  for (const ControlSpec& spec : kControls) {
    if (!spec.accessible_name.empty()) names.push_back({spec.id, spec.accessible_name});
  }
  return names;
}

}  // namespace quorvil
