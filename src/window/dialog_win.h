#pragma once
// What Quorvil's own dialogs (the search report's, the adjoin key's) share: a template of no controls,
// as each makes its controls at the owner's density, and a place centred on the owner.

#include <windows.h>

namespace quorvil {

// Runs a modal dialog of these styles, owned by `owner`, with no controls and no title yet: `proc`
// makes them in WM_INITDIALOG, which gets `param`. Answers what EndDialog was given.
INT_PTR RunDialog(HWND owner, DWORD style, DWORD ex_style, DLGPROC proc, LPARAM param);

// Gives `dialog` that outer size, at most the owner's monitor's work area, centred on its owner and
// within that area.
void PlaceOnOwner(HWND dialog, int width, int height);

}  // namespace quorvil
