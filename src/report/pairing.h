#pragma once
// One pairing of the two surfaces' corners, as the search tries it and its report names it.

#include <cstdint>

namespace quorvil {

// One pairing of the two surfaces' vertices: the pass (the move surface's order kept or reversed)
// and the rotation k, from 0 to n - 1.
struct Pairing {
  bool reversed = false;
  std::int32_t k = 0;
  friend bool operator==(const Pairing&, const Pairing&) = default;
};

}  // namespace quorvil
