#include "adjoin/search_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include "adjoin/pairing_order.h"

namespace quorvil {
namespace {

// Room reserved up front for this many trials at most; a larger search (days of editor calls) grows.
constexpr std::int64_t kReservedTrials = std::int64_t{1} << 20;

double Distance(const TSavedVertex& a, const TSavedVertex& b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double dz = b.Z - a.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Whether `distance` takes the farthest place from `farthest`: a distance that is not a number (nor a
// coordinate) is the farthest, and stays so.
bool Farther(double distance, double farthest) { return distance > farthest || std::isnan(distance); }

}  // namespace

void TrialOutcome::Begin(Pairing pairing, std::int32_t n) {
  record = TrialRecord{pairing};
  corners.resize(static_cast<std::size_t>(std::max(n, 0)));
}

void TrialOutcome::CornerMoved(std::int32_t i, std::int32_t j, const TSavedVertex& from,
                               const TSavedVertex& to, std::int32_t stay_vertex, std::int32_t move_vertex) {
  const double distance = Distance(from, to);
  if (Farther(distance, record.farthest)) record.farthest = distance;
  corners[static_cast<std::size_t>(j)] = {i, distance, move_vertex, stay_vertex};
  ++record.corners_moved;
}

void TrialOutcome::Refused(Refusal refusal, std::int32_t surface) {
  if (record.first != Refusal::kNone) return;
  record.first = refusal;
  record.surface = surface;
}

void TrialOutcome::Adjoined(Refusal result) {
  (record.first == Refusal::kNone ? record.first : record.then) = result;
}

void SearchRecorder::PressBegins(const TSurfaceSelection& selection, const ChecksTicked& ticked) {
  report_ = SearchReport{};
  report_.stay = {selection.StaySC, selection.StaySF};
  report_.move = {selection.MoveSC, selection.MoveSF};
  static_cast<ChecksTicked&>(report_) = ticked;
  stay_ = nullptr;
  open_ = true;
}

void SearchRecorder::Trial(const TrialOutcome& trial) {
  if (report_.trials.empty()) {
    // Once a press, and only now that the snapshot has read n corners: an editor that claims more
    // corners than it has fails in the snapshot, before the report asks for room for its 2n pairings.
    const auto pairings = 2 * static_cast<std::int64_t>(trial.corners.size());
    report_.trials.reserve(static_cast<std::size_t>(std::min(pairings, kReservedTrials)));
  }
  report_.trials.push_back(trial.record);
  // Put back before the editor's adjoin command, the surface was joined where it stood: no corner of it
  // moved.
  if (trial.record.joined() && !trial.record.put_back) report_.joined_corners = trial.corners;
}

std::optional<SearchReport> SearchRecorder::PressEnds() {
  if (!open_) return std::nullopt;
  open_ = false;
  const std::int32_t n = report_.stay_corners;
  if (n == report_.move_corners && n > 0) report_.pairings = 2 * static_cast<std::int64_t>(n);
  const std::vector<TSavedVertex>& saved = saved_.SavedMoveVertices();
  const std::vector<std::int32_t>& indices = saved_.SavedMoveIndices();
  const std::int32_t m = report_.move_corners;
  if (!report_.trials.empty() && m > 0 &&
      std::min(saved.size(), indices.size()) >= static_cast<std::size_t>(m)) {
    // The snapshot the trials moved from: which corners, and where they were.
    for (std::size_t j = 0; j < static_cast<std::size_t>(m); ++j) {
      report_.move_vertices.push_back(indices[j]);
      report_.move_saved.push_back({saved[j].X, saved[j].Y, saved[j].Z});
    }
  }
  if (stay_ != nullptr && n > 0 && stay_->positions.size() == static_cast<std::size_t>(n))
    MeasureNearest(*stay_);
  stay_ = nullptr;
  return std::exchange(report_, SearchReport{});
}

void SearchRecorder::MeasureNearest(const SurfaceCorners& stay) {
  const std::span<const TSavedVertex> positions = stay.positions;
  const std::span<const std::int32_t> vertices = stay.indices;
  const auto n = static_cast<std::int32_t>(positions.size());
  // A press that ended before its first trial names no nearest pairing.
  if (report_.trials.empty() || n <= 0 || vertices.size() != positions.size()) return;
  const std::span<const TSavedVertex> saved = std::span(saved_.SavedMoveVertices()).first(positions.size());
  NearestPairing nearest{NearestPairingOf(positions, saved)};
  nearest.meets = true;
  nearest.targets.resize(positions.size());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t j = PairedMovePosition(n, nearest.pairing, i);
    const TSavedVertex& from = saved[static_cast<std::size_t>(j)];
    const TSavedVertex& to = positions[static_cast<std::size_t>(i)];
    nearest.targets[static_cast<std::size_t>(j)] = {to.X, to.Y, to.Z};
    // The same position, not a distance that rounds to 0: the corner is already where it would go.
    if (from.X != to.X || from.Y != to.Y || from.Z != to.Z) nearest.meets = false;
    const double distance = Distance(from, to);
    if (i > 0 && !Farther(distance, nearest.farthest)) continue;
    nearest.farthest = distance;
    nearest.move_corner = j;
    nearest.stay_corner = i;
    nearest.move_vertex = saved_.MoveVertexIndex(j);
    nearest.stay_vertex = vertices[static_cast<std::size_t>(i)];
  }
  report_.nearest = nearest;
}

}  // namespace quorvil
