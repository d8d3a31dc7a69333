#pragma once
// The surfaces of the editor's multiselection as one read of the editor gave them, for the pairing:
// each surface's numbers, whether it is adjoined, and its corners.

#include <cstdint>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "report/search_report.h"

namespace quorvil {

// The most surfaces the multiselection may hold for one run of pairs (NMultiSelected's count).
inline constexpr std::int32_t kMostSelectedSurfaces = 1000;

// One surface of the pool, as read.
struct PoolSurface {
  SurfaceNumber number;
  bool adjoined = false;          // GetAdjoinSC answered other than -1
  std::int32_t corner_count = 0;  // NVertices's answer
  // The corners in the surface's order: positions and the sector's vertex numbers, corner_count of
  // each (none for a count below 1).
  SurfaceCorners corners;
};

// The pool: the current surface first, then the multiselection in the editor's order, each surface
// once.
using SelectionPool = std::vector<PoolSurface>;

}  // namespace quorvil
