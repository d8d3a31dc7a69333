// The move surface's saved vertex positions, putting them back, and having the editor redraw.

#include "host/convert.h"
#include "host/jed.h"
#include "window/form.h"

namespace quorvil {

using jed::ByRef;

void TForm1::SaveMoveSurface() {
  const std::int32_t n = link_.StayVertexCount;
  if (n > 0 && static_cast<std::size_t>(n) > SavedMoveVertices.size()) {
    SavedMoveVertices.resize(static_cast<std::size_t>(n));
  }
  for (std::int32_t i = 0; i < n; ++i) {
    TSavedVertex& saved = SavedMoveVertices[static_cast<std::size_t>(i)];
    link_.VertexIndex = host::ToInt32(jed::GetVertex(link_.MoveSurface, i), "GetVertex");
    jed::GetVertex(link_.MoveSector, ByRef(link_.VertexIndex), ByRef(saved.X), ByRef(saved.Y),
                   ByRef(saved.Z));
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
