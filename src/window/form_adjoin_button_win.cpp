#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include "win/guarded_call.h"
#include "window/form_win.h"

namespace quorvil {

namespace {

constexpr UINT_PTR kAdjoinSubclassId = 1;

}  // namespace

void FormWindow::SubclassAdjoinButton() {
  SetWindowSubclass(Child(control_id::kAdjoinButton), &FormWindow::AdjoinProc, kAdjoinSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK FormWindow::AdjoinProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR subclass_id, DWORD_PTR data) noexcept {
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // The button lets go of the mouse and looks released before the handler runs.
      const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
      auto* self = reinterpret_cast<FormWindow*>(data);
      const auto answer = [&]() noexcept { return result; };
      return win::GuardedCall(
          [&] {
            self->OnAdjoinMouseUp(message, lparam);
            return result;
          },
          [&] { self->AfterEscape(); }, answer);
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &FormWindow::AdjoinProc, subclass_id);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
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
