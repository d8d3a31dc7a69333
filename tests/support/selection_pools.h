#pragma once
// Pools of surfaces built in code, as the selection's reading would give them, for the pairing's tests
// and benchmark.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "multiselection/selection_pool.h"

namespace quorvil::testing {

struct RingSpec {
  std::int32_t sector = 0;
  std::int32_t surface = 0;
  int corners = 4;
  double x = 0.0;                 // the plane the ring lies in
  double y = 0.0;                 // its centre's y
  std::int32_t first_vertex = 0;  // the sector's number of its corner 0; the others follow
  bool adjoined = false;
};

// A surface whose corners lie on a ring of radius 1 in the plane x = spec.x, corner i at angle
// 2 pi i / n. Two rings of the same n at x and x + d are d apart corner to corner, straight across.
inline PoolSurface Ring(const RingSpec& spec) {
  PoolSurface surface;
  surface.number = {spec.sector, spec.surface};
  surface.adjoined = spec.adjoined;
  surface.corner_count = spec.corners;
  for (int i = 0; i < spec.corners; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / spec.corners;
    surface.corners.positions.push_back({spec.x, spec.y + std::cos(angle), std::sin(angle)});
    surface.corners.indices.push_back(spec.first_vertex + i);
  }
  return surface;
}

// Each spec's ring, in order: the first is the current surface.
inline SelectionPool Pool(const std::vector<RingSpec>& specs) {
  SelectionPool pool;
  for (const RingSpec& spec : specs) pool.push_back(Ring(spec));
  return pool;
}

}  // namespace quorvil::testing
