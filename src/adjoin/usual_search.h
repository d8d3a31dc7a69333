#pragma once
// The usual search: every trial asks the editor anew for each stay corner and each move vertex's index,
// in the default order, and a trial that does not join puts the move surface back at once.

#include <cstdint>

#include "adjoin/saved_vertices.h"
#include "adjoin/search_way.h"
#include "link/link_state.h"

namespace quorvil {

class UsualSearch final : public SearchWay {
 public:
  // Reads the stay surface and sector and the move surface of `objects`; puts back through `saved`; keeps
  // the corners its first trial reads in `stay`.
  UsualSearch(TAdjoinObjects& objects, SavedVertices& saved, StayCorners& stay)
      : objects_(objects), saved_(saved), stay_(stay) {}

  void PressBegins() override;
  void PressEnds() noexcept override;
  void SearchBegins() override {}
  Pairing PairingOf(std::int64_t t) const override;
  void ReachCorner(std::int32_t i, std::int32_t& j, TSavedVertex& at, std::int32_t& stay_vertex) override;
  void CornersWritten() override {}
  void TrialFailed() override;
  void SurfaceSettled() override {}
  void SearchEnds() override {}

 private:
  TAdjoinObjects& objects_;
  SavedVertices& saved_;
  StayCorners& stay_;
};

}  // namespace quorvil
