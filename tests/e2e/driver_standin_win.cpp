// quorvil-driver's commands on the stand-in editor's window, its controls by their names in its
// layout (standin/window/window_layout.h): a button clicked or a list's row chosen, and where a control
// draws.

#include <windows.h>

#include <string>

#include "driver_base_win.h"
#include "standin/window/window_layout.h"

namespace quorvil::driver {
namespace {

// The control named `name` of the visible top-level window captioned `caption`, or the failure.
struct StandinTarget {
  HWND window = nullptr;
  HWND control = nullptr;
  int id = 0;
  int failed = 0;  // the status to end with when the control was not found
};

StandinTarget FindStandinControl(const std::wstring& caption, const std::wstring& name) {
  StandinTarget target;
  const quorvil::standin::StandinControl* row = quorvil::standin::StandinControlNamed(Utf8(name));
  if (row == nullptr) {
    std::string names;
    for (const auto& control : quorvil::standin::kStandinControls) {
      names += (names.empty() ? "" : ", ") + std::string(control.name);
    }
    target.failed = Fail(
        kWrongUse, "the stand-in's window has no control " + Quoted(Utf8(name)) + " (it has " + names + ")");
    return target;
  }
  target.id = row->id;
  target.window = FindVisible(nullptr, caption);
  target.control = target.window != nullptr ? GetDlgItem(target.window, row->id) : nullptr;
  if (target.control == nullptr) {
    target.failed =
        Fail(kProgramFault, "looked for " + Utf8(name) + " (control " + std::to_string(row->id) +
                                ") of a window captioned " + Quoted(Utf8(caption)) + ", found " +
                                (target.window == nullptr ? "no such window (" + VisibleWindows() + ")"
                                                          : "the window without it"));
  }
  return target;
}

// Tells the stand-in's window what a click on its control `name` tells it: BN_CLICKED for a button,
// or, with `row`, LBN_SELCHANGE after that row of a list box is selected. Sent, so the window has
// handled it when this answers.
int Choose(const std::wstring& caption, const std::wstring& name, const std::wstring& row) {
  const StandinTarget target = FindStandinControl(caption, name);
  if (target.control == nullptr) return target.failed;
  DWORD_PTR ignored = 0;
  WORD code = BN_CLICKED;
  if (!row.empty()) {
    code = LBN_SELCHANGE;
    const LRESULT at =
        SendMessageTimeoutW(target.control, LB_SETCURSEL, static_cast<WPARAM>(ParseInt(row.c_str())), 0,
                            SMTO_NORMAL, kSendTimeoutMs, &ignored);
    if (at == 0 || static_cast<LRESULT>(ignored) == LB_ERR) {
      return Fail(kProgramFault,
                  "looked for row " + Utf8(row) + " of list box " + Utf8(name) + ", found none");
    }
  }
  if (SendMessageTimeoutW(target.window, WM_COMMAND, MAKEWPARAM(target.id, code),
                          reinterpret_cast<LPARAM>(target.control), SMTO_NORMAL, kSendTimeoutMs,
                          &ignored) == 0) {
    return Fail(kProgramFault, "the window captioned " + Quoted(Utf8(caption)) + " did not answer within " +
                                   std::to_string(kSendTimeoutMs) + " ms");
  }
  Print("chosen: " + Utf8(name) + (row.empty() ? "" : " row " + Utf8(row)));
  return 0;
}

std::string PlaceText(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top);
}

// Where the stand-in's control `name` draws, read from the live window, in the window's client
// coordinates ("place: X Y W H"): the control's client area, or with `row` that row of a list box.
// For the map, also "drawing: X Y W H", its drawing above the legend.
int Place(const std::wstring& caption, const std::wstring& name, const std::wstring& row) {
  const StandinTarget target = FindStandinControl(caption, name);
  if (target.control == nullptr) return target.failed;
  RECT r{};
  if (row.empty()) {
    GetClientRect(target.control, &r);
  } else {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(target.control, LB_GETITEMRECT, static_cast<WPARAM>(ParseInt(row.c_str())),
                            reinterpret_cast<LPARAM>(&r), SMTO_NORMAL, kSendTimeoutMs, &answer) == 0 ||
        static_cast<LRESULT>(answer) == LB_ERR) {
      return Fail(kProgramFault,
                  "looked for row " + Utf8(row) + " of list box " + Utf8(name) + ", found none");
    }
  }
  MapWindowPoints(target.control, target.window, reinterpret_cast<POINT*>(&r), 2);
  Print("place: " + PlaceText(r));
  if (target.id == quorvil::standin::standin_control::kMap) {
    r.bottom -= quorvil::standin::kMapLegendHeight;
    Print("drawing: " + PlaceText(r));
  }
  return 0;
}

constexpr Command kCommands[] = {
    {L"choose", 2,
     "<caption> <control> [row]: in the stand-in's window, a click of that button, or the choice of that "
     "row of that list box (sent notifications)",
     [](const Args& a) { return Choose(a.Text(1), a.Text(2), a.Text(3)); }},
    {L"place", 2,
     "<caption> <control> [row]: where that control of the stand-in's window draws, in the window's client "
     "coordinates: \"place: X Y W H\" (with a row, that row of the list); the map also "
     "\"drawing: X Y W H\", its drawing above the legend",
     [](const Args& a) { return Place(a.Text(1), a.Text(2), a.Text(3)); }},
};

}  // namespace

std::span<const Command> StandinCommands() { return kCommands; }

}  // namespace quorvil::driver
