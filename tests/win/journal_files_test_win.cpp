// The journals' folder on Windows (journal/journal_files_win.cpp) under a LOCALAPPDATA of the test's own:
// the folder made, a journal created new and held unshared so that no other handle opens it, a name
// that exists refused untouched, a folder that cannot be made refused with the system's reason. Built
// into quorvil-dispatch-tests and run under Wine by tests/e2e/test_dispatch.sh.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "journal/journal_files_win.h"

namespace quorvil {
namespace {

constexpr char kName[] = "search-4120-3-20261217T140231.journal";

class JournalFilesWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    base_ = std::wstring(temp) + L"quorvil-journal-test-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(base_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", base_.c_str()));
  }
  void TearDown() override {
    DeleteFileW((base_ + L"\\Quorvil\\" + std::wstring(kName, kName + sizeof kName - 1)).c_str());
    RemoveDirectoryW((base_ + L"\\Quorvil").c_str());
    DeleteFileW((base_ + L"\\Quorvil").c_str());
    RemoveDirectoryW(base_.c_str());
    SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
  }

  std::wstring base_;
};

TEST_F(JournalFilesWinTest, AJournalIsHeldUnsharedForAsLongAsItsPressRuns) {
  Win32JournalFiles files;
  EXPECT_TRUE(files.List().empty()) << "no folder yet";
  std::unique_ptr<HeldJournal> press = files.CreateNew(kName, "journal text\n");
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(files.List(), std::vector<std::string>{kName});
  // Another Quorvil's start sees it held; a press of the same name would not overwrite it.
  EXPECT_EQ(files.OpenUnheld(kName), nullptr);
  try {
    files.CreateNew(kName, "other text\n");
    ADD_FAILURE() << "an existing journal was created again";
  } catch (const JournalFileError& e) {
    EXPECT_TRUE(e.name_taken()) << e.what();
  }
  press.reset();  // the press ends without removing it: Quorvil was stopped

  std::unique_ptr<HeldJournal> left = Win32JournalFiles().OpenUnheld(kName);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Read(), "journal text\n");
  EXPECT_EQ(files.OpenUnheld(kName), nullptr) << "held by the start that reads it";
  left.reset();
  files.Remove(kName);
  EXPECT_TRUE(files.List().empty());
  EXPECT_EQ(files.OpenUnheld(kName), nullptr);
}

TEST_F(JournalFilesWinTest, AFolderThatCannotBeMadeIsRefusedWithTheSystemsReason) {
  // A file where the folder should be.
  const std::wstring in_the_way = base_ + L"\\Quorvil";
  const HANDLE file = CreateFileW(in_the_way.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  Win32JournalFiles files;
  try {
    files.CreateNew(kName, "journal text\n");
    ADD_FAILURE() << "a journal was written where no folder can be";
  } catch (const JournalFileError& e) {
    EXPECT_FALSE(e.name_taken());
    EXPECT_NE(std::string(e.what()), "");
  }
  EXPECT_TRUE(files.List().empty());
}

}  // namespace
}  // namespace quorvil
