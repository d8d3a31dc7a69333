#pragma once
// How a press's loop of trials reaches the editor: the one small interface the loop calls, implemented
// by the usual search (usual_search.h) and the fast search (fast_search.h); and the stay surface's
// corners as a press read them, which both searches keep for the press's report.

#include <cstdint>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "report/pairing.h"

namespace quorvil {

// The stay surface's corners as this press read them: positions, and the stay sector's vertex numbers,
// position by position.
struct StayCorners {
  std::vector<TSavedVertex> positions;
  std::vector<std::int32_t> indices;

  void clear() {
    positions.clear();
    indices.clear();
  }
};

class SearchWay {
 public:
  SearchWay() = default;
  SearchWay(const SearchWay&) = delete;
  SearchWay& operator=(const SearchWay&) = delete;
  virtual ~SearchWay() = default;

  // The press has passed its first check: set up what this search keeps for the whole press.
  virtual void PressBegins() = 0;
  // The press returns, on every way out, after an error's restore: drop what PressBegins set up.
  virtual void PressEnds() noexcept = 0;
  // The snapshot is saved and nothing has moved yet: what the search reads before its first trial.
  virtual void SearchBegins() = 0;
  // The pairing trial `t` (from 0 to 2n - 1) tries.
  virtual Pairing PairingOf(std::int64_t t) const = 0;
  // Stay position `i` paired with move position `j`: the stay corner's position into `at` and its stay
  // sector vertex number into `stay_vertex`; the move sector's number of the move vertex at `j` into the
  // scratch vertex index, which the trial then writes by reference. A search that hands `j` to the editor
  // by reference leaves in it what the editor wrote there.
  virtual void ReachCorner(std::int32_t i, std::int32_t& j, TSavedVertex& at, std::int32_t& stay_vertex) = 0;
  // Every corner of the trial is written: the move surface is off its saved positions.
  virtual void CornersWritten() = 0;
  // The trial did not join the surfaces.
  virtual void TrialFailed() = 0;
  // The move surface is back at its saved positions, or joined where it stands: nothing to put back.
  virtual void SurfaceSettled() = 0;
  // The loop is over, stopped or having found nothing (or joined): the search leaves the move surface at
  // its saved positions unless it is joined.
  virtual void SearchEnds() = 0;
};

}  // namespace quorvil
