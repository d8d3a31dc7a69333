#pragma once
// The stand-in editor's level: sectors of vertices and surfaces, the editor's current surface and its
// multiselections. level_file.h reads it from a level file.

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "host/jed_numbers.h"
#include "host/variant.h"

namespace quorvil::standin {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// Surfaces are wound so that the right-hand rule over the vertex order gives a normal pointing out of
// the sector.
struct SurfaceModel {
  std::vector<std::int32_t> vertices;  // indices into the sector's vertices, in the surface's order
  std::int32_t adjoin_sc = jed::kNoAdjoin, adjoin_sf = jed::kNoAdjoin;
};

struct SectorModel {
  std::vector<Vec3> vertices;
  std::vector<SurfaceModel> surfaces;
};

struct SurfaceId {
  std::int32_t sc = 0, sf = 0;
  auto operator<=>(const SurfaceId&) const = default;
};

struct LevelModel {
  std::string name;
  std::vector<SectorModel> sectors;
  SurfaceId current;  // the editor's current surface
  std::array<std::vector<SurfaceId>, jed::kMultiselectionKinds> multiselection;  // by kind
  std::int32_t map_mode = 0;
  host::Variant version = host::Variant::R8(0.95);  // what `Version` answers

  bool HasSector(std::int32_t sc) const { return sc >= 0 && static_cast<std::size_t>(sc) < sectors.size(); }
  bool HasSurface(SurfaceId s) const {
    return HasSector(s.sc) && s.sf >= 0 && static_cast<std::size_t>(s.sf) < sectors[s.sc].surfaces.size();
  }
  const SurfaceModel& surface(SurfaceId s) const { return sectors[s.sc].surfaces[s.sf]; }
  SurfaceModel& surface(SurfaceId s) { return sectors[s.sc].surfaces[s.sf]; }
};

inline constexpr std::size_t kSurfaceMultiselection = jed::kSurfaceMultiselection;

}  // namespace quorvil::standin
