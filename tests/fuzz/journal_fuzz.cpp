// Feeds arbitrary text to the reader of a search's journal: it must refuse with a reason, or give a
// journal that its own text reads back to exactly, and nothing else.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "journal/search_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto journal = quorvil::ReadJournal(text, why);
  if (!journal) {
    if (why.empty()) std::abort();
    return 0;
  }
  const auto again = quorvil::ReadJournal(quorvil::JournalText(*journal), why);
  if (!again || again->vertices.size() != journal->vertices.size() || !(again->started == journal->started) ||
      again->move_sector != journal->move_sector || again->stay_surface != journal->stay_surface) {
    std::abort();
  }
  for (std::size_t i = 0; i < journal->vertices.size(); ++i) {
    const auto& a = journal->vertices[i];
    const auto& b = again->vertices[i];
    if (a.index != b.index || std::bit_cast<std::uint64_t>(a.at.X) != std::bit_cast<std::uint64_t>(b.at.X) ||
        std::bit_cast<std::uint64_t>(a.at.Y) != std::bit_cast<std::uint64_t>(b.at.Y) ||
        std::bit_cast<std::uint64_t>(a.at.Z) != std::bit_cast<std::uint64_t>(b.at.Z)) {
      std::abort();
    }
  }
  (void)quorvil::StartedText(journal->started);
  return 0;
}
