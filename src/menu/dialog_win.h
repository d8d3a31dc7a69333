#pragma once
// What Quorvil's own dialogs (the search report's, the adjoin key's) share: a template of no controls,
// as each makes its controls at the owner's density, the frame each dialog's object stands on (its
// window, its density, its children's making, their font, the exception held for the caller), and a
// place centred on the owner. Each dialog keeps its layout and its commands alone.

#include <windows.h>

#include <initializer_list>

#include "win/dpi_win.h"
#include "win/window_instance.h"

namespace quorvil {

// The base of a dialog's object, which RunGuardedDialog runs.
struct DialogFrame {
  HWND window = nullptr;
  UINT dpi = dpi::kLayout;
  win::HeldException escaped;  // from a handler, for the caller

  int Scale(int pixels_at_96) const { return dpi::Scale(pixels_at_96, dpi); }

  // At WM_INITDIALOG: the dialog's window, its density and its title.
  void Begin(HWND dialog, const wchar_t* title);
  // A visible child of the dialog, placed later by the dialog's layout.
  HWND Child(DWORD ex_style, const wchar_t* window_class, const wchar_t* text, DWORD style, int id) const;
  // At WM_DPICHANGED: the density the message gives.
  void DpiChanged(WPARAM wparam) { dpi = LOWORD(wparam); }
};

// Gives each of `children` `font`, redrawn.
void SetFont(HFONT font, std::initializer_list<HWND> children);

// Runs a modal dialog of these styles, owned by `owner`, with no controls and no title yet: `proc`
// makes them in WM_INITDIALOG, which gets `param`. Answers what EndDialog was given.
INT_PTR RunDialog(HWND owner, DWORD style, DWORD ex_style, DLGPROC proc, LPARAM param);

// RunDialog with win::GuardedDialogProc<T, Handle, kEndedByEscape> as its procedure and `object` as
// the dialog's object: an exception in a handler ends the dialog with `kEndedByEscape` and is thrown
// again here once the dialog has closed. Answers what EndDialog was given.
template <typename T, INT_PTR (*Handle)(T*, HWND, UINT, WPARAM, LPARAM), INT_PTR kEndedByEscape>
INT_PTR RunGuardedDialog(HWND owner, DWORD style, DWORD ex_style, T& object) {
  const INT_PTR ended = RunDialog(owner, style, ex_style, &win::GuardedDialogProc<T, Handle, kEndedByEscape>,
                                  reinterpret_cast<LPARAM>(&object));
  object.escaped.RethrowIfHeld();
  return ended;
}

// Gives `dialog` that outer size, at most the owner's monitor's work area, centred on its owner and
// within that area.
void PlaceOnOwner(HWND dialog, int width, int height);

}  // namespace quorvil
