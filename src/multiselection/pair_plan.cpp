/*
 * Plans which pool surfaces join which. PlanPairs lists every joinable pair of surfaces in
 * different sectors, ranks each by NearestRankedPairing, then takes them greedily, nearest first,
 * with each surface used once. A JoinedVertices map is filled row by row as pairs are planned and
 * records, for each sector vertex, the earliest pair that touches it. That map decides whether a
 * pair's roles are swapped or the pair is refused. EarlierJoinPulledApart rebuilds the map from
 * the plan's rows so SwapPair can apply the same rule later, and FarthestOfNearest recomputes a
 * row's farthest corner whenever its roles change.
 */
#include "multiselection/pair_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>

namespace quorvil {
namespace {

// Marks "no surface" in taken_with and "no pair" in what PulledApart returns.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Both corner lists must also hold exactly corner_count entries; a surface that fails only this
// check never gets a candidate and is left over as kNoPartner.
bool CanJoin(const PoolSurface& surface) {
  return !surface.adjoined && surface.corner_count >= 3 &&
         surface.corners.positions.size() == static_cast<std::size_t>(surface.corner_count) &&
         surface.corners.indices.size() == surface.corners.positions.size();
}

bool CanPair(const PoolSurface& a, const PoolSurface& b) {
  return a.number.sector != b.number.sector && a.corner_count == b.corner_count;
}

// One possible pair, with pool index first < second; `nearest` is ranked with `first` as the
// surface to stay, and the sort orders candidates by it.
struct Candidate {
  std::size_t first;
  std::size_t second;
  RankedPairing nearest;
};

// A vertex of the level: its sector and its number there.
std::uint64_t VertexKey(std::int32_t sector, std::int32_t index) {
  // Casting through uint32 keeps a negative sector or index from sign-extending into the other
  // half: sector -1, index 2 gives 0xFFFFFFFF00000002.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sector)) << 32) |
         static_cast<std::uint32_t>(index);
}

// For each vertex of a surface some pair joins, the earliest such pair.
class JoinedVertices {
 public:
  // try_emplace leaves an existing entry alone, and pairs are added in increasing row order, so
  // the first row to touch a vertex keeps it.
  void Add(const PoolSurface& surface, std::size_t pair) {
    for (const std::int32_t index : surface.corners.indices) {
      earliest_.try_emplace(VertexKey(surface.number.sector, index), pair);
    }
  }
  // The earliest pair whose join moving `surface` would pull apart; kNone for none.
  std::size_t PulledApart(const PoolSurface& surface) const {
    // Takes the minimum over all corners, so a surface touching vertices of rows 3 and 1 names row
    // 1.
    std::size_t pulled = kNone;
    for (const std::int32_t index : surface.corners.indices) {
      const auto found = earliest_.find(VertexKey(surface.number.sector, index));
      if (found != earliest_.end()) pulled = std::min(pulled, found->second);
    }
    return pulled;
  }

 private:
  std::unordered_map<std::uint64_t, std::size_t> earliest_;
};

// Whether a corner `distance` away is farther than `farthest`: one that is not a number is the farthest.
bool Farther(double distance, double farthest) { return distance > farthest || std::isnan(distance); }

}  // namespace

double FarthestOfNearest(const PoolSurface& stay, const PoolSurface& move) {
  const std::span<const TSavedVertex> to = stay.corners.positions;
  const std::span<const TSavedVertex> from = move.corners.positions;
  // Counts are equal for every pair PlanPairs makes; the minimum still keeps both spans in range
  // otherwise.
  const auto n = static_cast<std::int32_t>(std::min(to.size(), from.size()));
  const Pairing pairing = NearestRankedPairing(to, from).pairing;
  double farthest = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TSavedVertex& a = to[static_cast<std::size_t>(i)];
    const TSavedVertex& b = from[static_cast<std::size_t>(PairedMovePosition(n, pairing, i))];
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double dz = b.Z - a.Z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The first distance is taken even when it is NaN. After that, Farther lets a NaN replace the
    // running value, and once the value is NaN nothing replaces it, so a NaN anywhere is what is
    // returned.
    if (i == 0 || Farther(distance, farthest)) farthest = distance;
  }
  return farthest;
}

PairPlan PlanPairs(const SelectionPool& pool) {
  const std::size_t m = pool.size();
  std::vector<Candidate> candidates;
  // Each unordered pair is examined once with a < b, so the earlier pool surface is always `first`
  // and stays in the ranking.
  for (std::size_t a = 0; a < m; ++a) {
    if (!CanJoin(pool[a])) continue;
    for (std::size_t b = a + 1; b < m; ++b) {
      if (!CanJoin(pool[b]) || !CanPair(pool[a], pool[b])) continue;
      candidates.push_back(
          {a, b, NearestRankedPairing(pool[a].corners.positions, pool[b].corners.positions)});
    }
  }
  // Made in the order of the pool's indices: the stable sort keeps it for equal distances.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return Nearer(x.nearest, y.nearest); });

  PairPlan plan;
  std::vector<std::size_t> taken_with(m, kNone);      // the other surface of the pair that took it
  std::vector<bool> refused(m, false);                // taken by a pair not to be joined
  std::vector<const Candidate*> nearest(m, nullptr);  // each surface's nearest candidate
  // The candidate that took each surface; only read for partners in the left-over pass.
  std::vector<const Candidate*> taken_by(m, nullptr);
  JoinedVertices joined;
  for (const Candidate& c : candidates) {
    // Recorded before the taken check, so a surface keeps its nearest candidate even when that
    // candidate is skipped; this is how a left-over surface can name the partner it lost.
    if (nearest[c.first] == nullptr) nearest[c.first] = &c;
    if (nearest[c.second] == nullptr) nearest[c.second] = &c;
    if (taken_with[c.first] != kNone || taken_with[c.second] != kNone) continue;
    // Set before the vertex checks, so a refused pair still holds both its surfaces and neither
    // can pair again.
    taken_with[c.first] = c.second;
    taken_with[c.second] = c.first;
    taken_by[c.first] = taken_by[c.second] = &c;
    const std::size_t pulled_by_second = joined.PulledApart(pool[c.second]);
    // The first surface is checked only when moving the second would pull a join apart; otherwise
    // the default roles stand.
    const std::size_t pulled_by_first = pulled_by_second == kNone ? kNone : joined.PulledApart(pool[c.first]);
    // Neither role avoids an earlier join: the pair is listed once, under its first surface, and
    // never added to `joined`, so it blocks no later pair.
    if (pulled_by_second != kNone && pulled_by_first != kNone) {
      refused[c.first] = refused[c.second] = true;
      LeftOverSurface left{c.first, LeftOver::kSharedVertex, c.second};
      left.pulled_by_surface = pulled_by_first;
      left.pulled_by_partner = pulled_by_second;
      plan.left_over.push_back(left);
      continue;
    }
    PlannedPair pair{c.first, c.second, c.nearest};
    // Only moving the second would pull a join apart, so the first moves instead; `nearest` keeps
    // the unswapped ranking.
    if (pulled_by_second != kNone) {
      std::swap(pair.stay, pair.move);
      pair.note = PairNote::kSwappedToKeepJoin;
      pair.note_pair = pulled_by_second;
    }
    pair.farthest = FarthestOfNearest(pool[pair.stay], pool[pair.move]);
    // plan.pairs.size() before push_back is this pair's row, the index that later notes and
    // PulledApart name.
    joined.Add(pool[c.first], plan.pairs.size());
    joined.Add(pool[c.second], plan.pairs.size());
    plan.pairs.push_back(pair);
  }

  for (std::size_t s = 0; s < m; ++s) {
    const PoolSurface& surface = pool[s];
    // Surfaces in a planned pair are skipped; refused ones fall through only to be skipped below,
    // since they are already listed.
    if (taken_with[s] != kNone && !refused[s]) continue;
    LeftOverSurface left{s};
    if (surface.adjoined) {
      left.reason = LeftOver::kAdjoined;
    } else if (surface.corner_count < 3) {
      left.reason = LeftOver::kFewCorners;
    } else if (refused[s]) {
      continue;  // listed with its pair, as it was taken
    } else if (nearest[s] == nullptr) {
      left.reason = LeftOver::kNoPartner;
    } else {
      // Every candidate of the surface found its partner taken, the nearest one too.
      left.reason = LeftOver::kPartnerPairedNearer;
      left.partner = nearest[s]->first == s ? nearest[s]->second : nearest[s]->first;
      left.partner_taken_with = taken_with[left.partner];
      // The partner's pair came earlier in the sorted order, so it is never farther; if it is not
      // strictly Nearer, the distances are equal and pool order decided.
      left.partner_pair_as_near = !Nearer(taken_by[left.partner]->nearest, nearest[s]->nearest);
      left.partner_pair_refused = refused[left.partner];
    }
    plan.left_over.push_back(left);
  }
  // kSharedVertex entries were appended during the greedy pass, ahead of the rest; sorting by
  // surface index puts every entry in pool order.
  std::stable_sort(plan.left_over.begin(), plan.left_over.end(),
                   [](const LeftOverSurface& x, const LeftOverSurface& y) { return x.surface < y.surface; });
  return plan;
}

std::optional<std::size_t> EarlierJoinPulledApart(const SelectionPool& pool, const PairPlan& plan,
                                                  std::size_t row, std::size_t surface) {
  JoinedVertices joined;
  // Only rows before `row` count; a `row` past the end uses every row.
  for (std::size_t r = 0; r < row && r < plan.pairs.size(); ++r) {
    joined.Add(pool[plan.pairs[r].stay], r);
    joined.Add(pool[plan.pairs[r].move], r);
  }
  const std::size_t pulled = joined.PulledApart(pool[surface]);
  if (pulled == kNone) return std::nullopt;
  return pulled;
}

bool SwapPair(const SelectionPool& pool, PairPlan& plan, std::size_t row) {
  PlannedPair& pair = plan.pairs.at(row);
  // A swap would make the current stay move, so that surface is the one checked; on refusal only
  // the note changes.
  if (const auto pulled = EarlierJoinPulledApart(pool, plan, row, pair.stay)) {
    pair.note = PairNote::kSwapRefused;
    pair.note_pair = *pulled;
    return false;
  }
  std::swap(pair.stay, pair.move);
  pair.note = PairNote::kNone;
  // `nearest` stays as planned; only `farthest` follows the new roles.
  pair.farthest = FarthestOfNearest(pool[pair.stay], pool[pair.move]);
  return true;
}

std::vector<PairToJoin> PairsToJoin(const SelectionPool& pool, const PairPlan& plan) {
  std::vector<PairToJoin> pairs;
  pairs.reserve(plan.pairs.size());
  for (const PlannedPair& pair : plan.pairs)
    pairs.push_back({pool[pair.stay].number, pool[pair.move].number});
  return pairs;
}

}  // namespace quorvil
