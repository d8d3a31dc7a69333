// quorvil-driver's keys and mouse: clicks and button releases posted to the main window's controls,
// keys posted to a control, the focus or a window, the timed release of a press, the Tab walk round
// the tab stops and the hover over every control for its hint.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver_base_win.h"
#include "window/controls.h"

namespace quorvil::driver {
namespace {

// time-mouseup's look, while a timed press runs.
constexpr DWORD kTimedLookMs = 100;

UINT ButtonUp(const std::wstring& which) {
  return which == L"left"     ? WM_LBUTTONUP
         : which == L"right"  ? WM_RBUTTONUP
         : which == L"middle" ? WM_MBUTTONUP
                              : 0;
}

// A key as posted: its virtual key, and whether it comes as a system key (WM_SYSKEYDOWN, Alt not
// held), as the system posts every key to an active window in which no control has the focus.
struct Key {
  UINT vk = 0;
  bool system = false;
};

void PostKey(HWND target, Key key) {
  const UINT scan = MapVirtualKeyW(key.vk, MAPVK_VK_TO_VSC);
  const auto down = static_cast<LPARAM>(1 | (scan << 16));
  const auto up = static_cast<LPARAM>(static_cast<LONG_PTR>(1 | (scan << 16) | (1u << 30) | (1u << 31)));
  PostMessageW(target, key.system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.vk, down);
  PostMessageW(target, key.system ? WM_SYSKEYUP : WM_KEYUP, key.vk, up);
}

Key KeyNamed(const std::wstring& key) {
  if (key == L"sys-escape") return Key{VK_ESCAPE, true};
  return Key{key == L"space"    ? VK_SPACE
             : key == L"return" ? VK_RETURN
             : key == L"tab"    ? VK_TAB
             : key == L"escape" ? VK_ESCAPE
                                : 0u};
}

// The window of `top`'s thread that has the keyboard focus when it is `top` or inside it; else `top`.
HWND FocusedIn(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) && info.hwndFocus != nullptr &&
      (info.hwndFocus == top || IsChild(top, info.hwndFocus))) {
    return info.hwndFocus;
  }
  return top;
}

// Control <control> of the main window, its focused window ("focus") or the main window itself ("main").
HWND KeyTarget(const std::wstring& which) {
  if (which == L"focus") return FocusedIn(RequireMain());
  if (which == L"main") return RequireMain();
  return RequireControl(which);
}

std::string Described(HWND window) {
  const int id = GetDlgCtrlID(window);
  return ClassOf(window) + (GetParent(window) != nullptr ? " " + ControlName(id) : std::string());
}

int TabWalk() {
  Checks checks;
  const HWND main = RequireMain();
  const std::vector<int> stops = ExpectedTabOrder();
  int focus = WaitFor(2000, [&] { return FocusedId(main); });
  Print("focus: " + ControlName(focus));
  checks.Equal(stops.front(), focus, "first tab stop has the focus when the window opens");
  std::vector<int> walked{focus};
  for (std::size_t i = 0; i < stops.size() && focus != 0; ++i) {
    const int from = focus;
    PostKey(GetDlgItem(main, from), Key{VK_TAB});
    focus = WaitFor(2000, [&] {
      const int now = FocusedId(main);
      return now != from ? now : 0;
    });
    walked.push_back(focus);
  }
  std::vector<int> expected = stops;
  expected.push_back(stops.front());
  checks.Equal(expected, walked, "Tab goes round the tab stops in tab order");
  return checks.Finish();
}

HWND VisibleTooltipOf(DWORD pid) {
  HWND tooltip = nullptr;
  while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
    DWORD owner_pid = 0;
    GetWindowThreadProcessId(tooltip, &owner_pid);
    if (owner_pid == pid && IsWindowVisible(tooltip)) return tooltip;
  }
  return nullptr;
}

int CheckHints() {
  Checks checks;
  const HWND main = RequireMain();
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  RECT client{};
  GetClientRect(main, &client);
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  for (const ControlSpec& spec : kControls) {
    const bool should_hint =
        !spec.hint.empty() && (spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton);
    // Only the hinted controls and one of each other kind: each miss costs the tooltip's delay.
    if (!should_hint && spec.id != quorvil::control_id::kStayText &&
        spec.id != quorvil::control_id::kStayBox && spec.id != quorvil::control_id::kCSCBox) {
      continue;
    }
    // Away from every control first, so the hint of the one before is gone.
    SetCursorPos(client.left + 2, client.top + 2);
    WaitFor(3000, [&] { return VisibleTooltipOf(pid) == nullptr; });
    RECT r{};
    GetWindowRect(GetDlgItem(main, spec.id), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The system merges moves still queued: the first must be taken before the second comes.
    if (!TakeQueuedInput(main)) {
      return Fail(kProgramFault, "the main window did not answer within " + std::to_string(kSendTimeoutMs) +
                                     " ms while the mouse was over " + std::string(spec.name));
    }
    SetCursorPos((r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2);
    // The hint's delay is half a second; twice that without one means there is none.
    const HWND tip = WaitFor(should_hint ? 4000 : 1000, [&] { return VisibleTooltipOf(pid); });
    const std::string text = tip != nullptr ? TextOf(tip) : std::string();
    Print("hint " + std::string(spec.name) + ": " + (tip != nullptr ? Quoted(text) : "(none)"));
    if (should_hint) {
      checks.Equal(std::string(spec.hint), text, std::string(spec.name) + " hint");
    } else {
      checks.Expect(tip == nullptr, std::string(spec.name) + " shows no hint");
    }
  }
  SetCursorPos(client.left + 2, client.top + 2);
  return checks.Finish();
}

// Posts the button release and answers the seconds until the program shows a box captioned
// `caption` (at most kTimedLookMs late), then the box. It looks only every kTimedLookMs: looking
// every few milliseconds is work for the wineserver, which the program's every call to an
// out-of-process editor goes through, during the very time being measured.
int TimeMouseUp(HWND control, UINT message, const std::wstring& caption, DWORD timeout_ms) {
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  PostMessageW(control, message, 0, CentreOf(control));
  const bool shown =
      WaitFor(
          timeout_ms, [&] { return FindVisible(L"#32770", caption); }, kTimedLookMs) != nullptr;
  QueryPerformanceCounter(&end);
  if (shown) {
    char seconds[64];
    std::snprintf(
        seconds, sizeof seconds, "seconds: %.3f",
        static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    Print(seconds);
  } else {
    Print("box: none");
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) +
                                   " ms after the release for a message box captioned " +
                                   Quoted(Utf8(caption)) + ", found none (" + VisibleWindows() + ")");
  }
  return WaitBox(caption, 0);
}

// A left press and release at the control's centre.
void PostLeftClick(HWND control) {
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(control));
  PostMessageW(control, WM_LBUTTONUP, 0, CentreOf(control));
}

int PostClick(const Args& a) {
  PostLeftClick(RequireControl(a.Text(1)));
  Print("posted: click");
  return 0;
}

int PostDoubleClick(const Args& a) {
  const HWND control = RequireControl(a.Text(1));
  PostLeftClick(control);
  PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, CentreOf(control));
  PostMessageW(control, WM_LBUTTONUP, 0, CentreOf(control));
  Print("posted: double click");
  return 0;
}

int PostMouseUp(const Args& a) {
  const HWND control = RequireControl(a.Text(1));
  const std::wstring which = a.Text(2);
  const UINT message = ButtonUp(which);
  if (message == 0) return Usage();
  PostMessageW(control, message, 0, CentreOf(control));
  Print("posted: " + Utf8(which) + " button up");
  return 0;
}

int TimeMouseUpCommand(const Args& a) {
  const HWND control = RequireControl(a.Text(1));
  const UINT message = ButtonUp(a.Text(2));
  if (message == 0) return Usage();
  return TimeMouseUp(control, message, a.Text(3), a.Ms(4));
}

int PostKeyCommand(const Args& a) {
  const Key key = KeyNamed(a.Text(2));
  if (key.vk == 0) return Usage();
  const HWND target = KeyTarget(a.Text(1));
  PostKey(target, key);
  Print("posted: " + Utf8(a.Text(2)) + " to " + Described(target));
  return 0;
}

int PostKeyWindow(const Args& a) {
  const Key key = KeyNamed(a.Text(2));
  if (key.vk == 0) return Usage();
  const HWND top = FindVisible(nullptr, a.Text(1));
  if (top == nullptr) {
    Print("window: none");
    return Fail(kProgramFault, "looked for a visible window captioned " + Quoted(Utf8(a.Text(1))) +
                                   ", found none (" + VisibleWindows() + ")");
  }
  const HWND target = FocusedIn(top);
  PostKey(target, key);
  Print("posted: " + Utf8(a.Text(2)) + " to " + Described(target));
  return 0;
}

constexpr Command kCommands[] = {
    {L"post-click", 1, "<control>: posted left press and release at the control's centre", &PostClick},
    {L"post-dblclick", 1, "<control>: posted left double click at the control's centre", &PostDoubleClick},
    {L"post-mouseup", 2, "<control> left|right|middle: posted button release at the control's centre",
     &PostMouseUp},
    {L"time-mouseup", 4,
     "<control> left|right|middle <caption> <timeout-ms>: posted button release, then waits for a message "
     "box with that caption: the seconds from the post to the box (looked for every 100 ms), then the box",
     &TimeMouseUpCommand},
    {L"post-key", 2,
     "<control>|focus|main <key>: posted key press and release to the control, to the one with the "
     "keyboard focus (the main window when none has it), or to the main window; <key>: space, return, "
     "tab, escape or sys-escape (Esc as the system posts it to an active window in which nothing has the "
     "focus: WM_SYSKEYDOWN, no Alt)",
     &PostKeyCommand},
    {L"post-key-window", 2,
     "<caption> <key>: the same to the focused window of the visible top-level window with that caption "
     "(itself when none of it has the focus)",
     &PostKeyWindow},
    {L"tab-walk", 0, "presses Tab from the focused control round all tab stops",
     [](const Args&) { return TabWalk(); }},
    {L"check-hints", 0, "hovers over every control and reads the hint that shows",
     [](const Args&) { return CheckHints(); }},
};

}  // namespace

std::span<const Command> InputCommands() { return kCommands; }

}  // namespace quorvil::driver
