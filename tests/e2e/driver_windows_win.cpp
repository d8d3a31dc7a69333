// quorvil-driver's commands on the main window and its controls: their text, check and focus, the
// window's place and size, and the windows that come and go in front.

#include <windows.h>

#include <optional>
#include <string>

#include "driver_base_win.h"

namespace quorvil::driver {
namespace {

// BM_GETCHECK is sent without a timeout. Any answer other than checked or unchecked, such as
// BST_INDETERMINATE, prints "indeterminate".
std::string CheckState(HWND button) {
  const LRESULT state = SendMessageW(button, BM_GETCHECK, 0, 0);
  return state == BST_CHECKED ? "checked" : state == BST_UNCHECKED ? "unchecked" : "indeterminate";
}

// GetWindowTextW of another process's window sends it nothing: the program may be in a modal loop.
std::string CaptionOf(HWND window) {
  // At most 255 characters plus the terminator, so longer captions come back cut short.
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return Utf8(text);
}

// Polls the foreground window until its caption, in UTF-8, equals `caption` exactly.
int WaitFront(const std::wstring& caption, DWORD timeout_ms) {
  const std::string wanted = Utf8(caption);
  const HWND front = WaitFor(timeout_ms, [&]() -> HWND {
    const HWND now = GetForegroundWindow();
    return now != nullptr && CaptionOf(now) == wanted ? now : nullptr;
  });
  // On timeout the window in front at that moment is described instead, so the failure shows what
  // took the foreground.
  const HWND now = front != nullptr ? front : GetForegroundWindow();
  wchar_t window_class[64] = {};
  // The class stays empty when no window is in front, and then prints as "class: ".
  if (now != nullptr) GetClassNameW(now, window_class, 64);
  Print("foreground: " + (now != nullptr ? Quoted(CaptionOf(now)) : std::string("(none)")));
  Print("class: " + Utf8(window_class));
  if (front != nullptr) return kDone;
  return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for " + Quoted(wanted) +
                                 " to be in front, found " +
                                 (now != nullptr ? Quoted(CaptionOf(now)) : std::string("none")));
}

int WaitWindow(const Args& a) {
  // Ms(2) parses the timeout, while the failure message repeats Text(2) exactly as it was typed.
  const HWND window = WaitFor(a.Ms(2), [&] { return FindVisible(nullptr, a.Text(1)); });
  if (window == nullptr) {
    Print("window: none");
    return Fail(kProgramFault, "waited " + Utf8(a.Text(2)) + " ms for a visible window captioned " +
                                   Quoted(Utf8(a.Text(1))) + ", found none (" + VisibleWindows() + ")");
  }
  RECT rect{};
  GetWindowRect(window, &rect);
  Print("window: found");
  Print("class: " + ClassOf(window));
  Print("rect: " + RectText(rect));
  return 0;
}

// How many visible top-level windows have that caption (FindWindowEx sends them nothing).
int CountWindows(const Args& a) {
  // With a null parent, FindWindowExW walks the top-level windows, each call starting after
  // `found`. Hidden windows with the same caption are not counted.
  int count = 0;
  for (HWND found = nullptr;
       (found = FindWindowExW(nullptr, found, nullptr, a.Text(1).c_str())) != nullptr;) {
    if (IsWindowVisible(found)) ++count;
  }
  Print("count: " + std::to_string(count));
  return kDone;
}

int GetText(const Args& a) {
  // When AnsweredTextOf gives no text, the failure is reported as no answer within kSendTimeoutMs.
  const std::optional<std::string> text = AnsweredTextOf(RequireControl(a.Text(1)));
  if (!text) {
    return Fail(kProgramFault, "asked " + Utf8(a.Text(1)) + " for its text, no answer within " +
                                   std::to_string(kSendTimeoutMs) + " ms");
  }
  Print("text: " + *text);
  return kDone;
}

int WaitText(const Args& a) {
  const HWND control = RequireControl(a.Text(1));
  const std::string wanted = Utf8(a.Text(2));
  // The comparison is exact. The text is read once more after the wait, so the printed value is
  // the latest one, even on timeout.
  const bool shown = WaitFor(a.Ms(3), [&] { return TextOf(control) == wanted; });
  const std::string text = TextOf(control);
  Print("text: " + text);
  return shown ? kDone
               : Fail(kProgramFault, "waited " + Utf8(a.Text(3)) + " ms for " + Utf8(a.Text(1)) +
                                         " to show " + Quoted(wanted) + ", found " + Quoted(text));
}

int GetCheck(const Args& a) {
  Print("check: " + CheckState(RequireControl(a.Text(1))));
  return 0;
}

int WaitCheck(const Args& a) {
  const HWND control = RequireControl(a.Text(1));
  const std::string wanted = Utf8(a.Text(2));
  // `wanted` must be one of CheckState's words: checked, unchecked or indeterminate. Any other
  // word never matches, and the command waits out its whole timeout.
  const bool reached = WaitFor(a.Ms(3), [&] { return CheckState(control) == wanted; });
  const std::string state = CheckState(control);
  Print("check: " + state);
  return reached ? kDone
                 : Fail(kProgramFault, "waited " + Utf8(a.Text(3)) + " ms for " + Utf8(a.Text(1)) +
                                           " to be " + wanted + ", found it " + state);
}

int GetFocus(const Args&) {
  const HWND main = RequireMain();
  Print("focus: " + ControlName(FocusedId(main)));
  const HWND foreground = GetForegroundWindow();
  Print("foreground: " + (foreground != nullptr ? Quoted(TextOf(foreground)) : std::string("(none)")));
  return 0;
}

int IsEnabled(const Args&) {
  // Prints "no" while the main window is disabled for input.
  Print(std::string("enabled: ") + (IsWindowEnabled(RequireMain()) ? "yes" : "no"));
  return 0;
}

int PostClose(const Args&) {
  // Posted, so the command returns at once; "posted" does not mean the window has closed.
  PostMessageW(RequireMain(), WM_CLOSE, 0, 0);
  Print("posted: close");
  return 0;
}

int PostQuit(const Args&) {
  // WM_QUIT goes to the queue of the thread that owns the main window, not to the window itself.
  // Its wParam of 0 is the exit code the message loop receives.
  PostThreadMessageW(GetWindowThreadProcessId(RequireMain(), nullptr), WM_QUIT, 0, 0);
  Print("posted: quit");
  return 0;
}

int ScreenPoint(const Args& a) {
  RECT r{};
  GetWindowRect(RequireControl(a.Text(1)), &r);
  // The centre of the control's window rectangle in screen coordinates, with integer halving: left
  // 10 and right 31 give 20.
  Print("point: " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
  return 0;
}

int Resize(const Args& a) {
  const HWND main = RequireMain();
  // The size is the outer size, frame included. SWP_NOMOVE keeps the position and SWP_NOACTIVATE
  // leaves activation alone. The rectangle read back shows the size the window actually took.
  SetWindowPos(main, nullptr, 0, 0, a.Int(1), a.Int(2), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r{};
  GetWindowRect(main, &r);
  Print("rect: " + RectText(r));
  return 0;
}

int MoveTo(const Args& a) {
  const HWND main = RequireMain();
  // Moves only, keeping the size, z-order and activation. The read-back rectangle shows where the
  // window actually went.
  SetWindowPos(main, nullptr, a.Int(1), a.Int(2), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r{};
  GetWindowRect(main, &r);
  Print("rect: " + RectText(r));
  return 0;
}

int Maximize(const Args&) {
  const HWND main = RequireMain();
  PostMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // The wait is a fixed 5000 ms, while minimize takes its timeout as an argument.
  const bool zoomed = WaitFor(5000, [&] { return IsZoomed(main) != FALSE; });
  RECT r{};
  GetWindowRect(main, &r);
  Print(std::string("maximized: ") + (zoomed ? "yes" : "no") + " " + RectText(r));
  return zoomed ? kDone
                : Fail(kProgramFault, "waited 5000 ms for the main window to be maximised, it is not");
}

int Minimize(const Args& a) {
  const HWND main = RequireMain();
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool iconic = WaitFor(a.Ms(1), [&] { return IsIconic(main) != FALSE; });
  Print(std::string("minimized: ") + (iconic ? "yes" : "no"));
  return iconic ? kDone
                : Fail(kProgramFault,
                       "waited " + Utf8(a.Text(1)) + " ms for the main window to be minimized, it is not");
}

int GetMinimized(const Args&) {
  Print(std::string("minimized: ") + (IsIconic(RequireMain()) ? "yes" : "no"));
  return kDone;
}

int GetTopmost(const Args&) {
  // Reads WS_EX_TOPMOST from the extended style.
  const bool topmost = (GetWindowLongW(RequireMain(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  Print(std::string("topmost: ") + (topmost ? "yes" : "no"));
  return 0;
}

// Rows either name a function taking Args directly or wrap one in a lambda that parses the
// arguments first.
constexpr Command kCommands[] = {
    {L"wait-window", 2, "<caption> <timeout-ms>: a visible top-level window with that caption", &WaitWindow},
    {L"wait-front", 2,
     "<caption> <timeout-ms>: waits until the window in front has that caption: its caption and class",
     [](const Args& a) { return WaitFront(a.Text(1), a.Ms(2)); }},
    {L"count-windows", 1, "<caption>: how many visible top-level windows have that caption", &CountWindows},
    {L"get-text", 1, "<control>: the text of that control of the main window", &GetText},
    {L"wait-text", 3, "<control> <text> <timeout-ms>: waits until the control shows <text>", &WaitText},
    {L"get-check", 1, "<control>: checked, unchecked or indeterminate", &GetCheck},
    {L"wait-check", 3, "<control> <state> <timeout-ms>: waits until the check box is in that state",
     &WaitCheck},
    {L"get-focus", 0,
     "the row name of the control that has the keyboard focus (\"(none)\": none), and the caption of the "
     "foreground window",
     &GetFocus},
    {L"is-enabled", 0, "whether the main window accepts input", &IsEnabled},
    {L"post-close", 0, "posted WM_CLOSE to the main window", &PostClose},
    {L"post-quit", 0, "posted WM_QUIT (exit code 0) to the main window's thread", &PostQuit},
    {L"screen-point", 1, "<control>: the control's centre in screen coordinates: \"point: X Y\"",
     &ScreenPoint},
    {L"resize", 2, "<width> <height>: gives the main window that outer size", &Resize},
    {L"move-to", 2, "<x> <y>: moves the main window's top left corner there, in screen coordinates", &MoveTo},
    {L"maximize", 0, "maximises the main window", &Maximize},
    {L"minimize", 1, "<timeout-ms>: minimizes the main window (SC_MINIMIZE posted) and waits until it is",
     &Minimize},
    {L"get-minimized", 0, "whether the main window is minimized", &GetMinimized},
    {L"get-topmost", 0, "whether the main window's extended style has WS_EX_TOPMOST", &GetTopmost},
};

}  // namespace

std::span<const Command> WindowCommands() { return kCommands; }

}  // namespace quorvil::driver
