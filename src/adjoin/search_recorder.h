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
  void PressBegins(const TSurfaceSelection& selection, bool convex_sector, bool convex_surfaces,
                   bool planar_surfaces);
  void SearchChosen(bool fast);
  // Both surfaces' corner counts, as the press read them.
  void Counted(std::int32_t stay, std::int32_t move);

  // A trial has ended, whichever way: its record, and after a join where the corners went.
  void TrialEnded(const TrialOutcome& trial);

  // Every corner of the surface to stay, as the press read it: its positions and the stay sector's
  // vertex numbers, in the surface's order. With the snapshot, they give the nearest pairing.
  void StaySurfaceRead(std::span<const TSavedVertex> positions, std::span<const std::int32_t> vertices);

  // The search's journal could not be written, for the system's `reason`; the search went on without.
  void JournalNotWritten(std::string reason) { report_.journal_not_written = std::move(reason); }
  // An editor error ends the press: its text as the error report shows it, and the move surface's fate.
  void EditorError(std::string text, MoveSurfaceAfterError after);
  // The press ends another way; `pre_check` is the message of a check before the search that refused.
  void Ended(SearchEnding ending, std::optional<PressMessage> pre_check = std::nullopt);

  // Whether this press's report is still to be handed out.
  bool open() const { return open_; }
  // The press's report, handed out once.
  SearchReport Take();

 private:
  const SavedVertices& saved_;
  SearchReport report_;
  bool open_ = false;
};

}  // namespace quorvil
