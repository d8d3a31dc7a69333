#pragma once
// The folder of the search journals (%LOCALAPPDATA%\Quorvil on Windows), behind one interface: Win32 in
// the Windows program (journal/journal_files_win.cpp), a fake in the tests. A journal is written and held
// open with no sharing for as long as its press runs, so another Quorvil can tell it from one left by a
// search that was stopped unseen.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvil {

// A file operation of the journal's folder failed; what() is the system's reason.
class JournalFileError : public std::runtime_error {
 public:
  explicit JournalFileError(const std::string& reason, bool name_taken = false)
      : std::runtime_error(reason), name_taken_(name_taken) {}
  // The name was taken already: the file was not touched.
  bool name_taken() const { return name_taken_; }

 private:
  bool name_taken_;
};

// A journal held open with no sharing; closed when this goes.
class HeldJournal {
 public:
  virtual ~HeldJournal() = default;
  // The whole file. Throws JournalFileError.
  virtual std::string Read() = 0;
};

class JournalFiles {
 public:
  virtual ~JournalFiles() = default;

  // This process's id, for the names of its journals.
  virtual std::uint32_t ProcessId() = 0;
  // Makes the folder where it is missing, creates `name` in it (CREATE_NEW, no sharing), writes
  // `content` and flushes it to the disk; the file stays open until the answer goes. An existing file
  // is never overwritten. Throws JournalFileError; a file it created is then removed again.
  virtual std::unique_ptr<HeldJournal> CreateNew(const std::string& name, const std::string& content) = 0;
  // The names of the journals in the folder, in no order; none when there is no folder.
  virtual std::vector<std::string> List() = 0;
  // Opens `name` with no sharing, to read it; null when another process holds it open, or it is gone.
  virtual std::unique_ptr<HeldJournal> OpenUnheld(const std::string& name) = 0;
  // Removes `name`, closed by then; a failure is not reported (the next start finds it again).
  virtual void Remove(const std::string& name) = 0;
};

}  // namespace quorvil
