#pragma once
// TForm1: the main window's behaviour. It keeps the controls and the event handlers; each handler
// hands its event to the behaviour that owns it (the link, the selection, the adjoin), and the routing
// runs one handler at a time and sends an error that escapes a handler to the error report. The Win32
// layer (window/form_win.cpp) mirrors the controls into real child windows and turns window messages
// into the Deliver* calls below, which the tests call the same way.
//
// Names: what the program is known by keeps the Delphi style it was first written in, so each piece
// can be found under the name it goes by: the window TForm1, its controls and handlers
// (AdjoinButton, AdjoinButtonMouseUp), LinkState and its fields (JedApp, StaySC), TSavedVertex::X and
// the editor's operations (GetCurSF, NVertices). Everything else follows the project's C++ style:
// types and functions PascalCase, variables snake_case, members with a trailing underscore, constants
// kName.

#include <array>

#include "adjoin/adjoin.h"
#include "adjoin/stopped_searches.h"
#include "link/editor_link.h"
#include "link/link_state.h"
#include "selection/selection.h"
#include "ui/control.h"
#include "ui/platform.h"
#include "ui/search_host.h"
#include "window/controls.h"
#include "window/key_stop.h"

namespace quorvil {

enum class MouseButton { kLeft, kRight, kMiddle };

class TForm1 {
 public:
  // `search` is what a running ADJOIN search asks of the window around it.
  TForm1(Platform& platform, SearchHost& search, LinkState& link);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The controls, in the order of creation, each under its row's name.
#define QUORVIL_CONTROL(row, ...) Control row{ControlSpecOf(control_id::k##row)};
#include "window/controls.def"
#undef QUORVIL_CONTROL

  // The control whose ID (1 to kControlCount) is `id`.
  Control& control(int id);
  const std::array<Control*, kControlCount>& controls() const { return controls_; }

  // Entry points of the window layer. Each runs the event's handler to its end; an error that
  // escapes the handler goes to the error report and the window carries on. While a handler runs
  // (an editor call can let window messages through), a further event starts nothing. An error of
  // the report itself leaves the call, and the next event runs all the same.
  void DeliverCreate();
  void DeliverClick(int control_id);
  void DeliverDoubleClick(int control_id);
  void DeliverMouseUp(int control_id, MouseButton button, int x, int y);
  // The adjoin key, pressed in any window. Between handlers it runs AdjoinKeyPressed; while a search
  // runs it stops the search as Esc does; at any other time within a handler it does nothing.
  void DeliverAdjoinKey();
  bool handler_running() const { return handler_running_; }

  // Event handlers.
  void FormCreate();
  void TolvaLinkPicDblClick();
  void ClearButtonClick();
  void RefreshButtonClick();
  void SwapButtonClick();
  void AdjoinButtonMouseUp(MouseButton button, int x, int y);
  // REFRESH as its button runs it; unless it showed its message, DONE turned back into ADJOIN and
  // ADJOIN as a mouse release runs it: the selection as it stands in the editor, joined.
  void AdjoinKeyPressed();

 private:
  template <typename Handler>
  void Run(Handler&& handler);

  Platform& platform_;
  std::array<Control*, kControlCount> controls_{
#define QUORVIL_CONTROL(row, ...) &row,
#include "window/controls.def"
#undef QUORVIL_CONTROL
  };
  EditorLink link_;
  SurfaceSelector selection_;
  KeyStoppedSearch search_;  // before adjoin_, which is handed it
  AdjoinOperation adjoin_;
  StoppedSearches stopped_;  // offered back once, at the start
  bool handler_running_ = false;
};

}  // namespace quorvil
