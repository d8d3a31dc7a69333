#pragma once
// The logo at the window's density.

#include <windows.h>

#include "win/unique_handle.h"

namespace quorvil {

// A 24-bit copy of `source` scaled from 96 dpi to `dpi`; empty when it cannot be made. Whole multiples
// keep the pixels square and sharp, other factors are filtered.
win::UniqueBitmap ScaledLogo(HBITMAP source, UINT dpi);

// Gives the picture control `picture` the bitmap `logo` and keeps it in `shown`, freeing the one it
// showed before.
void ShowLogo(HWND picture, win::UniqueBitmap logo, win::UniqueBitmap& shown);

}  // namespace quorvil
