#pragma once
// The selection's dialog as the tests drive it: it records the lines it was shown and answers as the
// test has set it, by default Adjoin with every row ticked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "multiselection/selection_dialog.h"
#include "multiselection/selection_text.h"

namespace quorvil::testing {

class FakeSelectionDialog final : public SelectionDialog {
 public:
  // The lines of each time it was shown.
  std::vector<std::vector<std::string>> shown;
  // What the designer does with the plan: none for Cancel; unset, every row ticked and Adjoin.
  std::function<std::optional<std::vector<PairToJoin>>(const SelectionPool&, PairPlan&)> answer;

  std::optional<std::vector<PairToJoin>> Choose(const SelectionPool& pool, PairPlan& plan) override {
    shown.push_back(PlanLines(pool, plan));
    if (answer) return answer(pool, plan);
    return PairsToJoin(pool, plan);
  }
};

}  // namespace quorvil::testing
