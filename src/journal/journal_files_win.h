#pragma once
// The folder of the search journals on Windows: %LOCALAPPDATA%\Quorvil (the LOCALAPPDATA variable, or
// the known folder where it is not set), with CreateFileW's own sharing rules telling a journal that a
// running Quorvil holds from one that was left behind.

#include <windows.h>

#include <string>

#include "journal/journal_files.h"

namespace quorvil {

class Win32JournalFiles : public JournalFiles {
 public:
  std::uint32_t ProcessId() override;
  std::unique_ptr<HeldJournal> CreateNew(const std::string& name, const std::string& content) override;
  std::vector<std::string> List() override;
  std::unique_ptr<HeldJournal> OpenUnheld(const std::string& name) override;
  void Remove(const std::string& name) override;

 private:
  // The folder's path, without a closing backslash; empty when the system names none.
  std::wstring Folder();
  std::wstring PathOf(const std::string& name) { return Folder() + L"\\" + Utf16Name(name); }
  static std::wstring Utf16Name(const std::string& name);

  std::wstring folder_;  // found once
};

}  // namespace quorvil
