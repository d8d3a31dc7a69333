#pragma once
// The base every window, dialog and subclass procedure of ours stands on: the object behind the
// window, and the one guard for its handlers (guarded_call.h's policy, with the message's default
// answer). A window class is registered by RegisterGuardedClass, with GuardedWindowProc as its
// procedure (the main window; the stand-in's window, its map and its pacing timer); a modal dialog
// takes GuardedDialogProc (the adjoin key's and the search report's); a subclass is set by Subclass
// with GuardedSubclassProc, which removes itself at WM_NCDESTROY (the ADJOIN button's, the panels'
// outline, the report's text box). They are made of the pieces below them (WindowInstance or
// DialogInstance, and the guard).
//
// A window's object is handed to CreateWindowExW as its last argument, kept in the window's
// GWLP_USERDATA from WM_NCCREATE on, and forgotten at WM_NCDESTROY, the last message the window gets.
// A dialog's is handed to the dialog box function as its parameter and kept in DWLP_USER from
// WM_INITDIALOG on.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <utility>

#include "win/guarded_call.h"

namespace quorvil::win {

// The window's object for `message`, null before WM_NCCREATE (WM_GETMINMAXINFO comes first) and after
// WM_NCDESTROY. At WM_NCDESTROY it is still returned, for the object's last clean-up.
template <typename T>
T* WindowInstance(HWND hwnd, UINT message, LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return self;
}

// The dialog's object for `message`, null before WM_INITDIALOG (WM_SETFONT comes first).
template <typename T>
T* DialogInstance(HWND dialog, UINT message, LPARAM lparam) noexcept {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lparam);
  return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// What `handle` answers to a window's message; when it throws, `escaped` runs once within the catch
// block and the answer is DefWindowProcW's.
template <typename Handle, typename Escaped>
LRESULT GuardedAnswer(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Handle&& handle,
                      Escaped&& escaped) noexcept {
  return GuardedCall(std::forward<Handle>(handle), std::forward<Escaped>(escaped),
                     [&] { return DefWindowProcW(hwnd, message, wparam, lparam); });
}

// The window procedure of a window whose object is a `T`: from WM_NCCREATE to WM_NCDESTROY its
// messages are answered by `(object->*Handle)(hwnd, message, wparam, lparam)`, the others by
// DefWindowProcW. When the handler throws, `(object->*Escaped)()` runs once inside the catch block
// (it reports the exception, as the program or the stand-in reports one) and the message gets
// DefWindowProcW's answer; the window goes on answering.
template <typename T, LRESULT (T::*Handle)(HWND, UINT, WPARAM, LPARAM), void (T::*Escaped)()>
LRESULT CALLBACK GuardedWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* self = WindowInstance<T>(hwnd, message, lparam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return GuardedAnswer(
      hwnd, message, wparam, lparam, [&] { return (self->*Handle)(hwnd, message, wparam, lparam); },
      [&] { (self->*Escaped)(); });
}

// Registers a window class of `T`'s windows (`window_class` without its size and its procedure),
// answered by GuardedWindowProc<T, Handle, Escaped>. The one place a class of ours is registered: a
// class already registered, by an earlier window of the process, is as good as one registered now.
template <typename T, LRESULT (T::*Handle)(HWND, UINT, WPARAM, LPARAM), void (T::*Escaped)()>
bool RegisterGuardedClass(WNDCLASSEXW window_class) noexcept {
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &GuardedWindowProc<T, Handle, Escaped>;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The subclass procedure of a control whose subclass object is a `T` (the subclass's data): its
// messages are answered by `std::invoke(Handle, object, hwnd, message, wparam, lparam, pass_on)`,
// which gives an answer or std::nullopt to pass the message on (DefSubclassProc), and may pass it on
// itself through `pass_on`. When the handler throws, `std::invoke(Escaped, object)` runs once inside
// the catch block and the message gets the answer below. At WM_NCDESTROY the subclass removes itself.
template <typename T, auto Handle, auto Escaped>
LRESULT CALLBACK GuardedSubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR data) noexcept {
  T& object = *reinterpret_cast<T*>(data);
  return GuardedSubclassCall<LRESULT>(
      message == WM_NCDESTROY,
      [&] { RemoveWindowSubclass(hwnd, &GuardedSubclassProc<T, Handle, Escaped>, id); },
      [&](PassOn<LRESULT>& pass_on) -> std::optional<LRESULT> {
        return std::invoke(Handle, object, hwnd, message, wparam, lparam, pass_on);
      },
      [&] { std::invoke(Escaped, object); }, [&] { return DefSubclassProc(hwnd, message, wparam, lparam); });
}

// Subclasses `control` with GuardedSubclassProc<T, Handle, Escaped>, `object` outliving the control.
template <typename T, auto Handle, auto Escaped>
bool Subclass(HWND control, T& object, UINT_PTR id) noexcept {
  return SetWindowSubclass(control, &GuardedSubclassProc<T, Handle, Escaped>, id,
                           reinterpret_cast<DWORD_PTR>(&object)) != FALSE;
}

// The dialog procedure of a modal dialog whose object is a `T`, answered by `Handle(d, dialog,
// message, wparam, lparam)`, `d` being null before WM_INITDIALOG. An exception in it is kept in
// `d->escaped` (a HeldException), for the dialog's caller to throw again once the dialog has closed,
// and ends the dialog with `kEndedByEscape`; the message is then not handled (FALSE).
template <typename T, INT_PTR (*Handle)(T*, HWND, UINT, WPARAM, LPARAM), INT_PTR kEndedByEscape>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* d = DialogInstance<T>(dialog, message, lparam);
  return GuardedCall([&] { return Handle(d, dialog, message, wparam, lparam); },
                     [&] {
                       if (d != nullptr) d->escaped.Hold();
                       EndDialog(dialog, kEndedByEscape);
                     },
                     []() noexcept -> INT_PTR { return FALSE; });
}

}  // namespace quorvil::win
