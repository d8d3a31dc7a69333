// Adjoin the selection: the editor's multiselection read once, its pairs chosen in the dialog, then
// joined one press of ADJOIN each, and one box at the end.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "multiselection/pair_plan.h"
#include "multiselection/selection_reader.h"
#include "multiselection/selection_text.h"
#include "window/form.h"

namespace quorvil {

namespace {

// The press host in a run's way for as long as the run goes on, on every way out (an editor error's).
class RunScope {
 public:
  explicit RunScope(PressHost& host) : host_(host) { host_.SetRunning(true); }
  ~RunScope() { host_.SetRunning(false); }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  PressHost& host_;
};

// The run's place for the history's headings, let go on every way out.
class PlaceScope {
 public:
  PlaceScope(std::optional<RunPlace>& place, RunPlace run) : place_(place) { place_ = run; }
  ~PlaceScope() { place_.reset(); }
  PlaceScope(const PlaceScope&) = delete;
  PlaceScope& operator=(const PlaceScope&) = delete;

 private:
  std::optional<RunPlace>& place_;
};

bool StoppedBy(SearchEnding ending) {
  return ending == SearchEnding::kCancelled || ending == SearchEnding::kClosed;
}

}  // namespace

std::optional<TForm1::LastPress> TForm1::JoinPair(const PairToJoin& pair, RunPlace run) {
  selection_.ShowPair({.StaySC = pair.stay.sector,
                       .StaySF = pair.stay.surface,
                       .MoveSC = pair.move.sector,
                       .MoveSF = pair.move.surface});
  // The toggle alone, with no call and no report, as the adjoin key turns it: every pair runs as a press.
  if (AdjoinButton.caption() == "DONE") adjoin_.Press();
  const PlaceScope place(run_place_, run);
  last_press_.reset();
  adjoin_.Press();
  return last_press_;
}

void TForm1::AdjoinSelectionClick() {
  SelectionReader reader(jed_app_, search_);
  const SelectionReading reading = reader.Read();
  switch (reading.ending) {
    case SelectionReadEnding::kTooFew:
    case SelectionReadEnding::kTooMany:
      boxes_.ShowMessage(SelectionReadingBox(reading));
      return;
    case SelectionReadEnding::kStopped:
      return;  // nothing written, nothing to say
    case SelectionReadEnding::kRead:
      break;
  }
  PairPlan plan = PlanPairs(reading.pool);
  const std::optional<std::vector<PairToJoin>> chosen = selection_dialog_.Choose(reading.pool, plan);
  if (!chosen || chosen->empty()) return;

  std::vector<PairOutcome> outcomes;
  outcomes.reserve(chosen->size());
  for (const PairToJoin& pair : *chosen) {
    PairOutcome outcome;
    outcome.stay = pair.stay;
    outcome.move = pair.move;
    outcomes.push_back(outcome);
  }

  bool closed = false;
  {
    const RunScope run(search_);
    for (std::size_t i = 0; i < chosen->size(); ++i) {
      // Asked before each pair's first call: a stop between two pairs (or the key's, kept since the
      // last pair) ends the run here, the pairs joined so far joined, the rest not tried.
      const StopRequest stop = search_.PollStop();
      if (stop != StopRequest::kNone) {
        closed = stop == StopRequest::kClose;
        break;
      }
      // An editor error leaves from here, the pair's surface put back by its press: the error report
      // alone, no end box.
      const std::optional<LastPress> press = JoinPair((*chosen)[i], {.pair = i + 1, .pairs = chosen->size()});
      if (!press) break;
      outcomes[i].ending = press->ending;
      if (press->pre_check) outcomes[i].pre_check = *press->pre_check;
      if (StoppedBy(press->ending)) {
        closed = press->ending == SearchEnding::kClosed;
        break;
      }
    }
  }
  // A close shows no box: the window is going.
  if (!closed) boxes_.ShowMessage(RunEndText(outcomes));
}

}  // namespace quorvil
