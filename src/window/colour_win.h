#pragma once
// A colour of the control table as GDI takes it: for the window, and for the test driver that holds the
// window to the table.

#include <windows.h>

#include "ui/control.h"

namespace quorvil {

inline COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace quorvil
