/*
 * Handles Tab, Shift+Tab and Enter key-downs aimed at the main window or any of its children
 * before they are dispatched, moving focus among the tab stops itself and turning Enter on a push
 * button into that button's BN_CLICKED command.
 */
#include "window/form_win.h"

namespace quorvil {

bool FormWindow::PreTranslateMessage(const MSG& message) {
  if (hwnd_ == nullptr || message.message != WM_KEYDOWN) return false;
  if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
  switch (message.wParam) {
    case VK_TAB: {
      if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
      const bool backwards = GetKeyState(VK_SHIFT) < 0;
      // With focus on the window itself, a null start makes GetNextDlgTabItem pick the first tab
      // stop, or the last one going backwards.
      const HWND from = message.hwnd == hwnd_ ? nullptr : message.hwnd;
      const HWND next = GetNextDlgTabItem(hwnd_, from, backwards ? TRUE : FALSE);
      if (next != nullptr) SetFocus(next);
      // Clearing UISF_HIDEFOCUS lets the focus rectangle show once the keyboard has moved focus.
      SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      return true;
    }
    case VK_RETURN: {
      // Enter presses the focused push button as Space does; OnCommand keeps ADJOIN out of it.
      const ControlSpec* spec = SpecOf(message.hwnd);
      if (spec == nullptr || spec->kind != ControlKind::kPushButton) return false;
      SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(spec->id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(message.hwnd));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace quorvil
