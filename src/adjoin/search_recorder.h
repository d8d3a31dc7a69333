#pragma once
// Fills the report of one ADJOIN press: the press's facts as it learns them, and one record for each
// trial, all from answers the press already has; no editor call of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "link/link_state.h"
#include "report/search_report.h"

namespace quorvil {

// What one trial came to, filled by the trial as it runs, so that an editor error that ends it still
// hands over what it had done.
struct TrialOutcome {
  // Begins the trial of `pairing` over `n` corners, keeping the room the last trial used.
  void Begin(Pairing pairing, std::int32_t n);
  // Move position `j` (the move sector's vertex `move_vertex`, whose saved position is `from`) now
  // stands on stay position `i` (the stay sector's vertex `stay_vertex`, at `to`).
  void CornerMoved(std::int32_t i, std::int32_t j, const TSavedVertex& from, const TSavedVertex& to,
                   std::int32_t stay_vertex, std::int32_t move_vertex);
  // A check refused the pairing: the first one is what refused it.
  void Refused(Refusal refusal, std::int32_t surface = -1);
  // A surface check has put the surface to move back at its saved positions.
  void PutBack() { record.put_back = true; }
  // The editor's adjoin command's result: kJoined or kNoAdjoin.
  void Adjoined(Refusal result);

  // The pairing, its farthest corner, what refused it first, which surface, what the editor's adjoin command
  // then gave, whether a surface check had put the surface back, how many corners it moved.
  TrialRecord record;
  // Where each corner went, by move position: all of them this trial's once every corner has moved.
  std::vector<CornerMove> corners;
};

// What a press has learned besides its trials, filled as it goes; the report is made from it when the
// press ends.
struct PressFacts {
  SearchOrder order = SearchOrder::kNotChosen;
  std::int32_t stay_corners = -1;  // -1: not counted, the press ended before
  std::int32_t move_corners = -1;
  // Every corner of the surface to stay as the press read it (its positions and the stay sector's vertex
  // numbers, in the surface's order), once the search has begun; with the snapshot, they give the
  // nearest pairing when all of them were read.
  const SurfaceCorners* stay = nullptr;
  // Why the search's journal could not be written; the search went on without.
  std::string journal_not_written;
  SearchEnding ending = SearchEnding::kNoPairing;
  std::optional<PressMessage> pre_check;  // kPreCheck: the message of the check before the search
  std::string error_text;                 // kEditorError: its text as the error report shows it
  MoveSurfaceAfterError after_error = MoveSurfaceAfterError::kNothingMoved;  // kEditorError
};

class SearchRecorder {
 public:
  // The nearest pairing is measured from the move corners' positions in `saved`, the press's snapshot.
  explicit SearchRecorder(const SavedVertices& saved) : saved_(saved) {}

  // A press that searches or refuses (not the DONE toggle) begins: the surfaces and the checks.
  void PressBegins(const TSurfaceSelection& selection, const ChecksTicked& ticked);
  // A trial has ended, whichever way: its record, and after a join where the corners went.
  void Trial(const TrialOutcome& trial);
  // The press has ended: its report, made of `facts` and the trials' records, handed out once; nothing
  // the second time.
  std::optional<SearchReport> PressEnds(const PressFacts& facts);

 private:
  // Every stay corner read: the nearest pairing, from them and the snapshot.
  void MeasureNearest(const SurfaceCorners& stay);

  const SavedVertices& saved_;
  SearchReport report_;
  bool open_ = false;
};

}  // namespace quorvil
