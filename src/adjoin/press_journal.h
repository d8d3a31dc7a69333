#pragma once
// The journal of one press's search (journal/search_journal.h), in the folder of the journals: written
// and flushed before the first move, held open with no sharing for the press, removed once the level
// is whole, kept when the surface to move could not be put back. It asks the editor nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adjoin/saved_vertices.h"
#include "common/local_time.h"
#include "journal/journal_files.h"
#include "link/link_state.h"

namespace quorvil {

class PressJournal {
 public:
  // `now` is the user's local time, for the press's start.
  PressJournal(JournalFiles& files, std::function<LocalTime()> now) : files_(files), now_(std::move(now)) {}
  PressJournal(const PressJournal&) = delete;
  PressJournal& operator=(const PressJournal&) = delete;
  ~PressJournal() { Keep(); }

  // Journals the first `n` saved corners of the move surface and their indices, before the first move.
  // A journal that cannot be written does not stop the press: the answer is then the system's reason.
  std::optional<std::string> Begin(const TSurfaceSelection& selection, const SavedVertices& saved,
                                   std::int32_t n);
  // The level is whole (put back or joined): the journal is closed and removed.
  void Remove();
  // The surface may be off its saved positions: the journal is closed and left for the next start.
  void Keep() { held_.reset(); }

 private:
  JournalFiles& files_;
  std::function<LocalTime()> now_;
  std::int64_t presses_ = 0;  // journals begun by this process
  std::unique_ptr<HeldJournal> held_;
  std::string name_;
};

}  // namespace quorvil
