#pragma once
// Reading the stand-in editor's level from a level file (the format is described in
// standin/levels/README.md).

#include <stdexcept>
#include <string>
#include <string_view>

#include "standin/model/level.h"

namespace quorvil::standin {

// A level file that cannot be used. what() reads "<file>: <place>: <problem>", the place being a JSON
// pointer such as /sectors/1/surfaces/0/vertices/2, or "byte N" for text that is not JSON.
class LevelFileError : public std::runtime_error {
 public:
  LevelFileError(std::string file, std::string place, std::string problem);
  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, place_, problem_;
};

// Reads a level from the text of a level file; `source_name` names it in errors. Throws LevelFileError.
LevelModel ParseLevel(std::string_view json_text, std::string_view source_name);
// Reads the level file at `path`. Throws LevelFileError.
LevelModel LoadLevelFile(const std::string& path);

}  // namespace quorvil::standin
