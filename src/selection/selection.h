#pragma once
// REFRESH, SWAP and CLEAR: which two surfaces the next adjoin works on, taken from the editor's
// selection, exchanged, or the editor's multiselections emptied.

#include "host/editor_ref.h"
#include "link/link_state.h"
#include "ui/control.h"
#include "ui/user_messages.h"

namespace quorvil {

// The controls the selection shows itself in: the two number boxes and the two letters.
struct SelectionControls {
  Control& StayBox;
  Control& MoveBox;
  Control& StaySelText;
  Control& MoveSelText;
};

class SurfaceSelector {
 public:
  SurfaceSelector(const host::EditorRef& jed_app, TSurfaceSelection& selection, SelectionControls controls,
                  UserMessages& messages)
      : jed_app_(jed_app), selection_(selection), controls_(controls), messages_(messages) {}

  // REFRESH: the editor's current surface becomes the surface to stay, the first of its surface
  // multiselection the surface to move. False when it showed its message instead.
  bool Selections();
  // SWAP: the two surfaces exchange their roles, their boxes and their letters; no editor call.
  void Swap();
  // CLEAR: empties every multiselection of the editor.
  void ClearMulti();

 private:
  const host::EditorRef& jed_app_;
  TSurfaceSelection& selection_;
  SelectionControls controls_;
  UserMessages& messages_;
};

}  // namespace quorvil
