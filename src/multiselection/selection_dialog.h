#pragma once
// The dialog that shows the selection's pairs before anything moves: a row a pair, ticked, in the
// order they will be joined, then the surfaces left over with their reasons; Swap exchanges a row's
// roles (SwapPair), Adjoin joins the ticked pairs, Cancel writes nothing.
#include <optional>
#include <vector>
#include "multiselection/pair_plan.h"
#include "multiselection/selection_pool.h"
namespace quorvil {
class SelectionDialog {
 public:
  virtual ~SelectionDialog() = default;
  // Shows `plan` (its rows: PlanLines / PairRowText / LeftOverText of selection_text.h) modally and returns
  // the ticked pairs in the plan's order with their roles as they then stand (PairsToJoin of the ticked
  // rows); none on Cancel or a close. A plan without pairs shows only the left-over lines, Adjoin greyed.
  virtual std::optional<std::vector<PairToJoin>> Choose(const SelectionPool& pool, PairPlan& plan) = 0;
};
}  // namespace quorvil
