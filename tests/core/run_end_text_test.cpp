// The box at the end of a run of pairs: how many were adjoined, and each pair not joined with why; a
// stopped run says so.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiselection/selection_text.h"

namespace quorvil::testing {
namespace {

// Pair p of a run: sector 2p + 1's surface 0 moves onto sector 2p's surface 1.
PairOutcome Outcome(int p, std::optional<SearchEnding> ending,
                    PressMessage pre_check = PressMessage::kNoPairing) {
  // Stay comes first, then move. For p = 1 the pair is stay {2, 1} and move {3, 0}, which the
  // texts read as "sector 3, surface 0 with sector 2, surface 1". An ending of std::nullopt marks
  // a pair the run never tried.
  return {{2 * p, 1}, {2 * p + 1, 0}, ending, pre_check};
}

// One run: its outcomes in run order, and the exact sentence RunEndText must give for them. The
// label names the instantiated test.
struct EndCase {
  const char* label;
  std::vector<PairOutcome> outcomes;
  const char* text;
};

// Lets gtest print a failing case by its label instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }

// In a stopped run, the first count is the pairs that have an ending other than kCancelled. Done,
// Cancelled, nullopt, nullopt gives "after 1 of 4"; Done, NoPairing, nullopt gives "after 2 of 3".
// A total of 1 reads "pair", and any other total reads "pairs".
const EndCase kEndCases[] = {
    {"all_joined",
     {Outcome(0, SearchEnding::kDone), Outcome(1, SearchEnding::kDone)},
     "Adjoined 2 of 2 pairs."},
    {"one_pair", {Outcome(0, SearchEnding::kDone)}, "Adjoined 1 of 1 pair."},
    {"one_failing",
     {Outcome(0, SearchEnding::kDone), Outcome(1, SearchEnding::kNoPairing), Outcome(2, SearchEnding::kDone),
      Outcome(3, SearchEnding::kDone)},
     "Adjoined 3 of 4 pairs. Not joined: sector 3, surface 0 with sector 2, surface 1 (no pairing joined; "
     "the "
     "search report says why)."},
    {"refused_by_checks",
     {Outcome(0, SearchEnding::kPreCheck, PressMessage::kMoveSectorNotConvex),
      Outcome(1, SearchEnding::kPreCheck, PressMessage::kStaySurfaceAdjoined),
      Outcome(2, SearchEnding::kPreCheck, PressMessage::kDifferentCounts)},
     "Adjoined 0 of 3 pairs. Not joined: sector 1, surface 0 with sector 0, surface 1 (the move sector is "
     "not "
     "convex); sector 3, surface 0 with sector 2, surface 1 (the stay surface is already adjoined); sector "
     "5, "
     "surface 0 with sector 4, surface 1 (their corner counts differ)."},
    // Esc during the second pair: it is put back, the rest not tried.
    {"stopped_during_a_pair",
     {Outcome(0, SearchEnding::kDone), Outcome(1, SearchEnding::kCancelled), Outcome(2, std::nullopt),
      Outcome(3, std::nullopt)},
     "Stopped after 1 of 4 pairs: adjoined 1 of them. Not joined: sector 3, surface 0 with sector 2, surface "
     "1 "
     "(stopped, and put back as it was); sector 5, surface 0 with sector 4, surface 1 (not tried); sector 7, "
     "surface 0 with sector 6, surface 1 (not tried)."},
    // Between the second and the third: no pair under way.
    {"stopped_between_two_pairs",
     {Outcome(0, SearchEnding::kDone), Outcome(1, SearchEnding::kNoPairing), Outcome(2, std::nullopt)},
     "Stopped after 2 of 3 pairs: adjoined 1 of them. Not joined: sector 3, surface 0 with sector 2, surface "
     "1 "
     "(no pairing joined; the search report says why); sector 5, surface 0 with sector 4, surface 1 (not "
     "tried)."},
    {"stopped_before_the_first",
     {Outcome(0, std::nullopt)},
     "Stopped after 0 of 1 pair: adjoined 0 of them. Not joined: sector 1, surface 0 with sector 0, surface "
     "1 "
     "(not tried)."},
};

class RunEndTest : public ::testing::TestWithParam<EndCase> {};

// The whole sentence is compared, so its punctuation and spacing are part of what RunEndText must
// keep.
TEST_P(RunEndTest, SaysWhatTheRunDid) { EXPECT_EQ(RunEndText(GetParam().outcomes), GetParam().text); }

// Each label becomes a test name, so the labels must stay distinct and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, RunEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& p) { return std::string(p.param.label); });

// Each message listed in press_messages.def is given as the pre-check reason of a single pair. Its
// sentence must stay on one line and must not carry an upper-case SURFACE or SECTOR.
TEST(RunEndTest, EveryMessageOfThePressReadsWithinTheSentence) {
// Only the name argument is used. std::span(&outcome, 1) hands RunEndText a run of exactly one
// pair.
#define QUORVIL_PRESS_MESSAGE(name, text)                                                \
  {                                                                                      \
    const PairOutcome outcome = Outcome(0, SearchEnding::kPreCheck, PressMessage::name); \
    const std::string said = RunEndText(std::span(&outcome, 1));                         \
    EXPECT_EQ(said.find_first_of("\r\n"), std::string::npos) << said;                    \
    EXPECT_EQ(said.find("SURFACE"), std::string::npos) << said;                          \
    EXPECT_EQ(said.find("SECTOR"), std::string::npos) << said;                           \
  }
#include "report/press_messages.def"
#undef QUORVIL_PRESS_MESSAGE
}

}  // namespace
}  // namespace quorvil::testing
