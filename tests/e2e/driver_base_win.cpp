// The driver's base: printing, failing, waiting, the main window and its controls (driver_base_win.h).

#include "driver_base_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "win/text_win.h"
#include "win/unique_handle.h"
#include "window/controls.h"

namespace quorvil::driver {

// Fail puts this name in each reason line. It starts empty, so a failure before it is set prints
// "error: : why".
std::string g_command;

// Index i reads argv_[i + 1]. With argc_ 3, Int(1) parses argv_[2] and Int(2) answers 0 because
// there is no argv_[3]. Text that is not a number also gives 0.
int Args::Int(int i) const { return i + 1 < argc_ ? ParseInt(argv_[i + 1]) : 0; }

// Base 0 lets wcstoul take C's prefixes: "0x41" and "65" both give 65, and "010" is octal, giving
// 8.
unsigned Args::Value(int i) const {
  return i + 1 < argc_ ? static_cast<unsigned>(std::wcstoul(argv_[i + 1], nullptr, 0)) : 0u;
}

std::string Utf8(std::wstring_view text) { return quorvil::win::ToUtf8(text); }

std::wstring Wide(std::string_view text) { return quorvil::win::ToUtf16(text); }

// Flushing after each line lets a process reading the pipe see every line as soon as it is
// printed.
void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// "%08lX" pads to eight upper-case hex digits, so 0x1F prints as "0x0000001F".
std::string Hex(unsigned long value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", value);
  return buf;
}

// The buffer is zeroed first, so a call that writes nothing gives "".
std::string ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return Utf8(name);
}

// The length is asked first and the text second. Either send that is not answered within
// kSendTimeoutMs gives none, never a partial text.
std::optional<std::string> AnsweredTextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &length) == 0)
    return std::nullopt;
  // One more character than the length leaves room for the terminator. For a length of 5 the
  // buffer holds 6, and WM_GETTEXT copies at most 5 characters plus the null.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                          kSendTimeoutMs, &copied) == 0)
    return std::nullopt;
  // copied does not count the terminator, so this drops the null. It also drops unused room if the
  // text got shorter between the two sends.
  text.resize(copied);
  return Utf8(text);
}

std::string TextOf(HWND hwnd) { return AnsweredTextOf(hwnd).value_or(std::string()); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The status comes back as an int, so callers can write "return Fail(...)" or pass it to
// std::exit.
int Fail(Status status, const std::string& why) {
  Print("error: " + g_command + ": " + why);
  return status;
}

int Usage() {
  Print("usage: quorvil-driver <command> [arguments]; see the top of tests/e2e/driver_win.cpp");
  return Fail(kWrongUse, "no such command, or a missing or wrong argument");
}

// Walks the top-level windows from the topmost down, skipping hidden and uncaptioned ones. Only
// the first eight are named: with 11, the list ends in ", and 3 more".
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

// Compares case-insensitively under the invariant locale, so "button" matches "Button". A count of
// -1 reads each string up to its null.
bool SameClass(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// Each search resumes after the last window found. A hidden window with the same class and caption
// therefore does not stop the search for a visible one. A null class matches any class.
HWND FindVisible(const wchar_t* window_class, const std::wstring& caption) {
  HWND found = nullptr;
  while ((found = FindWindowExW(nullptr, found, window_class, caption.c_str())) != nullptr) {
    if (IsWindowVisible(found)) return found;
  }
  return nullptr;
}

bool TakeQueuedInput(HWND window) {
  DWORD_PTR ignored = 0;
  // A send that is not answered returns false at once, so the whole call waits at most two
  // timeouts, 20000 ms.
  for (int round = 0; round < 2; ++round) {
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &ignored) == 0) return false;
  }
  return true;
}

// Unlike FindVisible, this matches by caption only, of any class, and also finds a hidden window.
HWND MainWindow() { return FindWindowW(nullptr, Wide(kWindow.caption).c_str()); }

// This exits the process instead of returning, so callers never get nullptr.
HWND RequireMain() {
  const HWND main = MainWindow();
  if (main == nullptr) {
    std::exit(Fail(kProgramFault, "looked for the main window captioned " +
                                      Quoted(std::string(kWindow.caption)) + ", found none (" +
                                      VisibleWindows() + ")"));
  }
  return main;
}

// The first row whose name equals the argument in UTF-8 wins, and the comparison is
// case-sensitive.
int ControlIdNamed(const std::wstring& name) {
  const std::string wanted = Utf8(name);
  for (const ControlSpec& spec : kControls) {
    if (spec.name == wanted) return spec.id;
  }
  std::exit(
      Fail(kWrongUse, "no control named " + Quoted(wanted) + " in the control table (window/controls.def)"));
}

// An ID missing from the table is shown as its number, so 1234 prints as "1234".
std::string ControlName(int id) {
  if (id == 0) return "(none)";
  for (const ControlSpec& spec : kControls) {
    if (spec.id == id) return std::string(spec.name);
  }
  return std::to_string(id);
}

HWND RequireControl(const std::wstring& name) {
  const int id = ControlIdNamed(name);  // a wrong name is wrong use, with or without the window
  // A table row whose control the window lacks is the program's fault, and the driver ends with 1.
  const HWND control = GetDlgItem(RequireMain(), id);
  if (control == nullptr) {
    std::exit(Fail(kProgramFault, "looked for control " + Utf8(name) + " (id " + std::to_string(id) +
                                      ") in the main window, found none"));
  }
  return control;
}

// Focus belongs to a thread, so this asks the thread that owns main. Focus outside main, focus on
// main itself (IsChild is false then) and a failed query all give 0.
int FocusedId(HWND main) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) || info.hwndFocus == nullptr)
    return 0;
  return IsChild(main, info.hwndFocus) ? GetDlgCtrlID(info.hwndFocus) : 0;
}

// Rows with a negative tab_order are not stops. For rows ordered 2, -1 and 0, the result is the
// IDs of the rows with 0 and 2, in that order.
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

// There is no error check: "12abc" gives 12, and "abc" or "0x10" give 0.
int ParseInt(const wchar_t* text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }

// Both corners go from screen coordinates to the parent's client coordinates. A control at screen
// (110,220) in a parent whose client origin is at (100,200) gets left and top of 10 and 20.
RECT ClientRectOf(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Client coordinates start at the control's own corner, so an 80x24 control packs (40,12), x in
// the low word, as mouse messages carry it.
LPARAM CentreOf(HWND control) {
  RECT rect{};
  GetClientRect(control, &rect);
  return MAKELPARAM(rect.right / 2, rect.bottom / 2);
}

// {10,20,90,44} prints as "10,20 80x24".
std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// LOGPIXELSY is the vertical logical DPI: 96 at 100 % scaling and 144 at 150 %.
UINT DriverDpi() {
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  return static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY));
}

// MulDiv rounds to the nearest integer. If layout_dpi were 96, a length of 10 at 144 DPI would
// scale to 15.
int Scaled(int v, UINT dpi) { return MulDiv(v, static_cast<int>(dpi), kWindow.layout_dpi); }

// Only paths that start with '/' change: "/tmp/a.txt" becomes "Z:\tmp\a.txt". Relative paths and
// Windows paths pass through unchanged.
std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path[0] == L'/') {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    path = L"Z:" + path;
  }
  return path;
}

void PrintMonitor(HWND window) {
  const HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  // GetMonitorInfoW fails unless cbSize is set first.
  info.cbSize = sizeof(MONITORINFO);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
    Print("monitor: unknown (error " + std::to_string(GetLastError()) + ")");
    return;
  }
  Print("monitor: " + RectText(info.rcMonitor));
  Print("work area: " + RectText(info.rcWork));
}

}  // namespace quorvil::driver
