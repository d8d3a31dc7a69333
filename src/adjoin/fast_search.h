#pragma once
// The fast search: the pairings nearest first, the stay surface read once, the vertex indices kept from
// the snapshot, the move sector's surfaces and every object's name look-ups held for the press, and the
// move surface put back once, when the search ends without a join.

#include <cstdint>
#include <optional>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "adjoin/search_way.h"
#include "host/editor_ref.h"
#include "link/link_state.h"

namespace quorvil {

class FastSearch final : public SearchWay {
 public:
  // Looks names up once on `jed_app` and the four objects of `objects`; reads the stay surface into
  // `stay`; keeps indices and holds surfaces through `saved`, and puts back through it.
  FastSearch(const host::EditorRef& jed_app, TAdjoinObjects& objects, SavedVertices& saved, StayCorners& stay)
      : jed_app_(jed_app), objects_(objects), saved_(saved), stay_(stay) {}

  void PressBegins() override;
  void PressEnds() noexcept override;
  void SearchBegins() override;
  Pairing PairingOf(std::int64_t t) const override { return order_[static_cast<std::size_t>(t)]; }
  void ReachCorner(std::int32_t i, std::int32_t& j, TSavedVertex& at, std::int32_t& stay_vertex) override;
  // The move surface is left where the trial put it: the next trial writes every vertex anew.
  void CornersWritten() override { moved_ = true; }
  void TrialFailed() override {}
  void SurfaceSettled() override { moved_ = false; }
  void SearchEnds() override;

 private:
  const host::EditorRef& jed_app_;
  TAdjoinObjects& objects_;
  SavedVertices& saved_;
  StayCorners& stay_;
  // Each name's DISPID, per object, for the whole press, the restore after an error included.
  std::optional<host::KeptDispIds> kept_dispids_;
  std::vector<Pairing> order_;  // this press's pairings, nearest first
  bool moved_ = false;          // the move surface is at a trial's positions
};

}  // namespace quorvil
