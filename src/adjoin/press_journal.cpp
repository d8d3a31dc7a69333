#include "adjoin/press_journal.h"

#include "journal/search_journal.h"

namespace quorvil {

namespace {
// Names tried when the press's own is taken (a process id used again within the same second).
constexpr int kNameTries = 9;
}  // namespace

std::optional<std::string> PressJournal::Begin(const TSurfaceSelection& selection, const SavedVertices& saved,
                                               std::int32_t n) {
  Keep();
  SearchJournal journal;
  journal.started = now_();
  journal.stay_sector = selection.StaySC;
  journal.stay_surface = selection.StaySF;
  journal.move_sector = selection.MoveSC;
  journal.move_surface = selection.MoveSF;
  for (std::int32_t i = 0; i < n; ++i) {
    const TSavedVertex& at = saved.SavedMoveVertices()[static_cast<std::size_t>(i)];
    journal.vertices.push_back({saved.MoveVertexIndex(i), at});
  }
  const std::string text = JournalText(journal);
  const std::int64_t press = ++presses_;
  for (int try_number = 1;; ++try_number) {
    const std::string name = JournalName(files_.ProcessId(), press, journal.started, try_number);
    try {
      held_ = files_.CreateNew(name, text);
      name_ = name;
      return std::nullopt;
    } catch (const JournalFileError& e) {
      if (!e.name_taken() || try_number == kNameTries) return std::string(e.what());
    }
  }
}

void PressJournal::Remove() {
  if (!held_) return;
  held_.reset();  // closed first: a file held open cannot be removed
  files_.Remove(name_);
}

}  // namespace quorvil
