#pragma once
// StayBox and MoveBox are outlined in black. WS_BORDER alone is drawn in the theme's window-frame
// colour, grey on current Windows.

#include <windows.h>

#include "ui/platform.h"

namespace quorvil {

// Draws `panel`'s outline from now on; an error while drawing goes to `report`'s error report.
void OutlinePanel(HWND panel, Platform& report);

}  // namespace quorvil
