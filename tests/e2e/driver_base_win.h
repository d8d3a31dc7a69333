#pragma once
// What every command of quorvil-driver stands on: its statuses and its one way to print, to fail and
// to wait; the main window and its controls by their rows in the control table; and the row of the
// command table that each file of commands fills (driver_win.cpp reads them all).

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvil::driver {

// How often a wait looks again.
constexpr DWORD kPollMs = 10;
// How long a message sent to another program's window may wait for its answer.
constexpr UINT kSendTimeoutMs = 10000;

// A command's exit status (see the head of driver_win.cpp).
enum Status : int { kDone = 0, kProgramFault = 1, kWrongUse = 2, kEnvironment = 3 };

// The command being run, for the reason lines.
extern std::string g_command;

// The words of a command line: Text(1) is the first argument after the command's name.
class Args {
 public:
  Args(int argc, wchar_t** argv) : argc_(argc), argv_(argv) {}
  // The argument, "" when the line has none there.
  std::wstring Text(int i) const { return i + 1 < argc_ ? std::wstring(argv_[i + 1]) : std::wstring(); }
  // The argument read as a decimal number (0 when it is none).
  int Int(int i) const;
  // A time in milliseconds.
  DWORD Ms(int i) const { return static_cast<DWORD>(Int(i)); }
  // A number in C's notation (0x... hexadecimal), as the hot-key commands take it.
  unsigned Value(int i) const;

 private:
  int argc_;
  wchar_t** argv_;
};

// A row of the command table: the command's name, how many arguments it needs at least, its use
// (its arguments and what it does, as `usage` lines show them), and what runs it.
struct Command {
  const wchar_t* name;
  int arguments;
  const char* use;
  int (*run)(const Args& args);
};

std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view text);
void Print(const std::string& line);
std::string Hex(unsigned long value);
std::string Quoted(const std::string& text);
std::string ClassOf(HWND hwnd);

// Text through WM_GETTEXT, which crosses process boundaries; none when the window did not answer
// within kSendTimeoutMs (a busy machine can hold a program's answer back for a second or two).
std::optional<std::string> AnsweredTextOf(HWND hwnd);
// The same, "" when the window did not answer.
std::string TextOf(HWND hwnd);

// Ends a command that failed: one line saying why, and the status.
int Fail(Status status, const std::string& why);
// Ends a command used wrongly: the usage line, and the wrong use's status.
int Usage();

// What a lookup found instead: the captions of the visible top-level windows, in z-order.
std::string VisibleWindows();
bool SameClass(const std::string& a, const std::string& b);
HWND FindVisible(const wchar_t* window_class, const std::wstring& caption);

// Asks `probe` until it answers something true, or the time is up; answers its last answer.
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
bool TakeQueuedInput(HWND window);

HWND MainWindow();
// The main window; when there is none, the driver ends with 1.
HWND RequireMain();
// The ID of the control table's row named `name` (StayBox, AdjoinButton, ...). A name the table does
// not have is wrong use: the driver ends with 2.
int ControlIdNamed(const std::wstring& name);
// The row name of control `id`, "(none)" for 0, the number itself for an ID the table does not have.
std::string ControlName(int id);
// The main window's control of the table's row named `name`.
HWND RequireControl(const std::wstring& name);
// The ID of the main window's control that has the keyboard focus, 0 for none.
int FocusedId(HWND main);
// The IDs of the table's tab stops, in tab order.
std::vector<int> ExpectedTabOrder();

int ParseInt(const wchar_t* text);
RECT ClientRectOf(HWND control, HWND parent);
LPARAM CentreOf(HWND control);
// A rect as "X,Y WxH".
std::string RectText(const RECT& r);
UINT DriverDpi();
// A length of the control table at `dpi`.
int Scaled(int v, UINT dpi);
// A path as Windows names it: a Unix one as on drive Z:.
std::wstring WindowsPath(std::wstring path);

// The monitor of `window` (the primary one for none) and its work area, as this process sees them:
// Wine may report another monitor than the X screen to a program that asks too early.
void PrintMonitor(HWND window);

// Waits for a message box (#32770) captioned `caption` and prints it: its text, icon, buttons and
// owner (wait-box; time-mouseup prints the box it timed so).
int WaitBox(const std::wstring& caption, DWORD timeout_ms);

// A command's checks: each printed "ok:" or "FAIL:" as it is made; Finish ends the command.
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

// The command tables, one for each concern, each in the file of that name.
std::span<const Command> WindowCommands();   // driver_windows_win.cpp: windows and controls
std::span<const Command> LayoutCommands();   // driver_layout_win.cpp: the window against its table
std::span<const Command> InputCommands();    // driver_input_win.cpp: keys and mouse
std::span<const Command> BoxCommands();      // driver_boxes_win.cpp: message boxes, dialogs' buttons
std::span<const Command> MenuCommands();     // driver_menu_win.cpp: the system menu's items
std::span<const Command> KeyCommands();      // driver_key_win.cpp: the adjoin key's dialog, hot keys
std::span<const Command> ReportCommands();   // driver_report_win.cpp: the search report's dialog
std::span<const Command> ScreenCommands();   // driver_screen_win.cpp: the monitor and the desktop
std::span<const Command> ProcessCommands();  // driver_process_win.cpp: programs run and measured
std::span<const Command> StandinCommands();  // driver_standin_win.cpp: the stand-in editor's window

}  // namespace quorvil::driver
