#include "adjoin/adjoin.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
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

// The move sector's surfaces held for one press, released on every way out before it returns.
class HeldSurfacesScope {
 public:
  HeldSurfacesScope(SavedVertices& saved, bool hold) : saved_(saved) { saved_.HoldMoveSectorSurfaces(hold); }
  ~HeldSurfacesScope() { saved_.HoldMoveSectorSurfaces(false); }
  HeldSurfacesScope(const HeldSurfacesScope&) = delete;
  HeldSurfacesScope& operator=(const HeldSurfacesScope&) = delete;

 private:
  SavedVertices& saved_;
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
  if (selection_.StaySC == selection_.MoveSC) {
    EndPress(SearchEnding::kSameSector, "CANNOT ADJOIN SURFACES IN THE SAME SECTOR");
    return;
  }
  fast_ = search_.FastSearch();
  recorder_.SearchChosen(fast_);
  saved_.KeepSnapshotIndices(fast_);
  // For the whole press, the restore after an error included; JedApp outlives it, so its DISPIDs are
  // dropped at the end with the others'.
  const host::KeptDispIds kept_dispids(fast_, {&jed_app_, &objects_.StaySector, &objects_.MoveSector,
                                               &objects_.StaySurface, &objects_.MoveSurface});
  // Released as the press returns, after the restore of an error below has redrawn with them.
  const HeldSurfacesScope held_surfaces(saved_, fast_);
  try {
    Adjoin();
  } catch (...) {
    // An error after the snapshot must not leave the level half-moved: put the surface back first,
    // while the editor still answers, then report the error that ended the search. Once the adjoin
    // key was sent the editor may have joined the surfaces where they now are; then they stay.
    auto after =
        recorder_.joined() ? MoveSurfaceAfterError::kLeftJoined : MoveSurfaceAfterError::kNothingMoved;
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
    if (recorder_.open()) recorder_.EditorError(HandledErrorText(), after);
    HandOutReport();
    throw;
  }
}

void AdjoinOperation::Adjoin() {
  objects_.StaySector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.StaySC));
  objects_.MoveSector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.MoveSC));
  objects_.StaySurface = jed::GetSurface(objects_.StaySector, ByRef(selection_.StaySF));
  objects_.MoveSurface = jed::GetSurface(objects_.MoveSector, ByRef(selection_.MoveSF));

  struct PreCheck {
    const Control& box;
    const host::EditorRef& stay;
    const host::EditorRef& move;
    host::Variant (*ask)(const host::EditorRef&);
    const char* operation;
    const char* stay_message;
    const char* move_message;
  };
  const PreCheck checks[] = {
      {controls_.CSCBox, objects_.StaySector, objects_.MoveSector, jed::IsConvex, "IsConvex",
       "STAY SECTOR IS NOT CONVEX", "MOVE SECTOR IS NOT CONVEX"},
      {controls_.CSFBox, objects_.StaySurface, objects_.MoveSurface, jed::IsConvex, "IsConvex",
       "STAY SURFACE IS NOT CONVEX", "MOVE SURFACE IS NOT CONVEX"},
      {controls_.PSFBox, objects_.StaySurface, objects_.MoveSurface, jed::IsPlanar, "IsPlanar",
       "STAY SURFACE IS NOT PLANAR", "MOVE SURFACE IS NOT PLANAR"},
  };
  for (const PreCheck& check : checks) {
    if (!check.box.checked()) continue;
    if (Fails(check.ask(check.stay), check.operation)) {
      EndPress(SearchEnding::kPreCheck, check.stay_message);
      return;
    }
    if (Fails(check.ask(check.move), check.operation)) {
      EndPress(SearchEnding::kPreCheck, check.move_message);
      return;
    }
  }
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
    EndPress(SearchEnding::kPreCheck, "STAY SURFACE IS ALREADY ADJOINED");
    return;
  }
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.MoveSurface))) {
    EndPress(SearchEnding::kPreCheck, "MOVE SURFACE IS ALREADY ADJOINED");
    return;
  }

  objects_.StayVertexCount = host::ToInt32(jed::NVertices(objects_.StaySurface), "NVertices");
  objects_.MoveVertexCount = host::ToInt32(jed::NVertices(objects_.MoveSurface), "NVertices");
  recorder_.Counted(objects_.StayVertexCount, objects_.MoveVertexCount);
  if (objects_.StayVertexCount != objects_.MoveVertexCount) {
    // Meant as it stands: "VERTICIES" and the bare carriage return are the message users know.
    EndPress(SearchEnding::kPreCheck,
             std::string("BOTH SURFACES MUST HAVE") + '\r' + "SAME NUMBER OF VERTICIES");
    return;
  }

  bool joined = false;
  StopRequest stop = StopRequest::kNone;
  {
    BusyScope busy(search_);
    const std::int32_t n = objects_.StayVertexCount;
    const std::int64_t trials = n > 0 ? 2 * static_cast<std::int64_t>(n) : 0;
    SearchScope search(search_, trials);
    saved_.SaveMoveSurface();
    std::vector<Pairing> order;
    if (fast_) {
      // Nothing has moved yet: an error here leaves the level as it was, with nothing to put back.
      ReadStaySurface();
      order = NearestPairingsFirst(stay_vertices_,
                                   std::span(saved_.SavedMoveVertices()).first(stay_vertices_.size()));
    }
    snapshot_taken_ = true;
    move_surface_moved_ = false;
    int done = 0;
    for (std::int64_t t = 0; t < trials && !joined; ++t) {
      // Between two trials the move surface is at its saved positions, or, in the fast search, where
      // the trial before left it: put back below, so a stop leaves the level as it was before the press.
      stop = search_.PollStop();
      if (stop != StopRequest::kNone) break;
      joined = RunTrial(fast_ ? order[static_cast<std::size_t>(t)] : DefaultPairing(n, t));
      search_.SearchProgress(++done);
    }
    // The fast search's one restore of a search that stopped or found nothing; an error in it is
    // handled as any other, the snapshot still taken.
    if (move_surface_moved_) saved_.RestoreMoveSurface();
    snapshot_taken_ = false;
  }
  if (stop == StopRequest::kCancel) {
    EndPress(SearchEnding::kCancelled, "ADJOIN CANCELLED");
  } else if (stop == StopRequest::kNone && !joined) {
    EndPress(SearchEnding::kNoPairing, "CANNOT MAKE A VALID ADJOIN");
  } else {
    EndPress(joined ? SearchEnding::kDone : SearchEnding::kClosed);
  }
}

void AdjoinOperation::ReadStaySurface() {
  const std::int32_t n = objects_.StayVertexCount;
  stay_vertices_.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    // Grown a vertex at a time, as the snapshot is.
    ReadSurfaceVertex(objects_.StaySurface, objects_.StaySector, i, objects_.VertexIndex,
                      stay_vertices_.emplace_back());
  }
}

bool AdjoinOperation::RunTrial(Pairing pairing) {
  const std::int32_t n = objects_.StayVertexCount;
  adjoin_key_sent_ = false;
  recorder_.TrialBegins(pairing);
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex at;  // the stay vertex's position, handed to the move sector by reference
    std::int32_t j = PairedMovePosition(n, pairing, i);
    if (fast_) {
      // The positions and indices this press has read once; the editor may write its by-reference
      // arguments, so it gets a copy.
      at = stay_vertices_[static_cast<std::size_t>(i)];
      objects_.VertexIndex = saved_.MoveVertexIndex(j);
    } else {
      ReadSurfaceVertex(objects_.StaySurface, objects_.StaySector, i, objects_.VertexIndex, at);
      objects_.VertexIndex = host::ToInt32(jed::GetVertex(objects_.MoveSurface, ByRef(j)), "GetVertex");
    }
    recorder_.CornerMoved(i, j, at);
    jed::SetVertex(objects_.MoveSector, ByRef(objects_.VertexIndex), ByRef(at.X), ByRef(at.Y), ByRef(at.Z));
  }
  // The fast search puts the move surface back only where it must be there: the next trial writes
  // every vertex anew.
  move_surface_moved_ = fast_;
  saved_.JedUpdate();

  if (controls_.CSCBox.checked() && Fails(jed::IsConvex(objects_.MoveSector), "IsConvex")) {
    recorder_.SectorRefused();
    if (!fast_) saved_.RestoreMoveSurface();
    return false;
  }
  if (controls_.CSFBox.checked()) CheckMoveSectorSurfaces(jed::IsConvex, "IsConvex");
  if (controls_.PSFBox.checked()) CheckMoveSectorSurfaces(jed::IsPlanar, "IsPlanar");

  jed::SetCurSF(jed_app_, ByRef(selection_.StaySC), ByRef(selection_.StaySF));
  adjoin_key_sent_ = true;
  jed::SendKey(jed_app_, jed::kNoShift, jed::kAdjoinKey);
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
    recorder_.AdjoinMade();
    controls_.AdjoinButton.set_caption("DONE");
    snapshot_taken_ = false;  // the adjoin is made: the surface stays where it now is
    move_surface_moved_ = false;
    saved_.JedUpdate();
    return true;
  }
  recorder_.NoAdjoin();
  if (!fast_) saved_.RestoreMoveSurface();
  return false;
}

void AdjoinOperation::CheckMoveSectorSurfaces(host::Variant (*ask)(const host::EditorRef&),
                                              const char* operation) {
  // A failing surface puts the move surface back; the others are still asked, and the trial goes on.
  // Meant: the trial still sends the adjoin key, about the restored geometry, and a join the editor
  // then makes counts as a success; a trial ends early only on the convex-sector check.
  const std::int32_t last = saved_.LastMoveSectorSurface();
  host::EditorRef surface;
  for (std::int32_t s = 0; s <= last; ++s) {
    if (Fails(ask(saved_.MoveSectorSurface(s, surface)), operation)) {
      recorder_.SurfaceRefused(operation, s);
      saved_.RestoreMoveSurface();
      move_surface_moved_ = false;
    }
  }
}

void AdjoinOperation::EndPress(SearchEnding ending, const std::string& message) {
  recorder_.Ended(ending, message);
  HandOutReport();
  if (!message.empty()) search_.ShowMessage(message);
}

void AdjoinOperation::HandOutReport() {
  if (recorder_.open()) search_.SearchReported(recorder_.Take());
}

}  // namespace quorvil
