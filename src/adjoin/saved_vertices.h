#pragma once
// Reading a surface's vertex from the editor; the move surface's vertex positions and indices saved
// before the first trial of a press (the snapshot), putting them back, and having the editor redraw
// what a trial changed, with the move sector's surfaces asked anew or, in the fast search, held for the
// press.

#include <cstdint>
#include <vector>

#include "adjoin/move_sector_surfaces.h"
#include "host/editor_ref.h"
#include "link/link_state.h"

namespace quorvil {

// The saved position of one vertex of the move surface, exactly as the editor gave it.
struct TSavedVertex {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

// The sector's GetVertex of the vertex at `index`, both by reference, refusing an answer that leaves a
// coordinate unset: an editor that answers without filling them in would otherwise have the program
// write whatever the variables held into the level.
void ReadSectorVertex(const host::EditorRef& sector, std::int32_t& index, double& x, double& y, double& z);

// Vertex `position` of `surface`: its index in `sector` (the surface's GetVertex), left in `index`, and
// its coordinates there (the sector's, as ReadSectorVertex reads them), into `at`.
void ReadSurfaceVertex(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, TSavedVertex& at);

class SavedVertices {
 public:
  // Works on JedApp (the map's redraw) and on the move sector, the move surface, the stay surface, the
  // vertex count and the scratch vertex index of `objects`.
  SavedVertices(const host::EditorRef& jed_app, TAdjoinObjects& objects)
      : jed_app_(jed_app), objects_(objects), held_(objects.MoveSector) {}

  // The snapshot: saves the positions of the move surface's StayVertexCount vertices, and the move
  // sector's index of each.
  void SaveMoveSurface();
  // Writes the saved positions back into the move sector's vertices, then redraws. Each vertex's index
  // is asked of the move surface again, or, while the snapshot's are kept, taken from the snapshot.
  void RestoreMoveSurface();
  // Has the editor redraw the move sector's surfaces, the stay surface and the map.
  void JedUpdate();

  // The table starts with room for 201 and grows for a larger surface; only the first StayVertexCount
  // records belong to the current press, the others keep what an earlier snapshot wrote.
  const std::vector<TSavedVertex>& SavedMoveVertices() const { return saved_; }

  // The fast search: the restore writes at the indices the snapshot read instead of asking for them.
  // Set for each press before its snapshot.
  void KeepSnapshotIndices(bool keep) { keep_indices_ = keep; }
  // The move sector's index of the move surface's vertex at position i, as the snapshot read it.
  std::int32_t MoveVertexIndex(std::int32_t i) const { return indices_[static_cast<std::size_t>(i)]; }

  // The fast search: the move sector's surfaces are held for the press, each fetched once. Set for
  // each press, and cleared before it returns; either way releases the surfaces held.
  void HoldMoveSectorSurfaces(bool hold) {
    held_.Release();
    hold_surfaces_ = hold;
  }
  // The index of the move sector's last surface, -1 for none: held for the press, or asked anew.
  std::int32_t LastMoveSectorSurface();
  // The move sector's surface `s`: held for the press, or fetched anew into `fetched`, which releases
  // the one it held.
  const host::EditorRef& MoveSectorSurface(std::int32_t s, host::EditorRef& fetched);

 private:
  const host::EditorRef& jed_app_;
  TAdjoinObjects& objects_;
  bool keep_indices_ = false;
  bool hold_surfaces_ = false;
  MoveSectorSurfaces held_;
  std::vector<std::int32_t> indices_;  // beside saved_, record for record
  // Meant: 201 records, not 200, as the editor's own surfaces were sized; kept so a surface of up to
  // 201 vertices claims no memory during a press. Larger surfaces are still joined: the table grows.
  std::vector<TSavedVertex> saved_ = std::vector<TSavedVertex>(201);
};

}  // namespace quorvil
