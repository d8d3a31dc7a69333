#include "adjoin/fast_search.h"

#include <span>

#include "adjoin/pairing_order.h"

namespace quorvil {

void FastSearch::PressBegins() {
  // The restore writes at the indices the snapshot read instead of asking for them.
  saved_.KeepSnapshotIndices(true);
  // JedApp outlives the press, so its DISPIDs are dropped at the end with the others'.
  kept_dispids_.emplace(true, std::initializer_list<const host::EditorRef*>{
                                  &jed_app_, &objects_.StaySector, &objects_.MoveSector,
                                  &objects_.StaySurface, &objects_.MoveSurface});
  saved_.HoldMoveSectorSurfaces(true);
}

void FastSearch::PressEnds() noexcept {
  // The surfaces held first, then the look-ups kept.
  saved_.HoldMoveSectorSurfaces(false);
  kept_dispids_.reset();
}

void FastSearch::SearchBegins() {
  // Nothing has moved yet: an error here leaves the level as it was, with nothing to put back.
  const std::int32_t n = objects_.StayVertexCount;
  stay_.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    // Grown a vertex at a time, as the snapshot is.
    ReadSurfaceVertex(objects_.StaySurface, objects_.StaySector, i, objects_.VertexIndex,
                      stay_.positions.emplace_back());
    stay_.indices.push_back(objects_.VertexIndex);
  }
  order_ = NearestPairingsFirst(stay_.positions,
                                std::span(saved_.SavedMoveVertices()).first(stay_.positions.size()));
  moved_ = false;
}

void FastSearch::ReachCorner(std::int32_t i, std::int32_t& j, TSavedVertex& at, std::int32_t& stay_vertex) {
  // The positions and indices this press has read once; the editor may write its by-reference arguments,
  // so it gets a copy.
  at = stay_.positions[static_cast<std::size_t>(i)];
  stay_vertex = stay_.indices[static_cast<std::size_t>(i)];
  objects_.VertexIndex = saved_.MoveVertexIndex(j);
}

void FastSearch::SearchEnds() {
  // The one restore of a search that stopped or found nothing; an error in it is handled as any other,
  // the snapshot still taken.
  if (moved_) saved_.RestoreMoveSurface();
}

}  // namespace quorvil
