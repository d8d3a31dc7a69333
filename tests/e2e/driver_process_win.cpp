// quorvil-driver's commands on programs as processes: one started and watched until it ends (every
// top-level window of it that became visible, and its exit code), and a running one's figures that
// a leak would grow.

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <map>
#include <string>

#include "driver_base_win.h"
#include "win/unique_handle.h"

namespace quorvil::driver {
namespace {

struct Seen {
  std::string window_class;
  std::string title;
  bool visible = false;
};

std::map<HWND, Seen>* g_seen = nullptr;
DWORD g_watched_pid = 0;

void Record(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != g_watched_pid || GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return;
  Seen& seen = (*g_seen)[hwnd];
  if (seen.window_class.empty()) seen.window_class = ClassOf(hwnd);
  const std::string title = TextOf(hwnd);
  if (!title.empty()) seen.title = title;
  if (IsWindowVisible(hwnd)) seen.visible = true;
}

BOOL CALLBACK RecordEach(HWND hwnd, LPARAM) {
  Record(hwnd);
  return TRUE;
}

void CALLBACK OnShow(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (hwnd != nullptr && object == OBJID_WINDOW && child == CHILDID_SELF) Record(hwnd);
}

int RunWatch(const std::wstring& exe, DWORD timeout_ms) {
  const std::wstring path = WindowsPath(exe);
  std::wstring command_line = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return Fail(kEnvironment, "cannot start " + Utf8(path) + ": error " + std::to_string(GetLastError()));
  }
  const quorvil::win::UniqueKernelHandle process_handle(process.hProcess);
  const quorvil::win::UniqueKernelHandle thread_handle(process.hThread);
  std::map<HWND, Seen> seen;
  g_seen = &seen;
  g_watched_pid = process.dwProcessId;
  // Catches windows shown and hidden between two polls; polling covers a hook that misses.
  quorvil::win::UniqueWinEventHook hook(SetWinEventHook(
      EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, &OnShow, process.dwProcessId, 0, WINEVENT_OUTOFCONTEXT));
  Print("started: " + std::to_string(process.dwProcessId));
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  bool ended = false;
  while (!ended && GetTickCount64() < end) {
    EnumWindows(&RecordEach, 0);
    const DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, kPollMs, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) ended = true;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  hook.Reset();
  int shown = 0;
  for (const auto& [hwnd, window] : seen) {
    if (window.visible) ++shown;
    Print(std::string(window.visible ? "shown: " : "hidden: ") + window.window_class + " " +
          Quoted(window.title));
  }
  Print("shown-count: " + std::to_string(shown));
  if (!ended) {
    // Said before the program is ended, so that a test which then finds it gone can say why first.
    const std::string name = Utf8(path.substr(path.find_last_of(L"\\/") + 1));
    Print("watch-ended: " + std::to_string(timeout_ms));
    Print("exit: timeout");
    TerminateProcess(process.hProcess, 255);
    return Fail(kProgramFault, "the watch ended " + name + " after " + std::to_string(timeout_ms) + " ms");
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  Print("exit: " + std::to_string(code));
  return 0;
}

// The process whose file is named `name` (case-insensitive, e.g. "quorvil.exe"), else the one that
// owns a top-level window captioned `name`; th32ProcessID 0 when neither runs.
PROCESSENTRY32W FindProcess(const std::wstring& name) {
  DWORD pid = 0;
  if (const HWND window = FindWindowW(nullptr, name.c_str()); window != nullptr)
    GetWindowThreadProcessId(window, &pid);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (taken == INVALID_HANDLE_VALUE) return PROCESSENTRY32W{};
  const quorvil::win::UniqueKernelHandle snapshot(taken);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL ||
        (pid != 0 && entry.th32ProcessID == pid))
      return entry;
  }
  return PROCESSENTRY32W{};
}

struct WindowCount {
  DWORD pid;
  int windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM data) {
  ++reinterpret_cast<WindowCount*>(data)->windows;
  return TRUE;
}

BOOL CALLBACK CountWindowsOf(HWND hwnd, LPARAM data) {
  auto& count = *reinterpret_cast<WindowCount*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == count.pid) {
    ++count.windows;
    EnumChildWindows(hwnd, &CountChild, data);  // every descendant
  }
  return TRUE;
}

// What a leak would grow. GetGuiResources answers 0 where the system does not count (Wine); the
// windows are counted from outside (top-level ones with all their descendants), a part of the USER
// objects that every system shows.
int ProcStats(const std::wstring& name) {
  const PROCESSENTRY32W found = FindProcess(name);
  const DWORD pid = found.th32ProcessID;
  if (pid == 0) {
    return Fail(kProgramFault, "looked for a process or window named " + Quoted(Utf8(name)) + ", found none");
  }
  const quorvil::win::UniqueKernelHandle owned(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  const HANDLE process = owned.get();
  if (process == nullptr) {
    return Fail(kEnvironment,
                "cannot open process " + std::to_string(pid) + ": error " + std::to_string(GetLastError()));
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  const bool have_memory =
      GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) != 0;
  // The private memory the process has committed, region by region: what PrivateUsage counts on
  // Windows, in pages, where the system leaves that figure out.
  unsigned long long committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
  }
  DWORD handles = 0;
  const bool have_handles = GetProcessHandleCount(process, &handles) != 0;
  Print("pid: " + std::to_string(pid));
  Print("private: " + (have_memory ? std::to_string(memory.PrivateUsage) : std::string("unknown")));
  Print("working-set: " + (have_memory ? std::to_string(memory.WorkingSetSize) : std::string("unknown")));
  Print("pagefile: " + (have_memory ? std::to_string(memory.PagefileUsage) : std::string("unknown")));
  Print("committed: " + std::to_string(committed));
  Print("gdi: " + std::to_string(GetGuiResources(process, GR_GDIOBJECTS)));
  Print("user: " + std::to_string(GetGuiResources(process, GR_USEROBJECTS)));
  Print("handles: " + (have_handles ? std::to_string(handles) : std::string("unknown")));
  WindowCount count{pid, 0};
  EnumWindows(&CountWindowsOf, reinterpret_cast<LPARAM>(&count));
  Print("windows: " + std::to_string(count.windows));
  Print("threads: " + std::to_string(found.cntThreads));
  return have_memory
             ? kDone
             : Fail(kEnvironment, "the system gave no memory figures of process " + std::to_string(pid));
}

constexpr Command kCommands[] = {
    {L"run-watch", 2,
     "<exe> <timeout-ms>: starts <exe>, records every top-level window of it that becomes visible until it "
     "ends; prints them and its exit code",
     [](const Args& a) { return RunWatch(a.Text(1), a.Ms(2)); }},
    {L"proc-stats", 1,
     "<exe name|caption>: a running program's memory (private bytes, pagefile usage, working set, "
     "committed private regions), GDI and USER objects, kernel handles, windows and threads, found by its "
     "file name or a window caption",
     [](const Args& a) { return ProcStats(a.Text(1)); }},
};

}  // namespace

std::span<const Command> ProcessCommands() { return kCommands; }

}  // namespace quorvil::driver
