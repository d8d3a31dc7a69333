#pragma once
// How a press's loop of trials reaches the editor: the one small interface the loop calls, implemented
// whole by the usual search (usual_search.h) and by the fast search (fast_search.h).

#include <cstdint>
#include <memory>

#include "adjoin/saved_vertices.h"
#include "report/pairing.h"
#include "report/search_report.h"

namespace quorvil {

// Where a trial moves one corner of the surface to move: the stay corner's position and its stay sector
// vertex number.
struct StayCorner {
  TSavedVertex at;
  std::int32_t vertex = 0;
};

// What a trial needs to move one corner: where it goes, and the move sector's number of the move vertex
// that goes there.
struct ReachedCorner {
  StayCorner stay;
  std::int32_t move_vertex = 0;
};

class SearchWay {
 public:
  SearchWay() = default;
  SearchWay(const SearchWay&) = delete;
  SearchWay& operator=(const SearchWay&) = delete;
  virtual ~SearchWay() = default;

  // The press has passed its first check: how this press reaches the move sector (its vertex indices and
  // its surfaces: for the redraws, the surface checks and every put-back), and with it all the search
  // keeps for the press, dropped when the press drops it, on every way out, after an error's put-back.
  virtual std::unique_ptr<MoveSectorReach> PressBegins() = 0;
  // The snapshot is saved and nothing has moved yet: the stay surface's corners as this press reads
  // them, for the report; read now, or filled as the first trial reads them.
  virtual const SurfaceCorners& SearchBegins() = 0;
  // The pairing trial `t` (from 0 to 2n - 1) tries.
  virtual Pairing PairingOf(std::int64_t t) const = 0;
  // Stay position `i` paired with move position `j`: where the corner goes, and the move sector's number
  // of the move vertex at `j`, which the trial then writes. A search that hands `j` to the editor by
  // reference hands it a copy: what the editor writes there stays in the search.
  virtual ReachedCorner ReachCorner(std::int32_t i, std::int32_t j) = 0;
  // Whether a trial that did not join puts the move surface back at once; otherwise the next trial
  // writes every corner anew, and the search's end puts it back once.
  virtual bool PutsBackAfterEachTrial() const = 0;
  // The order this search tries the pairings in, as the report names it.
  virtual SearchOrder Order() const = 0;
};

}  // namespace quorvil
