#pragma once
// The portable control: what the program reads and writes of one control of the main window (its
// caption, whether it is ticked), with the description it was made from. The behaviours are handed the
// controls they may touch; the Win32 layer mirrors them into real child windows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvil {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

enum class ControlKind { kImage, kLabel, kPushButton, kPanel, kCheckBox };

// One control as drawn: one row of the window's control table, written with designated initializers
// in this order. Positions and sizes are pixels at 96 dpi, relative to the client area.
struct ControlSpec {
  std::string_view name = {};
  ControlKind kind = ControlKind::kLabel;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string_view caption = {};
  std::optional<Rgb> font_color = std::nullopt;  // none: the system's window-text colour
  bool ansi_charset = false;                     // the ANSI character set instead of the system default
  std::string_view hint = {};                    // empty: shows no hint
  int tab_order = -1;                            // -1: not a tab stop
  // What a screen reader calls the control; empty where its own text names it. The check boxes have
  // no text of their own (their labels are separate controls beside them).
  std::string_view accessible_name = {};
  int id = 0;  // the row's place, from 1: filled in by the table, never written in a row
};

// Check boxes start ticked.
inline constexpr bool InitiallyChecked(const ControlSpec& spec) {
  return spec.kind == ControlKind::kCheckBox;
}

class Control {
 public:
  explicit Control(const ControlSpec& spec)
      : spec_(&spec), caption_(spec.caption), checked_(InitiallyChecked(spec)) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const ControlSpec& spec() const { return *spec_; }
  const std::string& caption() const { return caption_; }
  bool checked() const { return checked_; }

  // Changes made by the program; the window layer is told so it can show them.
  void set_caption(std::string caption) {
    caption_ = std::move(caption);
    if (on_caption_changed) on_caption_changed(*this);
  }
  // For the window layer, when the user ticks or unticks a check box.
  void set_checked(bool checked) { checked_ = checked; }

  std::function<void(const Control&)> on_caption_changed;

 private:
  const ControlSpec* spec_;
  std::string caption_;
  bool checked_;
};

}  // namespace quorvil
