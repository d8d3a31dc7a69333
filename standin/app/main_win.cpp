// standin-editor.exe: the stand-in editor as a COM local server for JED.App, with a window. Runs what
// its command line asks (command_line_win.h says what it takes): registers or unregisters the server,
// or serves a level until its window is closed.
//
// Exit status: 0 done, 1 registration or COM failed, 2 wrong use or a level that cannot be loaded,
// 3 registration refused (JED.App is the installed editor's).

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "standin/app/command_line_win.h"
#include "standin/model/level_file.h"
#include "standin/server/registration_win.h"
#include "standin/server/server_win.h"
#include "standin/window/window_win.h"
#include "win/message_loop.h"
#include "win/system_dll.h"
#include "win/text_win.h"
#include "win/unique_handle.h"

namespace {

using quorvil::standin::ComServer;
using quorvil::standin::Options;
using quorvil::standin::ParseCommandLine;

constexpr wchar_t kBoxCaption[] = L"JED stand-in";
constexpr unsigned kStateWriteIntervalMs = 200;

// This program's file, however long its path.
std::wstring ExePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ExeDirectory() {
  const std::wstring path = ExePath();
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// A development run names its folder; a user's finds the levels unpacked beside the exe.
std::wstring DefaultLevel(const std::wstring& levels) {
  std::wstring folder = levels.empty() ? ExeDirectory() + L"levels" : levels;
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + L"demo.json";
}

// The C library opens narrow names in the ANSI code page.
std::string AnsiPath(const std::wstring& path) {
  const int length = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(narrow.size() - 1);
  return narrow;
}

void ShowError(const std::wstring& text) {
  MessageBoxW(nullptr, text.c_str(), kBoxCaption, MB_OK | MB_ICONERROR);
}

// Registration runs from scripts: the message goes to the standard error a starter may have given.
// Windows gives a window program started from a command prompt none, so a person gets a box.
void Report(const std::wstring& text) {
  const HANDLE standard_error = GetStdHandle(STD_ERROR_HANDLE);
  if (standard_error == nullptr || standard_error == INVALID_HANDLE_VALUE) {
    ShowError(text);
    return;
  }
  std::fputs(quorvil::win::ToUtf8(text + L"\n").c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show_command*/) {
  // Before anything loads a DLL by name: none may come from beside the exe or the current folder.
  quorvil::win::RestrictDllSearchToSystem();
  std::vector<std::wstring> args;
  int argc = 0;
  if (const quorvil::win::UniqueLocal<LPWSTR> argv(CommandLineToArgvW(GetCommandLineW(), &argc)); argv) {
    for (int i = 1; i < argc; ++i) args.emplace_back(argv.get()[i]);
  }
  std::wstring error;
  const std::optional<Options> options = ParseCommandLine(args, error);
  if (!options) {
    ShowError(error);
    return 2;
  }
  if (options->register_server) {
    using quorvil::standin::RegistrationResult;
    const RegistrationResult result =
        quorvil::standin::RegisterServer(options->machine, options->force, ExePath(), error);
    if (result == RegistrationResult::kDone) return 0;
    Report(error);
    return result == RegistrationResult::kRefused ? 3 : 1;
  }
  if (options->unregister_server) {
    const bool done = quorvil::standin::UnregisterServer(options->machine, error);
    if (!done) Report(error);
    return done ? 0 : 1;
  }

  const std::wstring level_path = options->level.empty() ? DefaultLevel(options->levels) : options->level;
  std::optional<quorvil::standin::LevelModel> level;
  try {
    level = quorvil::standin::LoadLevelFile(AnsiPath(level_path));
  } catch (const quorvil::standin::LevelFileError& e) {
    ShowError(quorvil::win::ToUtf16(e.what()));
    return 2;
  }

  // The server outlives COM: remote references are dropped while COM shuts down.
  ComServer server(std::move(*level), options->log);
  // A search moves a vertex every few calls; a state file a fifth of a second behind is soon enough
  // for whoever reads it, and far cheaper than a rewrite per vertex.
  server.PaceStateWrites(kStateWriteIntervalMs);
  if (!server.OpenLog()) {
    ShowError(L"cannot write the log " + options->log);
    return 2;
  }
  server.editor().FailEveryInvoke(options->fail_every);
  const HRESULT com = CoInitialize(nullptr);
  if (FAILED(com)) {
    ShowError(L"COM cannot start: " + quorvil::win::ToUtf16(quorvil::win::SystemText(com)));
    return 1;
  }
  int exit_code = 1;
  {
    quorvil::standin::EditorWindow window(server, instance);
    const HRESULT registered = server.Start();
    if (FAILED(registered)) {
      ShowError(L"the editor's class cannot be registered with COM: " +
                quorvil::win::ToUtf16(quorvil::win::SystemText(registered)));
    } else if (window.Create(SW_SHOWNORMAL)) {
      exit_code = quorvil::win::RunMessageLoop();
    }
    server.Stop();
  }
  CoUninitialize();
  return exit_code;
}
