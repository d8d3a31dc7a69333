// Feeds arbitrary text to the stand-in's level reader: it must give a level whose every index is in
// range, or refuse with LevelFileError, and nothing else.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "standin/model/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const quorvil::standin::LevelModel level = quorvil::standin::ParseLevel(text, "fuzz.json");
    for (const auto& sector : level.sectors) {
      for (const auto& surface : sector.surfaces) {
        for (const std::int32_t v : surface.vertices) {
          if (v < 0 || static_cast<std::size_t>(v) >= sector.vertices.size()) std::abort();
        }
      }
    }
  } catch (const quorvil::standin::LevelFileError&) {  // a refusal is a fine answer
  }
  return 0;
}
