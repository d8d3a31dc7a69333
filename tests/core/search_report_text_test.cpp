// The search report's text: its lines as a designer pastes them, none longer than 100 characters, the
// nearest pairing and what became of it, the distances in three figures, and the list of pairings cut
// at 1,000 lines while the counts count them all.

#include "report/search_report_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/report_lines.h"

namespace quorvil {
namespace {

using testing::Block;
using testing::Lines;
using testing::LongLines;
using testing::OnOneLine;
using testing::Section;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A press over two four-cornered surfaces whose sixth pairing joined, after every kind of refusal: a
// surface check refused it and put the surface to move back, and the editor joined it there.
SearchReport JoinedAtTheSixth() {
  SearchReport report;
  report.stay = {0, 1};
  report.move = {1, 0};
  report.stay_corners = 4;
  report.move_corners = 4;
  report.order = SearchOrder::kUsual;
  report.convex_sector = true;
  report.planar_surfaces = true;
  report.ending = SearchEnding::kDone;
  report.pairings = 8;
  report.trials = {
      {{false, 0}, 0.5, Refusal::kSectorNotConvex, Refusal::kNone, -1, 4},
      {{false, 1}, 1.4142135, Refusal::kSectorNotConvex, Refusal::kNone, -1, 4},
      {{false, 2}, 1234.5, Refusal::kSurfaceNotPlanar, Refusal::kNoAdjoin, 2, 4, true},
      {{false, 3}, 0.0004, Refusal::kSurfaceNotConvex, Refusal::kNoAdjoin, 3, 4, true},
      {{true, 0}, 2.0, Refusal::kNoAdjoin, Refusal::kNone, -1, 4},
      {{true, 1}, 0.5, Refusal::kSurfaceNotPlanar, Refusal::kJoined, 2, 4, true},
  };
  report.nearest = NearestPairing{{true, 1}, 0.5, 2, 0, 6, 9};
  return report;
}

// The same press, but its sixth pairing passed every check and the editor joined it where it took the
// corners: 0 to stay corner 2 and so on, the editor's vertex numbers beside them.
SearchReport JoinedAsMoved() {
  SearchReport report = JoinedAtTheSixth();
  report.trials.back() = {{true, 1}, 0.5, Refusal::kJoined, Refusal::kNone, -1, 4};
  report.joined_corners = {{2, 0.5, 4, 10}, {1, 0.5, 5, 9}, {0, 0.5, 6, 8}, {3, 0.25, 7, 11}};
  return report;
}

TEST(SearchReportTextTest, TheLinesAreExactlyAsWritten) {
  const std::string text = SearchReportText(JoinedAtTheSixth());
  const std::vector<std::string> lines = Lines(text);
  for (const char* line :
       {"Surface to stay: sector 0, surface 1", "Surface to move: sector 1, surface 0",
        "Corners: 4 on each surface", "Search: usual order", "Checks ticked: convex sector, planar surfaces",
        "Reasons (each pairing counted once: as joined, or by the first check that refused it):"}) {
    EXPECT_THAT(lines, ::testing::Contains(line));
  }
  // Joined where a surface check had put the surface back: the ending in two lines.
  EXPECT_EQ(Block(text, "Ended: "),
            "Ended: DONE, pairing 6 of 8, reversed, rotation 1,\n"
            "  with the surface to move at its saved positions (a surface check had put it back)");
  // The nearest pairing, what became of it, and its farthest corner.
  EXPECT_EQ(
      Block(text, "Nearest pairing: "),
      "Nearest pairing: reversed, rotation 1: sector 1, surface 2 (move sector) is not planar; then joined\n"
      "  farthest corner 0.500: move corner 2 (sector 1, vertex 6) to stay corner 0 (sector 0, vertex 9)");
  // Largest count first; a pairing a surface check refused and the adjoin then joined counts as joined.
  EXPECT_THAT(
      Section(text, "Reasons"),
      ElementsAre("2 the move sector is not convex", "1 sector 1, surface 3 (move sector) is not convex",
                  "1 sector 1, surface 2 (move sector) is not planar",
                  "1 the checks passed, but the editor made no adjoin", "1 joined"));
  EXPECT_THAT(
      Section(text, "Pairings tried"),
      ElementsAre("1: forward, rotation 0 (0.500): the move sector is not convex",
                  "2: forward, rotation 1 (1.41): the move sector is not convex",
                  "3: forward, rotation 2 (1230): sector 1, surface 2 (move sector) is not planar; "
                  "then the editor made no adjoin",
                  "4: forward, rotation 3 (0.000400): sector 1, surface 3 (move sector) is not convex; "
                  "then the editor made no adjoin",
                  "5: reversed, rotation 0 (2.00): the checks passed, but the editor made no adjoin",
                  "6: reversed, rotation 1 (0.500): sector 1, surface 2 (move sector) is not planar; "
                  "then joined"));
  // A pairing line too long for one line runs on at a space, indented two spaces.
  EXPECT_THAT(text, HasSubstr("\n4: forward, rotation 3 (0.000400): sector 1, surface 3 (move sector) is not "
                              "convex; then the editor\n  made no adjoin\n"));
  // Put back before the editor's adjoin command, the surface to move was joined where it was: no corner
  // moved.
  EXPECT_THAT(Section(text, "After the join, where each corner of the surface to move is now:"),
              ElementsAre("No corner of the surface to move was moved: the editor joined it where it was."));
  // Joined where the pairing took the corners: each corner's line, with the editor's vertex numbers.
  const std::string moved = SearchReportText(JoinedAsMoved());
  EXPECT_THAT(Lines(moved), ::testing::Contains("Ended: DONE, pairing 6 of 8, reversed, rotation 1"));
  EXPECT_THAT(
      Section(moved, "After the join, where each corner of the surface to move is now:"),
      ElementsAre("move corner 0 (sector 1, vertex 4) to stay corner 2 (sector 0, vertex 10): 0.500",
                  "move corner 1 (sector 1, vertex 5) to stay corner 1 (sector 0, vertex 9): 0.500",
                  "move corner 2 (sector 1, vertex 6) to stay corner 0 (sector 0, vertex 8): 0.500",
                  "move corner 3 (sector 1, vertex 7) to stay corner 3 (sector 0, vertex 11): 0.250"));
  EXPECT_THAT(Section(moved, "Pairings tried").back(),
              ::testing::EndsWith("6: reversed, rotation 1 (0.500): joined"));
  EXPECT_EQ(text.back(), '\n');
  EXPECT_THAT(text, Not(HasSubstr("\r")));

  // Every other ending, in its one line.
  struct Ending {
    SearchEnding ending;
    std::size_t tried;
    std::string message;
    const char* line;
    std::optional<PressMessage> pre_check = std::nullopt;
  };
  const Ending endings[] = {
      {SearchEnding::kNoPairing, 8, "", "Ended: CANNOT MAKE A VALID ADJOIN, after 8 of 8 pairings"},
      {SearchEnding::kCancelled, 3, "", "Ended: ADJOIN CANCELLED, after 3 of 8 pairings"},
      {SearchEnding::kClosed, 2, "", "Ended: the window was closed, after 2 of 8 pairings"},
      {SearchEnding::kPreCheck, 0, "", "Ended: MOVE SURFACE IS NOT PLANAR, before any pairing",
       PressMessage::kMoveSurfaceNotPlanar},
      {SearchEnding::kPreCheck, 0, "",
       "Ended: BOTH SURFACES MUST HAVE SAME NUMBER OF VERTICIES, before any pairing",
       PressMessage::kDifferentCounts},
      {SearchEnding::kEditorError, 3, "SetVertex: the editor is busy",
       "Ended: an editor error during pairing 3 of 8: SetVertex: the editor is busy"},
      {SearchEnding::kEditorError, 0, "Level: gone",
       "Ended: an editor error before any pairing: Level: gone"},
      {SearchEnding::kSameSector, 0, "",
       "Ended: CANNOT ADJOIN SURFACES IN THE SAME SECTOR: nothing was asked of the editor"},
  };
  for (const Ending& e : endings) {
    SearchReport report = JoinedAtTheSixth();
    report.ending = e.ending;
    report.message = e.message;
    report.pre_check = e.pre_check;
    report.trials.resize(e.tried);
    report.joined_corners.clear();
    const std::vector<std::string> ended = Lines(SearchReportText(report));
    EXPECT_THAT(ended, ::testing::Contains(e.line));
  }
}

TEST(SearchReportTextTest, ThePressIsNamedAsFarAsItGot) {
  SearchReport report;
  report.stay = {3, 2};
  report.move = {3, 5};
  report.ending = SearchEnding::kSameSector;
  std::string text = SearchReportText(report);
  EXPECT_THAT(Lines(text),
              ElementsAre("Quorvil search report", "", "Surface to stay: sector 3, surface 2",
                          "Surface to move: sector 3, surface 5",
                          "Corners: not counted (the press ended before counting them)", "Search: not begun",
                          "Checks ticked: none",
                          "Ended: CANNOT ADJOIN SURFACES IN THE SAME SECTOR: nothing was asked of "
                          "the editor"));

  report.stay_corners = 4;
  report.move_corners = 3;
  report.order = SearchOrder::kNearestFirst;
  report.convex_surfaces = true;
  text = SearchReportText(report);
  EXPECT_THAT(Lines(text),
              ::testing::Contains("Corners: 4 on the surface to stay, 3 on the surface to move"));
  EXPECT_THAT(Lines(text), ::testing::Contains("Search: fast search, nearest pairings first"));
  EXPECT_THAT(Lines(text), ::testing::Contains("Checks ticked: convex surfaces"));
  // No pairing tried: no reasons and no list.
  EXPECT_THAT(text, Not(HasSubstr("Reasons")));
  EXPECT_THAT(text, Not(HasSubstr("Pairings tried")));
}

TEST(SearchReportTextTest, AnErrorSaysWhereItLeftTheSurfaceToMove) {
  const struct {
    MoveSurfaceAfterError after;
    const char* line;
  } cases[] = {
      {MoveSurfaceAfterError::kNothingMoved, "Nothing had been moved."},
      {MoveSurfaceAfterError::kPutBack, "The surface to move was put back."},
      {MoveSurfaceAfterError::kLeftJoined,
       "The editor had made the adjoin: the surfaces stay where they are."},
      {MoveSurfaceAfterError::kNotPutBack,
       "The surface to move could not be put back: it may be off its saved positions."},
  };
  for (const auto& c : cases) {
    SearchReport report = JoinedAtTheSixth();
    report.ending = SearchEnding::kEditorError;
    report.message = "GetAdjoinSC: the editor\r\nis busy";
    report.after_error = c.after;
    report.trials.back().first = Refusal::kNone;  // the error came before anything refused it
    report.trials.back().then = Refusal::kNone;
    report.trials.back().corners_moved = 3;
    report.trials.back().put_back = false;
    const std::string text = SearchReportText(report);
    EXPECT_THAT(text,
                HasSubstr("Ended: an editor error during pairing 6 of 8: GetAdjoinSC: the editor  is busy\n" +
                          std::string(c.line) + "\n"));
    // The pairing's farthest corner covers only the corners moved before the error.
    EXPECT_THAT(Section(text, "Pairings tried").back(),
                ::testing::EndsWith("6: reversed, rotation 1 (0.500): an editor error after 3 of 4 corners"));
    // The pairing the error ended is counted under no reason.
    EXPECT_THAT(Section(text, "Reasons"), Not(::testing::Contains(HasSubstr("joined"))));
  }
  // A surface check refused, then the error came before the editor's adjoin command was answered.
  SearchReport report = JoinedAtTheSixth();
  report.ending = SearchEnding::kEditorError;
  report.trials.back().then = Refusal::kNone;
  EXPECT_THAT(
      Section(SearchReportText(report), "Pairings tried").back(),
      ::testing::EndsWith("sector 1, surface 2 (move sector) is not planar; then an editor error after 4 "
                          "of 4 corners"));
}

TEST(SearchReportTextTest, ASurfaceThatRefusedEveryPairingOfASearchWithoutAJoinIsNamedBelowTheReasons) {
  const Refusal kConvex = Refusal::kSurfaceNotConvex;
  const Refusal kPlanar = Refusal::kSurfaceNotPlanar;
  const TrialRecord planar_3 = {{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true};
  const TrialRecord convex_3 = {{false, 1}, 1.0, kConvex, Refusal::kNoAdjoin, 3, 4, true};
  const TrialRecord convex_1 = {{false, 0}, 1.0, kConvex, Refusal::kNoAdjoin, 1, 4, true};
  const TrialRecord error_ended = {{false, 2}, 0.5, Refusal::kNone};
  const std::string look = ": look at it first; it may not have been ";
  const struct {
    const char* label;
    SearchEnding ending;
    std::vector<TrialRecord> trials;
    std::string line;  // on one line again; empty: no such line
    MoveSurfaceAfterError after_error = MoveSurfaceAfterError::kPutBack;
  } cases[] = {
      {"one surface, not planar",
       SearchEnding::kNoPairing,
       {planar_3, planar_3, planar_3},
       "Sector 1, surface 3 (move sector) refused all 3 pairings tried" + look + "flat before the press."},
      {"one surface, as both checks",
       SearchEnding::kNoPairing,
       {planar_3, convex_3},
       "Sector 1, surface 3 (move sector) refused all 2 pairings tried" + look +
           "convex or flat before the press."},
      {"stopped after two",
       SearchEnding::kCancelled,
       {convex_1, convex_1},
       "Sector 1, surface 1 (move sector) refused all 2 pairings tried" + look + "convex before the press."},
      {"and the pairing an error ended",
       SearchEnding::kEditorError,
       {convex_1, convex_1, error_ended},
       "Sector 1, surface 1 (move sector) refused all 2 pairings tried before the error" + look +
           "convex before the press."},
      // Surface 0 refused first, another surface after it: surface 0 counts as any other.
      {"surface 0, then another",
       SearchEnding::kNoPairing,
       {{{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 0}, planar_3},
       ""},
      {"another surface, then surface 0",
       SearchEnding::kNoPairing,
       {planar_3, {{false, 1}, 1.0, kPlanar, Refusal::kNoAdjoin, 0}},
       ""},
      {"one pairing refused", SearchEnding::kCancelled, {planar_3}, ""},
      {"one refused, the other an error ended", SearchEnding::kEditorError, {planar_3, error_ended}, ""},
      {"joined after the refusals",
       SearchEnding::kDone,
       {planar_3, {{false, 1}, 1.0, kPlanar, Refusal::kJoined, 3, 4, true}},
       ""},
      {"the editor had joined when the error came",
       SearchEnding::kEditorError,
       {planar_3, planar_3},
       "",
       MoveSurfaceAfterError::kLeftJoined},
      {"another check refused one",
       SearchEnding::kNoPairing,
       {planar_3, {{false, 1}, 1.0, Refusal::kSectorNotConvex}},
       ""},
      {"the checks passed",
       SearchEnding::kNoPairing,
       {{{false, 0}, 1.0, Refusal::kNoAdjoin}, {{false, 1}, 1.0, Refusal::kNoAdjoin}},
       ""},
  };
  for (const auto& c : cases) {
    SearchReport report = JoinedAtTheSixth();
    report.ending = c.ending;
    report.after_error = c.after_error;
    report.trials = c.trials;
    report.joined_corners.clear();
    const std::string text = SearchReportText(report);
    const std::string block = Block(text, "Sector ");
    EXPECT_EQ(OnOneLine(block), c.line) << c.label;
    if (!c.line.empty()) {
      // Below the reasons, apart from them.
      EXPECT_THAT(text, HasSubstr("\n\n" + block + "\n\nPairings tried")) << c.label;
    }
  }
}

TEST(SearchReportTextTest, TheNearestPairingSaysWhatBecameOfIt) {
  // The nearest pairing is reversed, rotation 1; the search's trials before it, and its own trial.
  const std::vector<TrialRecord> before = {
      {{false, 0}, 0.5, Refusal::kSectorNotConvex, Refusal::kNone, -1, 4},
      {{false, 1}, 1.5, Refusal::kSurfaceNotPlanar, Refusal::kNoAdjoin, 2, 4, true},
  };
  const Pairing nearest = {true, 1};
  const std::string head = "Nearest pairing: reversed, rotation 1: ";
  const std::string farthest =
      "\n  farthest corner 0.750: move corner 2 (sector 1, vertex 6) to stay corner 0 (sector 0, vertex 9)";
  const std::string meet = "the two surfaces already meet, corner to corner\n  ";
  const struct {
    const char* label;
    bool meets;
    SearchEnding ending;
    std::vector<TrialRecord> after;  // the trials after those before
    std::string lines;
  } cases[] = {
      // Tried: what refused it first, as its pairing line says; the editor's adjoin command's answer
      // about the surface put back is told only where it joined.
      {"refused by a surface",
       false,
       SearchEnding::kNoPairing,
       {{nearest, 0.75, Refusal::kSurfaceNotPlanar, Refusal::kNoAdjoin, 3, 4, true}},
       head + "sector 1, surface 3 (move sector) is not planar" + farthest},
      {"refused by a surface, then joined",
       false,
       SearchEnding::kDone,
       {{nearest, 0.75, Refusal::kSurfaceNotConvex, Refusal::kJoined, 3, 4, true}},
       head + "sector 1, surface 3 (move sector) is not convex; then joined" + farthest},
      {"refused by the sector",
       false,
       SearchEnding::kNoPairing,
       {{nearest, 0.75, Refusal::kSectorNotConvex}},
       head + "the move sector is not convex" + farthest},
      {"joined", false, SearchEnding::kDone, {{nearest, 0.75, Refusal::kJoined}}, head + "joined" + farthest},
      {"ended by an error",
       false,
       SearchEnding::kEditorError,
       {{nearest, 0.75, Refusal::kNone, Refusal::kNone, -1, 3}},
       head + "an editor error after 3 of 4 corners" + farthest},
      // Not tried, and why.
      {"another pairing joined first",
       false,
       SearchEnding::kDone,
       {{{true, 0}, 2.0, Refusal::kJoined}},
       head + "not tried: pairing 3 joined first" + farthest},
      {"joined where it was",
       false,
       SearchEnding::kDone,
       {{{true, 0}, 2.0, Refusal::kSurfaceNotPlanar, Refusal::kJoined, 1, 4, true}},
       head + "not tried: the editor joined the surfaces where they were, at\n  pairing 3" + farthest},
      {"stopped by Esc",
       false,
       SearchEnding::kCancelled,
       {},
       head + "not tried: the search was stopped after pairing 2" + farthest},
      {"stopped by a close",
       false,
       SearchEnding::kClosed,
       {},
       head + "not tried: the search was stopped after pairing 2" + farthest},
      {"an editor error",
       false,
       SearchEnding::kEditorError,
       {{{true, 0}, 2.0, Refusal::kNone, Refusal::kNone, -1, 2}},
       head + "not tried: an editor error ended the search at pairing 3" + farthest},
      // Where the surfaces already meet, what became of that pairing follows.
      {"meet, joined where it was",
       true,
       SearchEnding::kDone,
       {{{true, 0}, 2.0, Refusal::kSurfaceNotPlanar, Refusal::kJoined, 1, 4, true}},
       head + meet + "not tried: the editor joined the surfaces where they were, at pairing 3"},
      {"meet, tried and refused",
       true,
       SearchEnding::kDone,
       {{nearest, 0.0, Refusal::kSurfaceNotPlanar, Refusal::kJoined, 1, 4, true}},
       head + meet + "sector 1, surface 1 (move sector) is not planar; then joined"},
      {"meet, stopped",
       true,
       SearchEnding::kCancelled,
       {},
       head + meet + "not tried: the search was stopped after pairing 2"},
  };
  for (const auto& c : cases) {
    SearchReport report = JoinedAtTheSixth();
    report.ending = c.ending;
    report.trials = before;
    report.trials.insert(report.trials.end(), c.after.begin(), c.after.end());
    report.joined_corners.clear();
    report.nearest = NearestPairing{nearest, c.meets ? 0.0 : 0.75, 2, 0, 6, 9, c.meets};
    EXPECT_EQ(Block(SearchReportText(report), "Nearest pairing: "), c.lines) << c.label;
  }
}

TEST(SearchReportTextTest, ALineLongerThanAHundredCharactersRunsOnAtASpace) {
  const std::string ended = "Ended: an editor error before any pairing: ";  // 43 characters
  const std::string word_98(98, 'w');
  const std::string cyrillic_word =
      "\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436";  // 10 letters, 20 bytes
  std::string cyrillic;  // 5 words of 10 letters and a space: 55 characters, 105 bytes
  for (int w = 0; w < 5; ++w) cyrillic += cyrillic_word + " ";
  std::string long_cyrillic_word;  // 110 letters
  for (int w = 0; w < 11; ++w) long_cyrillic_word += cyrillic_word;
  const struct {
    const char* label;
    std::string message;
    std::vector<std::string> lines;  // the ending's lines
  } cases[] = {
      {"a hundred characters: one line", std::string(57, 'a'), {ended + std::string(57, 'a')}},
      {"a hundred and one: broken at the last space that fits",
       std::string(50, 'a') + " " + std::string(7, 'b'),
       {ended + std::string(50, 'a'), "  " + std::string(7, 'b')}},
      {"a space just past the limit", std::string(57, 'a') + " bb", {ended + std::string(57, 'a'), "  bb"}},
      {"spaces in a row are one break",
       std::string(50, 'a') + "   " + std::string(50, 'b'),
       {ended + std::string(50, 'a'), "  " + std::string(50, 'b')}},
      {"a word longer than a line is broken at the limit",
       std::string(250, 'x'),
       {"Ended: an editor error before any pairing:", "  " + std::string(98, 'x'),
        "  " + std::string(98, 'x'), "  " + std::string(54, 'x')}},
      {"each line run on again where it must",
       word_98 + " " + word_98 + " end",
       {"Ended: an editor error before any pairing:", "  " + word_98, "  " + word_98, "  end"}},
      {"characters, not bytes", cyrillic + "ab", {ended + cyrillic + "ab"}},
      {"a long word of two-byte letters is broken between letters",
       long_cyrillic_word,
       {"Ended: an editor error before any pairing:", "  " + long_cyrillic_word.substr(0, 2 * 98),
        "  " + long_cyrillic_word.substr(2 * 98)}},
  };
  for (const auto& c : cases) {
    SearchReport report;
    report.ending = SearchEnding::kEditorError;
    report.message = c.message;
    const std::vector<std::string> lines = Lines(Block(SearchReportText(report), "Ended: "));
    EXPECT_THAT(lines, ::testing::ElementsAreArray(c.lines)) << c.label;
  }
}

TEST(SearchReportTextTest, PastAThousandPairingsTheRestAreCountedNotListed) {
  SearchReport report;
  report.stay_corners = report.move_corners = 1300;
  report.pairings = 2600;
  report.ending = SearchEnding::kNoPairing;
  for (std::int32_t t = 0; t < 2600; ++t) {
    const bool odd = t % 2 == 1;
    report.trials.push_back({{t >= 1300, t % 1300},
                             1.0,
                             odd ? Refusal::kSurfaceNotConvex : Refusal::kNoAdjoin,
                             Refusal::kNoAdjoin,
                             7});
  }
  const std::string text = SearchReportText(report);
  const std::vector<std::string> listed = Section(text, "Pairings tried");
  ASSERT_EQ(listed.size(), kListedPairings + 1);
  EXPECT_EQ(listed[999].rfind("1000: forward, rotation 999 (", 0), 0u) << listed[999];
  EXPECT_EQ(listed.back(), "1600 more pairings were tried and are not listed");
  EXPECT_THAT(Section(text, "Reasons"), ElementsAre("1300 sector 0, surface 7 (move sector) is not convex",
                                                    "1300 the checks passed, but the editor made no adjoin"));
  // Four-digit places and rotations run on where they must, as every other line.
  EXPECT_THAT(LongLines(text), ::testing::IsEmpty());
  EXPECT_THAT(text, HasSubstr("Ended: CANNOT MAKE A VALID ADJOIN, after 2600 of 2600 pairings\n"));

  // Exactly a thousand: all listed, no line for the rest.
  report.trials.resize(kListedPairings);
  EXPECT_EQ(Section(SearchReportText(report), "Pairings tried").size(), kListedPairings);
}

TEST(SearchReportTextTest, DistancesHaveThreeSignificantFigures) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.000"},
      {-0.0, "0.000"},
      {0.5, "0.500"},
      {1.4142135, "1.41"},
      {12.34, "12.3"},
      {99.96, "100"},
      {999.6, "1000"},
      {1234.5, "1230"},
      {12345.6, "12300"},
      {999.96, "1000"},
      {0.99951, "1.00"},
      {0.000123456, "0.000123"},
      {1e-7, "1.00e-07"},
      {1.5e-7, "1.50e-07"},
      {2.5e12, "2.50e+12"},
      {123456789.0, "123000000"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(ThreeFigures(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace quorvil
