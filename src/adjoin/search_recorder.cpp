#include "adjoin/search_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

namespace quorvil {
namespace {

// Room reserved up front for this many trials at most; a larger search (days of editor calls) grows.
constexpr std::int64_t kReservedTrials = std::int64_t{1} << 20;

}  // namespace

void SearchRecorder::PressBegins(const TSurfaceSelection& selection, bool convex_sector, bool convex_surfaces,
                                 bool planar_surfaces) {
  report_ = SearchReport{};
  report_.stay = {selection.StaySC, selection.StaySF};
  report_.move = {selection.MoveSC, selection.MoveSF};
  report_.convex_sector = convex_sector;
  report_.convex_surfaces = convex_surfaces;
  report_.planar_surfaces = planar_surfaces;
  corners_.clear();
  joined_ = false;
  open_ = true;
}

void SearchRecorder::SearchChosen(bool fast) {
  report_.order = fast ? SearchOrder::kNearestFirst : SearchOrder::kUsual;
}

void SearchRecorder::Counted(std::int32_t stay, std::int32_t move) {
  report_.stay_corners = stay;
  report_.move_corners = move;
  if (stay == move && stay > 0) report_.pairings = 2 * static_cast<std::int64_t>(stay);
}

void SearchRecorder::TrialBegins(Pairing pairing) {
  if (report_.trials.empty()) {
    // Once a press, and only now that the snapshot has read n corners: an editor that claims more
    // corners than it has fails in the snapshot, before the report asks for room.
    report_.trials.reserve(static_cast<std::size_t>(std::min(report_.pairings, kReservedTrials)));
    corners_.resize(static_cast<std::size_t>(report_.stay_corners));
  }
  report_.trials.push_back({pairing});
}

void SearchRecorder::CornerMoved(std::int32_t i, std::int32_t j, const TSavedVertex& stay_at) {
  const TSavedVertex& from = saved_.SavedMoveVertices()[static_cast<std::size_t>(j)];
  const double dx = stay_at.X - from.X;
  const double dy = stay_at.Y - from.Y;
  const double dz = stay_at.Z - from.Z;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  TrialRecord& trial = report_.trials.back();
  // A distance that is not a number (nor a coordinate) is the farthest, and stays so.
  if (distance > trial.farthest || std::isnan(distance)) trial.farthest = distance;
  corners_[static_cast<std::size_t>(j)] = {i, distance};
}

void SearchRecorder::Refused(Refusal refusal, std::int32_t surface) {
  TrialRecord& trial = report_.trials.back();
  if (trial.first == Refusal::kNone) {
    trial.first = refusal;
    trial.surface = surface;
  } else if (trial.then == Refusal::kNone && (refusal == Refusal::kNoAdjoin || refusal == Refusal::kJoined)) {
    trial.then = refusal;
  }
}

void SearchRecorder::SectorRefused() { Refused(Refusal::kSectorNotConvex); }

void SearchRecorder::SurfaceRefused(const char* operation, std::int32_t s) {
  Refused(std::string_view(operation) == "IsPlanar" ? Refusal::kSurfaceNotPlanar : Refusal::kSurfaceNotConvex,
          s);
}

void SearchRecorder::NoAdjoin() { Refused(Refusal::kNoAdjoin); }

void SearchRecorder::AdjoinMade() {
  Refused(Refusal::kJoined);
  joined_ = true;
  report_.joined_corners = corners_;
}

void SearchRecorder::EditorError(std::string text, MoveSurfaceAfterError after) {
  report_.ending = SearchEnding::kEditorError;
  report_.message = std::move(text);
  report_.after_error = after;
}

void SearchRecorder::Ended(SearchEnding ending, const std::string& message) {
  report_.ending = ending;
  if (ending == SearchEnding::kPreCheck) report_.message = message;
}

SearchReport SearchRecorder::Take() {
  open_ = false;
  return std::exchange(report_, SearchReport{});
}

}  // namespace quorvil
