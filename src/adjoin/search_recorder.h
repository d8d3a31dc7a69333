#pragma once
// Fills the report of one ADJOIN press as the search runs: a few numbers a trial and a corner's
// distance as it is moved, all from answers the press already has; no editor call of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "link/link_state.h"
#include "report/search_report.h"

namespace quorvil {

class SearchRecorder {
 public:
  // The distances are taken from the move corners' positions in `saved`, the press's snapshot.
  explicit SearchRecorder(const SavedVertices& saved) : saved_(saved) {}

  // A press that searches or refuses (not the DONE toggle) begins: the surfaces and the checks.
  void PressBegins(const TSurfaceSelection& selection, bool convex_sector, bool convex_surfaces,
                   bool planar_surfaces);
  void SearchChosen(bool fast);
  // Both surfaces' corner counts, as the press read them.
  void Counted(std::int32_t stay, std::int32_t move);

  void TrialBegins(Pairing pairing);
  // Move position `j` is paired with stay position `i`, whose position is `stay_at`.
  void CornerMoved(std::int32_t i, std::int32_t j, const TSavedVertex& stay_at);
  void SectorRefused();
  // Surface `s` of the move sector failed the check named `operation` ("IsConvex" or "IsPlanar").
  void SurfaceRefused(const char* operation, std::int32_t s);
  void NoAdjoin();
  void AdjoinMade();
  // Whether a trial of this press has joined the surfaces.
  bool joined() const { return joined_; }

  // An editor error ends the press: its text as the error report shows it, and the move surface's fate.
  void EditorError(std::string text, MoveSurfaceAfterError after);

  // The press ends another way; `message` is kept for kPreCheck.
  void Ended(SearchEnding ending, const std::string& message);

  // Whether this press's report is still to be handed out.
  bool open() const { return open_; }
  // The press's report, handed out once.
  SearchReport Take();

 private:
  void Refused(Refusal refusal, std::int32_t surface = -1);

  const SavedVertices& saved_;
  SearchReport report_;
  bool open_ = false;
  bool joined_ = false;
  // The running trial's corners, by move position: where each went and how far; kept for the join.
  std::vector<CornerMove> corners_;
};

}  // namespace quorvil
