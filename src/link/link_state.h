#pragma once
// The state the window's handlers share for the whole run: the link to the editor, the two chosen
// surfaces, and what the last ADJOIN fetched.

#include <cstdint>

#include "host/editor_ref.h"

namespace quorvil {

struct LinkState {
  host::EditorRef JedApp;  // the editor's application object, set once at start-up
  // The surface to stay and the surface to move: sector number, and surface number within it.
  std::int32_t StaySC = 0;
  std::int32_t StaySF = 0;
  std::int32_t MoveSC = 0;
  std::int32_t MoveSF = 0;
  std::int32_t VertexIndex = 0;  // scratch: a sector's vertex index, handed to the editor by reference
  std::int32_t StayVertexCount = 0;
  std::int32_t MoveVertexCount = 0;
  host::EditorRef StaySector;
  host::EditorRef MoveSector;
  host::EditorRef StaySurface;
  host::EditorRef MoveSurface;

  LinkState() = default;
  LinkState(const LinkState&) = delete;
  LinkState& operator=(const LinkState&) = delete;
  ~LinkState() { Release(); }

  // Releases the editor objects in their fixed order: MoveSurface, StaySurface, MoveSector,
  // StaySector, JedApp. Must run while COM is still initialised; a second call does nothing.
  void Release() {
    MoveSurface.Reset();
    StaySurface.Reset();
    MoveSector.Reset();
    StaySector.Reset();
    JedApp.Reset();
  }
};

}  // namespace quorvil
