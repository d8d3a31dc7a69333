// Pairs random pools of surfaces: the pairing never pairs a surface twice, names every surface once (in
// a pair or left over), pairs only what can pair, and on pools of up to 8 surfaces gives exactly the
// pairs of a brute-force application of the same rule (the nearest free candidate each round, its roles
// by a scan of every earlier pair's vertices). The texts and Swap are run on every plan.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "adjoin/pairing_order.h"
#include "multiselection/pair_plan.h"
#include "multiselection/selection_text.h"

namespace {

using quorvil::PairPlan;
using quorvil::PoolSurface;
using quorvil::RankedPairing;
using quorvil::SelectionPool;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

double Coordinate(std::uint8_t b) {
  switch (b % 32) {
    case 30:
      return std::numeric_limits<double>::infinity();
    case 31:
      return std::numeric_limits<double>::quiet_NaN();
    default:
      return (b % 32) * 0.5 - 4.0;  // few values: ties are common
  }
}

SelectionPool MakePool(Bytes& bytes) {
  SelectionPool pool(bytes.Next() % 13);
  for (PoolSurface& s : pool) {
    const std::uint8_t shape = bytes.Next();
    s.number = {shape % 4, bytes.Next() % 8};
    s.adjoined = (shape & 0x80) != 0;
    s.corner_count = (shape >> 2) % 6;
    for (int i = 0; i < s.corner_count; ++i) {
      s.corners.positions.push_back(
          {Coordinate(bytes.Next()), Coordinate(bytes.Next()), Coordinate(bytes.Next())});
      s.corners.indices.push_back(bytes.Next() % 10);  // shared vertices are common too
    }
  }
  return pool;
}

bool Shares(const PoolSurface& a, const PoolSurface& b) {
  if (a.number.sector != b.number.sector) return false;
  for (const std::int32_t i : a.corners.indices) {
    for (const std::int32_t j : b.corners.indices) {
      if (i == j) return true;
    }
  }
  return false;
}

struct BrutePair {
  std::size_t stay;
  std::size_t move;
  bool refused;
  friend bool operator==(const BrutePair&, const BrutePair&) = default;
};

// The rule, applied the slow way.
std::vector<BrutePair> BruteForce(const SelectionPool& pool) {
  const std::size_t m = pool.size();
  std::vector<bool> taken(m, false);
  std::vector<BrutePair> pairs;
  auto can = [&](std::size_t a, std::size_t b) {
    const PoolSurface& x = pool[a];
    const PoolSurface& y = pool[b];
    return !x.adjoined && !y.adjoined && x.corner_count >= 3 && x.corner_count == y.corner_count &&
           x.number.sector != y.number.sector;
  };
  auto pulls = [&](std::size_t s) {
    for (const BrutePair& p : pairs) {
      if (!p.refused && (Shares(pool[s], pool[p.stay]) || Shares(pool[s], pool[p.move]))) return true;
    }
    return false;
  };
  for (;;) {
    std::optional<std::tuple<RankedPairing, std::size_t, std::size_t>> best;
    for (std::size_t a = 0; a < m; ++a) {
      for (std::size_t b = a + 1; b < m; ++b) {
        if (taken[a] || taken[b] || !can(a, b)) continue;
        const RankedPairing r =
            quorvil::NearestRankedPairing(pool[a].corners.positions, pool[b].corners.positions);
        // Candidates come in the pool's order: the first of equal ones stays the best.
        if (!best || quorvil::Nearer(r, std::get<0>(*best))) best = {r, a, b};
      }
    }
    if (!best) return pairs;
    const auto [rank, a, b] = *best;
    taken[a] = taken[b] = true;
    if (!pulls(b)) {
      pairs.push_back({a, b, false});
    } else if (!pulls(a)) {
      pairs.push_back({b, a, false});
    } else {
      pairs.push_back({a, b, true});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const SelectionPool pool = MakePool(bytes);
  PairPlan plan = quorvil::PlanPairs(pool);

  std::vector<int> named(pool.size(), 0);
  for (const quorvil::PlannedPair& p : plan.pairs) {
    ++named[p.stay];
    ++named[p.move];
    const PoolSurface& stay = pool[p.stay];
    const PoolSurface& move = pool[p.move];
    if (stay.adjoined || move.adjoined || stay.corner_count < 3 || stay.corner_count != move.corner_count ||
        stay.number.sector == move.number.sector) {
      std::abort();
    }
  }
  for (const quorvil::LeftOverSurface& left : plan.left_over) {
    ++named[left.surface];
    if (left.reason == quorvil::LeftOver::kSharedVertex) ++named[left.partner];
  }
  for (const int n : named) {
    if (n != 1) std::abort();  // a surface paired twice, or not named
  }

  if (pool.size() <= 8) {
    std::vector<BrutePair> planned;
    for (const quorvil::PlannedPair& p : plan.pairs) planned.push_back({p.stay, p.move, false});
    std::vector<BrutePair> brute;
    std::vector<BrutePair> brute_refused;
    for (const BrutePair& p : BruteForce(pool)) (p.refused ? brute_refused : brute).push_back(p);
    if (planned != brute) std::abort();
    std::vector<BrutePair> refused;
    for (const quorvil::LeftOverSurface& left : plan.left_over) {
      if (left.reason == quorvil::LeftOver::kSharedVertex)
        refused.push_back({left.surface, left.partner, true});
    }
    // The plan lists them in the pool's order; the brute force in the order taken.
    std::sort(brute_refused.begin(), brute_refused.end(),
              [](const BrutePair& x, const BrutePair& y) { return x.stay < y.stay; });
    if (refused != brute_refused) std::abort();
  }

  (void)quorvil::PlanLines(pool, plan);
  for (std::size_t row = 0; row < plan.pairs.size(); ++row) {
    (void)quorvil::SwapPair(pool, plan, row);
    (void)quorvil::PairRowText(pool, plan, row);
  }
  return 0;
}
