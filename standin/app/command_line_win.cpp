#include "standin/app/command_line_win.h"

#include <windows.h>

#include <cwchar>

namespace quorvil::standin {
namespace {

// The largest /FailEvery: a failure once in a million calls.
constexpr int kMostCallsPerFailure = 1000000;

bool IsSwitch(const std::wstring& arg, const wchar_t* name) {
  return arg.size() > 1 && (arg[0] == L'/' || arg[0] == L'-') &&
         CompareStringOrdinal(arg.c_str() + 1, -1, name, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::wstring>& args, std::wstring& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (IsSwitch(arg, L"RegServer")) {
      options.register_server = true;
    } else if (IsSwitch(arg, L"UnregServer")) {
      options.unregister_server = true;
    } else if (IsSwitch(arg, L"Machine")) {
      options.machine = true;
    } else if (IsSwitch(arg, L"Force")) {
      options.force = true;
    } else if (IsSwitch(arg, L"Embedding") || IsSwitch(arg, L"Automation")) {
      // Started by COM: serve the default level.
    } else if (IsSwitch(arg, L"Log")) {
      if (i + 1 == args.size()) {
        error = L"/Log needs a file name";
        return std::nullopt;
      }
      options.log = args[++i];
    } else if (IsSwitch(arg, L"Levels")) {
      if (i + 1 == args.size()) {
        error = L"/Levels needs a folder";
        return std::nullopt;
      }
      options.levels = args[++i];
    } else if (IsSwitch(arg, L"FailEvery")) {
      const wchar_t* text = i + 1 < args.size() ? args[i + 1].c_str() : L"";
      wchar_t* end = nullptr;
      const long k = std::wcstol(text, &end, 10);
      if (*text == L'\0' || *end != L'\0' || k < 1 || k > kMostCallsPerFailure) {
        error =
            L"/FailEvery needs a whole number of calls from 1 to " + std::to_wstring(kMostCallsPerFailure);
        return std::nullopt;
      }
      options.fail_every = static_cast<int>(k);
      ++i;
    } else if (!arg.empty() && arg[0] != L'/' && arg[0] != L'-' && options.level.empty()) {
      options.level = arg;
    } else {
      error = L"unknown argument: " + arg;
      return std::nullopt;
    }
  }
  if (options.force && !options.register_server) {
    error = L"/Force goes with /RegServer";
    return std::nullopt;
  }
  return options;
}

}  // namespace quorvil::standin
