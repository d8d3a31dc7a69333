/*
 * Creates one topmost tooltip window owned by the main window and registers a hint for each image
 * or push-button control that has a non-empty hint, keyed by that child's own window handle.
 */
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win/text_win.h"
#include "window/form_win.h"

namespace quorvil {

void FormWindow::CreateTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                             instance_, nullptr);
  if (tooltip_ == nullptr) return;
  for (const ControlSpec& spec : kControls) {
    // Hints belong to the logo and the four buttons only.
    const bool may_hint = spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton;
    if (!may_hint || spec.hint.empty()) continue;
    std::wstring text = win::ToUtf16(spec.hint);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
    // TTF_IDISHWND makes uId the child's handle, and TTF_SUBCLASS lets the tooltip watch that
    // child's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(Child(spec.id));
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace quorvil
