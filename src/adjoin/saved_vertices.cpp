#include "adjoin/saved_vertices.h"

#include <cmath>
#include <limits>
#include <string>

#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

using jed::ByRef;

void ReadSectorVertex(const host::EditorRef& sector, std::int32_t& index, double& x, double& y, double& z) {
  x = y = z = std::numeric_limits<double>::quiet_NaN();  // not yet given
  const std::int32_t asked = index;
  jed::GetVertex(sector, ByRef(index), ByRef(x), ByRef(y), ByRef(z));
  if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
    throw host::EditorError(host::Fault::kBadAnswer, "GetVertex: the editor gave no coordinates for vertex " +
                                                         std::to_string(asked) + ".");
  }
}

void ReadSurfaceVertex(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, TSavedVertex& at) {
  index = host::ToInt32(jed::GetVertex(surface, position), "GetVertex");
  ReadSectorVertex(sector, index, at.X, at.Y, at.Z);
}

void ReadSurfaceCorner(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, SurfaceCorners& corners) {
  TSavedVertex read;
  ReadSurfaceVertex(surface, sector, position, index, read);
  // Only a corner read whole is kept: after a failing read the records are as they were.
  const auto at = static_cast<std::size_t>(position);
  if (corners.positions.size() <= at) corners.positions.resize(at + 1);
  if (corners.indices.size() <= at) corners.indices.resize(at + 1);
  corners.positions[at] = read;
  corners.indices[at] = index;
}

std::int32_t AskedMoveSector::MoveVertexIndex(std::int32_t i) {
  return host::ToInt32(jed::GetVertex(objects_.MoveSurface, i), "GetVertex");
}

std::int32_t AskedMoveSector::LastSurface() {
  return host::LastIndexOfCount(jed::NSurfaces(objects_.MoveSector), "NSurfaces");
}

const host::EditorRef& AskedMoveSector::Surface(std::int32_t s, host::EditorRef& fetched) {
  fetched = jed::GetSurface(objects_.MoveSector, s);
  return fetched;
}

void SavedVertices::SaveMoveSurface() {
  const std::int32_t n = objects_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t index = 0;  // the move vertex's number, handed to the editor by reference
    ReadSurfaceCorner(objects_.MoveSurface, objects_.MoveSector, i, index, saved_);
  }
  at_saved_positions_ = true;
}

void SavedVertices::WriteMoveVertex(std::int32_t index, TSavedVertex& at) {
  at_saved_positions_ = false;
  jed::SetVertex(objects_.MoveSector, ByRef(index), ByRef(at.X), ByRef(at.Y), ByRef(at.Z));
}

void SavedVertices::RestoreMoveSurface(MoveSectorReach& reach) {
  const std::int32_t n = objects_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex& saved = saved_.positions[static_cast<std::size_t>(i)];
    std::int32_t index = reach.MoveVertexIndex(i);
    jed::SetVertex(objects_.MoveSector, ByRef(index), ByRef(saved.X), ByRef(saved.Y), ByRef(saved.Z));
  }
  at_saved_positions_ = true;
  JedUpdate(reach);
}

void SavedVertices::JedUpdate(MoveSectorReach& reach) {
  const std::int32_t last = reach.LastSurface();
  host::EditorRef fetched;  // each fetch replaces the one before; the last one also updates its sector
  const host::EditorRef* surface = &fetched;
  for (std::int32_t i = 0; i <= last; ++i) {
    surface = &reach.Surface(i, fetched);
    jed::Update(*surface);
  }
  jed::UpdateSector(*surface);
  jed::Update(objects_.StaySurface);
  jed::UpdateSector(objects_.StaySurface);
  jed::UpdateMap(jed_app_);
}

}  // namespace quorvil
