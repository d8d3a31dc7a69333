#include "app/run_win.h"

#include <commctrl.h>
#include <objbase.h>

#include "link/link_state.h"
#include "win/message_loop.h"
#include "win/system_dll.h"
#include "window/form_win.h"

namespace quorvil {
namespace {

// The manifest asks for per-monitor awareness; where it is not read, at least the system's DPI.
void BecomeDpiAware() {
  if (!IsProcessDPIAware()) SetProcessDPIAware();
}

}  // namespace

int RunQuorvil(HINSTANCE instance, int show_command, Win32Platform& platform, const RunOptions& options) {
  // Before anything loads a DLL by name: none may come from beside the exe or the current folder.
  win::RestrictDllSearchToSystem();
  BecomeDpiAware();
  const HRESULT com = CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  int exit_code = 1;
  {
    LinkState link;
    FormWindow window(platform, link, instance);
    if (window.Create()) {
      if (options.created) options.created();
      // A refusal at start-up has already asked to end: the window is never shown then.
      if (!platform.terminated()) window.Show(show_command);
      exit_code =
          win::RunMessageLoop([&window](const MSG& message) { return window.PreTranslateMessage(message); });
    }
    window.Destroy();
    // The editor's objects go while COM is still there.
    link.Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exit_code;
}

}  // namespace quorvil
