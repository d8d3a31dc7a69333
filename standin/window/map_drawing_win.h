#pragma once
// The stand-in window's map of the level: every surface's outline seen from above, the adjoined, the
// multiselected and the current surface marked, Quorvil's letters C and M, the sectors' numbers and
// the legend.

#include <windows.h>

#include "standin/model/level.h"

namespace quorvil::standin {

// Draws `level` into `area` of `dc`, the labels in `label_font`.
void DrawMap(HDC dc, const RECT& area, const LevelModel& level, HFONT label_font);

}  // namespace quorvil::standin
