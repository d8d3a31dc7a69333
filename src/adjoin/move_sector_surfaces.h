#pragma once
// The move sector's surface objects held for one press of the fast search, so that its redraws and
// surface checks neither fetch them again nor look their names up again.

#include <cstdint>
#include <deque>
#include <optional>

#include "host/editor_ref.h"

namespace quorvil {

class MoveSectorSurfaces {
 public:
  // Fetches from `move_sector`, which must outlive the surfaces held.
  explicit MoveSectorSurfaces(const host::EditorRef& move_sector) : move_sector_(move_sector) {}
  ~MoveSectorSurfaces() { Release(); }
  MoveSectorSurfaces(const MoveSectorSurfaces&) = delete;
  MoveSectorSurfaces& operator=(const MoveSectorSurfaces&) = delete;

  // The index of the sector's last surface (-1: it has none); its NSurfaces asked the first time only.
  std::int32_t LastIndex();
  // Surface `s` (0 to LastIndex()), fetched the first time it is asked for, those before it first, and
  // then kept with the names looked up on it.
  const host::EditorRef& At(std::int32_t s);
  // Releases the surfaces held, the last fetched first, and forgets the count: the next use asks anew.
  void Release();

 private:
  const host::EditorRef& move_sector_;
  std::optional<std::int32_t> last_;
  // A deque: a reference keeps its place, and its DISPIDs, as more are fetched.
  std::deque<host::EditorRef> surfaces_;
};

}  // namespace quorvil
