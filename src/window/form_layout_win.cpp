/*
 * Builds the window's two fonts at the current DPI and re-places every control for it. Layout
 * swaps in fresh fonts, rescales the logo, then moves and resizes each child from its 96-dpi table
 * entry and hands it the font its charset asks for. Labels are widened to their text last, because
 * FitLabel measures with the font the label has just been given.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "win/dpi_win.h"
#include "win/font_face.h"
#include "win/font_win.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "window/form_win.h"
#include "window/logo_win.h"

namespace quorvil {

namespace {

// How wide `text` is in `font`, measured in a DC of `window`.
int TextWidth(HWND window, HFONT font, const std::wstring& text) {
  const win::UniqueWindowDc dc = win::GetClientDc(window);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), font);
  SIZE extent{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  return static_cast<int>(extent.cx);
}

}  // namespace

void FormWindow::MakeFonts() {
  auto make = [this](BYTE charset) {
    return MakeFont({.face = kWindow.font_face,
                     .look_alikes = kSansLookAlikes,
                     .height = Scale(kWindow.font_height),
                     .bold = kWindow.font_bold,
                     .charset = charset});
  };
  font_ = make(DEFAULT_CHARSET);
  font_ansi_ = make(ANSI_CHARSET);
}

void FormWindow::Layout() {
  // The controls let go of the old fonts when they are given the new ones.
  const win::UniqueFont old_font = std::move(font_);
  const win::UniqueFont old_font_ansi = std::move(font_ansi_);
  MakeFonts();
  ShowLogo(Child(control_id::kTolvaLinkPic), ScaledLogo(logo_source_.get(), dpi_), logo_);
  for (const ControlSpec& spec : kControls) {
    const HWND child = Child(spec.id);
    // Entries whose child window was never made are skipped rather than moved.
    if (child == nullptr) continue;
    SetWindowPos(child, nullptr, Scale(spec.left), Scale(spec.top), Scale(spec.width), Scale(spec.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(spec.ansi_charset ? font_ansi_.get() : font_.get()), TRUE);
    if (spec.kind == ControlKind::kLabel) FitLabel(spec);
  }
}

void FormWindow::FitLabel(const ControlSpec& spec) {
  const HWND label = Child(spec.id);
  const int text_width = TextWidth(label, spec.ansi_charset ? font_ansi_.get() : font_.get(),
                                   win::ToUtf16(form_.control(spec.id).caption()));
  // If the scaled table width is 90 and the caption measures 104, the label becomes 104 wide; a
  // caption measuring 80 leaves it at 90.
  const int width = std::max(Scale(spec.width), text_width);
  RECT now{};
  GetWindowRect(label, &now);
  // The resize is skipped when the label is already that wide.
  if (now.right - now.left != width) {
    SetWindowPos(label, nullptr, 0, 0, width, Scale(spec.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace quorvil
