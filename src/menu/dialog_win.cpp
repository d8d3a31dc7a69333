/*
 * Pieces shared by Quorvil's own modal dialogs: RunDialog runs an in-memory template with no
 * controls, and the dialog procedure calls DialogFrame::Begin in WM_INITDIALOG, makes its controls
 * with Child, gives them fonts with SetFont and sizes itself, for instance with PlaceOnOwner.
 * Begin must come first, since Scale and the fonts read the density it sets.
 */
#include "menu/dialog_win.h"

#include <algorithm>

namespace quorvil {

namespace {

// A dialog template of no controls, no menu, the system's dialog class and no title; its size is set
// in WM_INITDIALOG.
struct EmptyTemplate {
  DLGTEMPLATE header;
  WORD menu = 0;
  WORD window_class = 0;
  WORD title = 0;
};

}  // namespace

void DialogFrame::Begin(HWND dialog, const wchar_t* title) {
  window = dialog;
  dpi = dpi::OfWindow(dialog);
  SetWindowTextW(dialog, title);
}

HWND DialogFrame::Child(DWORD ex_style, const wchar_t* window_class, const wchar_t* text, DWORD style,
                        int id) const {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  // The id goes in the menu argument, which for a child window is its control ID, so GetDlgItem
  // and WM_COMMAND carry it; the zero size lasts until the dialog's layout places it.
  return CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

void SetFont(HFONT font, std::initializer_list<HWND> children) {
  for (const HWND child : children) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

INT_PTR RunDialog(HWND owner, DWORD style, DWORD ex_style, DLGPROC proc, LPARAM param) {
  // DialogBoxIndirectParam needs the template DWORD-aligned; the 200 × 100 dialog units last only
  // until WM_INITDIALOG sizes the dialog.
  alignas(DWORD) const EmptyTemplate form{{style, ex_style, 0, 0, 0, 200, 100}};
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  return DialogBoxIndirectParamW(instance, &form.header, owner, proc, param);
}

void PlaceOnOwner(HWND dialog, int width, int height) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  width = std::min(width, static_cast<int>(work.right - work.left));
  height = std::min(height, static_cast<int>(work.bottom - work.top));
  RECT around = work;
  if (owner != nullptr) GetWindowRect(owner, &around);
  // Centred on the owner, then pulled inside the work area: with a work area 0 to 1920 wide, an
  // owner from 1700 to 1900 and a width of 400, the centre gives 1600, clamped to 1520.
  const int left = std::clamp(static_cast<int>((around.left + around.right - width) / 2),
                              static_cast<int>(work.left), static_cast<int>(work.right - width));
  const int top = std::clamp(static_cast<int>((around.top + around.bottom - height) / 2),
                             static_cast<int>(work.top), static_cast<int>(work.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quorvil
