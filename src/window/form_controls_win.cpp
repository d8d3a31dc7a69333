// The main window's controls: their making from the control table, in their tab order, their colours,
// their commands and the cursor over them.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "win/text_win.h"
#include "window/child_window_win.h"
#include "window/form_win.h"
#include "window/panel_win.h"

namespace quorvil {

void FormWindow::CreateControls() {
  for (const ControlSpec& spec : kControls) {
    const ChildWindowClass child_window = ChildWindowOf(spec);
    const Control& control = form_.control(spec.id);
    const HWND child = CreateWindowExW(
        0, child_window.window_class, win::ToUtf16(control.caption()).c_str(), child_window.style,
        Scale(spec.left), Scale(spec.top), Scale(spec.width), Scale(spec.height), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance_, nullptr);
    children_[ControlIndex(spec.id)] = child;  // Child(spec.id) from here on
    if (spec.kind == ControlKind::kCheckBox) {
      SendMessageW(child, BM_SETCHECK, control.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (spec.kind == ControlKind::kPanel) OutlinePanel(child, platform_);
  }

  // Tab moves through the z-order: put the tab stops on top, in their tab order.
  std::vector<const ControlSpec*> stops;
  for (const ControlSpec& spec : kControls) {
    if (spec.tab_order >= 0) stops.push_back(&spec);
  }
  std::sort(stops.begin(), stops.end(),
            [](const ControlSpec* a, const ControlSpec* b) { return a->tab_order < b->tab_order; });
  HWND after = HWND_TOP;
  for (const ControlSpec* spec : stops) {
    const HWND child = Child(spec->id);
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }

  SubclassAdjoinButton();
}

LRESULT FormWindow::OnControlColour(HDC dc, HWND control) {
  const ControlSpec& spec = *SpecOf(control);
  const COLORREF text = spec.font_color ? ToColorRef(*spec.font_color) : GetSysColor(COLOR_WINDOWTEXT);
  switch (spec.kind) {
    case ControlKind::kPanel:
      SetTextColor(dc, text);
      SetBkColor(dc, ToColorRef(kWhite));
      SetBkMode(dc, OPAQUE);
      return reinterpret_cast<LRESULT>(panel_ground_.get());
    case ControlKind::kLabel:
      SetTextColor(dc, text);
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(ground_.get());
    case ControlKind::kImage:
    case ControlKind::kCheckBox:
    case ControlKind::kPushButton:
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(ground_.get());
  }
  return reinterpret_cast<LRESULT>(ground_.get());
}

void FormWindow::OnCommand(int id, int code, HWND control) {
  // Only notifications from our own controls count; a WM_COMMAND of IDOK (1) without one is not the logo's.
  const ControlSpec* spec = SpecOf(control);
  if (spec == nullptr || spec->id != id) return;
  switch (spec->kind) {
    case ControlKind::kPushButton:
      // ADJOIN answers mouse releases only; Space on it ends here.
      if (code == BN_CLICKED && id != control_id::kAdjoinButton) {
        form_.DeliverClick(id);
        AfterEvent();
      }
      break;
    case ControlKind::kCheckBox:
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
        form_.control(id).set_checked(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
      }
      break;
    case ControlKind::kImage:
      if (code == STN_DBLCLK) {
        form_.DeliverDoubleClick(id);
        AfterEvent();
      }
      break;
    case ControlKind::kLabel:
    case ControlKind::kPanel:
      break;
  }
}

bool FormWindow::OnSetCursor(HWND over, int hit) {
  if (feedback_.busy()) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  if (over != nullptr && over == Child(control_id::kTolvaLinkPic) && hit == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return false;
}

}  // namespace quorvil
