#pragma once
// The files the stand-in's server writes: the call log, a line at a time and flushed at once, and the
// state file beside it, `log_path` + ".state.json", replaced whole and only when its text changes.

#include <cstdio>
#include <string>
#include <utility>

namespace quorvil::standin {

class ServerFiles {
 public:
  explicit ServerFiles(std::wstring log_path) : log_path_(std::move(log_path)) {}
  ~ServerFiles();
  ServerFiles(const ServerFiles&) = delete;
  ServerFiles& operator=(const ServerFiles&) = delete;

  // Opens the log, truncating it; false when it cannot be created.
  bool Open();
  // Whether the log is open: until then, and with no log path, nothing is written.
  bool open() const { return log_ != nullptr; }
  const std::wstring& log_path() const { return log_path_; }

  // One line of the log (call_log.h's), with its line break.
  void WriteLine(const std::string& line);
  // The state file's text (state_file.h's), written beside and then moved over the old one, so a
  // reader never sees half a file; the same text as the last one written is not written again.
  void WriteState(std::string state);

 private:
  std::wstring log_path_;
  std::FILE* log_ = nullptr;
  std::string last_state_;
};

}  // namespace quorvil::standin
