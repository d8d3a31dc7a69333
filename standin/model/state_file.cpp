#include "standin/model/state_file.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace quorvil::standin {

std::string StateJson(const LevelModel& level, int map_redraws) {
  using nlohmann::ordered_json;
  auto pair = [](SurfaceId s) { return ordered_json::array({s.sc, s.sf}); };
  ordered_json state;
  state["name"] = level.name;
  state["map_mode"] = level.map_mode;
  state["current"] = pair(level.current);
  ordered_json multiselections = ordered_json::array();
  for (const std::vector<SurfaceId>& list : level.multiselection) {
    ordered_json kind = ordered_json::array();
    for (SurfaceId s : list) kind.push_back(pair(s));
    multiselections.push_back(std::move(kind));
  }
  state["multiselected"] = multiselections[kSurfaceMultiselection];
  state["multiselections"] = std::move(multiselections);
  state["map_redraws"] = map_redraws;
  ordered_json sectors = ordered_json::array();
  for (const SectorModel& sector : level.sectors) {
    ordered_json vertices = ordered_json::array();
    for (const Vec3& v : sector.vertices) vertices.push_back(ordered_json::array({v.x, v.y, v.z}));
    ordered_json surfaces = ordered_json::array();
    for (const SurfaceModel& surface : sector.surfaces) {
      ordered_json entry;
      entry["vertices"] = surface.vertices;
      entry["adjoin"] = surface.adjoin_sc == jed::kNoAdjoin
                            ? ordered_json(nullptr)
                            : ordered_json::array({surface.adjoin_sc, surface.adjoin_sf});
      surfaces.push_back(std::move(entry));
    }
    ordered_json entry;
    entry["vertices"] = std::move(vertices);
    entry["surfaces"] = std::move(surfaces);
    sectors.push_back(std::move(entry));
  }
  state["sectors"] = std::move(sectors);
  return state.dump(1) + "\n";
}

}  // namespace quorvil::standin
