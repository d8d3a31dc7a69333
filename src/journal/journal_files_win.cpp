#include "journal/journal_files_win.h"

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <limits>

#include "win/text_win.h"
#include "win/unique_handle.h"

namespace quorvil {

namespace {

// The system's reason for the last error, as the report quotes it.
std::string LastErrorText(DWORD error) {
  std::string text = win::SystemText(HRESULT_FROM_WIN32(error));
  return text.empty() ? "system error " + std::to_string(error) : text;
}

// A journal held open, unshared, until it goes.
class Win32HeldJournal : public HeldJournal {
 public:
  explicit Win32HeldJournal(win::UniqueFile file) : file_(std::move(file)) {}

  std::string Read() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) throw JournalFileError(LastErrorText(GetLastError()));
    if (size.QuadPart > std::numeric_limits<DWORD>::max()) throw JournalFileError("the file is too large");
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!text.empty() &&
        !ReadFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
      throw JournalFileError(LastErrorText(GetLastError()));
    }
    text.resize(read);
    return text;
  }

 private:
  win::UniqueFile file_;
};

}  // namespace

std::wstring Win32JournalFiles::Utf16Name(const std::string& name) { return win::ToUtf16(name); }

std::wstring Win32JournalFiles::Folder() {
  if (!folder_.empty()) return folder_;
  std::wstring base;
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (length > 1) {
    base.resize(length);
    base.resize(GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), length));
  }
  if (base.empty()) {
    PWSTR known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) base = known;
    CoTaskMemFree(known);  // also when it failed: the path is then null or to be freed all the same
  }
  if (base.empty()) return {};
  while (!base.empty() && base.back() == L'\\') base.pop_back();
  folder_ = base + L"\\Quorvil";
  return folder_;
}

std::uint32_t Win32JournalFiles::ProcessId() { return GetCurrentProcessId(); }

std::unique_ptr<HeldJournal> Win32JournalFiles::CreateNew(const std::string& name,
                                                          const std::string& content) {
  const std::wstring folder = Folder();
  if (folder.empty()) throw JournalFileError("the system names no local application data folder");
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    throw JournalFileError(LastErrorText(GetLastError()));
  }
  const std::wstring path = PathOf(name);
  win::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    throw JournalFileError(LastErrorText(error), error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
  }
  DWORD written = 0;
  const bool whole =
      content.size() <= std::numeric_limits<DWORD>::max() &&
      WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size() && FlushFileBuffers(file.get());
  if (!whole) {
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) error = ERROR_DISK_FULL;  // a short write: no room for the rest
    file.Reset();
    DeleteFileW(path.c_str());
    throw JournalFileError(LastErrorText(error));
  }
  return std::make_unique<Win32HeldJournal>(std::move(file));
}

std::vector<std::string> Win32JournalFiles::List() {
  std::vector<std::string> names;
  const std::wstring folder = Folder();
  if (folder.empty()) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\search-*.journal").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.push_back(win::ToUtf8(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::unique_ptr<HeldJournal> Win32JournalFiles::OpenUnheld(const std::string& name) {
  if (Folder().empty()) return nullptr;
  // No sharing: a running Quorvil holds its journal the same way, and then this fails with
  // ERROR_SHARING_VIOLATION.
  win::UniqueFile file(CreateFileW(PathOf(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return nullptr;
  return std::make_unique<Win32HeldJournal>(std::move(file));
}

void Win32JournalFiles::Remove(const std::string& name) {
  if (!Folder().empty()) DeleteFileW(PathOf(name).c_str());
}

}  // namespace quorvil
