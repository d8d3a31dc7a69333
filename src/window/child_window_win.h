#pragma once
// How a control of the table is made as a child window: its window class and its styles. The main
// window and the benchmark's bare window make their children alike from this one place.

#include <windows.h>
#include <commctrl.h>

#include "ui/control.h"

namespace quorvil {

struct ChildWindowClass {
  const wchar_t* window_class;
  DWORD style;
};

inline ChildWindowClass ChildWindowOf(const ControlSpec& spec) {
  const DWORD base = WS_CHILD | WS_VISIBLE | (spec.tab_order >= 0 ? WS_TABSTOP : 0);
  switch (spec.kind) {
    case ControlKind::kImage:
      return {WC_STATICW, base | SS_BITMAP | SS_NOTIFY};
    case ControlKind::kLabel:
      return {WC_STATICW, base | SS_LEFTNOWORDWRAP | SS_NOPREFIX};
    case ControlKind::kPanel:
      return {WC_STATICW, base | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | WS_BORDER};
    case ControlKind::kPushButton:
      return {WC_BUTTONW, base | BS_PUSHBUTTON};
    case ControlKind::kCheckBox:
      return {WC_BUTTONW, base | BS_AUTOCHECKBOX};
  }
  return {WC_STATICW, base};
}

}  // namespace quorvil
