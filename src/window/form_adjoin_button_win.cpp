#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include "win/window_instance.h"
#include "window/form_win.h"

namespace quorvil {

namespace {

constexpr UINT_PTR kAdjoinSubclassId = 1;

}  // namespace

void FormWindow::SubclassAdjoinButton() {
  win::Subclass<FormWindow, &FormWindow::OnAdjoinMessage, &FormWindow::AfterEscape>(
      Child(control_id::kAdjoinButton), *this, kAdjoinSubclassId);
}

std::optional<LRESULT> FormWindow::OnAdjoinMessage(HWND /*hwnd*/, UINT message, WPARAM /*wparam*/,
                                                   LPARAM lparam, win::PassOn<LRESULT>& pass_on) {
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // The button lets go of the mouse and looks released before the handler runs.
      const LRESULT result = pass_on();
      OnAdjoinMouseUp(message, lparam);
      return result;
    }
    default:
      return std::nullopt;
  }
}

void FormWindow::OnAdjoinMouseUp(UINT message, LPARAM lparam) {
  const HWND button = Child(control_id::kAdjoinButton);
  if (button == nullptr) return;
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  RECT client{};
  GetClientRect(button, &client);
  if (!PtInRect(&client, at)) return;  // released elsewhere after a press on the button
  const MouseButton which = message == WM_LBUTTONUP   ? MouseButton::kLeft
                            : message == WM_RBUTTONUP ? MouseButton::kRight
                                                      : MouseButton::kMiddle;
  form_.DeliverMouseUp(control_id::kAdjoinButton, which, at.x, at.y);
  AfterEvent();
}

}  // namespace quorvil
