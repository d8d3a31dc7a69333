#pragma once
// The vertex pairings ADJOIN tries, and the order the fast search tries them in: nearest first.

#include <cstdint>
#include <span>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "report/pairing.h"

namespace quorvil {

// The move position paired with stay position i (both from 0 to n - 1).
inline std::int32_t PairedMovePosition(std::int32_t n, Pairing pairing, std::int32_t i) {
  // As i and k both lie between 0 and n - 1, one correction is enough in each pass.
  std::int32_t j = 0;
  if (pairing.reversed) {
    j = n - 1 - i - pairing.k;
    if (j < 0) j += n;
  } else {
    j = pairing.k + i;
    if (j > n - 1) j -= n;
  }
  return j;
}

// Trial t (from 0 to 2n - 1) of the usual search: the forward pass, then the reversed pass, each
// rotation from 0 up.
inline Pairing DefaultPairing(std::int32_t n, std::int64_t t) {
  return t < n ? Pairing{false, static_cast<std::int32_t>(t)}
               : Pairing{true, static_cast<std::int32_t>(t - n)};
}

// The fast search's measure of one pairing of n corners: the sum of the squared distances from each
// stay vertex to the move vertex paired with it, added up in the stay surface's order.
double SquaredDistanceSum(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move,
                          std::int32_t n, Pairing pairing);

// A pairing with its measure, as the nearest ranking reads it.
struct RankedPairing {
  Pairing pairing;
  bool finite = false;  // whether the sum is finite
  double sum = 0.0;
};

// The nearest ranking: finite sums before the others, smaller sums first. NaN compares false with
// everything: ranking non-finite sums as one class keeps the order strict and weak, so no pairing is
// lost or repeated. Equal ranks are for the caller to order (the usual order here).
bool Nearer(const RankedPairing& a, const RankedPairing& b);

// All 2n pairings of the usual search for surfaces whose vertices stand at `stay` and `move` (one
// position per vertex, in each surface's own order, both of the same count n), ordered by the sum of
// the squared distances from each stay vertex to the move vertex it is paired with, smallest first.
// Equal sums keep the usual order; sums that are not finite (an overflow, infinite or NaN
// coordinates) come after all the others, in the usual order.
std::vector<Pairing> NearestPairingsFirst(std::span<const TSavedVertex> stay,
                                          std::span<const TSavedVertex> move);

// The pairing NearestPairingsFirst puts first, found without ordering the others: the nearest pairing,
// the fast search's first. Forward rotation 0 for surfaces without a vertex.
Pairing NearestPairingOf(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move);

// NearestPairingOf's pairing with its measure: how near the two surfaces are to meeting.
RankedPairing NearestRankedPairing(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move);

}  // namespace quorvil
