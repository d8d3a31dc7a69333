// quorvil-driver's commands on the search report's dialog: the dialog read (owner, place, its text
// box's width and the width its longest line needs, its monitor, its text), its Copy pressed and the
// clipboard compared with its text, and the heading of the press it shows with its Earlier and Later.

#include <windows.h>

#include <algorithm>
#include <string>

#include "driver_base_win.h"
#include "menu/report_dialog_win.h"
#include "win/font_win.h"
#include "win/unique_handle.h"

namespace quorvil::driver {
namespace {

// Looks for the visible window of the standard dialog class "#32770" with the report's caption;
// every caller here reads a null answer as "no dialog yet" or "no dialog".
HWND ReportDialog() { return FindVisible(L"#32770", quorvil::kSearchReportTitle); }

std::wstring WideTextOf(HWND hwnd) { return Wide(TextOf(hwnd)); }

// A null handle (GetDlgItem finds no such control) prints "none"; otherwise IsWindowEnabled
// chooses between enabled and greyed.
std::string ButtonState(HWND button) {
  return button == nullptr ? "none" : IsWindowEnabled(button) ? "enabled" : "greyed";
}

// The width the longest line of `text` needs in the report's font at `dpi` (the dialog's own font,
// made again here: a font does not cross processes).
int LongestLineWidth(const std::wstring& text, UINT dpi) {
  // Declared in this order so that the selection, destroyed first, ends before the DC and the font
  // it refers to are released.
  const quorvil::win::UniqueFont font = quorvil::MakeFont(quorvil::ReportTextFont(dpi));
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const HDC dc = screen.get();
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(dc, font.get());
  int widest = 0;
  std::size_t start = 0;
  // Lines are split on CRLF only, so a bare LF stays inside a line; for "ab\r\ncde" the loop
  // measures "ab" (0 to 2), then "cde" (4 to 7), and empty text gives 0.
  while (start < text.size()) {
    std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data() + start, static_cast<int>(end - start), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
    // Skips the two-character CRLF; when no CRLF was found, end is text.size(), so start passes
    // the end and the loop stops without measuring an empty tail.
    start = end + 2;
  }
  return widest;
}

// Prints its lines in a fixed order with the text last, so a reader of the output can take
// everything after "text:" as the dialog's text.
int ReadReport(DWORD timeout_ms) {
  const HWND dialog = WaitFor(timeout_ms, ReportDialog);
  if (dialog == nullptr) {
    Print("dialog: none");
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for the dialog captioned " +
                                   Quoted(Utf8(quorvil::kSearchReportTitle)) + ", found none (" +
                                   VisibleWindows() + ")");
  }
  // If the dialog has no text box, this is null, GetClientRect fails, `inside` stays all zero and
  // the printed width is 0.
  const HWND text_box = GetDlgItem(dialog, quorvil::kSearchReportTextId);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT r{};
  GetWindowRect(dialog, &r);
  RECT inside{};
  GetClientRect(text_box, &inside);
  const std::wstring text = WideTextOf(text_box);
  Print("dialog: found");
  // A null owner and an owner other than the main window both print "other".
  Print(std::string("owner: ") + (owner != nullptr && owner == MainWindow() ? "main window" : "other"));
  Print("rect: " + RectText(r));
  // The client width excludes borders and any scroll bar, which makes it comparable with the
  // longest line's width printed next.
  Print("text width: " + std::to_string(inside.right - inside.left));
  // The width is measured at the driver's DPI, as the command's description says, not at a DPI
  // read from the dialog.
  Print("longest line: " + std::to_string(LongestLineWidth(text, DriverDpi())));
  PrintMonitor(dialog);
  Print("copy: " + TextOf(GetDlgItem(dialog, quorvil::kSearchReportCopyId)));
  Print("close: " + TextOf(GetDlgItem(dialog, quorvil::kSearchReportCloseId)));
  const HWND corners = GetDlgItem(dialog, quorvil::kSearchReportCornersId);
  Print("corners: " + TextOf(corners) + ", " + ButtonState(corners));
  // Reads the text box's style bits from outside the program; only the WS_HSCROLL bit is tested.
  const bool sideways = (GetWindowLongW(text_box, GWL_STYLE) & WS_HSCROLL) != 0;
  Print(std::string("sideways scroll bar: ") + (sideways ? "shown" : "none"));
  if (owner != nullptr) {
    RECT main{};
    GetWindowRect(owner, &main);
    RECT both{};
    Print("owner rect: " + RectText(main));
    // IntersectRect answers nonzero for any overlap, so "yes" means the two rects share some area,
    // not that the dialog contains its owner.
    Print(std::string("covers its owner: ") + (IntersectRect(&both, &main, &r) ? "yes" : "no"));
  }
  // The text last, a line each, after a line of its own.
  Print("text:");
  std::string lines = Utf8(text);
  // Removing every CR turns each CRLF line end into a single LF before printing.
  std::erase(lines, '\r');
  Print(lines);
  return 0;
}

std::wstring ClipboardText() {
  std::wstring text;
  // An unopenable clipboard or one without CF_UNICODETEXT gives an empty string, which
  // ReportClipboard never takes for a match.
  if (!OpenClipboard(nullptr)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void ClearClipboard() {
  // Wine's clipboard service may hold it open for a moment.
  if (WaitFor(2000, [] { return OpenClipboard(nullptr) != FALSE; })) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// Waits until the clipboard holds the dialog's text; `press` first, when given.
int ReportClipboard(DWORD timeout_ms, void (*press)(HWND dialog)) {
  // Looked up once without waiting, unlike ReadReport; the dialog must already be showing.
  const HWND dialog = ReportDialog();
  if (dialog == nullptr) {
    Print("dialog: none");
    return Fail(kProgramFault, "looked for the dialog captioned " +
                                   Quoted(Utf8(quorvil::kSearchReportTitle)) + ", found none (" +
                                   VisibleWindows() + ")");
  }
  // Read before `press` runs, so the clipboard is compared with the text as it stood before the
  // press.
  const std::wstring text = WideTextOf(GetDlgItem(dialog, quorvil::kSearchReportTextId));
  if (press != nullptr) press(dialog);
  // Empty dialog text never matches, so an empty clipboard cannot pass for an empty dialog; the
  // clipboard is read again on each poll.
  const bool same = WaitFor(timeout_ms, [&] { return !text.empty() && ClipboardText() == text; });
  Print(std::string("clipboard: ") + (same ? "the dialog's text" : "not the dialog's text"));
  Print("clipboard characters: " + std::to_string(ClipboardText().size()));
  return same ? kDone
              : Fail(kProgramFault, "waited " + std::to_string(timeout_ms) +
                                        " ms for the clipboard to hold the dialog's " +
                                        std::to_string(text.size()) + " characters, found " +
                                        std::to_string(ClipboardText().size()) + " others");
}

int ReportCopy() {
  // Something else first, so that an old copy of the same text does not count.
  ClearClipboard();
  return ReportClipboard(5000, [](HWND dialog) {
    // Posted rather than sent, so the driver does not block on the dialog's thread; the wait in
    // ReportClipboard covers the delay.
    PostMessageW(GetDlgItem(dialog, quorvil::kSearchReportCopyId), BM_CLICK, 0, 0);
  });
}

// The first line of `text`, without its line end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

int ReportHeading(const std::wstring& line, DWORD timeout_ms) {
  const std::string wanted = Utf8(line);
  std::string shown;
  const HWND dialog = WaitFor(timeout_ms, [&]() -> HWND {
    const HWND found = ReportDialog();
    if (found == nullptr) return nullptr;
    shown = FirstLine(TextOf(GetDlgItem(found, quorvil::kSearchReportTextId)));
    // rfind(wanted, 0) == 0 is a starts-with test: wanted "ab" matches a first line "abc" but not
    // "xab"; `shown` keeps the last line seen, so it is printed even on a timeout.
    return shown.rfind(wanted, 0) == 0 ? found : nullptr;
  });
  Print("heading: " + shown);
  if (dialog == nullptr) {
    return Fail(kProgramFault,
                "waited " + std::to_string(timeout_ms) +
                    " ms for the report's dialog to show a press headed " + Quoted(wanted + "...") +
                    ", found " +
                    (ReportDialog() == nullptr ? "no dialog (" + VisibleWindows() + ")" : Quoted(shown)));
  }
  const HWND earlier = GetDlgItem(dialog, quorvil::kSearchReportEarlierId);
  const HWND later = GetDlgItem(dialog, quorvil::kSearchReportLaterId);
  Print("earlier: " + TextOf(earlier) + ", " + ButtonState(earlier));
  Print("later: " + TextOf(later) + ", " + ButtonState(later));
  return kDone;
}

// Presses the dialog's corners button (posted BM_CLICK) and waits until it is greyed and the text holds
// more than it did: the button then, and the lines added.
int ReportCorners(DWORD timeout_ms) {
  const HWND dialog = ReportDialog();
  if (dialog == nullptr) {
    return Fail(kProgramFault, "looked for the dialog captioned " +
                                   Quoted(Utf8(quorvil::kSearchReportTitle)) + ", found none (" +
                                   VisibleWindows() + ")");
  }
  const HWND button = GetDlgItem(dialog, quorvil::kSearchReportCornersId);
  const HWND text_box = GetDlgItem(dialog, quorvil::kSearchReportTextId);
  // Growth is compared in UTF-8 bytes, so any added character makes the text longer than `before`.
  const std::string before = TextOf(text_box);
  PostMessageW(button, BM_CLICK, 0, 0);
  const bool added = WaitFor(
      timeout_ms, [&] { return !IsWindowEnabled(button) && TextOf(text_box).size() > before.size(); });
  Print("corners: " + TextOf(button) + ", " + ButtonState(button));
  if (!added) {
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) +
                                   " ms for the corners button to add lines and grey itself");
  }
  Print("text:");
  std::string lines = TextOf(text_box);
  std::erase(lines, '\r');
  Print(lines);
  return kDone;
}

// The number after each name is how many arguments the command takes, matching the highest index
// its lambda reads, for example a.Text(1) and a.Ms(2) under 2.
constexpr Command kCommands[] = {
    {L"read-report", 1,
     "<timeout-ms>: waits for the search report's dialog: its owner, its rect and its text box's client "
     "width, the width its longest line needs in the dialog's font at the driver's DPI, its monitor and "
     "work area as the driver sees them, its corners button (text, enabled or greyed), whether its text "
     "shows a sideways scroll bar, its owner's rect and whether it covers it, and its text",
     [](const Args& a) { return ReadReport(a.Ms(1)); }},
    {L"report-corners", 1,
     "<timeout-ms>: presses the dialog's corners button (posted BM_CLICK) and waits until it is greyed "
     "and the text has grown: the button's text and state, then the text",
     [](const Args& a) { return ReportCorners(a.Ms(1)); }},
    {L"report-copy", 0,
     "presses the dialog's Copy (posted BM_CLICK) and answers whether the clipboard then holds the "
     "dialog's text",
     [](const Args&) { return ReportCopy(); }},
    {L"clear-clipboard", 0, "empties the clipboard",
     [](const Args&) {
       ClearClipboard();
       Print("clipboard: empty");
       // Answers 0 and prints "empty" even when ClearClipboard could not open the clipboard.
       return 0;
     }},
    {L"report-clipboard", 1,
     "<timeout-ms>: waits until the clipboard holds the dialog's text (typed Ctrl+A, Ctrl+C)",
     [](const Args& a) { return ReportClipboard(a.Ms(1), nullptr); }},
    {L"report-heading", 2,
     "<start> <timeout-ms>: waits until the first line of the press the report's dialog shows begins with "
     "<start>: that line, and its Earlier and Later buttons (text, enabled or greyed)",
     [](const Args& a) { return ReportHeading(a.Text(1), a.Ms(2)); }},
};

}  // namespace

// The span views a static constexpr array, so it stays valid for the whole run.
std::span<const Command> ReportCommands() { return kCommands; }

}  // namespace quorvil::driver
