/*
 * Turns a pair plan and a run's outcomes into the English lines that are shown to the user.
 * PlanLines gives one PairRowText per planned row, then one LeftOverText per left-over surface, so
 * its lines line up with the dialog's rows. Both name earlier joins through JoinName, so they read
 * the roles the rows hold at the moment of the call. RunEndText summarises a run's PairOutcome
 * list, wording each pair that was not joined through EndingWords and PressMessageWords.
 */
#include "multiselection/selection_text.h"

#include <cctype>
#include <string_view>

#include "report/search_report_text.h"

namespace quorvil {
namespace {

// Singular only for exactly 1, so 0 reads "0 corners".
std::string Corners(std::int32_t n) { return std::to_string(n) + (n == 1 ? " corner" : " corners"); }

std::string Pairs(std::size_t n) { return std::to_string(n) + (n == 1 ? " pair" : " pairs"); }

// "sector 1, surface 4 with sector 0, surface 5": a pair, the surface to move first.
std::string PairName(const SurfaceNumber& move, const SurfaceNumber& stay) {
  // The moving surface comes first, mirroring the "onto" wording of a pair row.
  return SurfaceName(move, false) + " with " + SurfaceName(stay, false);
}

// Uses the row's current roles, so a Swap made after planning changes how later rows name this
// join.
std::string JoinName(const SelectionPool& pool, const PairPlan& plan, std::size_t row) {
  const PlannedPair& pair = plan.pairs.at(row);
  return "the join of " + PairName(pool[pair.move].number, pool[pair.stay].number);
}

// A message of the press, said within a sentence: "the stay sector is not convex".
std::string PressMessageWords(PressMessage message) {
  // Four messages have their own wording; every other message is its press text lowercased after
  // "the ".
  switch (message) {
    case PressMessage::kSameSector:
      return "both are in one sector";
    case PressMessage::kDifferentCounts:
      return "their corner counts differ";
    case PressMessage::kNoPairing:
      return "no pairing joined; the search report says why";
    case PressMessage::kCancelled:
      return "stopped, and put back as it was";
    default:
      break;
  }
  // The checks' messages and the adjoined ones ("STAY SURFACE IS ALREADY ADJOINED") read as they are.
  std::string words = "the ";
  for (const char c : PressMessageText(message)) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return words;
}

std::string EndingWords(const PairOutcome& outcome) {
  // No ending means the pair was never reached.
  if (!outcome.ending) return "not tried";
  switch (*outcome.ending) {
    case SearchEnding::kPreCheck:
      return PressMessageWords(outcome.pre_check);
    case SearchEnding::kSameSector:
      return PressMessageWords(PressMessage::kSameSector);
    case SearchEnding::kNoPairing:
      return PressMessageWords(PressMessage::kNoPairing);
    case SearchEnding::kCancelled:
    case SearchEnding::kClosed:
      return PressMessageWords(PressMessage::kCancelled);
    case SearchEnding::kEditorError:
      return "an editor error; the error report said what";
    case SearchEnding::kDone:
      break;
  }
  // kDone lands here, but RunEndText never asks for wording of a done outcome, because it skips
  // them.
  return "joined";
}

bool StoppedThere(const PairOutcome& outcome) {
  // A pair that was never tried counts as a stop too, so a run that ends with untried pairs reads
  // as stopped.
  return !outcome.ending || *outcome.ending == SearchEnding::kCancelled ||
         *outcome.ending == SearchEnding::kClosed;
}

}  // namespace

std::string SurfaceName(const SurfaceNumber& number, bool sentence_start) {
  return std::string(sentence_start ? "Sector " : "sector ") + std::to_string(number.sector) + ", surface " +
         std::to_string(number.surface);
}

std::string PairRowText(const SelectionPool& pool, const PairPlan& plan, std::size_t row) {
  const PlannedPair& pair = plan.pairs.at(row);
  const PoolSurface& stay = pool[pair.stay];
  const PoolSurface& move = pool[pair.move];
  // The stay and move corner counts are equal for every planned pair, so the move's count stands
  // for both.
  std::string text = SurfaceName(move.number, true) + " onto " + SurfaceName(stay.number, false) + ": " +
                     Corners(move.corner_count) + ", farthest " + ThreeFigures(pair.farthest);
  switch (pair.note) {
    case PairNote::kNone:
      break;
    // In both notes the surface named as moving is the current stay: after a planning swap or a
    // refused Swap, that is the one whose move would pull note_pair's join apart.
    case PairNote::kSwappedToKeepJoin:
      text += " (swapped: moving " + SurfaceName(stay.number, false) + " would pull apart " +
              JoinName(pool, plan, pair.note_pair) + ")";
      break;
    case PairNote::kSwapRefused:
      text += " (not swapped: moving " + SurfaceName(stay.number, false) + " would pull apart " +
              JoinName(pool, plan, pair.note_pair) + ")";
      break;
  }
  return text;
}

std::string LeftOverText(const SelectionPool& pool, const PairPlan& plan, const LeftOverSurface& left) {
  const PoolSurface& surface = pool.at(left.surface);
  std::string name = SurfaceName(surface.number, true);
  switch (left.reason) {
    case LeftOver::kAdjoined:
      return name + ": already adjoined.";
    case LeftOver::kFewCorners:
      return name + ": " + Corners(surface.corner_count) + "; a surface needs at least 3 to be joined.";
    case LeftOver::kNoPartner:
      return name + ": no surface of another sector in the selection has " + Corners(surface.corner_count) +
             " and is free to join.";
    case LeftOver::kPartnerPairedNearer: {
      // "As near" means the partner's pair equalled this surface's nearest distance and came first
      // by pool order, hence the extra clause.
      std::string text = name + ": its nearest partner, " + SurfaceName(pool.at(left.partner).number, false) +
                         (left.partner_pair_as_near ? ", pairs as near with " : ", pairs nearer with ") +
                         SurfaceName(pool.at(left.partner_taken_with).number, false);
      if (left.partner_pair_as_near) text += ", which comes first in the selection";
      return text + (left.partner_pair_refused ? " (a pair not to be joined either)." : ".");
    }
    case LeftOver::kSharedVertex: {
      const SurfaceNumber& partner = pool.at(left.partner).number;
      std::string text = name + " with " + SurfaceName(partner, false) + ": not to be joined; moving ";
      // When one earlier pair blocks both surfaces, it is named once with "either".
      if (left.pulled_by_surface == left.pulled_by_partner) {
        return text + "either would pull apart " + JoinName(pool, plan, left.pulled_by_surface) + ".";
      }
      return text + SurfaceName(surface.number, false) + " would pull apart " +
             JoinName(pool, plan, left.pulled_by_surface) + ", and moving " + SurfaceName(partner, false) +
             " " + JoinName(pool, plan, left.pulled_by_partner) + ".";
    }
  }
  // Reached only for a reason value outside the enumerators.
  return name;
}

std::vector<std::string> PlanLines(const SelectionPool& pool, const PairPlan& plan) {
  std::vector<std::string> lines;
  lines.reserve(plan.pairs.size() + plan.left_over.size());
  // Pair rows come first, then the left-overs, so line i is row i for every i < pairs.size().
  for (std::size_t row = 0; row < plan.pairs.size(); ++row) lines.push_back(PairRowText(pool, plan, row));
  for (const LeftOverSurface& left : plan.left_over) lines.push_back(LeftOverText(pool, plan, left));
  return lines;
}

std::string RunEndText(std::span<const PairOutcome> outcomes) {
  std::size_t joined = 0;
  std::size_t ended = 0;  // tried to their end, before any stop
  // Once any outcome is a stop, later outcomes no longer add to `ended`.
  bool stopped = false;
  std::string not_joined;
  for (const PairOutcome& outcome : outcomes) {
    const bool done = outcome.ending && *outcome.ending == SearchEnding::kDone;
    joined += done ? 1 : 0;
    // Example: done, done, cancelled, not tried gives joined 2, ended 2, and "Stopped after 2 of 4
    // pairs: adjoined 2 of them. Not joined: … (stopped, and put back as it was); … (not tried)."
    if (StoppedThere(outcome)) {
      stopped = true;
    } else if (!stopped) {
      ++ended;
    }
    if (done) continue;
    // The first failure opens the list; later ones follow after semicolons, and a period closes
    // it.
    not_joined += not_joined.empty() ? " Not joined: " : "; ";
    not_joined += PairName(outcome.move, outcome.stay) + " (" + EndingWords(outcome) + ")";
  }
  if (!not_joined.empty()) not_joined += ".";
  if (stopped) {
    return "Stopped after " + std::to_string(ended) + " of " + Pairs(outcomes.size()) + ": adjoined " +
           std::to_string(joined) + " of them." + not_joined;
  }
  // Without a stop, 3 done out of 4 reads "Adjoined 3 of 4 pairs. Not joined: …".
  return "Adjoined " + std::to_string(joined) + " of " + Pairs(outcomes.size()) + "." + not_joined;
}

}  // namespace quorvil
