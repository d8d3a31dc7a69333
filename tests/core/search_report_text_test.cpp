// The search report's text: its lines as a designer pastes them, the distances in three figures, and
// the list of pairings cut at 1,000 lines while the counts count them all.

#include "report/search_report_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvil {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Section(const std::string& text, const std::string& heading) {
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : Lines(text)) {
    if (in && line.empty()) break;
    if (in) section.push_back(line);
    if (line.rfind(heading, 0) == 0) in = true;
  }
  return section;
}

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
        "Ended: DONE, pairing 6 of 8, reversed, rotation 1, with the surface to move at its saved positions "
        "(a surface check had put it back)",
        "Nearest pairing: reversed, rotation 1, farthest corner 0.500 (move corner 2, vertex 6, to stay "
        "corner 0, "
        "vertex 9): surface 2 of the move sector is not planar; then joined",
        "Reasons (each pairing counted once: as joined, or by the first check that refused it):"}) {
    EXPECT_THAT(lines, ::testing::Contains(line));
  }
  // Largest count first; a pairing a surface check refused and the adjoin then joined counts as joined.
  EXPECT_THAT(Section(text, "Reasons"),
              ElementsAre("2 the move sector is not convex", "1 surface 3 of the move sector is not convex",
                          "1 surface 2 of the move sector is not planar",
                          "1 the checks passed, but the editor made no adjoin", "1 joined"));
  EXPECT_THAT(Section(text, "Pairings tried"),
              ElementsAre("1: forward, rotation 0 (0.500): the move sector is not convex",
                          "2: forward, rotation 1 (1.41): the move sector is not convex",
                          "3: forward, rotation 2 (1230): surface 2 of the move sector is not planar; "
                          "then the editor made no adjoin",
                          "4: forward, rotation 3 (0.000400): surface 3 of the move sector is not convex; "
                          "then the editor made no adjoin",
                          "5: reversed, rotation 0 (2.00): the checks passed, but the editor made no adjoin",
                          "6: reversed, rotation 1 (0.500): surface 2 of the move sector is not planar; "
                          "then joined"));
  // Put back before the adjoin key, the surface to move was joined where it was: no corner moved.
  EXPECT_THAT(Section(text, "After the join, where each corner of the surface to move is now:"),
              ElementsAre("No corner of the surface to move was moved: the editor joined it where it was."));
  // Joined where the pairing took the corners: each corner's line, with the editor's vertex numbers.
  const std::string moved = SearchReportText(JoinedAsMoved());
  EXPECT_THAT(Lines(moved), ::testing::Contains("Ended: DONE, pairing 6 of 8, reversed, rotation 1"));
  EXPECT_THAT(Section(moved, "After the join, where each corner of the surface to move is now:"),
              ElementsAre("move corner 0 (vertex 4) to stay corner 2 (vertex 10): 0.500",
                          "move corner 1 (vertex 5) to stay corner 1 (vertex 9): 0.500",
                          "move corner 2 (vertex 6) to stay corner 0 (vertex 8): 0.500",
                          "move corner 3 (vertex 7) to stay corner 3 (vertex 11): 0.250"));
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
                          "Surface to move: sector 3, surface 5", "Corners: not counted", "Search: not begun",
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
  // A surface check refused, then the error came before the adjoin key was answered.
  SearchReport report = JoinedAtTheSixth();
  report.ending = SearchEnding::kEditorError;
  report.trials.back().then = Refusal::kNone;
  EXPECT_THAT(Section(SearchReportText(report), "Pairings tried").back(),
              ::testing::EndsWith(
                  "surface 2 of the move sector is not planar; then an editor error after 4 of 4 corners"));
}

TEST(SearchReportTextTest, ASurfaceThatRefusedEveryPairingIsNamedOnceBelowTheReasons) {
  const Refusal kConvex = Refusal::kSurfaceNotConvex;
  const Refusal kPlanar = Refusal::kSurfaceNotPlanar;
  const std::string refused_all =
      " of the move sector refused every pairing: look at it first; it may not have been ";
  const struct {
    const char* label;
    std::vector<TrialRecord> trials;
    std::string line;  // empty: no such line
  } cases[] = {
      {"one surface, not planar",
       {{{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true},
        {{false, 1}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true}},
       "Surface 3" + refused_all + "flat before the press."},
      {"one surface, as both checks",
       {{{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true},
        {{false, 1}, 1.0, kConvex, Refusal::kNoAdjoin, 3, 4, true}},
       "Surface 3" + refused_all + "convex or flat before the press."},
      {"and the pairing an error ended",
       {{{false, 0}, 1.0, kConvex, Refusal::kNoAdjoin, 1, 4, true}, {{false, 1}, 0.5, Refusal::kNone}},
       "Surface 1" + refused_all + "convex before the press."},
      {"two surfaces share the refusals",
       {{{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true},
        {{false, 1}, 1.0, kPlanar, Refusal::kNoAdjoin, 2, 4, true}},
       ""},
      {"another check refused one",
       {{{false, 0}, 1.0, kPlanar, Refusal::kNoAdjoin, 3, 4, true},
        {{false, 1}, 1.0, Refusal::kSectorNotConvex}},
       ""},
      {"the checks passed", {{{false, 0}, 1.0, Refusal::kNoAdjoin}}, ""},
  };
  for (const auto& c : cases) {
    SearchReport report = JoinedAtTheSixth();
    report.ending = SearchEnding::kNoPairing;
    report.trials = c.trials;
    const std::string text = SearchReportText(report);
    std::vector<std::string> found;
    for (const std::string& line : Lines(text)) {
      if (line.find("refused every pairing") != std::string::npos) found.push_back(line);
    }
    if (c.line.empty()) {
      EXPECT_THAT(found, ::testing::IsEmpty()) << c.label;
    } else {
      EXPECT_THAT(found, ElementsAre(c.line)) << c.label;
      // Below the reasons, apart from them.
      EXPECT_THAT(text, HasSubstr("\n\n" + c.line + "\n\nPairings tried")) << c.label;
    }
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
  EXPECT_THAT(Section(text, "Reasons"), ElementsAre("1300 surface 7 of the move sector is not convex",
                                                    "1300 the checks passed, but the editor made no adjoin"));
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
      {0.0, "0"},
      {-0.0, "0"},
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
