// quorvil-driver's commands on the main window's system menu: each of the program's own items read
// inside the program (by quorvil-menu-hook.dll beside the driver: whether it is there, its text, check,
// whether it is greyed, and its place) and posted as WM_SYSCOMMAND once the window takes input.

#include <windows.h>

#include <string>

#include "driver_base_win.h"
#include "menu/system_menu_items.h"
#include "menu_hook_win.h"
#include "win/unique_handle.h"

namespace quorvil::driver {
namespace {

// The hook DLL beside the driver's own file.
std::wstring HookPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  return folder + L"quorvil-menu-hook.dll";
}

int GetMenuItem(UINT command) {
  using namespace quorvil::testing;
  const HWND main = RequireMain();
  const quorvil::win::UniqueModule hook_module(LoadLibraryW(HookPath().c_str()));
  const auto hook_proc = hook_module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                           GetProcAddress(hook_module.get(), "MenuStateHook")))
                                     : nullptr;
  if (hook_proc == nullptr) {
    return Fail(kEnvironment,
                "cannot load " + Utf8(HookPath()) + ": error " + std::to_string(GetLastError()));
  }
  const HHOOK hook =
      SetWindowsHookExW(WH_GETMESSAGE, hook_proc, hook_module.get(), GetWindowThreadProcessId(main, nullptr));
  if (hook == nullptr) {
    return Fail(kEnvironment, "SetWindowsHookEx failed, " + Hex(GetLastError()));
  }
  // A number of its own for each question, so an earlier answer is not taken for this one.
  const UINT_PTR number = ((reinterpret_cast<UINT_PTR>(GetPropW(main, kMenuStateProperty)) >> 24) % 255) + 1;
  PostMessageW(main, RegisterWindowMessageW(kMenuStateMessage), number, command);
  const UINT_PTR answer = WaitFor(10000, [&]() -> UINT_PTR {
    const auto value = reinterpret_cast<UINT_PTR>(GetPropW(main, kMenuStateProperty));
    return (value >> 24) == number ? value : 0;
  });
  UnhookWindowsHookEx(hook);
  if (answer == 0) {
    return Fail(kProgramFault, "asked the main window's thread about menu item " + Hex(command) +
                                   ", no answer within 10000 ms");
  }
  const auto atom = static_cast<ATOM>((answer >> 8) & 0xFFFF);
  wchar_t text[64] = {};
  if (atom != 0) {
    GlobalGetAtomNameW(atom, text, 64);
    GlobalDeleteAtom(atom);
  }
  const bool found = (answer & kMenuStateFound) != 0;
  Print(std::string("item: ") + (found ? "found" : "none"));
  if (!found)
    return Fail(kProgramFault, "looked for item " + Hex(command) + " of the system menu, found none");
  Print("text: " + Utf8(text));
  Print(std::string("check: ") + ((answer & kMenuStateChecked) != 0 ? "checked" : "unchecked"));
  Print(std::string("greyed: ") + ((answer & kMenuStateGreyed) != 0 ? "yes" : "no"));
  Print(std::string("place: ") + ((answer & kMenuStateLast) != 0 ? "last" : "not last") +
        ((answer & kMenuStateBelowSeparator) != 0 ? ", below a separator" : ""));
  return 0;
}

// A menu item is posted once the main window takes input again: right after a message box closes, the
// program may not have given it back yet.
constexpr DWORD kEnabledWaitMs = 10000;

bool WaitEnabled(HWND main) {
  return WaitFor(kEnabledWaitMs, [&] { return IsWindowEnabled(main) != FALSE; });
}

// The system menu's own items: the commands that read one and post it, a pair a row of the rows the
// menu itself is made from.
struct MenuItemCommands {
  const wchar_t* get;
  const wchar_t* post;
  UINT id;
  const char* item;    // for the failure's line
  const char* posted;  // what "posted:" prints
};
constexpr MenuItemCommands kMenuItemCommands[] = {
#define QUORVIL_MENU_ITEM(row, command, text, label, word, name) \
  {L"get-" word, L"post-" word, command, "the " label " item", name},
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
};

// The rows' places in kMenuItemCommands.
enum MenuItemRow : int {
#define QUORVIL_MENU_ITEM(row, ...) kRow##row,
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
};

// Posts WM_SYSCOMMAND with the item's command id once the main window takes input.
int PostMenuItem(const MenuItemCommands& item) {
  const HWND main = RequireMain();
  if (!WaitEnabled(main)) {
    return Fail(kProgramFault, "waited " + std::to_string(kEnabledWaitMs) +
                                   " ms for the main window to take input before posting " + item.item +
                                   ", it stayed disabled (" + VisibleWindows() + ")");
  }
  PostMessageW(main, WM_SYSCOMMAND, item.id, 0);
  Print(std::string("posted: ") + item.posted);
  return 0;
}

// What every post- command of an item does.
constexpr char kPostUse[] =
    "posted WM_SYSCOMMAND with that item's command id, once the main window takes input";

template <int kItem>
int GetItem(const Args&) {
  return GetMenuItem(kMenuItemCommands[kItem].id);
}

template <int kItem>
int PostItem(const Args&) {
  return PostMenuItem(kMenuItemCommands[kItem]);
}

// Two commands a row: get-<word> reads the item, post-<word> posts it.
constexpr Command kCommands[] = {
#define QUORVIL_MENU_ITEM(row, command, text, label, word, name) \
  {L"get-" word, 0,                                              \
   "the main window's system-menu item \"" label                 \
   "\": whether it is there, "                                   \
   "its text, check, whether it is greyed, and its place",       \
   &GetItem<kRow##row>},                                         \
      {L"post-" word, 0, kPostUse, &PostItem<kRow##row>},
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
};

}  // namespace

std::span<const Command> MenuCommands() { return kCommands; }

}  // namespace quorvil::driver
