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

void SavedVertices::SaveMoveSurface() {
  const std::int32_t n = objects_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    // The table grows a record at a time, so a count the editor cannot back with vertices fails at its
    // first missing vertex instead of claiming memory for all of them up front.
    if (static_cast<std::size_t>(i) == saved_.size()) saved_.emplace_back();
    if (indices_.size() < saved_.size()) indices_.resize(saved_.size());
    TSavedVertex& saved = saved_[static_cast<std::size_t>(i)];
    ReadSurfaceVertex(objects_.MoveSurface, objects_.MoveSector, i, objects_.VertexIndex, saved);
    indices_[static_cast<std::size_t>(i)] = objects_.VertexIndex;
  }
}

void SavedVertices::RestoreMoveSurface() {
  const std::int32_t n = objects_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex& saved = saved_[static_cast<std::size_t>(i)];
    objects_.VertexIndex = keep_indices_
                               ? MoveVertexIndex(i)
                               : host::ToInt32(jed::GetVertex(objects_.MoveSurface, i), "GetVertex");
    jed::SetVertex(objects_.MoveSector, ByRef(objects_.VertexIndex), ByRef(saved.X), ByRef(saved.Y),
                   ByRef(saved.Z));
  }
  JedUpdate();
}

void SavedVertices::JedUpdate() {
  const std::int32_t last = LastMoveSectorSurface();
  host::EditorRef fetched;  // each fetch replaces the one before; the last one also updates its sector
  const host::EditorRef* surface = &fetched;
  for (std::int32_t i = 0; i <= last; ++i) {
    surface = &MoveSectorSurface(i, fetched);
    jed::Update(*surface);
  }
  jed::UpdateSector(*surface);
  jed::Update(objects_.StaySurface);
  jed::UpdateSector(objects_.StaySurface);
  jed::UpdateMap(jed_app_);
}

std::int32_t SavedVertices::LastMoveSectorSurface() {
  return hold_surfaces_ ? held_.LastIndex()
                        : host::LastIndexOfCount(jed::NSurfaces(objects_.MoveSector), "NSurfaces");
}

const host::EditorRef& SavedVertices::MoveSectorSurface(std::int32_t s, host::EditorRef& fetched) {
  if (hold_surfaces_) return held_.At(s);
  fetched = jed::GetSurface(objects_.MoveSector, s);
  return fetched;
}

}  // namespace quorvil
