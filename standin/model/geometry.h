#pragma once
// The editor's judgements of a level's shapes, as the stand-in makes them.
//
// Winding: a surface's normal is the Newell normal of its polygon, taken over the vertices in the
// surface's order (right-hand rule), and it points out of the sector.
//
// Degenerate surfaces: a surface whose Newell normal is shorter than kTolerance (its length is twice
// the polygon's area) has no plane of its own. If its vertices all lie on one line (fewer than three
// vertices, a surface collapsed to an edge or a point) it is planar and convex and does not bound the
// sector. Otherwise (a figure eight whose halves cancel, as a twisted quad is) it is neither planar nor
// convex, and its sector is not convex.

#include <optional>

#include "standin/model/level.h"

namespace quorvil::standin {

// Absolute, in level units: how far a point may be from where a judgement wants it.
inline constexpr double kTolerance = 1e-6;

// A closed convex solid: every vertex of the sector lies on or behind the plane of every surface (the
// plane through the surface's centroid with its Newell normal).
bool SectorIsConvex(const SectorModel& sector);

// The polygon is convex: seen along its normal, no vertex lies to the right of any edge (collinear
// vertices allowed).
bool SurfaceIsConvex(const SectorModel& sector, int sf);

// Every vertex lies within kTolerance of the plane through the centroid with the Newell normal.
bool SurfaceIsPlanar(const SectorModel& sector, int sf);

// The first surface (by sector, then surface) of another sector whose vertex positions equal those of
// `s` vertex for vertex in the opposite order, from any cyclic start, each within kTolerance. A surface
// without vertices coincides with nothing.
std::optional<SurfaceId> FindCoincident(const LevelModel& level, SurfaceId s);

}  // namespace quorvil::standin
