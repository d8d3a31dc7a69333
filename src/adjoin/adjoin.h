#pragma once
// ADJOIN: move the surface to move onto the surface to stay, trying every pairing of their vertices
// until the editor makes the adjoin. The press's steps: the checks, the snapshot, the loop of trials and
// the endings; how a trial reaches the editor is the chosen search's (usual_search.h, fast_search.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adjoin/fast_search.h"
#include "adjoin/pairing_order.h"
#include "adjoin/press_journal.h"
#include "adjoin/saved_vertices.h"
#include "adjoin/search_recorder.h"
#include "adjoin/search_way.h"
#include "adjoin/usual_search.h"
#include "common/local_time.h"
#include "host/editor_ref.h"
#include "host/variant.h"
#include "journal/journal_files.h"
#include "link/link_state.h"
#include "ui/control.h"
#include "ui/search_host.h"

namespace quorvil {

// The controls ADJOIN reads and writes: its own caption; and the window's controls, among which it
// finds each check's box by the box column of its row in report/checks.def, and only reads it.
struct AdjoinControls {
  Control& AdjoinButton;
  std::span<Control* const> window;
};

class AdjoinOperation {
 public:
  AdjoinOperation(const host::EditorRef& jed_app, TSurfaceSelection& selection, TAdjoinObjects& objects,
                  AdjoinControls controls, SearchHost& search, JournalFiles& journals,
                  std::function<LocalTime()> now)
      : jed_app_(jed_app),
        selection_(selection),
        objects_(objects),
        controls_(controls),
        search_(search),
        saved_(jed_app, objects),
        recorder_(saved_),
        usual_search_(objects),
        fast_search_(jed_app, objects, saved_),
        journal_(journals, std::move(now)) {}

  // One press of ADJOIN: "DONE" only turns back into "ADJOIN"; "ADJOIN" checks the two surfaces and
  // searches. An error after the snapshot puts the move surface back before it is reported.
  // The fast search (SearchHost::SearchUsed; fast_search.h) looks each name up once per object, reads
  // the stay surface once, holds the move sector's surfaces for the press, tries the pairings nearest
  // first, and puts the move surface back only at a stop, at the end of a search that found nothing,
  // after an error and after a failing surface check; everything else it does as the usual search.
  // Every press but the DONE toggle hands out its report (SearchHost::SearchReported) once, before its
  // message or its error; the report is made of what the press asked anyway, with no call of its own.
  // Before the first move the search is journaled (press_journal.h); the journal is removed on every
  // way out that leaves the level whole, and kept when an error left the surface off its saved positions.
  void Press();

 private:
  // Where the press has left the move surface, for the put-back of an error.
  enum class Level : std::uint8_t {
    kWhole,     // nothing moved yet, or the search is over: nothing to put back
    kOffSaved,  // the snapshot is taken: the surface may be off its saved positions
    kKeySent,   // and this trial has asked the editor for the adjoin: the editor may have joined them
    kJoined,    // a trial joined the surfaces where they now are: they stay
  };
  void Adjoin(MoveSectorReach& reach);
  // The search that tries the pairings in `order`.
  SearchWay& WayOf(SearchOrder order);
  // One trial of `pairing`: true when it joined. Its record goes to the recorder on its one way out,
  // an error's included; an error in handing it over never replaces the editor's error that ended it.
  bool RunTrial(Pairing pairing, MoveSectorReach& reach);
  // The trial's steps: moves the corners, has the editor judge and adjoin, and fills the record.
  void TryPairing(MoveSectorReach& reach);
  // A check of report/checks.def as this press makes it, while its box is ticked.
  struct Check {
    const Control& box;
    host::Variant (*ask)(const host::EditorRef&);
    const char* operation;  // the editor's, for the text of an answer that cannot be read
    CheckReceiver receiver;
    const host::EditorRef& stay;  // what it asks before the search: the stay object, then the move object
    const host::EditorRef& move;
    PressMessage stay_refused;
    PressMessage move_refused;
    Refusal refusal;  // what it refuses a pairing as, in a trial
    bool ends_trial;
  };
  // The checks, a row each, in the order they run.
  std::vector<Check> MakeChecks();
  // The window's control named `name`, a check's box.
  const Control& BoxNamed(std::string_view name) const;
  // A trial's `check`: asks the move sector, or each of its surfaces; false when a failing answer ends
  // the trial, otherwise each failing one puts the move surface back and the trial goes on.
  bool TrialGoesOn(const Check& check, MoveSectorReach& reach);
  // An editor error ended the press: puts the move surface back if it may be off its saved positions
  // and is not joined, and says where it is left.
  MoveSurfaceAfterError PutBackAfterError(MoveSectorReach& reach);
  // Hands out the press's report, ended `ending`, then shows `message` when there is one.
  void EndPress(SearchEnding ending, std::optional<PressMessage> message = std::nullopt);
  // A check before the search refused: the press ends with its message.
  void EndPress(PressMessage message) { EndPress(SearchEnding::kPreCheck, message); }
  // The report goes out once a press, whichever way the press ends.
  void HandOutReport();

  const host::EditorRef& jed_app_;
  TSurfaceSelection& selection_;
  TAdjoinObjects& objects_;
  AdjoinControls controls_;
  SearchHost& search_;
  SavedVertices saved_;
  SearchRecorder recorder_;  // this press's report, a record a trial and its facts
  UsualSearch usual_search_;
  FastSearch fast_search_;
  PressJournal journal_;
  SearchWay* way_ = &usual_search_;  // the search this press runs

  std::vector<Check> checks_ = MakeChecks();
  TrialOutcome trial_;  // the running trial's, or the last one's
  Level level_ = Level::kWhole;
};

}  // namespace quorvil
