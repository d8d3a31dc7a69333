#include "adjoin/adjoin.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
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
  ChecksTicked ticked;
  auto check = checks_.begin();  // the checks are in the rows' order
#define QUORVIL_CHECK(...) ticked.QUORVIL_CHECK_COLUMN(field, __VA_ARGS__) = (check++)->box.checked();
#include "report/checks.def"
#undef QUORVIL_CHECK
  recorder_.PressBegins(selection_, ticked);
  level_ = Level::kWhole;
  if (selection_.StaySC == selection_.MoveSC) {
    EndPress(SearchEnding::kSameSector, PressMessage::kSameSector);
    return;
  }
  way_ = &WayOf(search_.SearchUsed());
  recorder_.report().order = way_->Order();
  // For the whole press, the put-back after an error included: dropped as the press returns, after the
  // put-back below has redrawn through it.
  const std::unique_ptr<MoveSectorReach> reach = way_->PressBegins();
  try {
    Adjoin(*reach);
  } catch (...) {
    // An error after the snapshot must not leave the level half-moved: put the surface back first,
    // while the editor still answers, then report the error that ended the search.
    const MoveSurfaceAfterError after = PutBackAfterError(*reach);
    if (after == MoveSurfaceAfterError::kNotPutBack) {
      journal_.Keep();
    } else {
      journal_.Remove();
    }
    SearchReport& report = recorder_.report();
    report.ending = SearchEnding::kEditorError;
    report.message = HandledErrorText();
    report.after_error = after;
    HandOutReport();
    throw;
  }
}

SearchWay& AdjoinOperation::WayOf(SearchOrder order) {
  switch (order) {
    case SearchOrder::kNearestFirst:
      return fast_search_;
    case SearchOrder::kUsual:
    case SearchOrder::kNotChosen:
      break;
  }
  return usual_search_;
}

MoveSurfaceAfterError AdjoinOperation::PutBackAfterError(MoveSectorReach& reach) {
  if (level_ == Level::kJoined) return MoveSurfaceAfterError::kLeftJoined;
  if (level_ == Level::kWhole) return MoveSurfaceAfterError::kNothingMoved;
  // Once the editor's adjoin command was sent the editor may have joined the surfaces where they now
  // are; then they stay.
  const bool key_sent = level_ == Level::kKeySent;
  level_ = Level::kWhole;
  try {
    if (!key_sent || HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
      saved_.RestoreMoveSurface(reach);
      return MoveSurfaceAfterError::kPutBack;
    }
    return MoveSurfaceAfterError::kLeftJoined;
  } catch (...) {  // the first error is the one to report
    return MoveSurfaceAfterError::kNotPutBack;
  }
}

void AdjoinOperation::Adjoin(MoveSectorReach& reach) {
  objects_.StaySector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.StaySC));
  objects_.MoveSector = jed::GetSector(jed::Level(jed_app_), ByRef(selection_.MoveSC));
  objects_.StaySurface = jed::GetSurface(objects_.StaySector, ByRef(selection_.StaySF));
  objects_.MoveSurface = jed::GetSurface(objects_.MoveSector, ByRef(selection_.MoveSF));

  // The checks before the search: the stay object's, then the move object's.
  for (const Check& check : checks_) {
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
  recorder_.report().stay_corners = objects_.StayVertexCount;
  recorder_.report().move_corners = objects_.MoveVertexCount;
  if (objects_.StayVertexCount != objects_.MoveVertexCount) {
    EndPress(PressMessage::kDifferentCounts);
    return;
  }

  StopRequest stop = StopRequest::kNone;
  bool joined = false;
  {
    BusyScope busy(search_);
    const std::int32_t n = objects_.StayVertexCount;
    const std::int64_t trials = n > 0 ? 2 * static_cast<std::int64_t>(n) : 0;
    SearchScope search(search_, trials);
    saved_.SaveMoveSurface();
    if (auto failed = journal_.Begin(selection_, saved_, n)) {
      recorder_.report().journal_not_written = std::move(*failed);
    }
    recorder_.SearchBegins(way_->SearchBegins());
    level_ = Level::kOffSaved;
    int done = 0;
    for (std::int64_t t = 0; t < trials && !joined; ++t) {
      // Between two trials the move surface is at its saved positions, or where the trial before left
      // it: the search puts it back at its end, so a stop leaves the level as it was before the press.
      stop = search_.PollStop();
      if (stop != StopRequest::kNone) break;
      joined = RunTrial(way_->PairingOf(t), reach);
      search_.SearchProgress(++done);
    }
    // A search that leaves a failing trial's corners where they are puts the surface back once, now. An
    // error in it is handled as any other, the snapshot still taken.
    if (!joined && !saved_.at_saved_positions()) saved_.RestoreMoveSurface(reach);
    level_ = joined ? Level::kJoined : Level::kWhole;
    journal_.Remove();
  }
  if (stop == StopRequest::kCancel) {
    EndPress(SearchEnding::kCancelled, PressMessage::kCancelled);
  } else if (stop == StopRequest::kNone && !joined) {
    EndPress(SearchEnding::kNoPairing, PressMessage::kNoPairing);
  } else {
    EndPress(joined ? SearchEnding::kDone : SearchEnding::kClosed);
  }
}

bool AdjoinOperation::RunTrial(Pairing pairing, MoveSectorReach& reach) {
  level_ = Level::kOffSaved;
  trial_.Begin(pairing, objects_.StayVertexCount);
  std::exception_ptr error;
  try {
    TryPairing(reach);
  } catch (...) {
    error = std::current_exception();
  }
  // The one way out: the record is handed over, that of a trial an error ended as far as it got.
  try {
    recorder_.Trial(trial_);
  } catch (...) {
    if (!error) throw;  // else the editor's error is the one to report
  }
  if (error) std::rethrow_exception(error);
  return trial_.record.joined();
}

void AdjoinOperation::TryPairing(MoveSectorReach& reach) {
  const std::int32_t n = objects_.StayVertexCount;
  const Pairing pairing = trial_.record.pairing;
  const std::vector<TSavedVertex>& saved = saved_.SavedMoveVertices();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = PairedMovePosition(n, pairing, i);
    const ReachedCorner corner = way_->ReachCorner(i, j);
    TSavedVertex at = corner.stay.at;  // handed to the move sector by reference
    saved_.WriteMoveVertex(corner.move_vertex, at);
    trial_.CornerMoved(i, j, saved[static_cast<std::size_t>(j)], corner.stay.at, corner.stay.vertex,
                       saved_.MoveVertexIndex(j));
  }
  saved_.JedUpdate(reach);

  // The checks of the moved sector, as ticked, each refusing as its own reason, in their order. A check
  // that ends the trial ends it there; a failing surface puts the move surface back, and the trial goes
  // on to the editor's adjoin command (its A key).
  for (const Check& check : checks_) {
    if (!check.box.checked() || TrialGoesOn(check, reach)) continue;
    if (way_->PutsBackAfterEachTrial()) saved_.RestoreMoveSurface(reach);
    return;
  }

  jed::SetCurSF(jed_app_, ByRef(selection_.StaySC), ByRef(selection_.StaySF));
  level_ = Level::kKeySent;
  jed::SendKey(jed_app_, jed::kNoShift, jed::kAdjoinKey);
  if (!HasNoAdjoin(jed::GetAdjoinSC(objects_.StaySurface))) {
    trial_.Adjoined(Refusal::kJoined);
    controls_.AdjoinButton.set_caption("DONE");
    level_ = Level::kJoined;  // the adjoin is made: the surface stays where it now is
    saved_.JedUpdate(reach);
    return;
  }
  trial_.Adjoined(Refusal::kNoAdjoin);
  if (way_->PutsBackAfterEachTrial()) saved_.RestoreMoveSurface(reach);
}

std::vector<AdjoinOperation::Check> AdjoinOperation::MakeChecks() {
  return {
#define QUORVIL_CHECK(...)                                                            \
  {BoxNamed(QUORVIL_CHECK_TEXT(box, __VA_ARGS__)),                                    \
   jed::QUORVIL_CHECK_COLUMN(operation, __VA_ARGS__),                                 \
   QUORVIL_CHECK_TEXT(operation, __VA_ARGS__),                                        \
   CheckReceiver::QUORVIL_CHECK_JOIN(k, QUORVIL_CHECK_COLUMN(receiver, __VA_ARGS__)), \
   objects_.QUORVIL_CHECK_JOIN(Stay, QUORVIL_CHECK_COLUMN(receiver, __VA_ARGS__)),    \
   objects_.QUORVIL_CHECK_JOIN(Move, QUORVIL_CHECK_COLUMN(receiver, __VA_ARGS__)),    \
   PressMessage::QUORVIL_CHECK_COLUMN(stay_message, __VA_ARGS__),                     \
   PressMessage::QUORVIL_CHECK_COLUMN(move_message, __VA_ARGS__),                     \
   Refusal::QUORVIL_CHECK_COLUMN(refusal, __VA_ARGS__),                               \
   QUORVIL_CHECK_COLUMN(ends_trial, __VA_ARGS__)},
#include "report/checks.def"
#undef QUORVIL_CHECK
  };
}

const Control& AdjoinOperation::BoxNamed(std::string_view name) const {
  for (const Control* control : controls_.window) {
    if (control->spec().name == name) return *control;
  }
  // A row of report/checks.def names a box the window does not have: the program is built wrong.
  throw std::logic_error("no check box named " + std::string(name));
}

bool AdjoinOperation::TrialGoesOn(const Check& check, MoveSectorReach& reach) {
  // A failing answer ends the trial, or puts the move surface back and lets the trial go on. Meant: the
  // trial then still sends the editor's adjoin command, about the restored geometry, and a join the
  // editor makes counts as a success.
  const auto refused = [&](std::int32_t surface) {
    trial_.Refused(check.refusal, surface);
    if (check.ends_trial) return false;
    saved_.RestoreMoveSurface(reach);
    trial_.PutBack();
    return true;
  };
  if (check.receiver == CheckReceiver::kSector) {
    return !Fails(check.ask(objects_.MoveSector), check.operation) || refused(-1);
  }
  // Every surface is asked, those after a failing one too, unless the failing one ends the trial.
  const std::int32_t last = reach.LastSurface();
  host::EditorRef surface;
  for (std::int32_t s = 0; s <= last; ++s) {
    if (Fails(check.ask(reach.Surface(s, surface)), check.operation) && !refused(s)) return false;
  }
  return true;
}

void AdjoinOperation::EndPress(SearchEnding ending, std::optional<PressMessage> message) {
  recorder_.report().ending = ending;
  if (ending == SearchEnding::kPreCheck) recorder_.report().pre_check = message;
  HandOutReport();
  if (message) search_.ShowMessage(std::string(PressMessageText(*message)));
}

void AdjoinOperation::HandOutReport() {
  if (std::optional<SearchReport> report = recorder_.PressEnds()) search_.SearchReported(std::move(*report));
}

}  // namespace quorvil
