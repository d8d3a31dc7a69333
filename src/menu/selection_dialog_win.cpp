#include "menu/selection_dialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/raised_flag.h"
#include "menu/dialog_win.h"
#include "multiselection/selection_text.h"
#include "win/dpi_win.h"
#include "win/font_face.h"
#include "win/font_win.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The layout at 96 dpi.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kLabelHeight = 13;
constexpr int kUiFontHeight = 11;   // pixels: 8 point, as the system's dialogs
constexpr int kMostRowsShown = 16;  // more rows scroll
constexpr int kFewestRowsShown = 4;
constexpr int kFewestTextWidth = 3 * kButtonWidth + 2 * kMargin;

// The check box's state images of a list view with LVS_EX_CHECKBOXES: none (a surface left over),
// not ticked, ticked.
constexpr UINT kNoCheckBox = 0;
constexpr UINT kUnticked = 1;
constexpr UINT kTicked = 2;

struct Dialog : DialogFrame {
  const SelectionPool* pool = nullptr;
  PairPlan* plan = nullptr;
  std::optional<std::vector<PairToJoin>> chosen;
  bool filling = false;  // the rows are being written: their check boxes are set, not changed
  HWND label = nullptr;
  HWND list = nullptr;
  HWND swap = nullptr;
  HWND adjoin = nullptr;
  HWND cancel = nullptr;
  win::UniqueFont ui_font;

  std::size_t pair_count() const { return plan->pairs.size(); }
};

UINT CheckBoxOf(HWND list, int row) {
  return (static_cast<UINT>(ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK)) >> 12) & 0xF;
}

void SetCheckBox(HWND list, int row, UINT image) {
  ListView_SetItemState(list, row, INDEXTOSTATEIMAGEMASK(image), LVIS_STATEIMAGEMASK);
}

// The row selected in the list, -1 for none.
int SelectedRow(const Dialog& d) { return ListView_GetNextItem(d.list, -1, LVNI_SELECTED); }

// Swap acts on a pair's row alone.
void EnableSwap(const Dialog& d) {
  const int row = SelectedRow(d);
  const bool pair = row >= 0 && static_cast<std::size_t>(row) < d.pair_count();
  const HWND focus = GetFocus();
  EnableWindow(d.swap, pair ? TRUE : FALSE);
  if (!pair && focus == d.swap) SendMessageW(d.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.list), TRUE);
}

// The rows' texts as the plan now stands, and the column as wide as the widest.
void WriteTexts(Dialog& d) {
  const std::vector<std::string> lines = PlanLines(*d.pool, *d.plan);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::wstring text = win::ToUtf16(lines[row]);
    ListView_SetItemText(d.list, static_cast<int>(row), 0, text.data());
  }
  ListView_SetColumnWidth(d.list, 0, LVSCW_AUTOSIZE);
}

// A row each: the pairs ticked, then the surfaces left over without a check box.
void FillRows(Dialog& d) {
  const RaisedFlag filling(d.filling);
  const std::vector<std::string> lines = PlanLines(*d.pool, *d.plan);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::wstring text = win::ToUtf16(lines[row]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = text.data();
    const int at = ListView_InsertItem(d.list, &item);
    SetCheckBox(d.list, at, row < d.pair_count() ? kTicked : kNoCheckBox);
  }
  ListView_SetColumnWidth(d.list, 0, LVSCW_AUTOSIZE);
  if (!lines.empty()) ListView_SetItemState(d.list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
}

// The list's size that shows its widest row whole and up to kMostRowsShown rows.
SIZE ListSizeFor(const Dialog& d) {
  const int rows = std::clamp(ListView_GetItemCount(d.list), kFewestRowsShown, kMostRowsShown);
  // The list's own measure of that many rows, its edges, and the scroll bars besides.
  const DWORD measured = ListView_ApproximateViewRect(d.list, -1, -1, rows);
  const int column = ListView_GetColumnWidth(d.list, 0);
  const int edge = 2 * GetSystemMetrics(SM_CXEDGE);
  return SIZE{std::max(column, d.Scale(kFewestTextWidth)) + edge + GetSystemMetrics(SM_CXVSCROLL),
              static_cast<int>(HIWORD(measured)) + edge + GetSystemMetrics(SM_CYHSCROLL)};
}

// The smallest client area: the three buttons, the label and a few rows.
SIZE SmallestClient(const Dialog& d) {
  return SIZE{d.Scale(5 * kMargin + 3 * kButtonWidth),
              d.Scale(4 * kMargin + kLabelHeight + kButtonHeight + 60)};
}

void Layout(const Dialog& d) {
  RECT area{};
  GetClientRect(d.window, &area);
  const int right = static_cast<int>(area.right);
  const int bottom = static_cast<int>(area.bottom);
  const int margin = d.Scale(kMargin);
  const int button_width = d.Scale(kButtonWidth);
  const int button_height = d.Scale(kButtonHeight);
  const int label_height = d.Scale(kLabelHeight);
  const int button_top = bottom - margin - button_height;
  const int list_top = margin + label_height + d.Scale(kMargin / 2);
  SetWindowPos(d.label, nullptr, margin, margin, std::max(0, right - 2 * margin), label_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.list, nullptr, margin, list_top, std::max(0, right - 2 * margin),
               std::max(0, button_top - margin - list_top), SWP_NOZORDER | SWP_NOACTIVATE);
  // Swap at the left, on the row selected; Adjoin and Cancel at the right, on the dialog.
  SetWindowPos(d.swap, nullptr, margin, button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.cancel, nullptr, right - margin - button_width, button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.adjoin, nullptr, right - 2 * (margin + button_width), button_top, button_width,
               button_height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sized for the rows and placed beside the owner, all within the owner's monitor's work area.
void PlaceForRows(const Dialog& d) {
  const SIZE list = ListSizeFor(d);
  const SIZE smallest = SmallestClient(d);
  const int margin = d.Scale(kMargin);
  const RECT client{
      0, 0, std::max(smallest.cx, list.cx + 2 * margin),
      std::max(smallest.cy, list.cy + d.Scale(kLabelHeight + kMargin / 2 + kButtonHeight) + 3 * margin)};
  const RECT outer = dpi::WithFrame(client, d.dpi, kStyle, kExStyle);
  PlaceBesideOwner(d.window, outer.right - outer.left, outer.bottom - outer.top);
}

void MakeFonts(Dialog& d) {
  d.ui_font =
      MakeFont({.face = "MS Shell Dlg 2", .look_alikes = kSansLookAlikes, .height = d.Scale(kUiFontHeight)});
  SetFont(d.ui_font.get(), {d.label, d.list, d.swap, d.adjoin, d.cancel});
}

void OnSwap(Dialog& d) {
  const int row = SelectedRow(d);
  if (row < 0 || static_cast<std::size_t>(row) >= d.pair_count()) return;
  // Swapped or refused, the row says so; a row after it may name its surfaces too.
  SwapPair(*d.pool, *d.plan, static_cast<std::size_t>(row));
  WriteTexts(d);
}

// Adjoin: the ticked pairs, in the plan's order, with their roles as they now stand.
void OnAdjoin(Dialog& d) {
  if (d.pair_count() == 0) return;
  PairPlan ticked;
  for (std::size_t row = 0; row < d.pair_count(); ++row) {
    if (CheckBoxOf(d.list, static_cast<int>(row)) == kTicked) ticked.pairs.push_back(d.plan->pairs[row]);
  }
  d.chosen = PairsToJoin(*d.pool, ticked);
  EndDialog(d.window, IDOK);
}

// The list's notices: a surface left over gets no check box, whatever clicks or keys ask; a selection
// changed greys or ungreys Swap. Answers whether the change is refused.
bool OnListNotice(Dialog& d, const NMHDR& notice) {
  if (notice.code == LVN_ITEMCHANGING) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
    const bool left_over = change.iItem >= 0 && static_cast<std::size_t>(change.iItem) >= d.pair_count();
    const bool check_box = (change.uChanged & LVIF_STATE) != 0 &&
                           ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) != 0;
    return !d.filling && left_over && check_box && (change.uNewState & LVIS_STATEIMAGEMASK) != 0;
  }
  if (notice.code == LVN_ITEMCHANGED) EnableSwap(d);
  return false;
}

void OnInit(Dialog& d, HWND window) {
  d.Begin(window, kAdjoinSelectionTitle);
  d.label = d.Child(0, WC_STATICW, kSelectionLabel, SS_LEFT, kSelectionLabelId);
  d.list = d.Child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, nullptr,
                   WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                   kSelectionListId);
  ListView_SetExtendedListViewStyle(d.list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = d.Scale(kFewestTextWidth);
  ListView_InsertColumn(d.list, 0, &column);
  d.swap = d.Child(0, WC_BUTTONW, L"&Swap", WS_TABSTOP | BS_PUSHBUTTON, kSelectionSwapId);
  d.adjoin = d.Child(0, WC_BUTTONW, L"&Adjoin", WS_TABSTOP | BS_DEFPUSHBUTTON, kSelectionAdjoinId);
  d.cancel = d.Child(0, WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, kSelectionCancelId);
  MakeFonts(d);
  FillRows(d);
  EnableWindow(d.adjoin, d.pair_count() > 0 ? TRUE : FALSE);
  if (d.pair_count() > 0)
    ListView_SetItemState(d.list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnableSwap(d);
  PlaceForRows(d);
  Layout(d);
  SetFocus(d.list);
}

// `d`: null before WM_INITDIALOG.
INT_PTR OnMessage(Dialog* d, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(*d, window);
      return FALSE;  // the focus is set
    case WM_SIZE:
      if (d != nullptr && d->list != nullptr) Layout(*d);
      return TRUE;
    case WM_GETMINMAXINFO:
      if (d != nullptr && d->window != nullptr) {
        const SIZE smallest = SmallestClient(*d);
        const RECT outer = dpi::WithFrame(RECT{0, 0, smallest.cx, smallest.cy}, d->dpi, kStyle, kExStyle);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        limits->ptMinTrackSize = POINT{outer.right - outer.left, outer.bottom - outer.top};
      }
      return TRUE;
    case WM_DPICHANGED:
      if (d != nullptr) {
        d->DpiChanged(wparam);
        MakeFonts(*d);
        ListView_SetColumnWidth(d->list, 0, LVSCW_AUTOSIZE);
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout(*d);
      }
      return TRUE;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lparam);
      if (d == nullptr || notice == nullptr || notice->idFrom != kSelectionListId) return FALSE;
      SetWindowLongPtrW(window, DWLP_MSGRESULT, OnListNotice(*d, *notice) ? TRUE : FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kSelectionSwapId:
          if (d != nullptr && HIWORD(wparam) == BN_CLICKED) OnSwap(*d);
          return TRUE;
        case IDOK:  // Adjoin, or Enter
          if (d != nullptr) OnAdjoin(*d);
          return TRUE;
        case IDCANCEL:  // Cancel, Esc, or the close box
          EndDialog(window, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::vector<PairToJoin>> SelectionDialogWin::Choose(const SelectionPool& pool, PairPlan& plan) {
  Dialog dialog;
  dialog.pool = &pool;
  dialog.plan = &plan;
  // An exception in a handler closes the dialog and is thrown again here once it has closed.
  RunGuardedDialog<Dialog, &OnMessage, IDCANCEL>(owner_ ? owner_() : nullptr, kStyle, kExStyle, dialog);
  return std::move(dialog.chosen);
}

}  // namespace quorvil
