// Quorvil for Windows: the main window over the editor's automation link, once a Windows session.

#include <windows.h>

#include "app/run_win.h"
#include "session/session_win.h"
#include "ui/platform_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show_command) {
  // A second start brings the first Quorvil forward and ends before anything else is made: no COM,
  // no window, no box, no key.
  quorvil::session::Win32OneQuorvil session;
  return quorvil::session::RunOnce(session, [&] {
    // The application title "Quorvil" captions every message box (kApplicationTitle).
    quorvil::Win32Platform platform;
    return quorvil::RunQuorvil(instance, show_command, platform);
  });
}
