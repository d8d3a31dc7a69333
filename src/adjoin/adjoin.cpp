#include "adjoin/adjoin.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/convert.h"
#include "host/jed.h"
#include "host/jed_numbers.h"
#include "ui/error_text.h"

namespace quorvil {

using jed::ByRef;

namespace {

// The wait cursor for as long as the search runs, on every way out.
class BusyScope {
 public:
  explicit BusyScope(SearchHost& search) : search_(search) { search_.SetBusy(true); }
  ~BusyScope() { search_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  SearchHost& search_;
};

// The search's progress for as long as it runs, cleared on every way out.
class SearchScope {
 public:
  SearchScope(SearchHost& search, std::int64_t trials) : search_(search) {
    search_.SearchStarted(static_cast<int>(std::min<std::int64_t>(trials, std::numeric_limits<int>::max())));
  }
  ~SearchScope() { search_.SearchEnded(); }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

 private:
  SearchHost& search_;
};

bool Fails(const host::Variant& answer, const char* operation) {
  return host::EqualsFalse(answer, operation);
}

// What the press's search keeps for the press, dropped on every way out before it returns.
class PressScope {
 public:
  explicit PressScope(SearchWay& way) : way_(way) { way_.PressBegins(); }
  ~PressScope() { way_.PressEnds(); }
  PressScope(const PressScope&) = delete;
  PressScope& operator=(const PressScope&) = delete;

 private:
  SearchWay& way_;
};

// Whether GetAdjoinSC's answer says the surface has no adjoin. Read as automation compares with -1,
// not as an integer equal to kNoAdjoin, so that True (automation's -1) reads as the editor meant it.
bool HasNoAdjoin(const host::Variant& answer) {
  static_assert(jed::kNoAdjoin == -1, "EqualsMinusOne reads the editor's no-adjoin value");
  return host::EqualsMinusOne(answer, "GetAdjoinSC");
}

}  // namespace

void AdjoinOperation::Press() {
  if (controls_.AdjoinButton.caption() != "ADJOIN") {
    if (controls_.AdjoinButton.caption() == "DONE") controls_.AdjoinButton.set_caption("ADJOIN");
    return;
  }
  recorder_.PressBegins(selection_, controls_.CSCBox.checked(), controls_.CSFBox.checked(),
                        controls_.PSFBox.checked());
  adjoin_made_ = false;
  trial_running_ = false;
  stay_.clear();
  if (selection_.StaySC == selection_.MoveSC) {
    EndPress(SearchEnding::kSameSector, PressMessage::kSameSector);
    return;
  }
  const bool fast = search_.FastSearch();
  recorder_.SearchChosen(fast);
  way_ = fast ? static_cast<SearchWay*>(&fast_search_) : &usual_search_;
  // For the whole press, the restore after an error included: dropped as the press returns, after the
  // restore of an error below has redrawn with them.
  const PressScope press(*way_);
  try {
    Adjoin();
  } catch (...) {
    // An error after the snapshot must not leave the level half-moved: put the surface back first,
    // while the editor still answers, then report the error that ended the search. Once the adjoin
    // key was sent the editor may have joined the surfaces where they now are; then they stay.
    auto after = adjoin_made_ ? MoveSurfaceAfterError::kLeftJoined : MoveSurfaceAfterError::kNothingMoved;
    if (snapshot_taken_) {
      snapshot_taken_ = false;
      after = MoveSurfaceAfterError::kNotPutBack;
      try {
        if (!adjoin_key_sent_ || HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
          saved_.RestoreMoveSurface();
          after = MoveSurfaceAfterError::kPutBack;
        } else {
          after = MoveSurfaceAfterError::kLeftJoined;
        }
      } catch (...) {  // NOLINT(bugprone-empty-catch): the first error is the one to report
      }
    }
    if (after == MoveSurfaceAfterError::kNotPutBack) {
      journal_.Keep();
    } else {
      journal_.Remove();
    }
    if (recorder_.open()) {
      // The trial the error ended, as far as it got.
      if (trial_running_) recorder_.TrialEnded(trial_);
      recorder_.EditorError(HandledErrorText(), after);
    }
    trial_running_ = false;
    HandOutReport();
    throw;
  }
}

void AdjoinOperation::Adjoin() {
  objects_.StaySector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.StaySC));
  objects_.MoveSector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.MoveSC));
  objects_.StaySurface = jed::GetSurface(objects_.StaySector, ByRef(selection_.StaySF));
  objects_.MoveSurface = jed::GetSurface(objects_.MoveSector, ByRef(selection_.MoveSF));

  // The checks before the search, a row for each box: the stay object's, then the move object's.
  struct PreCheck {
    const Control& box;
    const host::EditorRef& stay;
    const host::EditorRef& move;
    host::Variant (*ask)(const host::EditorRef&);
    const char* operation;
    PressMessage stay_refused;
    PressMessage move_refused;
  };
  const PreCheck checks[] = {
      {controls_.CSCBox, objects_.StaySector, objects_.MoveSector, jed::IsConvex, "IsConvex",
       PressMessage::kStaySectorNotConvex, PressMessage::kMoveSectorNotConvex},
      {controls_.CSFBox, objects_.StaySurface, objects_.MoveSurface, jed::IsConvex, "IsConvex",
       PressMessage::kStaySurfaceNotConvex, PressMessage::kMoveSurfaceNotConvex},
      {controls_.PSFBox, objects_.StaySurface, objects_.MoveSurface, jed::IsPlanar, "IsPlanar",
       PressMessage::kStaySurfaceNotPlanar, PressMessage::kMoveSurfaceNotPlanar},
  };
  for (const PreCheck& check : checks) {
    if (!check.box.checked()) continue;
    if (Fails(check.ask(check.stay), check.operation)) {
      EndPress(check.stay_refused);
      return;
    }
    if (Fails(check.ask(check.move), check.operation)) {
      EndPress(check.move_refused);
      return;
    }
  }
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
    EndPress(PressMessage::kStaySurfaceAdjoined);
    return;
  }
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.MoveSurface))) {
    EndPress(PressMessage::kMoveSurfaceAdjoined);
    return;
  }

  objects_.StayVertexCount = host::ToInt32(jed::NVertices(objects_.StaySurface), "NVertices");
  objects_.MoveVertexCount = host::ToInt32(jed::NVertices(objects_.MoveSurface), "NVertices");
  recorder_.Counted(objects_.StayVertexCount, objects_.MoveVertexCount);
  if (objects_.StayVertexCount != objects_.MoveVertexCount) {
    EndPress(PressMessage::kDifferentCounts);
    return;
  }

  StopRequest stop = StopRequest::kNone;
  {
    BusyScope busy(search_);
    const std::int32_t n = objects_.StayVertexCount;
    const std::int64_t trials = n > 0 ? 2 * static_cast<std::int64_t>(n) : 0;
    SearchScope search(search_, trials);
    saved_.SaveMoveSurface();
    if (auto failed = journal_.Begin(selection_, saved_, n)) recorder_.JournalNotWritten(std::move(*failed));
    way_->SearchBegins();
    snapshot_taken_ = true;
    int done = 0;
    for (std::int64_t t = 0; t < trials && !adjoin_made_; ++t) {
      // Between two trials the move surface is at its saved positions, or where the trial before left
      // it: the search puts it back at its end, so a stop leaves the level as it was before the press.
      stop = search_.PollStop();
      if (stop != StopRequest::kNone) break;
      const TrialOutcome& trial = RunTrial(way_->PairingOf(t));
      trial_running_ = false;
      recorder_.TrialEnded(trial);
      search_.SearchProgress(++done);
    }
    // An error in the search's last restore is handled as any other, the snapshot still taken.
    way_->SearchEnds();
    snapshot_taken_ = false;
    journal_.Remove();
  }
  if (stop == StopRequest::kCancel) {
    EndPress(SearchEnding::kCancelled, PressMessage::kCancelled);
  } else if (stop == StopRequest::kNone && !adjoin_made_) {
    EndPress(SearchEnding::kNoPairing, PressMessage::kNoPairing);
  } else {
    EndPress(adjoin_made_ ? SearchEnding::kDone : SearchEnding::kClosed);
  }
}

const TrialOutcome& AdjoinOperation::RunTrial(Pairing pairing) {
  const std::int32_t n = objects_.StayVertexCount;
  adjoin_key_sent_ = false;
  trial_.Begin(pairing, n);
  trial_running_ = true;
  const std::vector<TSavedVertex>& saved = saved_.SavedMoveVertices();
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex at;  // the stay vertex's position, handed to the move sector by reference
    std::int32_t j = PairedMovePosition(n, pairing, i);
    std::int32_t stay_vertex = 0;
    way_->ReachCorner(i, j, at, stay_vertex);
    const TSavedVertex stay_at = at;
    jed::SetVertex(objects_.MoveSector, ByRef(objects_.VertexIndex), ByRef(at.X), ByRef(at.Y), ByRef(at.Z));
    trial_.CornerMoved(i, j, saved[static_cast<std::size_t>(j)], stay_at, stay_vertex,
                       saved_.MoveVertexIndex(j));
  }
  way_->CornersWritten();
  saved_.JedUpdate();

  // The checks of the moved sector, as ticked, each refusing as its own reason. The convex sector ends
  // the trial; a failing surface puts the move surface back, and the trial goes on to the editor's adjoin
  // command (its A key).
  if (controls_.CSCBox.checked() && Fails(jed::IsConvex(objects_.MoveSector), "IsConvex")) {
    trial_.Refused(Refusal::kSectorNotConvex);
    way_->TrialFailed();
    return trial_;
  }
  const SurfaceCheck surface_checks[] = {
      {controls_.CSFBox, jed::IsConvex, "IsConvex", Refusal::kSurfaceNotConvex},
      {controls_.PSFBox, jed::IsPlanar, "IsPlanar", Refusal::kSurfaceNotPlanar},
  };
  for (const SurfaceCheck& check : surface_checks) {
    if (check.box.checked()) CheckMoveSectorSurfaces(check);
  }

  jed::SetCurSF(jed_app_, ByRef(selection_.StaySC), ByRef(selection_.StaySF));
  adjoin_key_sent_ = true;
  jed::SendKey(jed_app_, jed::kNoShift, jed::kAdjoinKey);
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
    trial_.Adjoined(Refusal::kJoined);
    adjoin_made_ = true;
    controls_.AdjoinButton.set_caption("DONE");
    snapshot_taken_ = false;  // the adjoin is made: the surface stays where it now is
    way_->SurfaceSettled();
    saved_.JedUpdate();
    return trial_;
  }
  trial_.Adjoined(Refusal::kNoAdjoin);
  way_->TrialFailed();
  return trial_;
}

void AdjoinOperation::CheckMoveSectorSurfaces(const SurfaceCheck& check) {
  // A failing surface puts the move surface back; the others are still asked, and the trial goes on.
  // Meant: the trial still sends the editor's adjoin command, about the restored geometry, and a join
  // the editor then makes counts as a success; a trial ends early only on the convex-sector check.
  const std::int32_t last = saved_.LastMoveSectorSurface();
  host::EditorRef surface;
  for (std::int32_t s = 0; s <= last; ++s) {
    if (Fails(check.ask(saved_.MoveSectorSurface(s, surface)), check.operation)) {
      trial_.Refused(check.refusal, s);
      saved_.RestoreMoveSurface();
      trial_.record.put_back = true;
      way_->SurfaceSettled();
    }
  }
}

void AdjoinOperation::EndPress(SearchEnding ending, std::optional<PressMessage> message) {
  recorder_.Ended(ending, ending == SearchEnding::kPreCheck ? message : std::nullopt);
  HandOutReport();
  if (message) search_.ShowMessage(std::string(PressMessageText(*message)));
}

void AdjoinOperation::HandOutReport() {
  if (!recorder_.open()) return;
  // Every stay corner read: the nearest pairing, measured from positions the press already has.
  if (objects_.StayVertexCount > 0 &&
      stay_.positions.size() == static_cast<std::size_t>(objects_.StayVertexCount)) {
    recorder_.StaySurfaceRead(stay_.positions, stay_.indices);
  }
  search_.SearchReported(recorder_.Take());
}

}  // namespace quorvil
