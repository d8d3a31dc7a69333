#pragma once
// The screen's density as the program's windows see it. Layouts are written at 96 dpi and scaled;
// where the newer per-monitor functions are missing (before Windows 10) the system's DPI serves.

#include <windows.h>

namespace quorvil::dpi {

constexpr UINT kLayout = 96;  // the density layouts are written at

// The DPI of the window's monitor, or the system's.
UINT OfWindow(HWND window);
// The DPI of the monitor at `at` (the primary one where no monitor is), or the system's.
UINT At(POINT at);

int Scale(int pixels_at_96, UINT dpi);

// The window rectangle around a client rectangle, with the frame Windows draws at `dpi` for a window
// of these styles.
RECT WithFrame(RECT client, UINT dpi, DWORD style, DWORD ex_style);

// The outer size at `dpi` of a window that is `outer_at_96` at 96 dpi: its client area scaled, inside
// the frame of `dpi`. Frames do not grow in proportion, so scaling the outer size itself would squeeze
// the client area.
SIZE OuterSize(SIZE outer_at_96, UINT dpi, DWORD style, DWORD ex_style);

}  // namespace quorvil::dpi
