#include "adjoin/stopped_searches.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "adjoin/saved_vertices.h"
#include "host/convert.h"
#include "host/editor_error.h"
#include "host/jed.h"
#include "journal/search_journal.h"
#include "link/link_state.h"

namespace quorvil {

using jed::ByRef;

namespace {

// What a stopped search left in the level, as the editor now has it.
enum class LeftAs {
  kJoined,     // the join was made before the stop
  kAllSaved,   // every corner at its saved position
  kSearching,  // every corner at its saved position or at a corner of the surface to stay
  kChanged,    // anything else: the level is not the one the search left
};

// Exact, bit for bit, as the editor hands the numbers back: a level that reads the least bit off is
// treated as changed, and then nothing is written to it.
bool SameBits(const TSavedVertex& a, const TSavedVertex& b) {
  return std::bit_cast<std::uint64_t>(a.X) == std::bit_cast<std::uint64_t>(b.X) &&
         std::bit_cast<std::uint64_t>(a.Y) == std::bit_cast<std::uint64_t>(b.Y) &&
         std::bit_cast<std::uint64_t>(a.Z) == std::bit_cast<std::uint64_t>(b.Z);
}

// The editor refused a sector, surface or vertex that the journal names: it does not have it.
struct LevelChanged {};

// `call`, with the editor's own refusal (DISP_E_EXCEPTION) read as a level that has changed since;
// any other failure stays an editor error, for the error report.
template <typename Call>
auto OrChanged(Call&& call) {
  try {
    return call();
  } catch (const host::EditorError& e) {
    if (e.fault() == host::Fault::kException) throw LevelChanged{};
    throw;
  }
}

// Reads the level where the journal says, on references of its own, all released when it returns.
LeftAs Look(const host::EditorRef& jed_app, const SearchJournal& journal) {
  try {
    const host::EditorRef level = jed::Level(jed_app);
    std::int32_t stay_sc = journal.stay_sector;
    const host::EditorRef stay_sector = OrChanged([&] { return jed::GetSector(level, ByRef(stay_sc)); });
    std::int32_t stay_sf = journal.stay_surface;
    const host::EditorRef stay_surface =
        OrChanged([&] { return jed::GetSurface(stay_sector, ByRef(stay_sf)); });
    if (host::ToInt32(jed::GetAdjoinSC(stay_surface), "GetAdjoinSC") == journal.move_sector) {
      return LeftAs::kJoined;
    }

    std::int32_t move_sc = journal.move_sector;
    const host::EditorRef move_sector = OrChanged([&] { return jed::GetSector(level, ByRef(move_sc)); });
    std::vector<TSavedVertex> now(journal.vertices.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
      std::int32_t index = journal.vertices[i].index;
      OrChanged([&] {
        ReadSectorVertex(move_sector, index, now[i].X, now[i].Y, now[i].Z);
        return 0;
      });
    }

    const std::int32_t n = host::ToInt32(jed::NVertices(stay_surface), "NVertices");
    if (n < 0 || static_cast<std::size_t>(n) != journal.vertices.size()) return LeftAs::kChanged;
    std::vector<TSavedVertex> stay(static_cast<std::size_t>(n));
    for (std::int32_t p = 0; p < n; ++p) {
      std::int32_t index = 0;
      ReadSurfaceVertex(stay_surface, stay_sector, p, index, stay[static_cast<std::size_t>(p)]);
    }

    bool all_saved = true;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (SameBits(now[i], journal.vertices[i].at)) continue;
      all_saved = false;
      const bool on_stay_corner = std::any_of(
          stay.begin(), stay.end(), [&](const TSavedVertex& corner) { return SameBits(now[i], corner); });
      if (!on_stay_corner) return LeftAs::kChanged;
    }
    return all_saved ? LeftAs::kAllSaved : LeftAs::kSearching;
  } catch (const LevelChanged&) {
    return LeftAs::kChanged;
  }
}

// Yes: the saved positions written back and the editor's redraw of the two surfaces, on references
// fetched anew, as none is held while the question is up.
void PutBack(const host::EditorRef& jed_app, const SearchJournal& journal) {
  TAdjoinObjects objects;
  {
    const host::EditorRef level = jed::Level(jed_app);
    std::int32_t move_sc = journal.move_sector;
    objects.MoveSector = jed::GetSector(level, ByRef(move_sc));
    std::int32_t stay_sc = journal.stay_sector;
    objects.StaySector = jed::GetSector(level, ByRef(stay_sc));
  }
  std::int32_t stay_sf = journal.stay_surface;
  objects.StaySurface = jed::GetSurface(objects.StaySector, ByRef(stay_sf));
  for (const JournaledVertex& saved : journal.vertices) {
    JournaledVertex at = saved;
    jed::SetVertex(objects.MoveSector, ByRef(at.index), ByRef(at.at.X), ByRef(at.at.Y), ByRef(at.at.Z));
  }
  AskedMoveSector asked(objects);
  JedUpdate(jed_app, objects, asked);
}

}  // namespace

// The time is when the search began, the one time Quorvil knows: the stop itself it did not see.
std::string StoppedSearchQuestion(const SearchJournal& journal) {
  return "A search that Quorvil began at " + StartedText(journal.started) +
         " did not end: the surface to move (sector " + std::to_string(journal.move_sector) + ", surface " +
         std::to_string(journal.move_surface) +
         ") was left moved. Put its corners back where they were before that search?";
}

std::string StoppedSearchChangedQuestion(const SearchJournal& journal) {
  return "A search that Quorvil began at " + StartedText(journal.started) + " on sector " +
         std::to_string(journal.move_sector) + ", surface " + std::to_string(journal.move_surface) +
         " did not end, but the level is not as that search left it (it was changed since, or another "
         "level is open): nothing was put back. Forget this search? (No keeps it for the next start.)";
}

void StoppedSearches::Offer() {
  std::vector<std::string> names = files_.List();
  std::erase_if(names, [](const std::string& name) { return !IsJournalName(name); });
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return JournalNameOlder(a, b); });
  for (const std::string& name : names) OfferOne(name);
}

void StoppedSearches::OfferOne(const std::string& name) {
  // Held unshared until it is decided, so that no other Quorvil offers it meanwhile.
  std::unique_ptr<HeldJournal> held = files_.OpenUnheld(name);
  if (!held) return;  // a running Quorvil's, or gone
  std::string text;
  try {
    text = held->Read();
  } catch (const JournalFileError&) {
    return;  // left for a later start
  }
  const auto forget = [&] {
    held.reset();
    files_.Remove(name);
  };
  std::string why;
  const std::optional<SearchJournal> journal = ReadJournal(text, why);
  if (!journal) {
    forget();
    questions_.ShowMessage("Quorvil found the journal of a search that it cannot read (" + why +
                           "), and removed it: " + name);
    return;
  }
  switch (Look(jed_app_, *journal)) {
    case LeftAs::kJoined:
    case LeftAs::kAllSaved:
      forget();
      return;
    case LeftAs::kSearching:
      // Removed only once the saved positions are written and redrawn: after an error a later start
      // offers it again, and writing them twice is harmless.
      if (questions_.AskYesNo(StoppedSearchQuestion(*journal))) PutBack(jed_app_, *journal);
      forget();
      return;
    case LeftAs::kChanged:
      if (questions_.AskYesNo(StoppedSearchChangedQuestion(*journal))) forget();
      return;
  }
}

}  // namespace quorvil
