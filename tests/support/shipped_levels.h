#pragma once
// Where the levels shipped with the stand-in are, for the tests.

#include <string>
#include <string_view>

#include "standin/model/level_file.h"

namespace quorvil::standin::shipped {

inline std::string Path(std::string_view file) {
  std::string path = QUORVIL_STANDIN_LEVELS;
  path += '/';
  path += file;
  return path;
}

inline LevelModel Load(std::string_view file) { return LoadLevelFile(Path(file)); }

}  // namespace quorvil::standin::shipped
