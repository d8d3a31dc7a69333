#include "adjoin/usual_search.h"

#include "adjoin/pairing_order.h"
#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

std::unique_ptr<MoveSectorReach> UsualSearch::PressBegins() {
  // Every put-back asks the move surface for each vertex's index again; no surface is held.
  return std::make_unique<AskedMoveSector>(objects_);
}

const SurfaceCorners& UsualSearch::SearchBegins() {
  stay_.clear();
  return stay_;
}

Pairing UsualSearch::PairingOf(std::int64_t t) const { return DefaultPairing(objects_.StayVertexCount, t); }

ReachedCorner UsualSearch::ReachCorner(std::int32_t i, std::int32_t j) {
  ReachedCorner corner;
  // The stay vertex's number is the one the sector's GetVertex leaves, after the editor's write.
  if (stay_.positions.size() == static_cast<std::size_t>(i)) {
    // The first trial reads every stay corner in turn: kept, for the report's nearest pairing.
    ReadSurfaceCorner(objects_.StaySurface, objects_.StaySector, i, corner.stay.vertex, stay_);
    corner.stay.at = stay_.positions.back();
  } else {
    ReadSurfaceVertex(objects_.StaySurface, objects_.StaySector, i, corner.stay.vertex, corner.stay.at);
  }
  // By reference, on this copy of the trial's position.
  corner.move_vertex = host::ToInt32(jed::GetVertex(objects_.MoveSurface, jed::ByRef(j)), "GetVertex");
  return corner;
}

}  // namespace quorvil
