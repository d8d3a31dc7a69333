#pragma once
// Fills the report of one ADJOIN press: the press's facts as it learns them, and one record for each
// trial, all from answers the press already has; no editor call of its own.

#include <cstdint>
#include <optional>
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

class SearchRecorder {
 public:
  // The nearest pairing is measured from the move corners' positions in `saved`, the press's snapshot.
  explicit SearchRecorder(const SavedVertices& saved) : saved_(saved) {}

  // A press that searches or refuses (not the DONE toggle) begins: the surfaces and the checks.
  void PressBegins(const TSurfaceSelection& selection, const ChecksTicked& ticked);
  // The report of the press under way: the press writes its facts there as it learns them (the search's
  // order, the corners counted, the journal, how it ended); the trials' records and the nearest pairing
  // are the recorder's.
  SearchReport& report() { return report_; }
  // The search has begun: every corner of the surface to stay as the press reads them (its positions
  // and the stay sector's vertex numbers, in the surface's order); with the snapshot, they give the
  // nearest pairing when all of them were read. Kept by the search until the press ends.
  void SearchBegins(const SurfaceCorners& stay) { stay_ = &stay; }
  // A trial has ended, whichever way: its record, and after a join where the corners went.
  void Trial(const TrialOutcome& trial);
  // The press has ended: its report, handed out once; nothing the second time.
  std::optional<SearchReport> PressEnds();

 private:
  // Every stay corner read: the nearest pairing, from them and the snapshot.
  void MeasureNearest(const SurfaceCorners& stay);

  const SavedVertices& saved_;
  SearchReport report_;
  const SurfaceCorners* stay_ = nullptr;  // once the search has begun
  bool open_ = false;
};

}  // namespace quorvil
