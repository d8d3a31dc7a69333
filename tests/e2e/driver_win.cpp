// quorvil-driver: reads and presses Quorvil's windows from outside, for the Wine end-to-end tests.
// Every command prints "key: value" lines (UTF-8) and exits with a status that says how it ended:
//   0  done;
//   1  the program's fault: a check failed, or what it looked or waited for did not come;
//   2  wrong use: an unknown command, a missing argument, a control name the table does not have;
//   3  the environment: the system would not do what the driver asked of it (start a program, load
//      the hook, open a process), or the driver itself crashed.
// Every way of ending with 1, 2 or 3 prints one line "error: <command>: <why>", saying what it looked
// for and what it found. On its standard error the driver writes "quorvil-driver: started <command>"
// first, so that a test can tell a driver that Wine never ran from one that failed. A <control> of the
// main window is its row name in the control table (window/controls.def): StayBox, AdjoinButton, ...
//
// The commands stand in tables by concern, each row its name, the least number of its arguments, its
// use and what runs it: driver_windows_win.cpp (windows and controls), driver_layout_win.cpp (the
// window against the control table, the program file), driver_input_win.cpp (keys and mouse),
// driver_boxes_win.cpp (message boxes, dialogs' buttons), driver_menu_win.cpp (the system menu's
// items), driver_key_win.cpp (the adjoin key), driver_report_win.cpp (the search report's dialog),
// driver_screen_win.cpp (the monitor), driver_process_win.cpp (programs run and measured) and
// driver_standin_win.cpp (the stand-in's window). What they stand on (printing, failing, waiting,
// the main window's controls) is driver_base_win.h. A command with fewer arguments than its row
// needs, or an unknown one, is wrong use.
//
//   serve                               runs the commands it reads, one a line, words separated by
//                                       tabs, each followed by "end: <status>"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver_base_win.h"

namespace quorvil::driver {
namespace {

// Every table of commands, in the order they are looked in.
const std::array<std::span<const Command> (*)(), 10> kTables = {
    &WindowCommands, &LayoutCommands, &InputCommands,  &BoxCommands,     &MenuCommands,
    &KeyCommands,    &ReportCommands, &ScreenCommands, &ProcessCommands, &StandinCommands,
};

int RunCommand(int argc, wchar_t** argv) {
  g_command = argc < 2 ? std::string("(none)") : Utf8(argv[1]);
  if (argc < 2) return Usage();
  const std::wstring_view name = argv[1];
  for (const auto table : kTables) {
    for (const Command& command : table()) {
      if (name != command.name) continue;
      if (argc < 2 + command.arguments) return Usage();
      return command.run(Args(argc, argv));
    }
  }
  return Usage();
}

// One command a line on the standard input, its words separated by tabs, each answered by what it
// prints and a line "end: <exit status>"; ends at "quit" or the end of the input. A session of many
// commands saves a process start for each (a Wine process takes a good part of a second to start on
// a busy machine). A command that finds no main window, or names no control of the table, still ends
// the driver, as it ends the process.
int Serve() {
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;  // the rest of a long line follows
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line == "quit") break;
    std::vector<std::wstring> words{L"quorvil-driver"};
    for (std::size_t start = 0; start <= line.size();) {
      const std::size_t tab = std::min(line.find('\t', start), line.size());
      words.push_back(Wide(std::string_view(line).substr(start, tab - start)));
      start = tab + 1;
    }
    line.clear();
    std::vector<wchar_t*> argv;
    for (std::wstring& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = RunCommand(static_cast<int>(words.size()), argv.data());
    Print("end: " + std::to_string(status));
  }
  return 0;
}

// A crash of the driver is the environment's (the test tool's) fault, not the program's: it says so
// and ends with 3 instead of leaving a silent status.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const DWORD code =
      info != nullptr && info->ExceptionRecord != nullptr ? info->ExceptionRecord->ExceptionCode : 0;
  Fail(kEnvironment, "the driver crashed, exception " + Hex(code));
  std::fflush(stdout);
  ExitProcess(kEnvironment);
}

}  // namespace
}  // namespace quorvil::driver

int wmain(int argc, wchar_t** argv) {
  using namespace quorvil::driver;
  SetUnhandledExceptionFilter(&ReportCrash);
  // The first sign that Wine ran the driver at all, on standard error, which the tests keep apart.
  std::fprintf(stderr, "quorvil-driver: started %s\n", argc < 2 ? "(none)" : Utf8(argv[1]).c_str());
  std::fflush(stderr);
  SetProcessDPIAware();
  if (argc == 2 && std::wstring_view(argv[1]) == L"serve") return Serve();
  return RunCommand(argc, argv);
}
