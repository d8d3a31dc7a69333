#pragma once
// The state the behaviours share for the whole run: the link to the editor, the two chosen surfaces,
// and what the last ADJOIN fetched. Each behaviour is handed the parts it may touch, never the whole.

#include <cstdint>

#include "host/editor_ref.h"

namespace quorvil {

// The surface to stay and the surface to move: sector number, and surface number within it.
// REFRESH and SWAP write them; ADJOIN reads them.
struct TSurfaceSelection {
  std::int32_t StaySC = 0;
  std::int32_t StaySF = 0;
  std::int32_t MoveSC = 0;
  std::int32_t MoveSF = 0;
};

// What ADJOIN fetched of the two surfaces. Kept after the press, whatever its outcome, until the next
// press replaces them or the program ends.
struct TAdjoinObjects {
  host::EditorRef StaySector;
  host::EditorRef MoveSector;
  host::EditorRef StaySurface;
  host::EditorRef MoveSurface;
  std::int32_t StayVertexCount = 0;
  std::int32_t MoveVertexCount = 0;
};

struct LinkState {
  host::EditorRef JedApp;  // the editor's application object, set once at start-up
  TSurfaceSelection SurfaceSelection;
  TAdjoinObjects Adjoin;

  LinkState() = default;
  LinkState(const LinkState&) = delete;
  LinkState& operator=(const LinkState&) = delete;
  ~LinkState() { Release(); }

  // Releases the editor objects in their fixed order: MoveSurface, StaySurface, MoveSector,
  // StaySector, JedApp. Must run while COM is still initialised; a second call does nothing.
  void Release() {
    Adjoin.MoveSurface.Reset();
    Adjoin.StaySurface.Reset();
    Adjoin.MoveSector.Reset();
    Adjoin.StaySector.Reset();
    JedApp.Reset();
  }
};

}  // namespace quorvil
