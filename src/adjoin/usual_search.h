#pragma once
// The usual search: every trial asks the editor anew for each stay corner and each move vertex's index,
// in the usual order, and a trial that does not join puts the move surface back at once.

#include <cstdint>
#include <memory>

#include "adjoin/saved_vertices.h"
#include "adjoin/search_way.h"
#include "link/link_state.h"

namespace quorvil {

class UsualSearch final : public SearchWay {
 public:
  // Reads the stay surface and sector and the move surface of `objects`.
  explicit UsualSearch(TAdjoinObjects& objects) : objects_(objects) {}

  std::unique_ptr<MoveSectorReach> PressBegins() override;
  const SurfaceCorners& SearchBegins() override;
  Pairing PairingOf(std::int64_t t) const override;
  ReachedCorner ReachCorner(std::int32_t i, std::int32_t j) override;
  bool PutsBackAfterEachTrial() const override { return true; }
  SearchOrder Order() const override { return SearchOrder::kUsual; }

 private:
  TAdjoinObjects& objects_;
  SurfaceCorners stay_;  // the stay corners as the first trial read them
};

}  // namespace quorvil
