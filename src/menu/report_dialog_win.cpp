#include "menu/report_dialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "menu/dialog_win.h"
#include "win/dpi_win.h"
#include "win/font_face.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr UINT_PTR kTextSubclassId = 1;

// The layout at 96 dpi.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kUiFontHeight = 11;    // pixels: 8 point, as the system's dialogs
constexpr int kMostLinesShown = 32;  // a longer report scrolls
constexpr int kFewestLinesShown = 8;

struct Dialog : DialogFrame {
  std::vector<std::wstring> texts;            // the presses' texts, the oldest first, with Windows' line ends
  std::vector<std::wstring> corners_buttons;  // each press's corners button text
  std::vector<bool> corners_offered;          // and whether it can be pressed
  const AddReportCorners* add = nullptr;
  std::size_t shown = 0;  // the press shown
  int widest_line = 0;    // pixels, in the text's font: the longest line of the press shown
  HWND text_box = nullptr;
  HWND corners = nullptr;
  HWND earlier = nullptr;
  HWND later = nullptr;
  HWND copy = nullptr;
  HWND close = nullptr;
  win::UniqueFont text_font;
  win::UniqueFont ui_font;
};

std::wstring WindowsLineEnds(std::string_view text) {
  const std::wstring wide = win::ToUtf16(text);
  std::wstring out;
  out.reserve(wide.size() + static_cast<std::size_t>(std::count(wide.begin(), wide.end(), L'\n')));
  for (const wchar_t c : wide) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

void MakeFonts(Dialog& d) {
  d.text_font = MakeFont(ReportTextFont(d.dpi));
  d.ui_font =
      MakeFont({.face = "MS Shell Dlg 2", .look_alikes = kSansLookAlikes, .height = d.Scale(kUiFontHeight)});
  SetFont(d.text_font.get(), {d.text_box});
  SetFont(d.ui_font.get(), {d.earlier, d.later, d.corners, d.copy, d.close});
}

// The width of the longest line of `text` in the text's font, in pixels.
int WidestLine(const Dialog& d, std::wstring_view text) {
  const win::UniqueWindowDc dc = win::GetClientDc(d.text_box);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), d.text_font.get());
  int widest = 0;
  while (!text.empty()) {
    const std::size_t end = text.find(L"\r\n");
    const std::wstring_view line = text.substr(0, end);
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), line.data(), static_cast<int>(line.size()), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
    text = end == std::wstring_view::npos ? std::wstring_view{} : text.substr(end + 2);
  }
  return widest;
}

// The corners button's width: its longest text among the presses, in the dialog's font, and its margins.
int CornersButtonWidth(const Dialog& d) {
  const win::UniqueWindowDc dc = win::GetClientDc(d.corners);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), d.ui_font.get());
  int widest = 0;
  for (const std::wstring& text : d.corners_buttons) {
    std::wstring shown = text;
    std::erase(shown, L'&');
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), shown.data(), static_cast<int>(shown.size()), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
  }
  return std::max(d.Scale(kButtonWidth), widest + d.Scale(2 * kMargin));
}

// The sideways scroll bar only where a line of the press shown is wider than the text box (below).
void ShowSidewaysScrollBar(Dialog& d);

// The text box's size that shows the longest line of every press whole and up to kMostLinesShown
// lines, so that stepping from one press to another keeps the dialog as it is.
SIZE TextSizeFor(const Dialog& d) {
  const win::UniqueWindowDc dc = win::GetClientDc(d.text_box);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), d.text_font.get());
  int widest = 0;
  int lines = 0;
  for (const std::wstring& text : d.texts) {
    int text_lines = 0;
    std::wstring_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find(L"\r\n");
      const std::wstring_view line = rest.substr(0, end);
      SIZE extent{};
      GetTextExtentPoint32W(dc.get(), line.data(), static_cast<int>(line.size()), &extent);
      widest = std::max(widest, static_cast<int>(extent.cx));
      ++text_lines;
      rest = end == std::wstring_view::npos ? std::wstring_view{} : rest.substr(end + 2);
    }
    lines = std::max(lines, text_lines);
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  const int shown = std::clamp(lines, kFewestLinesShown, kMostLinesShown);
  // The box's edges, its inner margins (the edit control's own for its font too) and the scroll bars
  // besides the text itself.
  const auto margins = static_cast<DWORD>(SendMessageW(d.text_box, EM_GETMARGINS, 0, 0));
  const int edge = 2 * GetSystemMetrics(SM_CXEDGE) + d.Scale(8) + LOWORD(margins) + HIWORD(margins);
  return SIZE{widest + edge + GetSystemMetrics(SM_CXVSCROLL),
              shown * static_cast<int>(metrics.tmHeight) + edge + GetSystemMetrics(SM_CYHSCROLL)};
}

// The smallest client area: the five buttons and the margins around them.
SIZE SmallestClient(const Dialog& d) {
  return SIZE{d.Scale(6 * kMargin + 4 * kButtonWidth) + CornersButtonWidth(d),
              d.Scale(3 * kMargin + kButtonHeight) + d.Scale(40)};
}

void Layout(Dialog& d) {
  RECT area{};
  GetClientRect(d.window, &area);
  const int right = static_cast<int>(area.right);
  const int bottom = static_cast<int>(area.bottom);
  const int margin = d.Scale(kMargin);
  const int button_width = d.Scale(kButtonWidth);
  const int button_height = d.Scale(kButtonHeight);
  const int button_top = bottom - margin - button_height;
  SetWindowPos(d.text_box, nullptr, margin, margin, std::max(0, right - 2 * margin),
               std::max(0, button_top - 2 * margin), SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.close, nullptr, right - margin - button_width, button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.copy, nullptr, right - 2 * (margin + button_width), button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Earlier and Later at the left, apart from the two that act on the dialog.
  SetWindowPos(d.earlier, nullptr, margin, button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(d.later, nullptr, 2 * margin + button_width, button_top, button_width, button_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The corners' button after them: it reads from the editor, the press shown.
  SetWindowPos(d.corners, nullptr, 3 * margin + 2 * button_width, button_top, CornersButtonWidth(d),
               button_height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowSidewaysScrollBar(d);
}

// Shows the press at `shown`, from its first line; the steps that lead nowhere are greyed.
void ShowPress(Dialog& d, std::size_t shown) {
  d.shown = shown;
  SetWindowTextW(d.text_box, d.texts[shown].c_str());
  SendMessageW(d.text_box, EM_SETSEL, 0, 0);
  d.widest_line = WidestLine(d, d.texts[shown]);
  ShowSidewaysScrollBar(d);
  const bool has_earlier = shown > 0;
  const bool has_later = shown + 1 < d.texts.size();
  const bool corners = d.corners_offered[shown];
  SetWindowTextW(d.corners, d.corners_buttons[shown].c_str());
  // A greyed button cannot keep the focus: a step goes to the other step, else to the text.
  const HWND focus = GetFocus();
  EnableWindow(d.earlier, has_earlier ? TRUE : FALSE);
  EnableWindow(d.later, has_later ? TRUE : FALSE);
  EnableWindow(d.corners, corners ? TRUE : FALSE);
  if ((focus == d.earlier && !has_earlier) || (focus == d.later && !has_later)) {
    const HWND other = focus == d.earlier ? d.later : d.earlier;
    SendMessageW(d.window, WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(IsWindowEnabled(other) ? other : d.text_box), TRUE);
  } else if (focus == d.corners && !corners) {
    SendMessageW(d.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.text_box), TRUE);
  }
}

// The corners' button: the press shown with its corners added, once; the text where it was.
void AddCorners(Dialog& d) {
  if (d.add == nullptr || !*d.add || !d.corners_offered[d.shown]) return;
  const std::size_t shown = d.shown;
  const ReportPress press = (*d.add)(shown);
  d.texts[shown] = WindowsLineEnds(press.text);
  d.corners_buttons[shown] = win::ToUtf16(press.corners_button);
  d.corners_offered[shown] = press.corners_offered;
  const auto first_line = SendMessageW(d.text_box, EM_GETFIRSTVISIBLELINE, 0, 0);
  ShowPress(d, shown);
  SendMessageW(d.text_box, EM_LINESCROLL, 0, first_line);
}

// `width` × `height` within the work area of the owner's monitor: beside the owner (right, left, below,
// above, the first that fits), else centred on the work area.
void PlaceBesideOwner(HWND dialog, int width, int height) {
  const HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  width = std::min(width, static_cast<int>(work.right - work.left));
  height = std::min(height, static_cast<int>(work.bottom - work.top));
  RECT around{};
  if (owner == nullptr || !GetWindowRect(owner, &around))
    around = RECT{work.left, work.top, work.left, work.top};
  const auto within = [](long at, long low, long high) {
    return static_cast<int>(std::max(low, std::min(at, high)));
  };
  const int top_beside = within(around.top, work.top, work.bottom - height);
  const int left_beside = within(around.left, work.left, work.right - width);
  const POINT places[] = {
      {around.right, top_beside},          // right
      {around.left - width, top_beside},   // left
      {left_beside, around.bottom},        // below
      {left_beside, around.top - height},  // above
  };
  POINT at{static_cast<int>((work.left + work.right - width) / 2),
           static_cast<int>((work.top + work.bottom - height) / 2)};
  for (const POINT& place : places) {
    if (place.x >= work.left && place.y >= work.top && place.x + width <= work.right &&
        place.y + height <= work.bottom) {
      at = place;
      break;
    }
  }
  SetWindowPos(dialog, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sized for the text and placed beside the owner, all within the owner's monitor's work area.
void PlaceForText(const Dialog& d) {
  const SIZE text = TextSizeFor(d);
  const SIZE smallest = SmallestClient(d);
  const int margin = d.Scale(kMargin);
  const RECT client{0, 0, std::max(smallest.cx, text.cx + 2 * margin),
                    std::max(smallest.cy, text.cy + 3 * margin + d.Scale(kButtonHeight))};
  const RECT outer = dpi::WithFrame(client, d.dpi, kStyle, kExStyle);
  PlaceBesideOwner(d.window, outer.right - outer.left, outer.bottom - outer.top);
}

// Another program, or the system's own clipboard service, may hold the clipboard open for a moment.
bool OpenClipboardSoon(HWND owner) {
  constexpr int kTries = 20;
  constexpr DWORD kPauseMs = 25;
  for (int tried = 1; !OpenClipboard(owner); ++tried) {
    if (tried == kTries) return false;
    Sleep(kPauseMs);
  }
  return true;
}

void CopyToClipboard(const Dialog& d) {
  if (!OpenClipboardSoon(d.window)) return;
  EmptyClipboard();
  const std::wstring& text = d.texts[d.shown];
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory != nullptr) {
    if (void* to = GlobalLock(memory); to != nullptr) {
      std::wmemcpy(static_cast<wchar_t*>(to), text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      // The clipboard owns the memory once it has taken it.
      if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) memory = nullptr;
    }
    if (memory != nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

// Ctrl+A selects the whole text, as in the system's own text boxes (older edit controls lack it).
std::optional<LRESULT> OnTextMessage(Dialog& /*d*/, HWND hwnd, UINT message, WPARAM wparam, LPARAM /*lparam*/,
                                     win::PassOn<LRESULT>& /*pass_on*/) {
  constexpr WPARAM kCtrlA = 1;  // the character Ctrl+A types
  switch (message) {
    case WM_KEYDOWN:
      if (wparam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return 0;
      }
      return std::nullopt;
    case WM_CHAR:
      if (wparam == kCtrlA) return 0;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// An exception in the text box's handler ends the dialog as one in the dialog's own handlers does,
// to be thrown again once it has closed.
void TextEscaped(Dialog& d) noexcept {
  d.escaped.Hold();
  EndDialog(d.window, 0);
}

// The text box, made again with the sideways scroll bar or without: an edit control keeps showing
// the one it was made with. It keeps the old one's place, first in the tab order, its text, the line
// at its top and the focus.
void MakeTextBox(Dialog& d, bool sideways) {
  const HWND old = d.text_box;
  RECT place{};
  if (old != nullptr) {
    GetWindowRect(old, &place);
    MapWindowPoints(nullptr, d.window, reinterpret_cast<POINT*>(&place), 2);
  }
  const bool focused = old != nullptr && GetFocus() == old;
  const auto first_line = old != nullptr ? SendMessageW(old, EM_GETFIRSTVISIBLELINE, 0, 0) : 0;
  const DWORD style = WS_TABSTOP | WS_VSCROLL | (sideways ? WS_HSCROLL : 0) | ES_MULTILINE | ES_READONLY |
                      ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
  d.text_box =
      d.Child(WS_EX_CLIENTEDGE, WC_EDITW, nullptr, style, kSearchReportTextId + (old != nullptr ? 1000 : 0));
  if (old != nullptr) {
    DestroyWindow(old);
    SetWindowLongPtrW(d.text_box, GWLP_ID, kSearchReportTextId);
  }
  SetWindowPos(d.text_box, HWND_TOP, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOACTIVATE | (old != nullptr ? 0 : SWP_NOMOVE | SWP_NOSIZE));
  win::Subclass<Dialog, &OnTextMessage, &TextEscaped>(d.text_box, d, kTextSubclassId);
  SendMessageW(d.text_box, EM_SETLIMITTEXT, 0, 0);  // the longest there is, not 32,767 characters
  if (d.text_font.get() != nullptr) SetFont(d.text_font.get(), {d.text_box});
  if (old != nullptr) {
    SetWindowTextW(d.text_box, d.texts[d.shown].c_str());
    SendMessageW(d.text_box, EM_LINESCROLL, 0, first_line);
    if (focused) SetFocus(d.text_box);
  }
}

void ShowSidewaysScrollBar(Dialog& d) {
  RECT inside{};
  SendMessageW(d.text_box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
  const bool wider = d.widest_line > inside.right - inside.left;
  const bool shown = (GetWindowLongW(d.text_box, GWL_STYLE) & WS_HSCROLL) != 0;
  if (wider != shown) MakeTextBox(d, wider);
}

void OnInit(Dialog& d, HWND window) {
  d.Begin(window, kSearchReportTitle);
  auto child = [&](DWORD ex_style, const wchar_t* window_class, const wchar_t* text, DWORD style, int id) {
    return d.Child(ex_style, window_class, text, WS_TABSTOP | style, id);
  };
  MakeTextBox(d, false);
  d.earlier = child(0, WC_BUTTONW, L"&Earlier", BS_PUSHBUTTON, kSearchReportEarlierId);
  d.later = child(0, WC_BUTTONW, L"&Later", BS_PUSHBUTTON, kSearchReportLaterId);
  d.corners = child(0, WC_BUTTONW, d.corners_buttons.back().c_str(), BS_PUSHBUTTON, kSearchReportCornersId);
  d.copy = child(0, WC_BUTTONW, L"Copy", BS_PUSHBUTTON, kSearchReportCopyId);
  d.close = child(0, WC_BUTTONW, L"Close", BS_DEFPUSHBUTTON, kSearchReportCloseId);
  MakeFonts(d);
  PlaceForText(d);
  Layout(d);
  SetFocus(d.text_box);
  ShowPress(d, d.texts.size() - 1);
}

// `d`: null before WM_INITDIALOG.
INT_PTR OnMessage(Dialog* d, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(*d, window);
      return FALSE;  // the focus is set
    case WM_SIZE:
      if (d != nullptr) Layout(*d);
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
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout(*d);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kSearchReportCopyId:
          if (d != nullptr && HIWORD(wparam) == BN_CLICKED) CopyToClipboard(*d);
          return TRUE;
        case kSearchReportCornersId:
          if (d != nullptr && HIWORD(wparam) == BN_CLICKED) AddCorners(*d);
          return TRUE;
        case kSearchReportEarlierId:
          if (d != nullptr && HIWORD(wparam) == BN_CLICKED && d->shown > 0) ShowPress(*d, d->shown - 1);
          return TRUE;
        case kSearchReportLaterId:
          if (d != nullptr && HIWORD(wparam) == BN_CLICKED && d->shown + 1 < d->texts.size()) {
            ShowPress(*d, d->shown + 1);
          }
          return TRUE;
        case IDOK:      // Close, or Enter
        case IDCANCEL:  // Esc, or the close box
          EndDialog(window, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

void ShowSearchReportDialog(HWND owner, const std::vector<ReportPress>& presses,
                            const AddReportCorners& add) {
  if (presses.empty()) return;
  Dialog dialog;
  for (const ReportPress& press : presses) {
    dialog.texts.push_back(WindowsLineEnds(press.text));
    dialog.corners_buttons.push_back(win::ToUtf16(press.corners_button));
    dialog.corners_offered.push_back(press.corners_offered);
  }
  dialog.add = &add;
  // An exception in a handler closes the dialog and is thrown again here once it has closed.
  RunGuardedDialog<Dialog, &OnMessage, 0>(owner, kStyle, kExStyle, dialog);
}

FontRequest ReportTextFont(UINT dpi) {
  constexpr int kHeight = 13;  // pixels at 96 dpi: 10 point
  return {.face = "Courier New",
          .look_alikes = kMonoLookAlikes,
          .height = dpi::Scale(kHeight, dpi),
          .pitch_and_family = FIXED_PITCH | FF_MODERN};
}

}  // namespace quorvil
