#pragma once
// The journal of one ADJOIN search: what puts the surface to move back if Quorvil is stopped without
// seeing the search end. Its file's name, its text, and the reader of that text, which refuses anything
// it cannot read whole instead of guessing.
//
// The text, a line each:
//   quorvil-search-journal 2
//   started 2026-12-17T14:02:31
//   stay 0 3                       (sector, surface)
//   move 1 4
//   vertices 4
//   vertex 12 4024000000000000 c000000000000000 8000000000000000 10 -2 -0
//   ...                            (the move sector's vertex index, then X, Y and Z as the 16 hex
//                                   digits of their bits, so they read back bit for bit, then X, Y
//                                   and Z again as the shortest decimal that reads back to the same
//                                   number, for a person putting the corners back by hand)
//   end
// The bits are what Quorvil puts back; the decimals are read only to see that they are there and are
// numbers. A journal of version 1, which has no decimals, reads as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/local_time.h"
#include "level/corners.h"

namespace quorvil {

// A vertex of the move surface as the journal keeps it: its index in the move sector and its position.
struct JournaledVertex {
  std::int32_t index = 0;  // in the move sector
  TSavedVertex at;
};

struct SearchJournal {
  LocalTime started;
  std::int32_t stay_sector = 0;
  std::int32_t stay_surface = 0;
  std::int32_t move_sector = 0;
  std::int32_t move_surface = 0;
  // The move surface's corners in its own order, at their positions before the search.
  std::vector<JournaledVertex> vertices;
};

// The name of a press's journal: "search-4120-3-20261217T140231.journal"; a `try_number` above 1 is
// added before the ending ("...T140231-2.journal") for when that name is taken.
std::string JournalName(std::uint32_t process_id, std::int64_t press, const LocalTime& started,
                        int try_number = 1);
// Whether `name` is the name of a journal, and the order of two such names: the older first.
bool IsJournalName(std::string_view name);
bool JournalNameOlder(std::string_view a, std::string_view b);

std::string JournalText(const SearchJournal& journal);

// The journal `text` holds, or why it cannot be read (in `why`).
std::optional<SearchJournal> ReadJournal(std::string_view text, std::string& why);

// "14:02 on 17 December"
std::string StartedText(const LocalTime& started);

}  // namespace quorvil
