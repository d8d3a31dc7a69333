/*
 * Ranks the 2n pairings of the usual search by the sum of squared distances between paired
 * vertices. NearestPairingsFirst measures every pairing and stable-sorts them by Nearer, while
 * NearestRankedPairing scans once for the same first one. Both use only the shorter span's count,
 * so a longer span's extra vertices are never read.
 */
#include "adjoin/pairing_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorvil {

// Each span must hold at least n vertices, as nothing checks it. Example: with n = 3 and forward
// rotation k = 1, stay vertices 0, 1 and 2 are measured against move vertices 1, 2 and 0.
double SquaredDistanceSum(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move,
                          std::int32_t n, Pairing pairing) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TSavedVertex& a = stay[static_cast<std::size_t>(i)];
    const TSavedVertex& b = move[static_cast<std::size_t>(PairedMovePosition(n, pairing, i))];
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    const double dz = a.Z - b.Z;
    sum += dx * dx + dy * dy + dz * dz;
  }
  return sum;
}

bool Nearer(const RankedPairing& a, const RankedPairing& b) {
  // Two non-finite sums never rank apart, whatever their values, so a NaN cannot break the sort's
  // ordering.
  if (a.finite != b.finite) return a.finite;
  return a.finite && a.sum < b.sum;
}

namespace {

std::int32_t CommonCount(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move) {
  return static_cast<std::int32_t>(std::min(stay.size(), move.size()));
}

// Trial t's pairing with its measure, as both rankings below read it.
RankedPairing RankOf(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move, std::int32_t n,
                     std::int64_t t) {
  const Pairing pairing = DefaultPairing(n, t);
  const double sum = SquaredDistanceSum(stay, move, n, pairing);
  return {pairing, std::isfinite(sum), sum};
}

}  // namespace

std::vector<Pairing> NearestPairingsFirst(std::span<const TSavedVertex> stay,
                                          std::span<const TSavedVertex> move) {
  // With an empty span, n is 0, no pairing is ranked and the order comes back empty.
  const std::int32_t n = CommonCount(stay, move);
  std::vector<RankedPairing> ranked;
  ranked.reserve(2 * static_cast<std::size_t>(n));
  for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t)
    ranked.push_back(RankOf(stay, move, n, t));
  // Equal ranks keep the usual order: the stable sort keeps the earlier.
  std::stable_sort(ranked.begin(), ranked.end(), Nearer);
  std::vector<Pairing> order;
  order.reserve(ranked.size());
  for (const RankedPairing& r : ranked) order.push_back(r.pairing);
  return order;
}

Pairing NearestPairingOf(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move) {
  return NearestRankedPairing(stay, move).pairing;
}

RankedPairing NearestRankedPairing(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move) {
  const std::int32_t n = CommonCount(stay, move);
  RankedPairing nearest;  // the usual order's first; equal ranks keep the earlier
  for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t) {
    const RankedPairing ranked = RankOf(stay, move, n, t);
    // t == 0 takes the first pairing unconditionally. A later pairing replaces it only when
    // strictly nearer, so ties keep the earliest, the same one the stable sort puts first.
    if (t == 0 || Nearer(ranked, nearest)) nearest = ranked;
  }
  return nearest;
}

}  // namespace quorvil
