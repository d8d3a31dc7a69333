#pragma once
// The fast search, whole: the pairings nearest first, the stay surface read once, the vertex indices
// kept from the snapshot, the move sector's surfaces and every object's name look-ups held for the
// press, and the move surface put back once, when the search ends without a join.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "adjoin/search_way.h"
#include "host/editor_ref.h"
#include "link/link_state.h"

namespace quorvil {

// The move sector as the fast search reaches it for one press: each vertex's index as the snapshot read
// it, and its surfaces fetched once with their names looked up once; with the names of JedApp and the
// four objects looked up once, from the press's start.
class HeldMoveSector final : public MoveSectorReach {
 public:
  HeldMoveSector(const host::EditorRef& jed_app, const TAdjoinObjects& objects, const SavedVertices& saved);
  // The surfaces held first, the last fetched first, then the look-ups kept.
  ~HeldMoveSector() override;
  HeldMoveSector(const HeldMoveSector&) = delete;
  HeldMoveSector& operator=(const HeldMoveSector&) = delete;

  std::int32_t MoveVertexIndex(std::int32_t i) override { return saved_.MoveVertexIndex(i); }
  // The sector's NSurfaces is asked the first time only.
  std::int32_t LastSurface() override;
  // Surface `s`, fetched the first time it is asked for, those before it first, and then kept.
  const host::EditorRef& Surface(std::int32_t s, host::EditorRef& fetched) override;

 private:
  const TAdjoinObjects& objects_;
  const SavedVertices& saved_;
  // Each name's DISPID, per object, for the whole press, the put-back after an error included. JedApp
  // outlives the press, so its DISPIDs are dropped at the end with the others'.
  host::KeptDispIds kept_dispids_;
  std::optional<std::int32_t> last_;
  // A deque: a reference keeps its place, and its DISPIDs, as more are fetched.
  std::deque<host::EditorRef> surfaces_;
};

class FastSearch final : public SearchWay {
 public:
  // Looks names up once on `jed_app` and the four objects of `objects`; reads the stay surface once;
  // takes the move vertices' positions and indices from `saved`, the press's snapshot.
  FastSearch(const host::EditorRef& jed_app, TAdjoinObjects& objects, const SavedVertices& saved)
      : jed_app_(jed_app), objects_(objects), saved_(saved) {}

  std::unique_ptr<MoveSectorReach> PressBegins() override;
  const SurfaceCorners& SearchBegins() override;
  Pairing PairingOf(std::int64_t t) const override { return order_[static_cast<std::size_t>(t)]; }
  ReachedCorner ReachCorner(std::int32_t i, std::int32_t j) override;
  // The move surface is left where the trial put it: the next trial writes every vertex anew.
  bool PutsBackAfterEachTrial() const override { return false; }
  SearchOrder Order() const override { return SearchOrder::kNearestFirst; }

 private:
  const host::EditorRef& jed_app_;
  TAdjoinObjects& objects_;
  const SavedVertices& saved_;
  SurfaceCorners stay_;         // the stay corners, read once a press
  std::vector<Pairing> order_;  // this press's pairings, nearest first
};

}  // namespace quorvil
