// The window test's host: Quorvil's real window, built from the same code as quorvil.exe, but with
// the start-up refusal held back (its message is not shown and it does not end the program), so the
// window comes up without an editor and a driver can read it and press it from outside. After
// start-up every message and error report shows its real box; a document to open is shown in one.

#include <windows.h>

#include <string>

#include "app/run_win.h"
#include "window/platform_win.h"

namespace {

class WindowTestPlatform : public quorvil::Win32Platform {
 public:
  void ShowMessage(const std::string& text) override {
    if (starting_) {
      OutputDebugStringA(("quorvil-window-host: held back at start-up: " + text + "\n").c_str());
      return;
    }
    Win32Platform::ShowMessage(text);
  }
  void Terminate() override {
    if (!starting_) Win32Platform::Terminate();
  }
  // What the shell would be asked to open is shown instead, so a driver can read it.
  void OpenDocument(const std::string& document) override {
    Win32Platform::ShowMessage("OpenDocument " + document);
  }
  void StartUpDone() { starting_ = false; }

 private:
  bool starting_ = true;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show_command) {
  WindowTestPlatform platform;
  return quorvil::RunQuorvil(instance, show_command, platform,
                             {.created = [&platform] { platform.StartUpDone(); }});
}
