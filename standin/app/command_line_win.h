#pragma once
// standin-editor.exe's command line:
//
//   standin-editor.exe /RegServer [/Force] [/Machine]
//                                                 registers JED.App to this exe (per user, or for the
//                                                 machine), then ends; refused while JED.App names
//                                                 another class (an installed editor) unless /Force,
//                                                 which saves that JED.App first
//   standin-editor.exe /UnregServer [/Machine]    removes that registration and puts back a JED.App
//                                                 that /Force saved
//   standin-editor.exe [level.json] [/Levels folder] [/Log file] [/FailEvery k]
//                                                 serves the level (default: demo.json of the folder,
//                                                 else of levels beside this exe) until its window
//                                                 is closed; the log gets a line per call,
//                                                 file.state.json the level; with /FailEvery the k-th,
//                                                 2k-th, ... call of the clients fails with an editor
//                                                 exception "injected failure at call N"
//   standin-editor.exe -Embedding                 as started by COM: the default level

#include <optional>
#include <string>
#include <vector>

namespace quorvil::standin {

// What the command line asks.
struct Options {
  bool register_server = false;
  bool unregister_server = false;
  bool machine = false;
  bool force = false;
  std::wstring level;
  std::wstring levels;  // the folder of the default level; empty: levels beside the exe
  std::wstring log;
  int fail_every = 0;  // 0: no injected failures
};

// Empty when the command line is wrong; `error` then says why.
std::optional<Options> ParseCommandLine(const std::vector<std::wstring>& args, std::wstring& error);

}  // namespace quorvil::standin
