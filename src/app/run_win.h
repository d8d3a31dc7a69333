#pragma once
// Quorvil's program on Windows, once for quorvil.exe and for the window test's host.

#include <windows.h>

#include <functional>

#include "ui/platform_win.h"

namespace quorvil {

struct RunOptions {
  // Called once the window exists and its create event has run, before it is shown.
  std::function<void()> created;
};

// Starts COM and the common controls, creates the main window over `platform` and a fresh link,
// shows it unless start-up asked to end, and runs its messages until the program ends. Answers the
// exit code.
int RunQuorvil(HINSTANCE instance, int show_command, Win32Platform& platform, const RunOptions& options = {});

}  // namespace quorvil
