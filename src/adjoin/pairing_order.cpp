#include "adjoin/pairing_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorvil {
namespace {

// The fast search's measure of one pairing: the sum of the squared distances from each stay vertex to
// the move vertex paired with it.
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

std::int32_t CommonCount(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move) {
  return static_cast<std::int32_t>(std::min(stay.size(), move.size()));
}

}  // namespace

std::vector<Pairing> NearestPairingsFirst(std::span<const TSavedVertex> stay,
                                          std::span<const TSavedVertex> move) {
  const std::int32_t n = CommonCount(stay, move);
  struct Ranked {
    Pairing pairing;
    bool finite;
    double sum;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(2 * static_cast<std::size_t>(n));
  for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t) {
    const Pairing pairing = DefaultPairing(n, t);
    const double sum = SquaredDistanceSum(stay, move, n, pairing);
    ranked.push_back({pairing, std::isfinite(sum), sum});
  }
  // NaN compares false with everything: ranking non-finite sums as one class keeps the order strict
  // and weak, so no pairing is lost or repeated by the sort.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.finite != b.finite) return a.finite;
    return a.finite && a.sum < b.sum;
  });
  std::vector<Pairing> order;
  order.reserve(ranked.size());
  for (const Ranked& r : ranked) order.push_back(r.pairing);
  return order;
}

Pairing NearestPairingOf(std::span<const TSavedVertex> stay, std::span<const TSavedVertex> move) {
  const std::int32_t n = CommonCount(stay, move);
  Pairing nearest;  // the default order's first
  bool finite = false;
  double least = 0.0;
  for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t) {
    const Pairing pairing = DefaultPairing(n, t);
    const double sum = SquaredDistanceSum(stay, move, n, pairing);
    // Only a smaller sum takes the place: equal sums keep the default order, as the sort above does.
    if (std::isfinite(sum) && (!finite || sum < least)) {
      nearest = pairing;
      finite = true;
      least = sum;
    }
  }
  return nearest;
}

}  // namespace quorvil
