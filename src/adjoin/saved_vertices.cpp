// The move surface's saved vertex positions, putting them back, and having the editor redraw.

#include <cmath>
#include <limits>
#include <string>

#include "host/convert.h"
#include "host/jed.h"
#include "window/form.h"

namespace quorvil {

using jed::ByRef;

void TForm1::SaveMoveSurface() {
  const std::int32_t n = link_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    // The table grows a record at a time, so a count the editor cannot back with vertices fails at its
    // first missing vertex instead of claiming memory for all of them up front.
    if (static_cast<std::size_t>(i) == SavedMoveVertices.size()) SavedMoveVertices.emplace_back();
    TSavedVertex& saved = SavedMoveVertices[static_cast<std::size_t>(i)];
    link_.VertexIndex = host::ToInt32(jed::GetVertex(link_.MoveSurface, i), "GetVertex");
    ReadSectorVertex(link_.MoveSector, saved.X, saved.Y, saved.Z);
  }
}

void TForm1::ReadSectorVertex(const host::EditorRef& sector, double& x, double& y, double& z) {
  // An editor that answers without filling in the coordinates would have the program write whatever
  // the variables held into the level; NaN marks them as not yet given.
  x = y = z = std::numeric_limits<double>::quiet_NaN();
  const std::int32_t index = link_.VertexIndex;
  jed::GetVertex(sector, ByRef(link_.VertexIndex), ByRef(x), ByRef(y), ByRef(z));
  if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
    throw host::EditorError(host::Fault::kBadAnswer, "GetVertex: the editor gave no coordinates for vertex " +
                                                         std::to_string(index) + ".");
  }
}

void TForm1::RestoreMoveSurface() {
  const std::int32_t n = link_.StayVertexCount;
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex& saved = SavedMoveVertices[static_cast<std::size_t>(i)];
    link_.VertexIndex = host::ToInt32(jed::GetVertex(link_.MoveSurface, i), "GetVertex");
    jed::SetVertex(link_.MoveSector, ByRef(link_.VertexIndex), ByRef(saved.X), ByRef(saved.Y),
                   ByRef(saved.Z));
  }
  JedUpdate();
}

void TForm1::JedUpdate() {
  const std::int32_t last = host::MinusOneToInt32(jed::NSurfaces(link_.MoveSector), "NSurfaces");
  host::EditorRef surface;  // each fetch replaces the one before; the last one also updates its sector
  for (std::int32_t i = 0; i <= last; ++i) {
    surface = jed::GetSurface(link_.MoveSector, i);
    jed::Update(surface);
  }
  jed::UpdateSector(surface);
  jed::Update(link_.StaySurface);
  jed::UpdateSector(link_.StaySurface);
  jed::UpdateMap(link_.JedApp);
}

}  // namespace quorvil
