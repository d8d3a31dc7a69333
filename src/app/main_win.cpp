// Quorvil for Windows: the main window over the editor's automation link.

#include <windows.h>

#include "app/run_win.h"
#include "window/platform_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show_command) {
  // The application title "Quorvil" captions every message box (kApplicationTitle).
  quorvil::Win32Platform platform;
  return quorvil::RunQuorvil(instance, show_command, platform);
}
