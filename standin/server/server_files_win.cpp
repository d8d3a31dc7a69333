/*
 * Writes the server's two files: Open truncates the call log, WriteLine appends one line and
 * flushes it, and WriteState writes a temporary file and moves it over the state file.
 */
#include "standin/server/server_files_win.h"

#include <windows.h>

#include <utility>

namespace quorvil::standin {

ServerFiles::~ServerFiles() {
  if (log_ != nullptr) std::fclose(log_);
}

bool ServerFiles::Open() {
  log_ = _wfopen(log_path_.c_str(), L"wb");
  return log_ != nullptr;
}

void ServerFiles::WriteLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), log_);
  std::fputc('\n', log_);
  std::fflush(log_);
}

void ServerFiles::WriteState(std::string state) {
  // last_state_ changes only once the move has succeeded, so a write that failed is tried again
  // when the same text comes next.
  if (state == last_state_) return;
  const std::wstring path = log_path_ + L".state.json";
  const std::wstring temporary = path + L".tmp";
  std::FILE* file = _wfopen(temporary.c_str(), L"wb");
  if (file == nullptr) return;
  const bool written = std::fwrite(state.data(), 1, state.size(), file) == state.size();
  if (std::fclose(file) == 0 && written &&
      MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    last_state_ = std::move(state);
  }
}

}  // namespace quorvil::standin
