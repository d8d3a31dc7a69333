#pragma once
// A vertex's position as the editor gives it, and reading a surface's corners from the editor: what the
// search, the journal and adjoining the selection all read, below each of them.

#include <cstdint>
#include <vector>

#include "host/editor_ref.h"

namespace quorvil {

// The position of one vertex, exactly as the editor gave it: a corner read, saved, journaled or
// written.
struct TSavedVertex {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

// A surface's corners as a press read them: positions, and their sector's vertex numbers, position by
// position.
struct SurfaceCorners {
  std::vector<TSavedVertex> positions;
  std::vector<std::int32_t> indices;

  void clear() {
    positions.clear();
    indices.clear();
  }
};

// The sector's GetVertex of the vertex at `index`, both by reference, refusing an answer that leaves a
// coordinate unset: an editor that answers without filling them in would otherwise have the program
// write whatever the variables held into the level.
void ReadSectorVertex(const host::EditorRef& sector, std::int32_t& index, double& x, double& y, double& z);

// Vertex `position` of `surface`: its index in `sector` (the surface's GetVertex), left in `index`, and
// its coordinates there (the sector's, as ReadSectorVertex reads them), into `at`.
void ReadSurfaceVertex(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, TSavedVertex& at);

// Corner `position` of `surface` read as ReadSurfaceVertex reads it, into record `position` of `corners`
// once it is read whole. The records grow a corner at a time: a count the editor cannot back with
// vertices fails at its first missing vertex instead of claiming memory for all of them up front.
void ReadSurfaceCorner(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, SurfaceCorners& corners);

}  // namespace quorvil
