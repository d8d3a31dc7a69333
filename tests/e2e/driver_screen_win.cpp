// quorvil-driver's commands on the screen as Wine gives it: the primary monitor and its work area,
// the wait until it has the X screen's size, and the desktop joined and held for a test run.

#include <windows.h>

#include <string>

#include "driver_base_win.h"

namespace quorvil::driver {
namespace {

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
        seen = RectText(info.rcMonitor);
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

constexpr Command kCommands[] = {
    {L"monitor", 0,
     "the primary monitor and its work area, as this process sees them: \"monitor: X,Y WxH\", "
     "\"work area: X,Y WxH\"",
     [](const Args&) {
       PrintMonitor(nullptr);
       return static_cast<int>(kDone);
     }},
    {L"wait-monitor", 2,
     "<W>x<H> <timeout-ms>: waits until the primary monitor is W x H at 0,0, as this process sees it; "
     "prints the last seen",
     [](const Args& a) { return WaitMonitor(a.Text(1), a.Ms(2)); }},
    {L"hold-desktop", 1,
     "<timeout-ms>: joins the desktop (its explorer started and idle, as for any program), prints "
     "\"desktop: held\" and keeps it until the timeout",
     [](const Args& a) { return HoldDesktop(a.Ms(1)); }},
};

}  // namespace

std::span<const Command> ScreenCommands() { return kCommands; }

}  // namespace quorvil::driver
