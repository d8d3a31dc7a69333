#pragma once
// The move surface's vertex positions and indices saved before the first trial of a press (the
// snapshot), writing them back, and having the editor redraw what
// a trial changed. Where the move sector's vertex indices and surfaces come from between the snapshot
// and the press's end is the search's (MoveSectorReach): asked anew, or kept for the press.

#include <cstdint>
#include <vector>

#include "host/editor_ref.h"
#include "level/corners.h"
#include "link/link_state.h"

namespace quorvil {

// How a search reaches the move sector once the snapshot is taken: the index of each of the move
// surface's vertices, and the sector's surfaces.
class MoveSectorReach {
 public:
  MoveSectorReach() = default;
  MoveSectorReach(const MoveSectorReach&) = delete;
  MoveSectorReach& operator=(const MoveSectorReach&) = delete;
  virtual ~MoveSectorReach() = default;

  // The move sector's index of the move surface's vertex at position `i`.
  virtual std::int32_t MoveVertexIndex(std::int32_t i) = 0;
  // The index of the move sector's last surface, -1 for none.
  virtual std::int32_t LastSurface() = 0;
  // The move sector's surface `s`: held, or fetched into `fetched`, which releases the one it held.
  virtual const host::EditorRef& Surface(std::int32_t s, host::EditorRef& fetched) = 0;
};

// The move sector asked anew at every use: the move surface for each vertex's index (by value), the
// sector for its surfaces.
class AskedMoveSector final : public MoveSectorReach {
 public:
  explicit AskedMoveSector(const TAdjoinObjects& objects) : objects_(objects) {}

  std::int32_t MoveVertexIndex(std::int32_t i) override;
  std::int32_t LastSurface() override;
  const host::EditorRef& Surface(std::int32_t s, host::EditorRef& fetched) override;

 private:
  const TAdjoinObjects& objects_;
};

// Has the editor redraw the move sector's surfaces (as `reach` gives them), the stay surface of
// `objects` and the map (through `jed_app`).
void JedUpdate(const host::EditorRef& jed_app, const TAdjoinObjects& objects, MoveSectorReach& reach);

class SavedVertices {
 public:
  // Works on JedApp (the map's redraw) and on the move sector, the move surface, the stay surface and the
  // vertex count of `objects`.
  SavedVertices(const host::EditorRef& jed_app, const TAdjoinObjects& objects)
      : jed_app_(jed_app), objects_(objects) {}

  // The snapshot: saves the positions of the move surface's StayVertexCount vertices, and the move
  // sector's index of each.
  void SaveMoveSurface();
  // Writes the saved positions back into the move sector's vertices, at the indices `reach` gives, then
  // redraws through it.
  void RestoreMoveSurface(MoveSectorReach& reach);
  // A trial's move: writes `at` into the move sector's vertex `index`, all by reference (the index on a
  // copy); the move surface is then off its saved positions until the next put-back.
  void WriteMoveVertex(std::int32_t index, TSavedVertex& at);
  // No trial has moved the surface since the snapshot or the last put-back.
  bool at_saved_positions() const { return at_saved_positions_; }
  // Has the editor redraw what a trial changed, the move sector reached through `reach` (JedUpdate below).
  void JedUpdate(MoveSectorReach& reach);

  // The table starts with room for 201 and grows for a larger surface; only the first StayVertexCount
  // records belong to the current press, the others keep what an earlier snapshot wrote.
  const std::vector<TSavedVertex>& SavedMoveVertices() const { return saved_.positions; }
  // The move sector's indices of the move surface's vertices, by position, as the snapshot read them.
  const std::vector<std::int32_t>& SavedMoveIndices() const { return saved_.indices; }
  // The move sector's index of the move surface's vertex at position i, as the snapshot read it.
  std::int32_t MoveVertexIndex(std::int32_t i) const { return saved_.indices[static_cast<std::size_t>(i)]; }

 private:
  const host::EditorRef& jed_app_;
  const TAdjoinObjects& objects_;
  bool at_saved_positions_ = true;
  // Meant: 201 records, not 200, as the editor's own surfaces were sized; kept so a surface of up to
  // 201 vertices claims no memory during a press. Larger surfaces are still joined: the table grows.
  SurfaceCorners saved_{std::vector<TSavedVertex>(201), {}};
};

}  // namespace quorvil
