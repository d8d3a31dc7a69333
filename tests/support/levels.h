#pragma once
// Small levels built in code, for tests whose point is the calls made rather than a shipped file.

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "standin/model/level.h"

namespace quorvil::testing {

// A prism along x from x0 to x1 whose cross-section is a regular n-gon of radius 1 in the y-z plane.
// Surface 0 is the cap at x0 (facing -x), surface 1 the cap at x1 (facing +x), then the n sides; all
// wound so their normals point out of the prism. The x0 cap's vertex list is rotated left by
// `cap_rotation` places. Vertex i and n + i lie at angle 2*pi*i/n on the two rings.
inline standin::SectorModel Prism(int n, double x0, double x1, int cap_rotation = 0) {
  standin::SectorModel sector;
  for (double x : {x0, x1}) {
    for (int i = 0; i < n; ++i) {
      const double angle = 2.0 * std::numbers::pi * i / n;
      sector.vertices.push_back({x, std::cos(angle), std::sin(angle)});
    }
  }
  standin::SurfaceModel near_cap;
  standin::SurfaceModel far_cap;
  for (int i = 0; i < n; ++i) {
    near_cap.vertices.push_back(n - 1 - ((i + cap_rotation) % n));
    far_cap.vertices.push_back(n + i);
  }
  sector.surfaces.push_back(near_cap);
  sector.surfaces.push_back(far_cap);
  for (int i = 0; i < n; ++i) {
    const int next = (i + 1) % n;
    standin::SurfaceModel side;
    side.vertices = {i, next, n + next, n + i};
    sector.surfaces.push_back(side);
  }
  return sector;
}

// Two n-gon prisms side by side with a gap: sector 0 from x = 0 to 1, sector 1 from 1.5 to 2.5. The
// surface to stay is sector 0's far cap (0 1), the surface to move sector 1's near cap (1 0): the
// editor's current surface and its one multiselected surface. The pairing that joins them without
// twisting sector 1 is the reversed pass with k = `move_rotation`.
inline standin::LevelModel FacingPrisms(int n, int move_rotation = 0) {
  standin::LevelModel level;
  level.name = "facing prisms";
  level.sectors.push_back(Prism(n, 0.0, 1.0));
  level.sectors.push_back(Prism(n, 1.5, 2.5, move_rotation));
  level.current = {0, 1};
  level.multiselection[1] = {{1, 0}};
  return level;
}

// FacingPrisms(n) with `surfaces` surfaces in the moving sector: its first side repeated, or its last
// sides left out.
inline standin::LevelModel FacingPrismsWithSurfaces(int n, int surfaces) {
  standin::LevelModel level = FacingPrisms(n);
  auto& move = level.sectors[1].surfaces;
  while (static_cast<int>(move.size()) < surfaces) move.push_back(move[2]);
  move.resize(static_cast<std::size_t>(surfaces));
  return level;
}

// Whether two positions are the same to the last bit.
inline bool SameBits(const standin::Vec3& a, const standin::Vec3& b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

// Whether every vertex of two levels is the same to the last bit.
inline bool SameGeometry(const standin::LevelModel& a, const standin::LevelModel& b) {
  if (a.sectors.size() != b.sectors.size()) return false;
  for (std::size_t s = 0; s < a.sectors.size(); ++s) {
    const auto& va = a.sectors[s].vertices;
    const auto& vb = b.sectors[s].vertices;
    if (va.size() != vb.size()) return false;
    for (std::size_t v = 0; v < va.size(); ++v) {
      if (!SameBits(va[v], vb[v])) return false;
    }
  }
  return true;
}

}  // namespace quorvil::testing
