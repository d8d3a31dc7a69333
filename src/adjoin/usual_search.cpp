#include "adjoin/usual_search.h"

#include "adjoin/pairing_order.h"
#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

void UsualSearch::PressBegins() {
  // The restore asks the move surface for each vertex's index again; no surface is held.
  saved_.KeepSnapshotIndices(false);
  saved_.HoldMoveSectorSurfaces(false);
}

void UsualSearch::PressEnds() noexcept { saved_.HoldMoveSectorSurfaces(false); }

Pairing UsualSearch::PairingOf(std::int64_t t) const { return DefaultPairing(objects_.StayVertexCount, t); }

void UsualSearch::ReachCorner(std::int32_t i, std::int32_t& j, TSavedVertex& at, std::int32_t& stay_vertex) {
  ReadSurfaceVertex(objects_.StaySurface, objects_.StaySector, i, objects_.VertexIndex, at);
  stay_vertex = objects_.VertexIndex;
  // The first trial reads every stay corner in turn: kept, for the report's nearest pairing.
  if (stay_.positions.size() == static_cast<std::size_t>(i)) {
    stay_.positions.push_back(at);
    stay_.indices.push_back(stay_vertex);
  }
  objects_.VertexIndex = host::ToInt32(jed::GetVertex(objects_.MoveSurface, jed::ByRef(j)), "GetVertex");
}

void UsualSearch::TrialFailed() { saved_.RestoreMoveSurface(); }

}  // namespace quorvil
