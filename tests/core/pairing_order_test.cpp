// The order the fast search tries the pairings in: nearest first, ties and what cannot be measured in
// the usual order, every pairing once; and the nearest pairing alone, which is that order's first.

#include "adjoin/pairing_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvil::testing {
namespace {

// Vertices on the x axis: the sums are easy to work out by hand.
std::vector<TSavedVertex> OnX(std::vector<double> xs) {
  std::vector<TSavedVertex> vertices;
  for (double x : xs) vertices.push_back({x, 0.0, 0.0});
  return vertices;
}

// "F1" for the forward pass's rotation 1, "R0" for the reversed pass's rotation 0.
std::string Names(const std::vector<Pairing>& order) {
  std::string names;
  for (const Pairing& p : order) {
    names += (names.empty() ? "" : " ") + std::string(p.reversed ? "R" : "F") + std::to_string(p.k);
  }
  return names;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Its square is finite, twice its square is not.
constexpr double kBig = 1.2e154;

struct OrderCase {
  const char* label;
  std::vector<double> stay;
  std::vector<double> move;
  const char* order;  // worked out by hand: each pairing's sum is in the comment
};

const OrderCase kOrderCases[] = {
    // F0 0, F1 600, F2 600, R0 800, R1 200, R2 200.
    {"same_order_nearest_forward_0", {0, 10, 20}, {0, 10, 20}, "F0 R1 R2 F1 F2 R0"},
    // F0 600, F1 0, F2 600, R0 200, R1 200, R2 800.
    {"rotated_nearest_forward_1", {0, 10, 20}, {20, 0, 10}, "F1 R0 R1 F0 F2 R2"},
    // F0 800, F1 200, F2 200, R0 0, R1 600, R2 600.
    {"reversed_nearest_reversed_0", {0, 10, 20}, {20, 10, 0}, "R0 F1 F2 R1 R2 F0"},
    // All equal: the usual order.
    {"all_tied", {5, 5, 5}, {5, 5, 5}, "F0 F1 F2 R0 R1 R2"},
    // Two vertices: the reversed pass repeats the forward pairings, R1 as F0 and R0 as F1.
    {"two_vertices_repeat", {0, 10}, {0, 10}, "F0 R1 F1 R0"},
    {"one_vertex", {3}, {4}, "F0 R0"},
    {"no_vertices", {}, {}, ""},
    // F0 0 and R2 2 are finite; every other sum overflows and keeps the usual order behind them.
    {"overflow_goes_last", {kBig, 0, 1}, {kBig, 0, 1}, "F0 R2 F1 F2 R0 R1"},
    // Each sum is infinite or NaN (infinity minus infinity): the usual order, every pairing once.
    {"infinite_coordinates", {kInf, 0, 1}, {kInf, 1, 0}, "F0 F1 F2 R0 R1 R2"},
    {"nan_coordinates", {kNaN, 0, 1}, {2, 1, 0}, "F0 F1 F2 R0 R1 R2"},
};

class PairingOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PairingOrderTest, NearestFirstTiesAndTheUnmeasurableInTheDefaultOrder) {
  const OrderCase& c = GetParam();
  const std::vector<TSavedVertex> stay = OnX(c.stay);
  const std::vector<TSavedVertex> move = OnX(c.move);
  EXPECT_EQ(Names(NearestPairingsFirst(stay, move)), c.order);
  // The nearest alone, as the search report names it: the order's first, forward 0 with no vertices.
  const std::string first = std::string(c.order).substr(0, std::string(c.order).find(' '));
  EXPECT_EQ(Names({NearestPairingOf(stay, move)}), first.empty() ? "F0" : first);
}

// The measure the selection's pairing ranks its pairs by is the order's own: the nearest pairing with
// the sum the order put it first for, to the bit.
TEST_P(PairingOrderTest, TheNearestRankIsTheOrdersFirstWithItsSum) {
  const OrderCase& c = GetParam();
  const std::vector<TSavedVertex> stay = OnX(c.stay);
  const std::vector<TSavedVertex> move = OnX(c.move);
  const RankedPairing nearest = NearestRankedPairing(stay, move);
  EXPECT_EQ(nearest.pairing, NearestPairingOf(stay, move));
  if (stay.empty()) return;
  const auto n = static_cast<std::int32_t>(stay.size());
  const std::vector<Pairing> order = NearestPairingsFirst(stay, move);
  EXPECT_EQ(nearest.pairing, order.front());
  const double sum = SquaredDistanceSum(stay, move, n, order.front());
  EXPECT_EQ(nearest.finite, std::isfinite(sum));
  if (nearest.finite) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(nearest.sum), std::bit_cast<std::uint64_t>(sum));
  }
  // No pairing of the order ranks before it.
  for (const Pairing& later : order) {
    const double later_sum = SquaredDistanceSum(stay, move, n, later);
    EXPECT_FALSE(Nearer({later, std::isfinite(later_sum), later_sum}, nearest)) << Names({later});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PairingOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(PairingOrder, EveryCoordinateCountsAndEveryPairingOfALargerSurfaceComesOnce) {
  // A square turned a quarter in the y-z plane: the nearest pairing is a rotation by one, found only
  // by y and z.
  const std::vector<TSavedVertex> stay{{0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}};
  const std::vector<TSavedVertex> move{{0.5, 0, -1}, {0.5, 1, 0}, {0.5, 0, 1}, {0.5, -1, 0}};
  const std::vector<Pairing> order = NearestPairingsFirst(stay, move);
  ASSERT_EQ(order.size(), 8u);
  EXPECT_EQ(order.front(), (Pairing{false, 1}));
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(std::count(order.begin(), order.end(), DefaultPairing(4, t)), 1) << t;
  }
}

}  // namespace
}  // namespace quorvil::testing
