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
#include "report/press_history.h"
#include "selection/selection.h"
#include "ui/control.h"
#include "ui/platform.h"
#include "ui/search_host.h"
#include "window/controls.h"
#include "window/press_boxes.h"
#include "window/press_host.h"

namespace quorvil {

enum class MouseButton { kLeft, kRight, kMiddle };

// What the adjoin key did.
enum class KeyAnswer {
  kPress,       // REFRESH and ADJOIN ran, as the key's press
  kBoxForward,  // a box or dialog of Quorvil's was open: it was brought to the front, nothing else
  kStopAsked,   // within a handler: a running search stops as at Esc; at any other time nothing
};

class TForm1 {
 public:
  // `search` is what a running ADJOIN search asks of the window around it.
  TForm1(Platform& platform, WindowSearchHost& search, LinkState& link);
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
  // The adjoin key, pressed in any window. While a box of a handler, or one of the system menu's
  // dialogs (`dialog_open`), is open it brings that to the front and makes no call; else, while a
  // search runs it stops the search as Esc does, at any other time within a handler it does nothing;
  // between handlers it runs AdjoinKeyPressed, whose boxes ask for the front.
  KeyAnswer DeliverAdjoinKey(bool dialog_open = false);
  bool handler_running() const { return handler_running_; }
  // The presses the search report keeps.
  const PressHistory& presses() const { return presses_; }
  // The search report's request for the corners of the surface that refused the press at `place`:
  // read from the editor once, as the level is now, and kept with that press (PressHistory::AddCorners);
  // nothing for a press that offers none or has them already, nor while a handler runs.
  void DeliverRefusingCorners(std::size_t place);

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
  const host::EditorRef& jed_app_;  // the application object, for the reads the search report asks for
  bool by_key_ = false;             // the event that runs was started by the adjoin key
  PressBoxes boxes_;                // before the behaviours that show them
  PressHistory presses_;
  std::array<Control*, kControlCount> controls_{
#define QUORVIL_CONTROL(row, ...) &row,
#include "window/controls.def"
#undef QUORVIL_CONTROL
  };
  EditorLink link_;
  SurfaceSelector selection_;
  PressHost search_;  // before adjoin_, which is handed it
  AdjoinOperation adjoin_;
  StoppedSearches stopped_;  // offered back once, at the start
  bool handler_running_ = false;
};

}  // namespace quorvil
