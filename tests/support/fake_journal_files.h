#pragma once
// The folder of the search journals in memory, with the system's refusals a test plans: a folder that
// cannot be made, a write that fails, a journal another process holds open.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journal/journal_files.h"

namespace quorvil::testing {

class FakeJournalFiles : public JournalFiles {
 public:
  std::uint32_t process_id = 4120;
  // The files, by name, and the names held open: by Quorvil's handles, or by another process.
  std::map<std::string, std::string> files;
  std::set<std::string> held_here;
  std::set<std::string> held_elsewhere;
  // The reason the folder cannot be made (CreateNew fails before any file); none: it can.
  std::optional<std::string> folder_fails;
  // The reason a write fails (the file is created, then removed again); none: writes succeed.
  std::optional<std::string> write_fails;
  // The names read fails for.
  std::set<std::string> read_fails;
  // Every file that was created, in order, and every removal asked.
  std::vector<std::string> created;
  std::vector<std::string> removed;

  std::uint32_t ProcessId() override { return process_id; }

  std::unique_ptr<HeldJournal> CreateNew(const std::string& name, const std::string& content) override {
    if (folder_fails) throw JournalFileError(*folder_fails);
    if (files.count(name) != 0) throw JournalFileError("The file exists", true);
    if (write_fails) throw JournalFileError(*write_fails);
    files[name] = content;
    created.push_back(name);
    return Hold(name);
  }

  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& [name, content] : files) names.push_back(name);
    return names;
  }

  std::unique_ptr<HeldJournal> OpenUnheld(const std::string& name) override {
    if (files.count(name) == 0 || held_elsewhere.count(name) != 0 || held_here.count(name) != 0)
      return nullptr;
    return Hold(name);
  }

  // As on Windows, a file held open without sharing cannot be removed.
  void Remove(const std::string& name) override {
    removed.push_back(name);
    if (held_here.count(name) == 0 && held_elsewhere.count(name) == 0) files.erase(name);
  }

  // The one journal there is, or an empty text.
  std::string OnlyJournal() const { return files.size() == 1 ? files.begin()->second : std::string(); }

 private:
  class Held : public HeldJournal {
   public:
    Held(FakeJournalFiles& folder, std::string name) : folder_(folder), name_(std::move(name)) {
      folder_.held_here.insert(name_);
    }
    ~Held() override { folder_.held_here.erase(name_); }
    std::string Read() override {
      if (folder_.read_fails.count(name_) != 0) throw JournalFileError("The device is not ready");
      return folder_.files.at(name_);
    }

   private:
    FakeJournalFiles& folder_;
    std::string name_;
  };

  std::unique_ptr<HeldJournal> Hold(const std::string& name) { return std::make_unique<Held>(*this, name); }
};

}  // namespace quorvil::testing
