#pragma once
// The pairs of a selection: which surfaces join which, in the order they are to be joined, with their
// roles; and why each surface left over is left. Local arithmetic on what the reading gave, with the
// nearest ranking of the fast search (adjoin/pairing_order.h): no editor call.
//
// Two surfaces can pair when they are in different sectors, have the same number of corners, at least
// 3, and neither is adjoined. A candidate pair's distance is its nearest pairing's sum of squared
// distances, the earlier surface of the pool as the one to stay. Pairs are taken nearest first, each
// surface in one pair at most; equal distances by the pool index of the pair's first surface, then of
// its second; sums that are not finite after all the others.
//
// Roles: the earlier surface of the pool stays (the current surface, the pool's first, always stays).
// A pair whose surface to move shares a vertex (same sector, same index) with a surface an earlier
// pair joins would pull that join apart: its roles are swapped where that avoids it; where neither
// role avoids it, the pair is not to be joined, and both its surfaces are left over, taken all the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "adjoin/pairing_order.h"
#include "multiselection/selection_pool.h"
#include "report/search_report.h"

namespace quorvil {

// What a pair's row says besides the pair.
enum class PairNote : std::uint8_t {
  kNone,
  kSwappedToKeepJoin,  // its roles were swapped: moving the other would pull apart `note_pair`'s join
  kSwapRefused,        // a swap was refused: moving the surface to stay would pull apart `note_pair`'s
};

// A pair to join: pool indices of the surface to stay and of the surface moved onto it.
struct PlannedPair {
  std::size_t stay = 0;
  std::size_t move = 0;
  // The pair's distance: its nearest pairing, the earlier surface of the pool as the one to stay.
  RankedPairing nearest;
  // The farthest a corner goes in the nearest pairing with the pair's roles as they are.
  double farthest = 0.0;
  PairNote note = PairNote::kNone;
  std::size_t note_pair = 0;  // the earlier pair the note names
};

enum class LeftOver : std::uint8_t {
  kAdjoined,             // already adjoined
  kFewCorners,           // fewer than 3 corners
  kNoPartner,            // no surface of another sector in the pool has as many corners and is free
  kPartnerPairedNearer,  // its nearest partner, `partner`, is taken nearer, with `partner_taken_with`
  kSharedVertex,         // with `partner`: moving either would pull an earlier join apart
};

// A surface left without a pair; for kSharedVertex the pair of it and `partner`, listed once.
struct LeftOverSurface {
  std::size_t surface = 0;
  LeftOver reason = LeftOver::kAdjoined;
  std::size_t partner = 0;
  // kPartnerPairedNearer: the surface the partner is taken with; whether that pair is only as near,
  // taken first by the pool's order; and whether it is itself one not to be joined (a kSharedVertex
  // one).
  std::size_t partner_taken_with = 0;
  bool partner_pair_as_near = false;
  bool partner_pair_refused = false;
  // kSharedVertex: the earlier pair whose join moving `surface`, or `partner`, would pull apart.
  std::size_t pulled_by_surface = 0;
  std::size_t pulled_by_partner = 0;
};

struct PairPlan {
  std::vector<PlannedPair> pairs;          // in the order they are to be joined
  std::vector<LeftOverSurface> left_over;  // in the pool's order
};

// The pairs of `pool` and its surfaces left over.
PairPlan PlanPairs(const SelectionPool& pool);

// The earliest pair before `row` of `plan` that joins a surface sharing a vertex with pool surface
// `surface`; none when moving it pulls no earlier join apart.
std::optional<std::size_t> EarlierJoinPulledApart(const SelectionPool& pool, const PairPlan& plan,
                                                  std::size_t row, std::size_t surface);

// The dialog's Swap on `row`: exchanges its roles, unless moving its surface to stay would pull an
// earlier pair's join apart; then the row says so (kSwapRefused) and keeps its roles. True when swapped.
bool SwapPair(const SelectionPool& pool, PairPlan& plan, std::size_t row);

// The farthest a corner goes in the nearest pairing of `move` onto `stay`.
double FarthestOfNearest(const PoolSurface& stay, const PoolSurface& move);

// A pair to join as the press takes it: the surface to stay and the surface to move.
struct PairToJoin {
  SurfaceNumber stay;
  SurfaceNumber move;
};
std::vector<PairToJoin> PairsToJoin(const SelectionPool& pool, const PairPlan& plan);

}  // namespace quorvil
