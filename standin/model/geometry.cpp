/*
 * Judges a sector's surfaces from their vertex positions. ShapeOf first classes each polygon as
 * flat (with a unit Newell normal and the mean of its positions), as collapsed onto a line or
 * point, or as twisted (its normal cancelling out). The convexity and planarity tests branch on
 * that class. FindCoincident compares raw positions between sectors. Every comparison uses the
 * absolute kTolerance.
 */
#include "standin/model/geometry.h"

#include <cmath>
#include <vector>

namespace quorvil::standin {

namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
Vec3 Scaled(const Vec3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }

std::vector<Vec3> Positions(const SectorModel& sector, const SurfaceModel& surface) {
  std::vector<Vec3> out;
  out.reserve(surface.vertices.size());
  for (std::int32_t v : surface.vertices) out.push_back(sector.vertices.at(v));
  return out;
}

// Twice the polygon's area, along its normal (Newell's method).
Vec3 NewellNormal(const std::vector<Vec3>& p) {
  // Worked: the square (0,0,0),(1,0,0),(1,1,0),(0,1,0) sums to (0,0,2), twice its area of 1, along
  // +z as the right-hand rule over that order gives.
  Vec3 n;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec3& a = p[i];
    const Vec3& b = p[(i + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

bool Collinear(const std::vector<Vec3>& p) {
  if (p.size() < 3) return true;
  const Vec3& origin = p.front();
  Vec3 farthest = origin;
  for (const Vec3& q : p) {
    // The first point and the one farthest from it fix the line; if even that one lies within
    // tolerance of the first, all points coincide.
    if (Length(Sub(q, origin)) > Length(Sub(farthest, origin))) farthest = q;
  }
  const double span = Length(Sub(farthest, origin));
  if (span <= kTolerance) return true;
  const Vec3 direction = Scaled(Sub(farthest, origin), 1.0 / span);
  for (const Vec3& q : p) {
    // Crossing with a unit direction gives q's distance from the line through the first point.
    if (Length(Cross(Sub(q, origin), direction)) > kTolerance) return false;
  }
  return true;
}

struct Shape {
  enum Kind { kFlat, kCollapsed, kTwisted } kind;
  std::vector<Vec3> points;
  Vec3 normal;    // unit, kFlat only
  Vec3 centroid;  // kFlat only
};

Shape ShapeOf(const SectorModel& sector, const SurfaceModel& surface) {
  Shape shape{Shape::kFlat, Positions(sector, surface), {}, {}};
  const Vec3 n = NewellNormal(shape.points);
  const double length = Length(n);
  // An empty surface also lands here, as collapsed, so the centroid below never divides by zero.
  if (length < kTolerance) {
    shape.kind = Collinear(shape.points) ? Shape::kCollapsed : Shape::kTwisted;
    return shape;
  }
  shape.normal = Scaled(n, 1.0 / length);
  for (const Vec3& q : shape.points) {
    // The centroid is the plain mean of the positions, not the area centroid.
    shape.centroid = {shape.centroid.x + q.x, shape.centroid.y + q.y, shape.centroid.z + q.z};
  }
  shape.centroid = Scaled(shape.centroid, 1.0 / static_cast<double>(shape.points.size()));
  return shape;
}

}  // namespace

bool SectorIsConvex(const SectorModel& sector) {
  for (const SurfaceModel& surface : sector.surfaces) {
    const Shape shape = ShapeOf(sector, surface);
    if (shape.kind == Shape::kTwisted) return false;
    if (shape.kind == Shape::kCollapsed) continue;
    // Every vertex of the sector, not only the surface's own, must lie at most kTolerance in front
    // of its plane. For a cube with outward normals, the opposite face sits a full edge behind.
    for (const Vec3& v : sector.vertices) {
      if (Dot(Sub(v, shape.centroid), shape.normal) > kTolerance) return false;
    }
  }
  return true;
}

bool SurfaceIsConvex(const SectorModel& sector, int sf) {
  const Shape shape = ShapeOf(sector, sector.surfaces.at(sf));
  // A collapsed polygon counts as convex, a twisted one as not.
  if (shape.kind != Shape::kFlat) return shape.kind == Shape::kCollapsed;
  const std::vector<Vec3>& p = shape.points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec3& a = p[i];
    const Vec3 edge = Sub(p[(i + 1) % p.size()], a);
    const double edge_length = Length(edge);
    if (edge_length <= kTolerance) continue;  // a repeated position has no direction to be left of
    // Worked: for the counter-clockwise square, edge (1,0,0) from the origin and q (1,1,0) give
    // the cross product (0,0,1), whose dot product with the normal +z is 1, so q lies left. A
    // dented vertex gives a negative value.
    for (const Vec3& q : p) {
      // How far q lies to the left of the edge, in the polygon's plane.
      if (Dot(Cross(edge, Sub(q, a)), shape.normal) / edge_length < -kTolerance) return false;
    }
  }
  return true;
}

bool SurfaceIsPlanar(const SectorModel& sector, int sf) {
  const Shape shape = ShapeOf(sector, sector.surfaces.at(sf));
  if (shape.kind != Shape::kFlat) return shape.kind == Shape::kCollapsed;
  for (const Vec3& q : shape.points) {
    // Each position's signed distance from the plane through the mean; a triangle passes up to
    // rounding.
    if (std::abs(Dot(Sub(q, shape.centroid), shape.normal)) > kTolerance) return false;
  }
  return true;
}

std::optional<SurfaceId> FindCoincident(const LevelModel& level, SurfaceId s) {
  const std::vector<Vec3> mine = Positions(level.sectors.at(s.sc), level.sectors.at(s.sc).surfaces.at(s.sf));
  const std::size_t n = mine.size();
  if (n == 0) return std::nullopt;
  auto same = [](const Vec3& a, const Vec3& b) { return Length(Sub(a, b)) <= kTolerance; };
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    // Surfaces of the own sector are never candidates, and only surfaces with the same vertex
    // count are compared.
    if (static_cast<std::int32_t>(sc) == s.sc) continue;
    const SectorModel& sector = level.sectors[sc];
    for (std::size_t sf = 0; sf < sector.surfaces.size(); ++sf) {
      if (sector.surfaces[sf].vertices.size() != n) continue;
      const std::vector<Vec3> theirs = Positions(sector, sector.surfaces[sf]);
      // Every cyclic start is tried: with n 4 and start 1, my positions 0,1,2,3 meet theirs
      // 1,0,3,2.
      for (std::size_t start = 0; start < n; ++start) {
        bool all = true;
        // My position p meets their position start - p: the same corners walked the other way round.
        for (std::size_t p = 0; p < n && all; ++p) all = same(mine[p], theirs[(start + n - p) % n]);
        if (all) return SurfaceId{static_cast<std::int32_t>(sc), static_cast<std::int32_t>(sf)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace quorvil::standin
