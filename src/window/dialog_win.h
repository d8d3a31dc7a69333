#pragma once
// What Quorvil's own dialogs (the search report's, the adjoin key's) share: a template of no controls,
// as each makes its controls at the owner's density, and a place centred on the owner.

#include <windows.h>

#include "win/window_instance.h"

namespace quorvil {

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
