#pragma once
// Where the shipped levels are, for the stand-in's tests.

#include <string>
#include <string_view>

#include "standin/level.h"

namespace quorvil::standin::testing {

inline std::string LevelPath(std::string_view file) {
  return std::string(QUORVIL_STANDIN_LEVELS) + "/" + std::string(file);
}

inline LevelModel Shipped(std::string_view file) { return LoadLevelFile(LevelPath(file)); }

}  // namespace quorvil::standin::testing
