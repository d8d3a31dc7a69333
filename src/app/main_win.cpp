// Quorvil for Windows: the main window over the editor's automation link.

#include <windows.h>
// The other Windows headers build on the types of windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "link/link_state.h"
#include "window/form.h"
#include "window/form_win.h"
#include "window/platform_win.h"

namespace {

// The manifest asks for per-monitor awareness; where it is not read, at least the system's DPI.
void BecomeDpiAware() {
  if (!IsProcessDPIAware()) SetProcessDPIAware();
}

int RunMessageLoop(quorvil::FormWindow& window) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show_command) {
  BecomeDpiAware();
  const HRESULT com = CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  int exit_code = 1;
  {
    // The application title "Quorvil" captions every message box (kWindow.title).
    quorvil::LinkState link;
    quorvil::Win32Platform platform;
    quorvil::TForm1 form(platform, link);
    quorvil::FormWindow window(form, platform, instance);
    if (window.Create()) {
      // A refusal at start-up has already asked to end: the window is never shown then.
      if (!platform.terminated()) window.Show(show_command);
      exit_code = RunMessageLoop(window);
    }
    window.Destroy();
    // The editor's objects go while COM is still there.
    link.Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exit_code;
}
