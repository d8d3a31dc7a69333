/*
 * Reads a surface's corners from the editor. The surface gives each corner's vertex index in its
 * sector, and the sector gives that vertex's coordinates. ReadSurfaceCorner builds on
 * ReadSurfaceVertex, which builds on ReadSectorVertex, the one step that checks the coordinates
 * were filled in.
 */
#include "level/corners.h"

#include <cmath>
#include <limits>
#include <string>

#include "host/convert.h"
#include "host/editor_error.h"
#include "host/jed.h"

namespace quorvil {

using jed::ByRef;

void ReadSectorVertex(const host::EditorRef& sector, std::int32_t& index, double& x, double& y, double& z) {
  // NaN marks a coordinate that GetVertex left unset. `asked` keeps the index because GetVertex
  // takes it by reference, so the error names the vertex that was asked for.
  x = y = z = std::numeric_limits<double>::quiet_NaN();  // not yet given
  const std::int32_t asked = index;
  jed::GetVertex(sector, ByRef(index), ByRef(x), ByRef(y), ByRef(z));
  if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
    throw host::EditorError(host::Fault::kBadAnswer, "GetVertex: the editor gave no coordinates for vertex " +
                                                         std::to_string(asked) + ".");
  }
}

void ReadSurfaceVertex(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, TSavedVertex& at) {
  index = host::ToInt32(jed::GetVertex(surface, position), "GetVertex");
  ReadSectorVertex(sector, index, at.X, at.Y, at.Z);
}

void ReadSurfaceCorner(const host::EditorRef& surface, const host::EditorRef& sector, std::int32_t position,
                       std::int32_t& index, SurfaceCorners& corners) {
  TSavedVertex read;
  ReadSurfaceVertex(surface, sector, position, index, read);
  // Only a corner read whole is kept: after a failing read the records are as they were.
  const auto at = static_cast<std::size_t>(position);
  // Position 3 on empty records grows both vectors to 4, and positions 0 to 2 keep default values
  // until they are read.
  if (corners.positions.size() <= at) corners.positions.resize(at + 1);
  if (corners.indices.size() <= at) corners.indices.resize(at + 1);
  corners.positions[at] = read;
  corners.indices[at] = index;
}

}  // namespace quorvil
