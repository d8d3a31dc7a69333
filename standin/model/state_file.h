#pragma once
// The level as the stand-in's state file shows it, for the tests that watch the stand-in from
// outside (jq, or a JSON parser): "name", "map_mode", "current" [sc, sf], "multiselected" (the surface
// multiselection, as a level file writes it), "multiselections" (every kind, by kind), "map_redraws"
// (how often UpdateMap redrew the map), and "sectors", each with "vertices" [x, y, z] and "surfaces",
// each with "vertices" and "adjoin" ([sc, sf], or null when it has none). Vertices are written to the
// last bit, so a moved vertex always shows.

#include <string>

#include "standin/model/level.h"

namespace quorvil::standin {

std::string StateJson(const LevelModel& level, int map_redraws);

}  // namespace quorvil::standin
