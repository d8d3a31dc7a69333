#include "adjoin/fast_search.h"

#include <span>
#include <utility>

#include "adjoin/pairing_order.h"
#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

HeldMoveSector::HeldMoveSector(const host::EditorRef& jed_app, const TAdjoinObjects& objects,
                               const SavedVertices& saved)
    : objects_(objects),
      saved_(saved),
      kept_dispids_(true, {&jed_app, &objects.StaySector, &objects.MoveSector, &objects.StaySurface,
                           &objects.MoveSurface}) {}

HeldMoveSector::~HeldMoveSector() {
  while (!surfaces_.empty()) surfaces_.pop_back();
}

std::int32_t HeldMoveSector::LastSurface() {
  if (!last_) last_ = host::LastIndexOfCount(jed::NSurfaces(objects_.MoveSector), "NSurfaces");
  return *last_;
}

const host::EditorRef& HeldMoveSector::Surface(std::int32_t s, host::EditorRef& /*fetched*/) {
  while (static_cast<std::int32_t>(surfaces_.size()) <= s) {
    // Fetched before it is stored, so a failing fetch leaves no empty reference behind.
    host::EditorRef surface =
        jed::GetSurface(objects_.MoveSector, static_cast<std::int32_t>(surfaces_.size()));
    surfaces_.push_back(std::move(surface));
    surfaces_.back().KeepDispIds(true);
  }
  return surfaces_[static_cast<std::size_t>(s)];
}

std::unique_ptr<MoveSectorReach> FastSearch::PressBegins() {
  return std::make_unique<HeldMoveSector>(jed_app_, objects_, saved_);
}

const SurfaceCorners& FastSearch::SearchBegins() {
  // Nothing has moved yet: an error here leaves the level as it was, with nothing to put back.
  const std::int32_t n = objects_.StayVertexCount;
  stay_.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t index = 0;  // the stay vertex's number, handed to the editor by reference
    ReadSurfaceCorner(objects_.StaySurface, objects_.StaySector, i, index, stay_);
  }
  order_ = NearestPairingsFirst(stay_.positions,
                                std::span(saved_.SavedMoveVertices()).first(stay_.positions.size()));
  return stay_;
}

ReachedCorner FastSearch::ReachCorner(std::int32_t i, std::int32_t j) {
  // The positions and indices this press has read once.
  const auto at = static_cast<std::size_t>(i);
  return {{stay_.positions[at], stay_.indices[at]}, saved_.MoveVertexIndex(j)};
}

}  // namespace quorvil
