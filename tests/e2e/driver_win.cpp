// quorvil-driver: reads and presses Quorvil's windows from outside, for the Wine end-to-end tests.
// Every command prints "key: value" lines (UTF-8) and exits with a status that says how it ended:
//   0  done;
//   1  the program's fault: a check failed, or what it looked or waited for did not come;
//   2  wrong use: an unknown command, a missing argument, a control name the table does not have;
//   3  the environment: the system would not do what the driver asked of it (start a program, load
//      the hook, open a process), or the driver itself crashed.
// Every way of ending with 1, 2 or 3 prints one line "error: <command>: <why>", saying what it looked
// for and what it found. On its standard error the driver writes "quorvil-driver: started <command>"
// first, so that a test can tell a driver that Wine never ran from one that failed. A <control> of the
// main window is its row name in the control table (window/controls.def): StayBox, AdjoinButton, ...
//
//   run-watch <exe> <timeout-ms>        starts <exe>, records every top-level window of it that
//                                       becomes visible until it ends; prints them and its exit code
//   wait-box <caption> <timeout-ms>     a message box (#32770) with that caption: text, icon, buttons,
//                                       owner and whether the owner is enabled
//   no-box <caption>                    fails if such a box is visible now
//   click-ok <caption>                  presses the box's OK button (posted BM_CLICK)
//   click-yes <caption>, click-no <caption>
//                                       presses a question box's Yes or No button (posted BM_CLICK)
//   wait-gone <caption> <timeout-ms>    waits until no visible box has that caption
//   wait-window <caption> <timeout-ms>  a visible top-level window with that caption
//   get-text <control>                  the text of that control of the main window
//   wait-text <control> <text> <timeout-ms>
//                                       waits until the control shows <text>
//   get-check <control>                 checked, unchecked or indeterminate
//   wait-check <control> <state> <timeout-ms>
//                                       waits until the check box is in that state
//   get-focus                           the row name of the control that has the keyboard focus
//                                       ("(none)": none), and the caption of the foreground window
//   is-enabled                          whether the main window accepts input
//   post-click <control>                posted left press and release at the control's centre
//   post-mouseup <control> left|right|middle
//                                       posted button release at the control's centre
//   post-key <control>|focus|main <key> posted key press and release to the control, to the one with
//                                       the keyboard focus (the main window when none has it), or to
//                                       the main window; <key>: space, return, tab, escape or
//                                       sys-escape (Esc as the system posts it to an active window
//                                       in which nothing has the focus: WM_SYSKEYDOWN, no Alt)
//   post-key-window <caption> <key>     the same to the focused window of the visible top-level window
//                                       with that caption (itself when none of it has the focus)
//   time-mouseup <control> left|right|middle <caption> <timeout-ms>
//                                       posted button release, then waits for a message box with that
//                                       caption: the seconds from the post to the box (looked for
//                                       every 100 ms), then the box
//   post-close                          posted WM_CLOSE to the main window
//   post-quit                           posted WM_QUIT (exit code 0) to the main window's thread
//   screen-point <control>              the control's centre in screen coordinates: "point: X Y"
//   dump-window                         the main window and every child: id, class, text, rect in
//                                       client coordinates, style bits
//   check-layout [exe]                  compares the window with the program's control table at the
//                                       driver's DPI; with the exe, also the logo's pixels at 96 dpi;
//                                       prints the window's monitor and work area as the driver sees them
//   check-controls [exe]                the same without the window's own place, size and styles
//   check-exe <exe>                     the program file's icon, version information and manifest
//   post-dblclick <control>             posted left double click at the control's centre
//   resize <width> <height>             gives the main window that outer size
//   maximize                            maximises the main window
//   tab-walk                            presses Tab from the focused control round all tab stops
//   check-hints                         hovers over every control and reads the hint that shows
//   choose <caption> <control> [row]    in the stand-in's window (its control by its name in
//                                       standin/window_layout.h): a click of that button, or the
//                                       choice of that row of that list box (sent notifications)
//   place <caption> <control> [row]     where that control of the stand-in's window draws, in the
//                                       window's client coordinates: "place: X Y W H" (with a row,
//                                       that row of the list); the map also "drawing: X Y W H", its
//                                       drawing above the legend
//   serve                               runs the commands it reads, one a line, words separated by
//                                       tabs, each followed by "end: <status>"
//   get-fast-search                     the main window's system-menu item "Fast search", read inside the
//                                       program (quorvil-menu-hook.dll beside the driver): whether it
//                                       is there, its text, check, whether it is greyed, and its place
//   post-fast-search                    posted WM_SYSCOMMAND with that item's command id, once the main
//                                       window takes input
//   get-search-report                   the same of the item "Search report..."
//   post-search-report                  posted WM_SYSCOMMAND with that item's command id, once the
//                                       main window takes input
//   read-report <timeout-ms>            waits for the search report's dialog: its owner, its rect and
//                                       its text box's client width, the width its longest line needs in
//                                       the dialog's font at the driver's DPI, its monitor and work area
//                                       as the driver sees them, and its text
//   report-copy                         presses the dialog's Copy (posted BM_CLICK) and answers whether
//                                       the clipboard then holds the dialog's text
//   clear-clipboard                     empties the clipboard
//   report-clipboard <timeout-ms>       waits until the clipboard holds the dialog's text (typed
//                                       Ctrl+A, Ctrl+C)
//   report-heading <start> <timeout-ms> waits until the first line of the press the report's dialog
//                                       shows begins with <start>: that line, and its Earlier and
//                                       Later buttons (text, enabled or greyed)
//   wait-front <caption> <timeout-ms>   waits until the window in front has that caption: its caption
//                                       and class
//   get-adjoin-key                      the same of the item "Adjoin key..." (its text names the key)
//   post-adjoin-key                     posted WM_SYSCOMMAND with that item's command id, once the main
//                                       window takes input
//   get-keep-on-top                     the same of the item "Keep on top"
//   post-keep-on-top                    posted WM_SYSCOMMAND with that item's command id, once the main
//                                       window takes input
//   get-topmost                         whether the main window's extended style has WS_EX_TOPMOST
//   key-dialog <timeout-ms>             waits for the adjoin key's dialog: its owner, the hot-key
//                                       control's value and its centre on the screen ("key point:
//                                       X Y"), its line, its AltGr line (empty when none
//                                       shows), its buttons, and whether every child lies within it
//                                       and both lines fit their text at the driver's DPI
//   set-hot-key <value>                 gives the dialog's hot-key control that value (HKM_SETHOTKEY)
//   post-button <caption> <id>          posted BM_CLICK to button <id> of the visible dialog (#32770)
//                                       with that caption
//   hold-key <value> <timeout-ms>       registers the hot key of the hot-key control's <value> for the
//                                       driver's own thread, as another program would hold it, prints
//                                       "held: yes", and holds it until release-key or the timeout
//   release-key                         ends a hold-key
//   monitor                             the primary monitor and its work area, as this process sees
//                                       them: "monitor: X,Y WxH", "work area: X,Y WxH"
//   wait-monitor <W>x<H> <timeout-ms>   waits until the primary monitor is W x H at 0,0, as this
//                                       process sees it; prints the last seen
//   hold-desktop <timeout-ms>           joins the desktop (its explorer started and idle, as for any
//                                       program), prints "desktop: held" and keeps it until the timeout
//   proc-stats <exe name|caption>       a running program's memory (private bytes, pagefile usage,
//                                       working set, committed private regions), GDI and USER
//                                       objects, kernel handles, windows and threads, found by its
//                                       file name or a window caption

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu_hook_win.h"
#include "quorvil_version.h"
#include "resource_ids.h"
#include "standin/window_layout.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "window/adjoin_key.h"
#include "window/adjoin_key_dialog_win.h"
#include "window/controls.h"
#include "window/font_face.h"
#include "window/font_win.h"
#include "window/report_dialog_win.h"
#include "window/system_menu_items.h"

namespace {

using quorvil::ControlKind;
using quorvil::ControlSpec;
using quorvil::kControls;
using quorvil::kWindow;

constexpr DWORD kPollMs = 10;
// time-mouseup's, while a timed press runs.
constexpr DWORD kTimedLookMs = 100;
// How long a message sent to another program's window may wait for its answer.
constexpr UINT kSendTimeoutMs = 10000;

// A command's exit status (see the head of this file).
enum Status : int { kDone = 0, kProgramFault = 1, kWrongUse = 2, kEnvironment = 3 };

// The command being run, for the reason lines.
std::string g_command;

std::string Utf8(std::wstring_view text) { return quorvil::win::ToUtf8(text); }

std::wstring Wide(std::string_view text) { return quorvil::win::ToUtf16(text); }

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Hex(unsigned long value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", value);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return Utf8(name);
}

// Text through WM_GETTEXT, which crosses process boundaries; none when the window did not answer
// within kSendTimeoutMs (a busy machine can hold a program's answer back for a second or two).
std::optional<std::string> AnsweredTextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &length) == 0)
    return std::nullopt;
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                          kSendTimeoutMs, &copied) == 0)
    return std::nullopt;
  text.resize(copied);
  return Utf8(text);
}

// The same, "" when the window did not answer.
std::string TextOf(HWND hwnd) { return AnsweredTextOf(hwnd).value_or(std::string()); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Ends a command that failed: one line saying why, and the status.
int Fail(Status status, const std::string& why) {
  Print("error: " + g_command + ": " + why);
  return status;
}

// What a lookup found instead: the captions of the visible top-level windows, in z-order.
std::string VisibleWindows() {
  std::string list;
  int count = 0;
  for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
    if (!IsWindowVisible(top)) continue;
    wchar_t title[128] = {};
    GetWindowTextW(top, title, 128);  // reads the caption without sending the window a message
    if (title[0] == L'\0') continue;
    if (++count <= 8) list += (list.empty() ? "" : ", ") + Quoted(Utf8(title));
  }
  if (count > 8) list += ", and " + std::to_string(count - 8) + " more";
  return count == 0 ? "no visible captioned window" : "visible: " + list;
}

bool SameClass(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

HWND FindVisible(const wchar_t* window_class, const std::wstring& caption) {
  HWND found = nullptr;
  while ((found = FindWindowExW(nullptr, found, window_class, caption.c_str())) != nullptr) {
    if (IsWindowVisible(found)) return found;
  }
  return nullptr;
}

template <typename Probe>
auto WaitFor(DWORD timeout_ms, Probe probe, DWORD poll_ms = kPollMs) -> decltype(probe()) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    if (auto result = probe()) return result;
    if (GetTickCount64() >= end) return probe();
    Sleep(poll_ms);
  }
}

// Returns once the thread of `window` has taken the input queued for it before the call: a message
// sent to it is handled when its loop next asks for a message, which then takes the queued input and
// dispatches it; the answer to a second send comes only when the loop asks again after that. False
// when the thread did not answer within kSendTimeoutMs.
bool TakeQueuedInput(HWND window) {
  DWORD_PTR ignored = 0;
  for (int round = 0; round < 2; ++round) {
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &ignored) == 0) return false;
  }
  return true;
}

HWND MainWindow() { return FindWindowW(nullptr, Wide(kWindow.caption).c_str()); }

HWND RequireMain() {
  const HWND main = MainWindow();
  if (main == nullptr) {
    std::exit(Fail(kProgramFault, "looked for the main window captioned " +
                                      Quoted(std::string(kWindow.caption)) + ", found none (" +
                                      VisibleWindows() + ")"));
  }
  return main;
}

// The ID of the control table's row named `name` (StayBox, AdjoinButton, ...). A name the table does
// not have is wrong use: the driver ends with 2.
int ControlIdNamed(const std::wstring& name) {
  const std::string wanted = Utf8(name);
  for (const ControlSpec& spec : kControls) {
    if (spec.name == wanted) return spec.id;
  }
  std::exit(
      Fail(kWrongUse, "no control named " + Quoted(wanted) + " in the control table (window/controls.def)"));
}

// The row name of control `id`, "(none)" for 0, the number itself for an ID the table does not have.
std::string ControlName(int id) {
  if (id == 0) return "(none)";
  for (const ControlSpec& spec : kControls) {
    if (spec.id == id) return std::string(spec.name);
  }
  return std::to_string(id);
}

// The main window's control of the table's row named `name`.
HWND RequireControl(const std::wstring& name) {
  const int id = ControlIdNamed(name);  // a wrong name is wrong use, with or without the window
  const HWND control = GetDlgItem(RequireMain(), id);
  if (control == nullptr) {
    std::exit(Fail(kProgramFault, "looked for control " + Utf8(name) + " (id " + std::to_string(id) +
                                      ") in the main window, found none"));
  }
  return control;
}

int ParseInt(const wchar_t* text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }

UINT ButtonUp(const std::wstring& which) {
  return which == L"left"     ? WM_LBUTTONUP
         : which == L"right"  ? WM_RBUTTONUP
         : which == L"middle" ? WM_MBUTTONUP
                              : 0;
}

RECT ClientRectOf(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LPARAM CentreOf(HWND control) {
  RECT rect{};
  GetClientRect(control, &rect);
  return MAKELPARAM(rect.right / 2, rect.bottom / 2);
}

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

UINT DriverDpi() {
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  return static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY));
}

int Scaled(int v, UINT dpi) { return MulDiv(v, static_cast<int>(dpi), kWindow.layout_dpi); }

// ----------------------------------------------------------------------------------------------
// Checks

class Checks {
 public:
  void Expect(bool ok, const std::string& what, const std::string& detail = "") {
    Print(std::string(ok ? "ok: " : "FAIL: ") + what + (detail.empty() ? "" : " (" + detail + ")"));
    if (!ok && failures_++ == 0) first_failure_ = what;
  }
  template <typename T>
  void Equal(const T& expected, const T& actual, const std::string& what, const std::string& detail = "") {
    Expect(expected == actual, what, detail);
    if (!(expected == actual)) Print("  expected " + Show(expected) + ", got " + Show(actual));
  }
  int Finish() const {
    Print("failures: " + std::to_string(failures_));
    if (failures_ == 0) return kDone;
    return Fail(kProgramFault, std::to_string(failures_) + " check(s) failed, the first: " + first_failure_);
  }

 private:
  static std::string Show(const std::string& v) { return Quoted(v); }
  static std::string Show(long v) { return std::to_string(v); }
  static std::string Show(int v) { return std::to_string(v); }
  static std::string Show(bool v) { return v ? "true" : "false"; }
  static std::string Show(const std::vector<int>& v) {
    std::string out;
    for (int i : v) out += (out.empty() ? "" : " ") + std::to_string(i);
    return "[" + out + "]";
  }
  int failures_ = 0;
  std::string first_failure_;
};

// ----------------------------------------------------------------------------------------------
// run-watch

struct Seen {
  std::string window_class;
  std::string title;
  bool visible = false;
};

std::map<HWND, Seen>* g_seen = nullptr;
DWORD g_watched_pid = 0;

void Record(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != g_watched_pid || GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return;
  Seen& seen = (*g_seen)[hwnd];
  if (seen.window_class.empty()) seen.window_class = ClassOf(hwnd);
  const std::string title = TextOf(hwnd);
  if (!title.empty()) seen.title = title;
  if (IsWindowVisible(hwnd)) seen.visible = true;
}

BOOL CALLBACK RecordEach(HWND hwnd, LPARAM) {
  Record(hwnd);
  return TRUE;
}

void CALLBACK OnShow(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (hwnd != nullptr && object == OBJID_WINDOW && child == CHILDID_SELF) Record(hwnd);
}

std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path[0] == L'/') {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    path = L"Z:" + path;
  }
  return path;
}

int RunWatch(const std::wstring& exe, DWORD timeout_ms) {
  const std::wstring path = WindowsPath(exe);
  std::wstring command_line = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return Fail(kEnvironment, "cannot start " + Utf8(path) + ": error " + std::to_string(GetLastError()));
  }
  const quorvil::win::UniqueKernelHandle process_handle(process.hProcess);
  const quorvil::win::UniqueKernelHandle thread_handle(process.hThread);
  std::map<HWND, Seen> seen;
  g_seen = &seen;
  g_watched_pid = process.dwProcessId;
  // Catches windows shown and hidden between two polls; polling covers a hook that misses.
  quorvil::win::UniqueWinEventHook hook(SetWinEventHook(
      EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, &OnShow, process.dwProcessId, 0, WINEVENT_OUTOFCONTEXT));
  Print("started: " + std::to_string(process.dwProcessId));
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  bool ended = false;
  while (!ended && GetTickCount64() < end) {
    EnumWindows(&RecordEach, 0);
    const DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, kPollMs, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) ended = true;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  hook.Reset();
  int shown = 0;
  for (const auto& [hwnd, window] : seen) {
    if (window.visible) ++shown;
    Print(std::string(window.visible ? "shown: " : "hidden: ") + window.window_class + " " +
          Quoted(window.title));
  }
  Print("shown-count: " + std::to_string(shown));
  if (!ended) {
    Print("exit: timeout");
    TerminateProcess(process.hProcess, 255);
    return Fail(kProgramFault, "the program still ran after " + std::to_string(timeout_ms) + " ms; ended it");
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  Print("exit: " + std::to_string(code));
  return 0;
}

// ----------------------------------------------------------------------------------------------
// Message boxes

struct BoxParts {
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  bool icon = false;
};

BOOL CALLBACK CollectBoxPart(HWND child, LPARAM data) {
  auto& parts = *reinterpret_cast<BoxParts*>(data);
  const std::string window_class = ClassOf(child);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
  if (SameClass(window_class, "Button")) {
    if (IsWindowVisible(child)) parts.buttons.push_back(TextOf(child));
  } else if (SameClass(window_class, "Static")) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      DWORD_PTR icon = 0;
      SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &icon);
      if (IsWindowVisible(child) && icon != 0) parts.icon = true;
    } else {
      const std::string text = TextOf(child);
      if (!text.empty() && IsWindowVisible(child)) parts.texts.push_back(text);
    }
  }
  return TRUE;
}

int WaitBox(const std::wstring& caption, DWORD timeout_ms) {
  const HWND box = WaitFor(timeout_ms, [&] { return FindVisible(L"#32770", caption); });
  if (box == nullptr) {
    Print("box: none");
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for a message box captioned " +
                                   Quoted(Utf8(caption)) + ", found none (" + VisibleWindows() + ")");
  }
  BoxParts parts;
  EnumChildWindows(box, &CollectBoxPart, reinterpret_cast<LPARAM>(&parts));
  std::string text;
  for (const std::string& t : parts.texts) text += (text.empty() ? "" : " | ") + t;
  std::string buttons;
  for (const std::string& b : parts.buttons) buttons += (buttons.empty() ? "" : " ") + b;
  const HWND owner = GetWindow(box, GW_OWNER);
  Print("box: found");
  Print("caption: " + TextOf(box));
  Print("text: " + text);
  Print(std::string("icon: ") + (parts.icon ? "present" : "none"));
  Print("buttons: " + buttons);
  Print("owner: " + (owner != nullptr ? TextOf(owner) : std::string("(none)")));
  if (owner != nullptr) Print(std::string("owner-enabled: ") + (IsWindowEnabled(owner) ? "yes" : "no"));
  return 0;
}

int ClickOk(const std::wstring& caption) {
  const HWND box = FindVisible(L"#32770", caption);
  const HWND ok = box != nullptr ? GetDlgItem(box, IDOK) : nullptr;
  if (ok == nullptr) {
    Print("clicked: none");
    return Fail(kProgramFault,
                std::string("looked for the OK button of a message box captioned ") + Quoted(Utf8(caption)) +
                    ", found " +
                    (box == nullptr ? "no such box (" + VisibleWindows() + ")" : "the box without one"));
  }
  const std::string text = TextOf(ok);
  PostMessageW(ok, BM_CLICK, 0, 0);
  Print("clicked: " + text);
  return 0;
}

// A question box's Yes (IDYES) or No (IDNO) button, pressed as click-ok presses OK.
int ClickAnswer(const std::wstring& caption, int id) {
  const HWND box = FindVisible(L"#32770", caption);
  const HWND button = box != nullptr ? GetDlgItem(box, id) : nullptr;
  if (button == nullptr) {
    Print("clicked: none");
    return Fail(kProgramFault,
                std::string("looked for the ") + (id == IDYES ? "Yes" : "No") +
                    " button of a box captioned " + Quoted(Utf8(caption)) + ", found " +
                    (box == nullptr ? "no such box (" + VisibleWindows() + ")" : "the box without one"));
  }
  const std::string text = TextOf(button);
  PostMessageW(button, BM_CLICK, 0, 0);
  Print("clicked: " + text);
  return 0;
}

// ----------------------------------------------------------------------------------------------
// The main window

std::string StyleNames(DWORD style, const std::string& window_class) {
  std::string names;
  auto add = [&](bool on, const char* name) {
    if (on) names += (names.empty() ? "" : "|") + std::string(name);
  };
  add(style & WS_VISIBLE, "VISIBLE");
  add(style & WS_DISABLED, "DISABLED");
  add(style & WS_TABSTOP, "TABSTOP");
  add(style & WS_BORDER, "BORDER");
  if (SameClass(window_class, "Static")) {
    const DWORD type = style & SS_TYPEMASK;
    add(type == SS_LEFT, "SS_LEFT");
    add(type == SS_LEFTNOWORDWRAP, "SS_LEFTNOWORDWRAP");
    add(type == SS_BITMAP, "SS_BITMAP");
    add(type == SS_ICON, "SS_ICON");
    add(style & SS_NOTIFY, "SS_NOTIFY");
    add(style & SS_CENTERIMAGE, "SS_CENTERIMAGE");
    add(style & SS_NOPREFIX, "SS_NOPREFIX");
  } else if (SameClass(window_class, "Button")) {
    const DWORD type = style & BS_TYPEMASK;
    add(type == BS_PUSHBUTTON, "BS_PUSHBUTTON");
    add(type == BS_DEFPUSHBUTTON, "BS_DEFPUSHBUTTON");
    add(type == BS_AUTOCHECKBOX, "BS_AUTOCHECKBOX");
    add(type == BS_OWNERDRAW, "BS_OWNERDRAW");
  }
  return names;
}

std::vector<HWND> ChildrenInZOrder(HWND main) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(main, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

int DumpWindow() {
  const HWND main = RequireMain();
  RECT outer{};
  GetWindowRect(main, &outer);
  RECT client{};
  GetClientRect(main, &client);
  Print("window: class=" + ClassOf(main) + " text=" + Quoted(TextOf(main)) + " rect=" + RectText(outer) +
        " client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
        " style=" + Hex(static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE))) +
        " exstyle=" + Hex(static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE))) +
        " dpi=" + std::to_string(DriverDpi()));
  for (HWND child : ChildrenInZOrder(main)) {
    const std::string window_class = ClassOf(child);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    std::string line = "control: id=" + std::to_string(GetDlgCtrlID(child)) + " class=" + window_class +
                       " text=" + Quoted(TextOf(child)) + " rect=" + RectText(ClientRectOf(child, main)) +
                       " style=" + Hex(style) + " " + StyleNames(style, window_class);
    if (SameClass(window_class, "Button") && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
      line += SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
    }
    Print(line);
  }
  return 0;
}

std::vector<int> ExpectedTabOrder() {
  std::vector<const ControlSpec*> stops;
  for (const ControlSpec& spec : kControls) {
    if (spec.tab_order >= 0) stops.push_back(&spec);
  }
  std::sort(stops.begin(), stops.end(),
            [](const ControlSpec* a, const ControlSpec* b) { return a->tab_order < b->tab_order; });
  std::vector<int> ids;
  for (const ControlSpec* spec : stops) ids.push_back(spec->id);
  return ids;
}

COLORREF ToColorRef(quorvil::Rgb c) { return RGB(c.r, c.g, c.b); }

// A copy of part of the screen, one COLORREF-ordered pixel per entry.
class ScreenShot {
 public:
  ScreenShot(const RECT& area)
      : area_(area), width_(area.right - area.left), height_(area.bottom - area.top) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
    const quorvil::win::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width_;
    format.bmiHeader.biHeight = -height_;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const quorvil::win::UniqueBitmap bitmap(
        CreateDIBSection(screen.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width_, height_, screen.get(), area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] = RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue);
    }
  }
  // x and y relative to the area.
  COLORREF At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  RECT area_;
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
};

std::string ColourText(COLORREF c) {
  return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + ")";
}

// The logo as the program's resources hold it, read from the exe without running it.
std::vector<COLORREF> LogoFromExe(const std::wstring& exe, int& width, int& height) {
  std::vector<COLORREF> pixels;
  const quorvil::win::UniqueModule module(LoadLibraryExW(
      WindowsPath(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return pixels;
  const quorvil::win::UniqueBitmap bitmap(static_cast<HBITMAP>(
      LoadImageW(module.get(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (bitmap) {
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<RGBQUAD> quads(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
    GetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(height), quads.data(), &format,
              DIB_RGB_COLORS);
    for (const RGBQUAD& q : quads) pixels.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  }
  return pixels;
}

struct IconEntry {
  int width = 0;
  int height = 0;
  int colours = 0;
  int bits = 0;
};

// The first image of the program's icon, as its group resource describes it.
IconEntry IconFromExe(const std::wstring& exe) {
  IconEntry entry;
  const quorvil::win::UniqueModule module(
      LoadLibraryExW(WindowsPath(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return entry;
  const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(IDI_QUORVIL), RT_GROUP_ICON);
  const HGLOBAL loaded = found != nullptr ? LoadResource(module.get(), found) : nullptr;
  const auto* bytes = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  // GRPICONDIR: reserved, type, count (3 WORDs), then 14-byte entries.
  if (bytes != nullptr && SizeofResource(module.get(), found) >= 6 + 14 && bytes[4] >= 1) {
    const BYTE* first = bytes + 6;
    entry.width = first[0] == 0 ? 256 : first[0];
    entry.height = first[1] == 0 ? 256 : first[1];
    entry.colours = first[2];
    entry.bits = first[6] | (first[7] << 8);
  }
  return entry;
}

// The window itself: caption, styles, place and outer size.
void CheckWindowItself(Checks& checks, HWND main, UINT dpi) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE));
  const auto exstyle = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE));
  checks.Equal(std::string(kWindow.caption), TextOf(main), "window caption");
  checks.Expect((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW, "overlapped sizeable window",
                "caption, system menu, sizing frame, minimise, maximise");
  checks.Expect((style & WS_VISIBLE) != 0, "window visible");
  checks.Expect((exstyle & WS_EX_TOPMOST) == 0, "window not topmost");
  checks.Expect(GetMenu(main) == nullptr, "window has no menu");
  RECT outer{};
  GetWindowRect(main, &outer);
  checks.Equal(static_cast<long>(Scaled(kWindow.left, dpi)), outer.left, "window left");
  checks.Equal(static_cast<long>(Scaled(kWindow.top, dpi)), outer.top, "window top");
  RECT frame96{0, 0, 0, 0};
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame96, style & ~WS_VISIBLE, FALSE, exstyle, 96);
  AdjustWindowRectExForDpi(&frame, style & ~WS_VISIBLE, FALSE, exstyle, dpi);
  const long frame_w96 = frame96.right - frame96.left;
  const long frame_h96 = frame96.bottom - frame96.top;
  const long expected_w = Scaled(kWindow.outer_width - frame_w96, dpi) + (frame.right - frame.left);
  const long expected_h = Scaled(kWindow.outer_height - frame_h96, dpi) + (frame.bottom - frame.top);
  checks.Equal(expected_w, outer.right - outer.left, "window outer width");
  checks.Equal(expected_h, outer.bottom - outer.top, "window outer height");
}

void CheckScreen(Checks& checks, HWND main, const std::vector<HWND>& children, const std::wstring& exe,
                 UINT dpi) {
  RECT client{};
  GetClientRect(main, &client);
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const ScreenShot shot(client);
  const COLORREF ground = ToColorRef(kWindow.background);
  std::vector<RECT> rects;
  for (HWND child : children) rects.push_back(ClientRectOf(child, main));
  long off_ground = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const POINT p{x, y};
      const bool covered =
          std::any_of(rects.begin(), rects.end(), [&](const RECT& r) { return PtInRect(&r, p); });
      if (!covered && shot.At(x, y) != ground) ++off_ground;
    }
  }
  checks.Equal(0L, off_ground, "pixels outside the controls that are not the maroon ground");
  for (const ControlSpec& spec : kControls) {
    const RECT r = ClientRectOf(GetDlgItem(main, spec.id), main);
    const std::string name = std::string(spec.name);
    if (spec.kind == ControlKind::kLabel) {
      const COLORREF ink = spec.font_color ? ToColorRef(*spec.font_color) : GetSysColor(COLOR_WINDOWTEXT);
      long inked = 0;
      long other = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = shot.At(x, y);
          if (c == ink) ++inked;
          if (c != ink && c != ground) ++other;
        }
      }
      checks.Expect(inked > 0, name + " text drawn in " + ColourText(ink), std::to_string(inked) + " pixels");
      const long area = (r.right - r.left) * (r.bottom - r.top);
      checks.Expect(other * 4 < area, name + " drawn on the maroon ground",
                    std::to_string(other) + " of " + std::to_string(area) + " pixels are neither");
    } else if (spec.kind == ControlKind::kPanel) {
      checks.Equal(ColourText(RGB(0, 0, 0)), ColourText(shot.At(r.left, r.top)), name + " border, top left");
      checks.Equal(ColourText(RGB(0, 0, 0)), ColourText(shot.At(r.right - 1, r.bottom - 1)),
                   name + " border, bottom right");
      checks.Equal(ColourText(RGB(255, 255, 255)), ColourText(shot.At(r.left + 2, r.top + 2)),
                   name + " ground inside");
    } else if (spec.kind == ControlKind::kImage && !exe.empty() && dpi == 96) {
      int width = 0;
      int height = 0;
      const std::vector<COLORREF> logo = LogoFromExe(exe, width, height);
      checks.Expect(!logo.empty(), "logo read from the program's resources");
      if (logo.empty()) continue;
      checks.Equal(RectText(RECT{0, 0, width, height}),
                   RectText(RECT{0, 0, r.right - r.left, r.bottom - r.top}),
                   name + " at the bitmap's natural size");
      long differ = 0;
      for (int y = 0; y < std::min<int>(height, r.bottom - r.top); ++y) {
        for (int x = 0; x < std::min<int>(width, r.right - r.left); ++x) {
          if (shot.At(r.left + x, r.top + y) != logo[static_cast<std::size_t>(y * width + x)]) ++differ;
        }
      }
      checks.Equal(0L, differ, name + " pixels that differ from the logo bitmap");
    }
  }
}

// The window's font at `dpi` as the program makes it (a font does not cross processes): whether the
// system has the face the window asks for, the face drawn in, and whether it is a bitmap font.
std::string WindowFontSeen(UINT dpi) {
  const quorvil::win::UniqueFont font = quorvil::MakeFont({.face = kWindow.font_face,
                                                           .look_alikes = quorvil::kSansLookAlikes,
                                                           .height = Scaled(kWindow.font_height, dpi),
                                                           .bold = kWindow.font_bold});
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(screen.get(), font.get());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen.get(), LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  const bool vector = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  return Quoted(std::string(kWindow.font_face)) +
         (quorvil::FaceInstalled(kWindow.font_face) ? " there" : " missing") + ", drawn in " +
         Quoted(Utf8(face)) + (vector ? " outline" : " bitmap") + ", weight " +
         std::to_string(metrics.tmWeight) + ", " + std::to_string(metrics.tmHeight) + " px high, " +
         std::to_string(metrics.tmAveCharWidth) + " px average width";
}

// A rect as "X,Y WxH".
std::string PlaceOf(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// The monitor of `window` (the primary one for none) and its work area, as this process sees them:
// Wine may report another monitor than the X screen to a program that asks too early.
void PrintMonitor(HWND window) {
  const HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
    Print("monitor: unknown (error " + std::to_string(GetLastError()) + ")");
    return;
  }
  Print("monitor: " + PlaceOf(info.rcMonitor));
  Print("work area: " + PlaceOf(info.rcWork));
}

int WaitMonitor(const std::wstring& size, DWORD timeout_ms) {
  const std::wstring wanted = L"0,0 " + size;
  std::string seen;
  const bool found = WaitFor(
      timeout_ms,
      [&] {
        MONITORINFO info{};
        info.cbSize = sizeof(MONITORINFO);
        if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
          seen = "none";
          return false;
        }
        seen = PlaceOf(info.rcMonitor);
        return Wide(seen) == wanted;
      },
      100);
  PrintMonitor(nullptr);
  return found ? kDone
               : Fail(kEnvironment, "waited " + std::to_string(timeout_ms) + " ms for a primary monitor of " +
                                        Utf8(wanted) + ", Wine reports " + seen);
}

int HoldDesktop(DWORD timeout_ms) {
  if (GetDesktopWindow() == nullptr) return Fail(kEnvironment, "GetDesktopWindow answered no desktop");
  Print("desktop: held");
  Sleep(timeout_ms);  // ended sooner with the prefix's other processes
  return kDone;
}

int CheckLayout(const std::wstring& exe, bool whole_window) {
  Checks checks;
  const HWND main = RequireMain();
  const UINT dpi = DriverDpi();
  Print("dpi: " + std::to_string(dpi));
  PrintMonitor(main);
  Print("window font: " + WindowFontSeen(dpi));
  if (whole_window) CheckWindowItself(checks, main, dpi);

  // The controls, one by one.
  std::vector<HWND> children = ChildrenInZOrder(main);
  checks.Equal(static_cast<int>(kControls.size()), static_cast<int>(children.size()),
               "number of child windows");
  for (const ControlSpec& spec : kControls) {
    const std::string name = std::string(spec.name) + " (" + std::to_string(spec.id) + ")";
    const HWND child = GetDlgItem(main, spec.id);
    checks.Expect(child != nullptr, name + " exists");
    if (child == nullptr) continue;
    const bool is_button = spec.kind == ControlKind::kPushButton || spec.kind == ControlKind::kCheckBox;
    const std::string window_class = ClassOf(child);
    checks.Expect(SameClass(window_class, is_button ? "Button" : "Static"), name + " class", window_class);
    checks.Equal(std::string(spec.caption), TextOf(child), name + " text");
    const RECT rect = ClientRectOf(child, main);
    const RECT expected{Scaled(spec.left, dpi), Scaled(spec.top, dpi),
                        Scaled(spec.left, dpi) + Scaled(spec.width, dpi),
                        Scaled(spec.top, dpi) + Scaled(spec.height, dpi)};
    if (spec.kind == ControlKind::kLabel) {
      // A label grows to its text where the font is wider than the table allows for.
      RECT at_least = rect;
      at_least.right = std::min(rect.right, expected.right);
      checks.Equal(RectText(expected), RectText(at_least), name + " position and size",
                   "width " + std::to_string(rect.right - rect.left));
    } else {
      checks.Equal(RectText(expected), RectText(rect), name + " position and size");
    }
    const auto child_style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    checks.Equal(spec.tab_order >= 0, (child_style & WS_TABSTOP) != 0, name + " tab stop");
    switch (spec.kind) {
      case ControlKind::kImage:
        checks.Expect((child_style & SS_TYPEMASK) == SS_BITMAP && (child_style & SS_NOTIFY) != 0,
                      name + " is a notifying bitmap");
        break;
      case ControlKind::kLabel:
        checks.Expect(
            ((child_style & SS_TYPEMASK) == SS_LEFT || (child_style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP) &&
                (child_style & SS_NOTIFY) == 0,
            name + " is a left-aligned text that ignores clicks");
        break;
      case ControlKind::kPanel:
        checks.Expect((child_style & SS_TYPEMASK) == SS_LEFT && (child_style & SS_CENTERIMAGE) != 0 &&
                          (child_style & WS_BORDER) != 0,
                      name + " is a bordered, left-aligned, vertically centred text");
        break;
      case ControlKind::kPushButton:
        checks.Expect((child_style & BS_TYPEMASK) == BS_PUSHBUTTON, name + " is a plain push button");
        break;
      case ControlKind::kCheckBox:
        checks.Expect((child_style & BS_TYPEMASK) == BS_AUTOCHECKBOX, name + " is an automatic check box");
        checks.Equal(static_cast<long>(quorvil::InitiallyChecked(spec) ? BST_CHECKED : BST_UNCHECKED),
                     static_cast<long>(SendMessageW(child, BM_GETCHECK, 0, 0)), name + " ticked at start");
        break;
    }
  }

  // Tab stops come first in z-order, in tab order; the rest follow in the order of creation.
  std::vector<int> expected_z = ExpectedTabOrder();
  for (const ControlSpec& spec : kControls) {
    if (spec.tab_order < 0) expected_z.push_back(spec.id);
  }
  std::vector<int> z;
  for (HWND child : children) z.push_back(GetDlgCtrlID(child));
  checks.Equal(expected_z, z, "z-order of the children");

  // What is on the screen: the maroon ground everywhere outside the controls, labels in their colour
  // on that ground, panels white inside a black line. Without a window manager a maximised window
  // keeps its old size on the X screen, so its pixels are not read then.
  if (IsZoomed(main)) {
    Print("screen: not read, the window is maximised");
  } else {
    CheckScreen(checks, main, children, exe, dpi);
  }

  // Hints: one tool for the logo and for each button, no more.
  HWND tooltip = nullptr;
  DWORD main_pid = 0;
  GetWindowThreadProcessId(main, &main_pid);
  while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tooltip, &pid);
    if (pid == main_pid && GetWindow(tooltip, GW_OWNER) == main) break;
  }
  checks.Expect(tooltip != nullptr, "a tooltip control owned by the window");
  if (tooltip != nullptr) {
    int hinted = 0;
    for (const ControlSpec& spec : kControls) {
      if (!spec.hint.empty() && (spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton))
        ++hinted;
    }
    checks.Equal(hinted, static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0)), "number of hints");
  }
  return checks.Finish();
}

// The program file's own resources: icon, version information and manifest.
int CheckExe(const std::wstring& exe) {
  Checks checks;
  const std::wstring path = WindowsPath(exe);
  const IconEntry icon = IconFromExe(exe);
  checks.Equal(std::string("32x32 16 colours 4 bits"),
               std::to_string(icon.width) + "x" + std::to_string(icon.height) + " " +
                   std::to_string(icon.colours) + " colours " + std::to_string(icon.bits) + " bits",
               "the program's icon");

  DWORD ignored = 0;
  std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  const bool has_info =
      !info.empty() && GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data());
  checks.Expect(has_info, "version information present");
  if (has_info) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    std::string numbers;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
      numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                std::to_string(LOWORD(fixed->dwFileVersionLS));
    }
    checks.Equal(std::string(QUORVIL_VERSION_TEXT) + ".0", numbers,
                 "file version numbers from the project version");
    auto text = [&](const wchar_t* name) {
      wchar_t* value = nullptr;
      UINT chars = 0;
      const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) ||
          value == nullptr) {
        return std::string();
      }
      return Utf8(value);
    };
    checks.Equal(std::string(QUORVIL_VERSION_TEXT), text(L"FileVersion"), "FileVersion text");
    checks.Equal(std::string("Quorvil"), text(L"ProductName"), "ProductName");
    checks.Equal(std::string("quorvil.exe"), text(L"OriginalFilename"), "OriginalFilename");
  }

  std::string manifest;
  if (const quorvil::win::UniqueModule module(
          LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
      module) {
    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module.get(), found) : nullptr;
    if (loaded != nullptr) {
      manifest.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module.get(), found));
    }
  }
  checks.Expect(!manifest.empty(), "manifest present");
  for (const char* wanted :
       {"PerMonitorV2", "true/pm", "Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\""}) {
    checks.Expect(manifest.find(wanted) != std::string::npos, std::string("manifest has ") + wanted);
  }
  return checks.Finish();
}

// ----------------------------------------------------------------------------------------------
// Keyboard, mouse and focus

int FocusedId(HWND main) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) || info.hwndFocus == nullptr)
    return 0;
  return IsChild(main, info.hwndFocus) ? GetDlgCtrlID(info.hwndFocus) : 0;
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

std::string CheckState(HWND button) {
  const LRESULT state = SendMessageW(button, BM_GETCHECK, 0, 0);
  return state == BST_CHECKED ? "checked" : state == BST_UNCHECKED ? "unchecked" : "indeterminate";
}

// ----------------------------------------------------------------------------------------------
// proc-stats

// The process whose file is named `name` (case-insensitive, e.g. "quorvil.exe"), else the one that
// owns a top-level window captioned `name`; th32ProcessID 0 when neither runs.
PROCESSENTRY32W FindProcess(const std::wstring& name) {
  DWORD pid = 0;
  if (const HWND window = FindWindowW(nullptr, name.c_str()); window != nullptr)
    GetWindowThreadProcessId(window, &pid);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (taken == INVALID_HANDLE_VALUE) return PROCESSENTRY32W{};
  const quorvil::win::UniqueKernelHandle snapshot(taken);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL ||
        (pid != 0 && entry.th32ProcessID == pid))
      return entry;
  }
  return PROCESSENTRY32W{};
}

struct WindowCount {
  DWORD pid;
  int windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  ++reinterpret_cast<WindowCount*>(data)->windows;
  return TRUE;
}

BOOL CALLBACK CountWindowsOf(HWND hwnd, LPARAM data) {
  auto& count = *reinterpret_cast<WindowCount*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == count.pid) {
    ++count.windows;
    EnumChildWindows(hwnd, &CountChild, data);  // every descendant
  }
  return TRUE;
}

// What a leak would grow. GetGuiResources answers 0 where the system does not count (Wine); the
// windows are counted from outside (top-level ones with all their descendants), a part of the USER
// objects that every system shows.
int ProcStats(const std::wstring& name) {
  const PROCESSENTRY32W found = FindProcess(name);
  const DWORD pid = found.th32ProcessID;
  if (pid == 0) {
    return Fail(kProgramFault, "looked for a process or window named " + Quoted(Utf8(name)) + ", found none");
  }
  const quorvil::win::UniqueKernelHandle owned(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  const HANDLE process = owned.get();
  if (process == nullptr) {
    return Fail(kEnvironment,
                "cannot open process " + std::to_string(pid) + ": error " + std::to_string(GetLastError()));
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  const bool have_memory =
      GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) != 0;
  // The private memory the process has committed, region by region: what PrivateUsage counts on
  // Windows, in pages, where the system leaves that figure out.
  unsigned long long committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
  }
  DWORD handles = 0;
  const bool have_handles = GetProcessHandleCount(process, &handles) != 0;
  Print("pid: " + std::to_string(pid));
  Print("private: " + (have_memory ? std::to_string(memory.PrivateUsage) : std::string("unknown")));
  Print("working-set: " + (have_memory ? std::to_string(memory.WorkingSetSize) : std::string("unknown")));
  Print("pagefile: " + (have_memory ? std::to_string(memory.PagefileUsage) : std::string("unknown")));
  Print("committed: " + std::to_string(committed));
  Print("gdi: " + std::to_string(GetGuiResources(process, GR_GDIOBJECTS)));
  Print("user: " + std::to_string(GetGuiResources(process, GR_USEROBJECTS)));
  Print("handles: " + (have_handles ? std::to_string(handles) : std::string("unknown")));
  WindowCount count{pid, 0};
  EnumWindows(&CountWindowsOf, reinterpret_cast<LPARAM>(&count));
  Print("windows: " + std::to_string(count.windows));
  Print("threads: " + std::to_string(found.cntThreads));
  return have_memory
             ? kDone
             : Fail(kEnvironment, "the system gave no memory figures of process " + std::to_string(pid));
}

// ----------------------------------------------------------------------------------------------
// choose, place: the stand-in editor's window, its controls by their names in its layout
// (standin/window_layout.h)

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

// ----------------------------------------------------------------------------------------------
// get-fast-search

// The hook DLL beside the driver's own file.
std::wstring HookPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  return folder + L"quorvil-menu-hook.dll";
}

int GetMenuItem(UINT command) {
  using namespace quorvil::testing;
  const HWND main = RequireMain();
  const quorvil::win::UniqueModule hook_module(LoadLibraryW(HookPath().c_str()));
  const auto hook_proc = hook_module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                           GetProcAddress(hook_module.get(), "MenuStateHook")))
                                     : nullptr;
  if (hook_proc == nullptr) {
    return Fail(kEnvironment,
                "cannot load " + Utf8(HookPath()) + ": error " + std::to_string(GetLastError()));
  }
  const HHOOK hook =
      SetWindowsHookExW(WH_GETMESSAGE, hook_proc, hook_module.get(), GetWindowThreadProcessId(main, nullptr));
  if (hook == nullptr) {
    return Fail(kEnvironment, "SetWindowsHookEx failed, " + Hex(GetLastError()));
  }
  // A number of its own for each question, so an earlier answer is not taken for this one.
  const UINT_PTR number = ((reinterpret_cast<UINT_PTR>(GetPropW(main, kMenuStateProperty)) >> 24) % 255) + 1;
  PostMessageW(main, RegisterWindowMessageW(kMenuStateMessage), number, command);
  const UINT_PTR answer = WaitFor(10000, [&]() -> UINT_PTR {
    const auto value = reinterpret_cast<UINT_PTR>(GetPropW(main, kMenuStateProperty));
    return (value >> 24) == number ? value : 0;
  });
  UnhookWindowsHookEx(hook);
  if (answer == 0) {
    return Fail(kProgramFault, "asked the main window's thread about menu item " + Hex(command) +
                                   ", no answer within 10000 ms");
  }
  const auto atom = static_cast<ATOM>((answer >> 8) & 0xFFFF);
  wchar_t text[64] = {};
  if (atom != 0) {
    GlobalGetAtomNameW(atom, text, 64);
    GlobalDeleteAtom(atom);
  }
  const bool found = (answer & kMenuStateFound) != 0;
  Print(std::string("item: ") + (found ? "found" : "none"));
  if (!found)
    return Fail(kProgramFault, "looked for item " + Hex(command) + " of the system menu, found none");
  Print("text: " + Utf8(text));
  Print(std::string("check: ") + ((answer & kMenuStateChecked) != 0 ? "checked" : "unchecked"));
  Print(std::string("greyed: ") + ((answer & kMenuStateGreyed) != 0 ? "yes" : "no"));
  Print(std::string("place: ") + ((answer & kMenuStateLast) != 0 ? "last" : "not last") +
        ((answer & kMenuStateBelowSeparator) != 0 ? ", below a separator" : ""));
  return 0;
}

// ----------------------------------------------------------------------------------------------
// key-dialog, set-hot-key, hold-key

constexpr wchar_t kReleaseKeyEvent[] = L"QuorvilDriverReleaseKey";

HWND KeyDialog() { return FindVisible(L"#32770", quorvil::kAdjoinKeyTitle); }

int NoKeyDialog(DWORD timeout_ms) {
  Print("dialog: none");
  return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for the dialog captioned " +
                                 Quoted(Utf8(quorvil::kAdjoinKeyTitle)) + ", found none (" +
                                 VisibleWindows() + ")");
}

int ReadKeyDialog(DWORD timeout_ms) {
  const HWND dialog = WaitFor(timeout_ms, KeyDialog);
  if (dialog == nullptr) return NoKeyDialog(timeout_ms);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  Print(std::string("owner: ") + (owner != nullptr && owner == FindVisible(nullptr, Wide(kWindow.caption))
                                      ? "the main window"
                                      : Quoted(TextOf(owner))));
  DWORD_PTR value = 0;
  const HWND key = GetDlgItem(dialog, quorvil::kAdjoinKeyControlId);
  if (key == nullptr ||
      SendMessageTimeoutW(key, HKM_GETHOTKEY, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &value) == 0) {
    return Fail(kProgramFault,
                "asked the dialog's hot-key control for its key, found no control or no answer");
  }
  Print("key: " + Hex(static_cast<unsigned long>(value & 0xFFFF)));
  RECT key_rect{};
  GetWindowRect(key, &key_rect);
  Print("key point: " + std::to_string((key_rect.left + key_rect.right) / 2) + " " +
        std::to_string((key_rect.top + key_rect.bottom) / 2));
  const HWND line = GetDlgItem(dialog, quorvil::kAdjoinKeyTextId);
  Print("line: " + TextOf(line));
  std::string buttons;
  for (const int id : {quorvil::kAdjoinKeyOkId, quorvil::kAdjoinKeyNoKeyId, quorvil::kAdjoinKeyCancelId}) {
    buttons += (buttons.empty() ? "" : "|") + TextOf(GetDlgItem(dialog, id));
  }
  Print("buttons: " + buttons);
  // Every child inside the client area, and the line tall enough for its text wrapped at its width,
  // in the dialog's font made again here (a font does not cross processes).
  RECT client{};
  GetClientRect(dialog, &client);
  bool inside = true;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    inside = inside && r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
  }
  RECT line_rect{};
  GetClientRect(line, &line_rect);
  const quorvil::win::UniqueFont font = quorvil::MakeFont(quorvil::AdjoinKeyFont(DriverDpi()));
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(screen.get(), font.get());
  RECT needed{0, 0, line_rect.right, 0};
  const std::wstring text = Wide(TextOf(line));
  DrawTextW(screen.get(), text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const bool fits = needed.bottom <= line_rect.bottom && needed.right <= line_rect.right;
  // The AltGr line on one line: its text's width and height within its control.
  const HWND warning = GetDlgItem(dialog, quorvil::kAdjoinKeyWarningId);
  RECT warning_rect{};
  GetClientRect(warning, &warning_rect);
  const std::wstring warning_text = Wide(TextOf(warning));
  RECT warning_needed{0, 0, 0, 0};
  DrawTextW(screen.get(), warning_text.empty() ? L"W" : warning_text.c_str(), -1, &warning_needed,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const bool warning_fits = warning != nullptr && warning_needed.right <= warning_rect.right &&
                            warning_needed.bottom <= warning_rect.bottom;
  Print("warning: " + Utf8(warning_text));
  Print(std::string("inside: ") + (inside ? "yes" : "no"));
  Print(std::string("line fits: ") + (fits ? "yes" : "no") + " (" + std::to_string(needed.bottom) + " of " +
        std::to_string(line_rect.bottom) + " pixels high)");
  Print(std::string("warning fits: ") + (warning_fits ? "yes" : "no") + " (" +
        std::to_string(warning_needed.right) + " x " + std::to_string(warning_needed.bottom) + " of " +
        std::to_string(warning_rect.right) + " x " + std::to_string(warning_rect.bottom) + " pixels)");
  return inside && fits && warning_fits
             ? kDone
             : Fail(kProgramFault, "the dialog's children or its lines do not fit it");
}

int SetHotKey(unsigned value) {
  const HWND dialog = KeyDialog();
  if (dialog == nullptr) return NoKeyDialog(0);
  DWORD_PTR ignored = 0;
  const HWND key = GetDlgItem(dialog, quorvil::kAdjoinKeyControlId);
  if (key == nullptr || SendMessageTimeoutW(key, HKM_SETHOTKEY, value & 0xFFFF, 0, SMTO_NORMAL,
                                            kSendTimeoutMs, &ignored) == 0) {
    return Fail(kProgramFault, "gave the dialog's hot-key control a key, found no control or no answer");
  }
  Print("key: " + Hex(value));
  return kDone;
}

int HoldKey(unsigned value, DWORD timeout_ms) {
  const quorvil::AdjoinKey key{.key_code = value & 0xFF, .flags = (value >> 8) & 0xFF};
  const quorvil::win::UniqueKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, kReleaseKeyEvent));
  if (!release) return Fail(kEnvironment, "cannot make the event " + Utf8(kReleaseKeyEvent));
  if (!RegisterHotKey(nullptr, 1, key.Modifiers() | quorvil::kModNoRepeat, key.key_code)) {
    Print("held: no");
    return Fail(kProgramFault,
                "RegisterHotKey of " + Hex(value) + " failed, error " + std::to_string(GetLastError()));
  }
  Print("held: yes");
  const bool released = WaitForSingleObject(release.get(), timeout_ms) == WAIT_OBJECT_0;
  UnregisterHotKey(nullptr, 1);
  Print(std::string("released: ") + (released ? "asked" : "at the timeout"));
  return kDone;
}

int ReleaseKey() {
  const quorvil::win::UniqueKernelHandle release(OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseKeyEvent));
  if (!release) return Fail(kProgramFault, "looked for a hold-key to end, found none");
  SetEvent(release.get());
  Print("released: yes");
  return kDone;
}

// ----------------------------------------------------------------------------------------------
// read-report, report-copy

HWND ReportDialog() { return FindVisible(L"#32770", quorvil::kSearchReportTitle); }

std::wstring WideTextOf(HWND hwnd) { return Wide(TextOf(hwnd)); }

// The width the longest line of `text` needs in the report's font at `dpi` (the dialog's own font,
// made again here: a font does not cross processes).
int LongestLineWidth(const std::wstring& text, UINT dpi) {
  const quorvil::win::UniqueFont font = quorvil::MakeFont(quorvil::ReportTextFont(dpi));
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const HDC dc = screen.get();
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(dc, font.get());
  int widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data() + start, static_cast<int>(end - start), &extent);
    widest = std::max(widest, static_cast<int>(extent.cx));
    start = end + 2;
  }
  return widest;
}

int ReadReport(DWORD timeout_ms) {
  const HWND dialog = WaitFor(timeout_ms, ReportDialog);
  if (dialog == nullptr) {
    Print("dialog: none");
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for the dialog captioned " +
                                   Quoted(Utf8(quorvil::kSearchReportTitle)) + ", found none (" +
                                   VisibleWindows() + ")");
  }
  const HWND text_box = GetDlgItem(dialog, quorvil::kSearchReportTextId);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT r{};
  GetWindowRect(dialog, &r);
  RECT inside{};
  GetClientRect(text_box, &inside);
  const std::wstring text = WideTextOf(text_box);
  Print("dialog: found");
  Print(std::string("owner: ") + (owner != nullptr && owner == MainWindow() ? "main window" : "other"));
  Print("rect: " + RectText(r));
  Print("text width: " + std::to_string(inside.right - inside.left));
  Print("longest line: " + std::to_string(LongestLineWidth(text, DriverDpi())));
  PrintMonitor(dialog);
  Print("copy: " + TextOf(GetDlgItem(dialog, quorvil::kSearchReportCopyId)));
  Print("close: " + TextOf(GetDlgItem(dialog, quorvil::kSearchReportCloseId)));
  // The text last, a line each, after a line of its own.
  Print("text:");
  std::string lines = Utf8(text);
  std::erase(lines, '\r');
  Print(lines);
  return 0;
}

std::wstring ClipboardText() {
  std::wstring text;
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
  const HWND dialog = ReportDialog();
  if (dialog == nullptr) {
    Print("dialog: none");
    return Fail(kProgramFault, "looked for the dialog captioned " +
                                   Quoted(Utf8(quorvil::kSearchReportTitle)) + ", found none (" +
                                   VisibleWindows() + ")");
  }
  const std::wstring text = WideTextOf(GetDlgItem(dialog, quorvil::kSearchReportTextId));
  if (press != nullptr) press(dialog);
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
    PostMessageW(GetDlgItem(dialog, quorvil::kSearchReportCopyId), BM_CLICK, 0, 0);
  });
}

// The first line of `text`, without its line end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string ButtonState(HWND button) {
  return button == nullptr ? "none" : IsWindowEnabled(button) ? "enabled" : "greyed";
}

int ReportHeading(const std::wstring& line, DWORD timeout_ms) {
  const std::string wanted = Utf8(line);
  std::string shown;
  const HWND dialog = WaitFor(timeout_ms, [&]() -> HWND {
    const HWND found = ReportDialog();
    if (found == nullptr) return nullptr;
    shown = FirstLine(TextOf(GetDlgItem(found, quorvil::kSearchReportTextId)));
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

// GetWindowTextW of another process's window sends it nothing: the program may be in a modal loop.
std::string CaptionOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return Utf8(text);
}

int WaitFront(const std::wstring& caption, DWORD timeout_ms) {
  const std::string wanted = Utf8(caption);
  const HWND front = WaitFor(timeout_ms, [&]() -> HWND {
    const HWND now = GetForegroundWindow();
    return now != nullptr && CaptionOf(now) == wanted ? now : nullptr;
  });
  const HWND now = front != nullptr ? front : GetForegroundWindow();
  wchar_t window_class[64] = {};
  if (now != nullptr) GetClassNameW(now, window_class, 64);
  Print("foreground: " + (now != nullptr ? Quoted(CaptionOf(now)) : std::string("(none)")));
  Print("class: " + Utf8(window_class));
  if (front != nullptr) return kDone;
  return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for " + Quoted(wanted) +
                                 " to be in front, found " +
                                 (now != nullptr ? Quoted(CaptionOf(now)) : std::string("none")));
}

// ----------------------------------------------------------------------------------------------
// time-mouseup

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

// A menu item is posted once the main window takes input again: right after a message box closes, the
// program may not have given it back yet.
constexpr DWORD kEnabledWaitMs = 10000;

bool WaitEnabled(HWND main) {
  return WaitFor(kEnabledWaitMs, [&] { return IsWindowEnabled(main) != FALSE; });
}

// The system menu's own items: the commands that read one and post it.
struct MenuItemCommands {
  const wchar_t* get;
  const wchar_t* post;
  UINT id;
  const char* item;    // for the failure's line
  const char* posted;  // what "posted:" prints
};
constexpr MenuItemCommands kMenuItemCommands[] = {
    {L"get-fast-search", L"post-fast-search", quorvil::kFastSearchCommand, "the Fast search item",
     "fast search"},
    {L"get-search-report", L"post-search-report", quorvil::kSearchReportCommand, "the Search report item",
     "search report"},
    {L"get-adjoin-key", L"post-adjoin-key", quorvil::kAdjoinKeyCommand, "the Adjoin key item", "adjoin key"},
    {L"get-keep-on-top", L"post-keep-on-top", quorvil::kKeepOnTopCommand, "the Keep on top item",
     "keep on top"},
};

// Posts WM_SYSCOMMAND with the item's command id once the main window takes input.
int PostMenuItem(const MenuItemCommands& item) {
  const HWND main = RequireMain();
  if (!WaitEnabled(main)) {
    return Fail(kProgramFault, "waited " + std::to_string(kEnabledWaitMs) +
                                   " ms for the main window to take input before posting " + item.item +
                                   ", it stayed disabled (" + VisibleWindows() + ")");
  }
  PostMessageW(main, WM_SYSCOMMAND, item.id, 0);
  Print(std::string("posted: ") + item.posted);
  return 0;
}

int Usage() {
  Print("usage: quorvil-driver <command> [arguments]; see the top of tests/e2e/driver_win.cpp");
  return Fail(kWrongUse, "no such command, or a missing or wrong argument");
}

int RunCommand(int argc, wchar_t** argv) {
  g_command = argc < 2 ? std::string("(none)") : Utf8(argv[1]);
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  auto arg = [&](int i) { return i < argc ? std::wstring(argv[i]) : std::wstring(); };
  auto need = [&](int n) { return argc >= 2 + n; };

  if (command == L"run-watch" && need(2)) return RunWatch(arg(2), static_cast<DWORD>(ParseInt(argv[3])));
  if (command == L"wait-box" && need(2)) return WaitBox(arg(2), static_cast<DWORD>(ParseInt(argv[3])));
  if (command == L"click-ok" && need(1)) return ClickOk(arg(2));
  if (command == L"click-yes" && need(1)) return ClickAnswer(arg(2), IDYES);
  if (command == L"click-no" && need(1)) return ClickAnswer(arg(2), IDNO);
  if (command == L"no-box" && need(1)) {
    const bool none = FindVisible(L"#32770", arg(2)) == nullptr;
    Print(std::string("box: ") + (none ? "none" : "found"));
    return none ? kDone
                : Fail(kProgramFault,
                       "looked for no message box captioned " + Quoted(Utf8(arg(2))) + ", found one");
  }
  if (command == L"wait-gone" && need(2)) {
    const bool gone = WaitFor(static_cast<DWORD>(ParseInt(argv[3])),
                              [&] { return FindVisible(L"#32770", arg(2)) == nullptr; });
    Print(std::string("box: ") + (gone ? "gone" : "still there"));
    return gone ? kDone
                : Fail(kProgramFault, "waited " + Utf8(arg(3)) + " ms for no message box captioned " +
                                          Quoted(Utf8(arg(2))) + ", one is still there");
  }
  if (command == L"wait-window" && need(2)) {
    const HWND window =
        WaitFor(static_cast<DWORD>(ParseInt(argv[3])), [&] { return FindVisible(nullptr, arg(2)); });
    if (window == nullptr) {
      Print("window: none");
      return Fail(kProgramFault, "waited " + Utf8(arg(3)) + " ms for a visible window captioned " +
                                     Quoted(Utf8(arg(2))) + ", found none (" + VisibleWindows() + ")");
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    Print("window: found");
    Print("class: " + ClassOf(window));
    Print("rect: " + RectText(rect));
    return 0;
  }
  if (command == L"get-text" && need(1)) {
    const std::optional<std::string> text = AnsweredTextOf(RequireControl(arg(2)));
    if (!text) {
      return Fail(kProgramFault, "asked " + Utf8(arg(2)) + " for its text, no answer within " +
                                     std::to_string(kSendTimeoutMs) + " ms");
    }
    Print("text: " + *text);
    return kDone;
  }
  if (command == L"wait-text" && need(3)) {
    const HWND control = RequireControl(arg(2));
    const std::string wanted = Utf8(arg(3));
    const bool shown =
        WaitFor(static_cast<DWORD>(ParseInt(argv[4])), [&] { return TextOf(control) == wanted; });
    const std::string text = TextOf(control);
    Print("text: " + text);
    return shown ? kDone
                 : Fail(kProgramFault, "waited " + Utf8(arg(4)) + " ms for " + Utf8(arg(2)) + " to show " +
                                           Quoted(wanted) + ", found " + Quoted(text));
  }
  if (command == L"get-check" && need(1)) {
    Print("check: " + CheckState(RequireControl(arg(2))));
    return 0;
  }
  if (command == L"wait-check" && need(3)) {
    const HWND control = RequireControl(arg(2));
    const std::string wanted = Utf8(arg(3));
    const bool reached =
        WaitFor(static_cast<DWORD>(ParseInt(argv[4])), [&] { return CheckState(control) == wanted; });
    const std::string state = CheckState(control);
    Print("check: " + state);
    return reached ? kDone
                   : Fail(kProgramFault, "waited " + Utf8(arg(4)) + " ms for " + Utf8(arg(2)) + " to be " +
                                             wanted + ", found it " + state);
  }
  if (command == L"get-focus") {
    const HWND main = RequireMain();
    Print("focus: " + ControlName(FocusedId(main)));
    const HWND foreground = GetForegroundWindow();
    Print("foreground: " + (foreground != nullptr ? Quoted(TextOf(foreground)) : std::string("(none)")));
    return 0;
  }
  if (command == L"is-enabled") {
    Print(std::string("enabled: ") + (IsWindowEnabled(RequireMain()) ? "yes" : "no"));
    return 0;
  }
  if (command == L"post-click" && need(1)) {
    const HWND control = RequireControl(arg(2));
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(control));
    PostMessageW(control, WM_LBUTTONUP, 0, CentreOf(control));
    Print("posted: click");
    return 0;
  }
  if (command == L"post-mouseup" && need(2)) {
    const HWND control = RequireControl(arg(2));
    const std::wstring which = arg(3);
    const UINT message = ButtonUp(which);
    if (message == 0) return Usage();
    PostMessageW(control, message, 0, CentreOf(control));
    Print("posted: " + Utf8(which) + " button up");
    return 0;
  }
  if (command == L"time-mouseup" && need(4)) {
    const HWND control = RequireControl(arg(2));
    const UINT message = ButtonUp(arg(3));
    if (message == 0) return Usage();
    return TimeMouseUp(control, message, arg(4), static_cast<DWORD>(ParseInt(argv[5])));
  }
  if (command == L"post-key" && need(2)) {
    const Key key = KeyNamed(arg(3));
    if (key.vk == 0) return Usage();
    const HWND target = KeyTarget(arg(2));
    PostKey(target, key);
    Print("posted: " + Utf8(arg(3)) + " to " + Described(target));
    return 0;
  }
  if (command == L"post-key-window" && need(2)) {
    const Key key = KeyNamed(arg(3));
    if (key.vk == 0) return Usage();
    const HWND top = FindVisible(nullptr, arg(2));
    if (top == nullptr) {
      Print("window: none");
      return Fail(kProgramFault, "looked for a visible window captioned " + Quoted(Utf8(arg(2))) +
                                     ", found none (" + VisibleWindows() + ")");
    }
    const HWND target = FocusedIn(top);
    PostKey(target, key);
    Print("posted: " + Utf8(arg(3)) + " to " + Described(target));
    return 0;
  }
  if (command == L"post-close") {
    PostMessageW(RequireMain(), WM_CLOSE, 0, 0);
    Print("posted: close");
    return 0;
  }
  if (command == L"post-quit") {
    PostThreadMessageW(GetWindowThreadProcessId(RequireMain(), nullptr), WM_QUIT, 0, 0);
    Print("posted: quit");
    return 0;
  }
  if (command == L"screen-point" && need(1)) {
    RECT r{};
    GetWindowRect(RequireControl(arg(2)), &r);
    Print("point: " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    return 0;
  }
  if (command == L"dump-window") return DumpWindow();
  if (command == L"check-layout") return CheckLayout(arg(2), true);
  if (command == L"check-controls") return CheckLayout(arg(2), false);
  if (command == L"check-exe" && need(1)) return CheckExe(arg(2));
  if (command == L"post-dblclick" && need(1)) {
    const HWND control = RequireControl(arg(2));
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(control));
    PostMessageW(control, WM_LBUTTONUP, 0, CentreOf(control));
    PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, CentreOf(control));
    PostMessageW(control, WM_LBUTTONUP, 0, CentreOf(control));
    Print("posted: double click");
    return 0;
  }
  if (command == L"resize" && need(2)) {
    const HWND main = RequireMain();
    SetWindowPos(main, nullptr, 0, 0, ParseInt(argv[2]), ParseInt(argv[3]),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(main, &r);
    Print("rect: " + RectText(r));
    return 0;
  }
  if (command == L"maximize") {
    const HWND main = RequireMain();
    PostMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    const bool zoomed = WaitFor(5000, [&] { return IsZoomed(main) != FALSE; });
    RECT r{};
    GetWindowRect(main, &r);
    Print(std::string("maximized: ") + (zoomed ? "yes" : "no") + " " + RectText(r));
    return zoomed ? kDone
                  : Fail(kProgramFault, "waited 5000 ms for the main window to be maximised, it is not");
  }
  if (command == L"tab-walk") return TabWalk();
  if (command == L"check-hints") return CheckHints();
  if (command == L"proc-stats" && need(1)) return ProcStats(arg(2));
  for (const MenuItemCommands& item : kMenuItemCommands) {
    if (command == item.get) return GetMenuItem(item.id);
    if (command == item.post) return PostMenuItem(item);
  }
  if (command == L"get-topmost") {
    const bool topmost = (GetWindowLongW(RequireMain(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    Print(std::string("topmost: ") + (topmost ? "yes" : "no"));
    return 0;
  }
  if (command == L"key-dialog" && need(1)) return ReadKeyDialog(static_cast<DWORD>(ParseInt(argv[2])));
  if (command == L"set-hot-key" && need(1))
    return SetHotKey(static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 0)));
  if (command == L"post-button" && need(2)) {
    const HWND dialog = FindVisible(L"#32770", arg(2));
    const HWND button = dialog != nullptr ? GetDlgItem(dialog, ParseInt(argv[3])) : nullptr;
    if (button == nullptr) {
      return Fail(kProgramFault,
                  "looked for button " + Utf8(arg(3)) + " of a dialog captioned " + Quoted(Utf8(arg(2))) +
                      ", found " +
                      (dialog == nullptr ? "no such dialog (" + VisibleWindows() + ")" : "none"));
    }
    const std::string text = TextOf(button);
    PostMessageW(button, BM_CLICK, 0, 0);
    Print("clicked: " + text);
    return 0;
  }
  if (command == L"hold-key" && need(2)) {
    return HoldKey(static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 0)),
                   static_cast<DWORD>(ParseInt(argv[3])));
  }
  if (command == L"release-key") return ReleaseKey();
  if (command == L"monitor") {
    PrintMonitor(nullptr);
    return kDone;
  }
  if (command == L"wait-monitor" && need(2))
    return WaitMonitor(arg(2), static_cast<DWORD>(ParseInt(argv[3])));
  if (command == L"hold-desktop" && need(1)) return HoldDesktop(static_cast<DWORD>(ParseInt(argv[2])));
  if (command == L"read-report" && need(1)) return ReadReport(static_cast<DWORD>(ParseInt(argv[2])));
  if (command == L"report-copy") return ReportCopy();
  if (command == L"clear-clipboard") {
    ClearClipboard();
    Print("clipboard: empty");
    return 0;
  }
  if (command == L"report-clipboard" && need(1)) {
    return ReportClipboard(static_cast<DWORD>(ParseInt(argv[2])), nullptr);
  }
  if (command == L"report-heading" && need(2)) {
    return ReportHeading(arg(2), static_cast<DWORD>(ParseInt(argv[3])));
  }
  if (command == L"wait-front" && need(2)) return WaitFront(arg(2), static_cast<DWORD>(ParseInt(argv[3])));
  if (command == L"choose" && need(2)) return Choose(arg(2), arg(3), arg(4));
  if (command == L"place" && need(2)) return Place(arg(2), arg(3), arg(4));
  return Usage();
}

// One command a line on the standard input, its words separated by tabs, each answered by what it
// prints and a line "end: <exit status>"; ends at "quit" or the end of the input. A session of many
// commands saves a process start for each (a Wine process takes a good part of a second to start on
// a busy machine). A command that finds no main window, or names no control of the table, still ends
// the driver, as it ends the process.
int Serve() {
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;  // the rest of a long line follows
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line == "quit") break;
    std::vector<std::wstring> words{L"quorvil-driver"};
    for (std::size_t start = 0; start <= line.size();) {
      const std::size_t tab = std::min(line.find('\t', start), line.size());
      words.push_back(Wide(std::string_view(line).substr(start, tab - start)));
      start = tab + 1;
    }
    line.clear();
    std::vector<wchar_t*> argv;
    for (std::wstring& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = RunCommand(static_cast<int>(words.size()), argv.data());
    Print("end: " + std::to_string(status));
  }
  return 0;
}

}  // namespace

namespace {

// A crash of the driver is the environment's (the test tool's) fault, not the program's: it says so
// and ends with 3 instead of leaving a silent status.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const DWORD code =
      info != nullptr && info->ExceptionRecord != nullptr ? info->ExceptionRecord->ExceptionCode : 0;
  Fail(kEnvironment, "the driver crashed, exception " + Hex(code));
  std::fflush(stdout);
  ExitProcess(kEnvironment);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(&ReportCrash);
  // The first sign that Wine ran the driver at all, on standard error, which the tests keep apart.
  std::fprintf(stderr, "quorvil-driver: started %s\n", argc < 2 ? "(none)" : Utf8(argv[1]).c_str());
  std::fflush(stderr);
  SetProcessDPIAware();
  if (argc == 2 && std::wstring_view(argv[1]) == L"serve") return Serve();
  return RunCommand(argc, argv);
}
