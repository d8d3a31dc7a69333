#include "multiselection/selection_reader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "host/convert.h"
#include "host/editor_error.h"
#include "host/jed.h"
#include "host/jed_numbers.h"

namespace quorvil {

using jed::ByRef;

namespace {

// The stop the user asked for, carried out of the reads.
struct ReadStopped {
  StopRequest stop;
};

// The wait cursor for as long as the reading runs, on every way out.
class BusyScope {
 public:
  explicit BusyScope(RunningSearchHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  RunningSearchHost& host_;
};

// The taskbar's progress, counted in surfaces: one for each surface named (the current one and each
// multiselected), one for each surface of the pool read; a surface named twice is counted read at once.
class ProgressScope {
 public:
  ProgressScope(RunningSearchHost& host, int steps) : host_(host) { host_.SearchStarted(steps); }
  ~ProgressScope() { host_.SearchEnded(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Step(int steps = 1) {
    done_ += steps;
    host_.SearchProgress(done_);
  }

 private:
  RunningSearchHost& host_;
  int done_ = 0;
};

bool SameSurface(const SurfaceNumber& a, const SurfaceNumber& b) {
  return a.sector == b.sector && a.surface == b.surface;
}

}  // namespace

std::string SelectionReadingBox(const SelectionReading& reading) {
  switch (reading.ending) {
    case SelectionReadEnding::kTooFew:
      return "Multiselect the surfaces to join (at least two, in different sectors).";
    case SelectionReadEnding::kTooMany:
      return "The multiselection holds " + std::to_string(reading.multiselected) +
             " surfaces; Quorvil pairs at most " + std::to_string(kMostSelectedSurfaces) + " at a time.";
    case SelectionReadEnding::kRead:
    case SelectionReadEnding::kStopped:
      break;
  }
  return {};
}

SelectionReading SelectionReader::Read() {
  SelectionReading reading;
  const BusyScope busy(host_);
  try {
    ReadPool(reading);
  } catch (const ReadStopped& stopped) {
    reading.ending = SelectionReadEnding::kStopped;
    reading.stop = stopped.stop;
    reading.pool.clear();
  }
  return reading;
}

void SelectionReader::Between() {
  const StopRequest stop = host_.PollStop();
  if (stop != StopRequest::kNone) throw ReadStopped{stop};
}

void SelectionReader::ReadPool(SelectionReading& reading) {
  jed::SetMapMode(jed_app_, jed::kSurfaceMapMode);
  Between();
  const host::Variant answer = jed::NMultiSelected(jed_app_, jed::kSurfaceMultiselection);
  const std::int32_t count = host::ToInt32(answer, "NMultiSelected");
  if (count < 0) {
    throw host::EditorError(host::Fault::kBadAnswer, "NMultiSelected: the editor answered " +
                                                         answer.Describe() + ", which is not a count.");
  }
  reading.multiselected = count;
  if (count == 0) {
    reading.ending = SelectionReadEnding::kTooFew;  // the current surface alone
    return;
  }
  if (count > kMostSelectedSurfaces) {
    reading.ending = SelectionReadEnding::kTooMany;
    return;
  }
  const int named_count = count + 1;
  ProgressScope progress(host_, 2 * named_count);

  std::vector<SurfaceNumber> named;
  named.reserve(static_cast<std::size_t>(named_count));
  Between();
  SurfaceNumber current;
  jed::GetCurSF(jed_app_, ByRef(current.sector), ByRef(current.surface));
  named.push_back(current);
  progress.Step();
  for (std::int32_t k = 0; k < count; ++k) {
    Between();
    SurfaceNumber selected;
    jed::GetSelectedSF(jed_app_, k, ByRef(selected.sector), ByRef(selected.surface));
    named.push_back(selected);
    progress.Step();
  }

  // Each surface once, where it is first named: a pool of at most 1001, so the search stays simple.
  SelectionPool& pool = reading.pool;
  for (const SurfaceNumber& number : named) {
    const bool seen = std::any_of(pool.begin(), pool.end(),
                                  [&](const PoolSurface& in) { return SameSurface(in.number, number); });
    if (seen) continue;
    pool.emplace_back();
    pool.back().number = number;
  }
  progress.Step(named_count - static_cast<int>(pool.size()));
  if (pool.size() < 2) {
    reading.ending = SelectionReadEnding::kTooFew;
    pool.clear();
    return;
  }

  Between();
  const host::EditorRef level = jed::Level(jed_app_);
  for (PoolSurface& surface : pool) {
    ReadSurface(level, surface);
    progress.Step();
  }
}

void SelectionReader::ReadSurface(const host::EditorRef& level, PoolSurface& surface) {
  // Copies: what the editor writes back into a by-reference argument does not rename the surface.
  std::int32_t sector_number = surface.number.sector;
  std::int32_t surface_number = surface.number.surface;
  Between();
  const host::EditorRef sector = jed::GetSector(level, ByRef(sector_number));
  Between();
  const host::EditorRef object = jed::GetSurface(sector, ByRef(surface_number));
  Between();
  surface.corner_count = host::ToInt32(jed::NVertices(object), "NVertices");
  Between();
  static_assert(jed::kNoAdjoin == -1, "EqualsMinusOne reads the editor's no-adjoin value");
  surface.adjoined = !host::EqualsMinusOne(jed::GetAdjoinSC(object), "GetAdjoinSC");
  // The records grow a corner at a time: a count the editor cannot back with vertices fails at its first
  // missing vertex instead of claiming memory for all of them up front.
  for (std::int32_t i = 0; i < surface.corner_count; ++i) {
    Between();
    std::int32_t position = i;  // by reference, as ADJOIN passes a position: on a copy
    std::int32_t index = host::ToInt32(jed::GetVertex(object, ByRef(position)), "GetVertex");
    const std::int32_t vertex = index;
    Between();
    TSavedVertex at;
    ReadSectorVertex(sector, index, at.X, at.Y, at.Z);
    surface.corners.positions.push_back(at);
    surface.corners.indices.push_back(vertex);
  }
}

}  // namespace quorvil
