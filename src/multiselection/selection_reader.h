#pragma once
// Reading the selection to pair, once, before anything moves: the map mode, the multiselection's count,
// the current surface and each multiselected one, the level, then each surface of the pool with its
// corners. With the wait cursor and the progress; a stop asked between two calls ends it with nothing
// written. An editor error goes on to the error report, as every editor error does. Every reference it
// is handed is released before it returns.

#include <cstdint>
#include <string>

#include "host/editor_ref.h"
#include "multiselection/selection_pool.h"
#include "ui/search_host.h"

namespace quorvil {

enum class SelectionReadEnding : std::uint8_t {
  kRead,     // the pool is read whole: on to the pairing
  kTooFew,   // fewer than two surfaces in the pool
  kTooMany,  // the multiselection holds more than kMostSelectedSurfaces
  kStopped,  // the user asked to stop (Esc, a close): `stop` says how
};

struct SelectionReading {
  SelectionReadEnding ending = SelectionReadEnding::kRead;
  std::int32_t multiselected = 0;  // NMultiSelected's count
  StopRequest stop = StopRequest::kNone;
  SelectionPool pool;  // whole for kRead, empty otherwise
};

// The box a reading that goes no further shows: for too few or too many surfaces; "" otherwise.
std::string SelectionReadingBox(const SelectionReading& reading);

class SelectionReader {
 public:
  // Asks JedApp; the wait cursor, the progress and the stop are the search host's.
  SelectionReader(const host::EditorRef& jed_app, RunningSearchHost& host) : jed_app_(jed_app), host_(host) {}

  // The calls, in order: MapMode set to 1; NMultiSelected(1); GetCurSF; GetSelectedSF(k) for k = 0 to
  // count - 1; Level; then for each surface of the pool GetSector and GetSurface (its numbers by
  // reference, on copies), NVertices, GetAdjoinSC, and for each corner the surface's GetVertex (the
  // position by reference, on a copy) and the sector's GetVertex. That is 4 + count + m (4 + 2n) calls
  // for m surfaces of n corners.
  // The count decides at once: 0 is too few, above kMostSelectedSurfaces too many (no other call);
  // negative, or not a number, is the editor's error. A pool of one surface (the current one,
  // multiselected alone) is too few once the surfaces are named, before Level.
  SelectionReading Read();

 private:
  void ReadPool(SelectionReading& reading);
  void ReadSurface(const host::EditorRef& level, PoolSurface& surface);
  // Between two calls: ends the reading when the user has asked it to stop.
  void Between();

  const host::EditorRef& jed_app_;
  RunningSearchHost& host_;
};

}  // namespace quorvil
