#pragma once
// What adjoining the selection says, in Quorvil's own words, sentence case: the dialog's rows (a row
// for each pair, then one for each surface left over and why), and the box at the end of the run.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "multiselection/pair_plan.h"
#include "multiselection/selection_pool.h"
#include "report/press_messages.h"
#include "report/search_report.h"

namespace quorvil {

// "Sector 1, surface 4", or "sector 1, surface 4" within a sentence.
std::string SurfaceName(const SurfaceNumber& number, bool sentence_start);

// Pair `row`, the surface to move first: "Sector 1, surface 4 onto sector 0, surface 5: 4 corners,
// farthest 0.500", the distance as the search report writes it, and what the row's note says.
std::string PairRowText(const SelectionPool& pool, const PairPlan& plan, std::size_t row);

// A surface left over and why; a pair not to be joined is one sentence for both its surfaces.
std::string LeftOverText(const SelectionPool& pool, const PairPlan& plan, const LeftOverSurface& left);

// The dialog's lines: the pairs in the order they are to be joined, then the surfaces left over.
std::vector<std::string> PlanLines(const SelectionPool& pool, const PairPlan& plan);

// How one pair of the run ended: as its press's report says, or not tried (the run had stopped).
struct PairOutcome {
  SurfaceNumber stay;
  SurfaceNumber move;
  std::optional<SearchEnding> ending;                 // none: not tried
  PressMessage pre_check = PressMessage::kNoPairing;  // the check's message, for kPreCheck
};

// The end box of a run of the pairs `outcomes` (each ticked pair, in the order of the run):
// "Adjoined 3 of 4 pairs. Not joined: sector 2, surface 1 with sector 3, surface 0 (no pairing joined;
// the search report says why)."; a run stopped by the user (a pair stopped, or pairs not tried):
// "Stopped after 2 of 4 pairs: adjoined 1 of them. Not joined: ...". A pair is named the surface to
// move first, then the surface to stay.
std::string RunEndText(std::span<const PairOutcome> outcomes);

}  // namespace quorvil
