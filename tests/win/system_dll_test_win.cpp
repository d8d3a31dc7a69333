// src/win/system_dll.h: DLLs loaded by name come from the system folder alone. Built into
// quorvil-dispatch-tests and run under Wine by tests/e2e/test_dispatch.sh, with quorvil-planted.dll
// beside it.

#include <windows.h>

#include <cwctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "win/system_dll.h"
#include "win/unique_handle.h"

namespace quorvil::win {
namespace {

constexpr wchar_t kPlanted[] = L"quorvil-planted.dll";

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return Lower(path);
}

std::wstring ExeFolder() {
  const std::wstring exe = ModulePath(nullptr);
  return exe.substr(0, exe.find_last_of(L'\\') + 1);
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return Lower(folder) + L"\\";
}

TEST(LoadSystemDllTest, NeverLoadsADllPlantedBesideTheExe) {
  EXPECT_EQ(nullptr, LoadSystemDll(kPlanted));
  EXPECT_EQ(nullptr, GetModuleHandleW(kPlanted));
  // A load by name alone finds it there, as it would a planted shcore.dll on Windows 7.
  const UniqueModule plain(LoadLibraryW(kPlanted));
  ASSERT_NE(nullptr, plain.get());
  EXPECT_EQ(ExeFolder() + kPlanted, ModulePath(plain.get()));
}

TEST(LoadSystemDllTest, LoadsShcoreFromTheSystemFolder) {
  const UniqueModule shcore(LoadSystemDll(L"shcore.dll"));
  ASSERT_NE(nullptr, shcore.get());
  EXPECT_EQ(SystemFolder() + L"shcore.dll", ModulePath(shcore.get()));
  EXPECT_NE(nullptr, GetProcAddress(shcore.get(), "GetDpiForMonitor"));
}

TEST(RestrictDllSearchToSystemTest, ALoadByNameAloneNoLongerLooksBesideTheExe) {
  ASSERT_NE(nullptr, UniqueModule(LoadLibraryW(kPlanted)).get());
  ASSERT_TRUE(RestrictDllSearchToSystem());
  EXPECT_EQ(nullptr, LoadLibraryW(kPlanted));
  const UniqueModule shcore(LoadLibraryW(L"shcore.dll"));
  EXPECT_EQ(SystemFolder() + L"shcore.dll", ModulePath(shcore.get()));
  // The tests after this one search as a program does that sets its folders itself.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

// A system as LoadSystemDll meets it: LoadLibraryExW fails its first call with `first_error` (0:
// succeeds), and every call that succeeds answers a module of its own, numbered from 1.
struct FakeSystem {
  static inline DWORD first_error = 0;
  static inline std::wstring folder;  // empty: GetSystemDirectoryW fails
  static inline std::vector<std::pair<std::wstring, DWORD>> loads;

  static HMODULE WINAPI LoadLibraryEx(LPCWSTR name, HANDLE /*file*/, DWORD flags) {
    loads.emplace_back(name, flags);
    if (loads.size() == 1 && first_error != 0) {
      SetLastError(first_error);
      return nullptr;
    }
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(loads.size()));
  }
  static UINT WINAPI SystemDirectory(LPWSTR buffer, UINT size) {
    if (folder.empty()) return 0;
    if (folder.size() >= size) return static_cast<UINT>(folder.size() + 1);  // the size it needs
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = L'\0';
    return static_cast<UINT>(folder.size());
  }
};

const std::wstring kLongFolder = L"C:\\" + std::wstring(300, L'w') + L"\\system32";

struct FallbackCase {
  const char* what;
  DWORD first_error;
  std::wstring folder;
  std::vector<std::pair<std::wstring, DWORD>> loads;  // the LoadLibraryExW calls expected
  ULONG_PTR module;                                   // 0: none
};

std::ostream& operator<<(std::ostream& out, const FallbackCase& c) { return out << c.what; }

class LoadSystemDllFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(LoadSystemDllFallbackTest, TakesTheSystemFolderOnlyThoughTheSearchFlagIsUnknown) {
  const FallbackCase& c = GetParam();
  FakeSystem::first_error = c.first_error;
  FakeSystem::folder = c.folder;
  FakeSystem::loads.clear();
  const HMODULE module =
      LoadSystemDll(L"shcore.dll", SystemDllCalls{&FakeSystem::LoadLibraryEx, &FakeSystem::SystemDirectory});
  EXPECT_EQ(c.module, reinterpret_cast<ULONG_PTR>(module));
  EXPECT_EQ(c.loads, FakeSystem::loads);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, LoadSystemDllFallbackTest,
    ::testing::Values(FallbackCase{"Windows 8 and later",
                                   0,
                                   L"C:\\Windows\\system32",
                                   {{L"shcore.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}},
                                   1},
                      // Windows 7 without KB2533623 refuses the flag as a parameter it does not know.
                      FallbackCase{"Windows 7 without the update",
                                   ERROR_INVALID_PARAMETER,
                                   L"C:\\Windows\\system32",
                                   {{L"shcore.dll", LOAD_LIBRARY_SEARCH_SYSTEM32},
                                    {L"C:\\Windows\\system32\\shcore.dll", LOAD_WITH_ALTERED_SEARCH_PATH}},
                                   2},
                      FallbackCase{"Windows 7 without the update, a system folder longer than MAX_PATH",
                                   ERROR_INVALID_PARAMETER,
                                   kLongFolder,
                                   {{L"shcore.dll", LOAD_LIBRARY_SEARCH_SYSTEM32},
                                    {kLongFolder + L"\\shcore.dll", LOAD_WITH_ALTERED_SEARCH_PATH}},
                                   2},
                      // Windows 7 with the update, which has no shcore.dll: nothing else is tried.
                      FallbackCase{"not in the system folder",
                                   ERROR_MOD_NOT_FOUND,
                                   L"C:\\Windows\\system32",
                                   {{L"shcore.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}},
                                   0},
                      FallbackCase{"Windows 7 without the update, no system folder to be had",
                                   ERROR_INVALID_PARAMETER,
                                   L"",
                                   {{L"shcore.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}},
                                   0}));

}  // namespace
}  // namespace quorvil::win
