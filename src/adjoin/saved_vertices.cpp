/*
 * Saves the move surface's corners before a press's trials, writes trial moves and saved positions
 * into the move sector, and has the editor redraw. at_saved_positions_ is cleared by each trial's
 * write and set again by a snapshot or a put-back; RestoreMoveSurface takes its vertex indices
 * from the MoveSectorReach, which asks the editor anew or returns values kept for the press.
 */
#include "adjoin/saved_vertices.h"

#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

using jed::ByRef;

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
  // Cleared before the editor call, so a SetVertex that throws still leaves the surface counted as
  // off its saved positions.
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
  // Set only once every write has succeeded; an editor error midway leaves it false.
  at_saved_positions_ = true;
  JedUpdate(reach);
}

void SavedVertices::JedUpdate(MoveSectorReach& reach) { quorvil::JedUpdate(jed_app_, objects_, reach); }

void JedUpdate(const host::EditorRef& jed_app, const TAdjoinObjects& objects, MoveSectorReach& reach) {
  const std::int32_t last = reach.LastSurface();
  host::EditorRef fetched;  // each fetch replaces the one before; the last one also updates its sector
  const host::EditorRef* surface = &fetched;
  // Every surface is redrawn, but the sector only once, through the last one: with last = 2,
  // surfaces 0, 1 and 2 are updated, then the sector through surface 2.
  for (std::int32_t i = 0; i <= last; ++i) {
    surface = &reach.Surface(i, fetched);
    jed::Update(*surface);
  }
  jed::UpdateSector(*surface);
  jed::Update(objects.StaySurface);
  jed::UpdateSector(objects.StaySurface);
  jed::UpdateMap(jed_app);
}

}  // namespace quorvil
