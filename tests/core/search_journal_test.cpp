// The journal of a search as text: its name, its round trip bit for bit, its decimals, the versions
// it reads, and the reader's refusals.

#include "journal/search_journal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quorvil::testing {
namespace {

// Compares doubles by their 64 bits, so -0.0 and 0.0 count as different and a round trip must be
// exact, not merely equal.
std::uint64_t BitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// Hard values on purpose: negative zero, 1e-300, 0.1 (no exact binary form), the smallest
// denormal, the most negative double and 1/3. The vertex numbers 12, 0 and the largest 32-bit int
// are in no sorted order, so the order must be kept as written.
SearchJournal Sample() {
  SearchJournal journal;
  journal.started = {2026, 12, 17, 14, 2, 31};
  journal.stay_sector = 0;
  journal.stay_surface = 3;
  journal.move_sector = 1;
  journal.move_surface = 4;
  journal.vertices = {{12, {-0.0, 1e-300, 3.5e15}},
                      {0, {0.1, -2.0, std::numeric_limits<double>::denorm_min()}},
                      {2147483647, {-1.7976931348623157e308, 1.0 / 3.0, -0.0}}};
  return journal;
}

TEST(SearchJournalText, ReadsBackBitForBit) {
  const SearchJournal written = Sample();
  std::string why;
  // On refusal ReadJournal gives a result that tests false and sets why to the reason, which the
  // ASSERT prints.
  const auto read = ReadJournal(JournalText(written), why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->started, written.started);
  EXPECT_EQ(read->stay_sector, 0);
  EXPECT_EQ(read->stay_surface, 3);
  EXPECT_EQ(read->move_sector, 1);
  EXPECT_EQ(read->move_surface, 4);
  ASSERT_EQ(read->vertices.size(), written.vertices.size());
  for (std::size_t i = 0; i < written.vertices.size(); ++i) {
    EXPECT_EQ(read->vertices[i].index, written.vertices[i].index) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.X), BitsOf(written.vertices[i].at.X)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.Y), BitsOf(written.vertices[i].at.Y)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.Z), BitsOf(written.vertices[i].at.Z)) << i;
  }
}

// A journal with no vertex lines at all is still accepted and reads back empty.
TEST(SearchJournalText, ASurfaceWithNoCornersReadsBack) {
  SearchJournal empty = Sample();
  empty.vertices.clear();
  std::string why;
  const auto read = ReadJournal(JournalText(empty), why);
  ASSERT_TRUE(read) << why;
  EXPECT_TRUE(read->vertices.empty());
}

TEST(SearchJournalText, WindowsLineEndsReadTheSame) {
  std::string text = JournalText(Sample());
  std::string crlf;
  // Every '\n' becomes "\r\n", so the reader must accept a '\r' before each line end.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string why;
  EXPECT_TRUE(ReadJournal(crlf, why)) << why;
}

// The lines of `text`.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line, the last one too, ends with '\n', so splitting and then joining gives a text that
// ends in a newline.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A journal's text as Quorvil wrote it before the decimals: version 1, each vertex line its first
// five words.
std::string VersionOne(const std::string& text) {
  std::vector<std::string> lines = LinesOf(text);
  lines[0] = "quorvil-search-journal 1";
  for (std::string& line : lines) {
    if (line.rfind("vertex ", 0) != 0) continue;
    std::size_t at = 0;
    // Each find starts at at + 1, so each pass moves past the space just found, and after five
    // passes at sits on the fifth space.
    for (int word = 0; word < 5; ++word) at = line.find(' ', at + 1);
    line.resize(at);
  }
  return Joined(lines);
}

// `text` with the decimal columns of its vertex line `vertex` (0 the first) replaced by `decimals`:
// the words after the fifth, or "" for none.
std::string WithDecimals(const std::string& text, std::size_t vertex, const std::string& decimals) {
  std::vector<std::string> lines = LinesOf(text);
  std::string& line = lines.at(5 + vertex);
  std::size_t at = 0;
  for (int word = 0; word < 5; ++word) at = line.find(' ', at + 1);
  // An empty decimals argument leaves the bits alone, which is the shape of a version 1 line.
  line = line.substr(0, at) + (decimals.empty() ? "" : " " + decimals);
  return Joined(lines);
}

TEST(SearchJournalText, EachVertexLineGivesTheBitsThenTheShortestDecimals) {
  SearchJournal journal = Sample();
  journal.vertices = {{3, {10.0, -2.0, 0.1}}, {7, {-0.0, 1.5e-7, 2.0 / 3.0}}};
  const std::vector<std::string> lines = LinesOf(JournalText(journal));
  // Five lines come before the vertex lines, then one line per vertex, then one line after: 5 + 2
  // + 1 = 8.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "quorvil-search-journal 2");
  // Each coordinate is written as 16 hex digits of its IEEE 754 bits, then as the shortest decimal
  // that reads back to it. So 10.0 is 4024000000000000 and 10, and -0.0 keeps its sign as -0. The
  // value 1.5e-7 is written with a two-digit exponent.
  EXPECT_EQ(lines[5], "vertex 3 4024000000000000 c000000000000000 3fb999999999999a 10 -2 0.1");
  EXPECT_EQ(lines[6],
            "vertex 7 8000000000000000 3e8421f5f40d8376 3fe5555555555555 -0 1.5e-07 0.6666666666666666");
}

TEST(SearchJournalText, EachDecimalReadsBackToTheSameNumber) {
  for (const std::string& line : LinesOf(JournalText(Sample()))) {
    if (line.rfind("vertex ", 0) != 0) continue;
    // A vertex line has eight words: "vertex", the number, three hex words and three decimals.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    ASSERT_EQ(w.size(), 8u) << line;
    for (int c = 0; c < 3; ++c) {
      // Column c's hex word is w[2 + c] and its decimal is w[5 + c]. strtod of the decimal must
      // give exactly the bits of the hex word.
      const std::uint64_t bits = std::stoull(w[2 + static_cast<std::size_t>(c)], nullptr, 16);
      EXPECT_EQ(BitsOf(std::strtod(w[5 + static_cast<std::size_t>(c)].c_str(), nullptr)), bits) << line;
    }
  }
}

// Version 1 (bits alone) and version 2 (bits and decimals) read to the same journal.
class JournalVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(JournalVersionTest, ReadsToTheSameCornersBitForBit) {
  const SearchJournal written = Sample();
  // Version 1 text is made by cutting the decimals off a version 2 text, so both versions carry
  // the same bits.
  const std::string text = GetParam() == 1 ? VersionOne(JournalText(written)) : JournalText(written);
  ASSERT_EQ(LinesOf(text)[0], "quorvil-search-journal " + std::to_string(GetParam()));
  std::string why;
  const auto read = ReadJournal(text, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->started, written.started);
  EXPECT_EQ(read->move_sector, 1);
  EXPECT_EQ(read->move_surface, 4);
  ASSERT_EQ(read->vertices.size(), written.vertices.size());
  for (std::size_t i = 0; i < written.vertices.size(); ++i) {
    EXPECT_EQ(read->vertices[i].index, written.vertices[i].index) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.X), BitsOf(written.vertices[i].at.X)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.Y), BitsOf(written.vertices[i].at.Y)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].at.Z), BitsOf(written.vertices[i].at.Z)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, JournalVersionTest, ::testing::Values(1, 2),
                         [](const auto& row) { return "version_" + std::to_string(row.param); });

TEST(SearchJournalText, TheBitsRuleWhereTheDecimalsSaySomethingElse) {
  const SearchJournal written = Sample();
  std::string why;
  // Vertex 1 of Sample is {0.1, -2, denorm_min}. The decimals 7 8 9 disagree with it, and the
  // reader keeps the bits.
  const auto read = ReadJournal(WithDecimals(JournalText(written), 1, "7 8 9"), why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(BitsOf(read->vertices[1].at.X), BitsOf(0.1));
  EXPECT_EQ(BitsOf(read->vertices[1].at.Y), BitsOf(-2.0));
  EXPECT_EQ(BitsOf(read->vertices[1].at.Z), BitsOf(std::numeric_limits<double>::denorm_min()));
}

// A version 2 vertex line whose decimals are missing or are not numbers; and a version 1 line that
// has them.
struct BadDecimals {
  const char* name;
  std::string text;
};

// Each case is a good journal except for one vertex line's decimals. A bare std::strtod would
// accept the plus sign and the hex float, and would read 1e999 as infinity; the reader must refuse
// all three.
std::vector<BadDecimals> BadDecimalJournals() {
  const std::string good = JournalText(Sample());
  return {
      {"all_missing", WithDecimals(good, 0, "")},
      {"one_missing", WithDecimals(good, 1, "0.1 -2")},
      {"two_missing", WithDecimals(good, 2, "-1.7976931348623157e+308")},
      {"one_too_many", WithDecimals(good, 1, "0.1 -2 5e-324 0")},
      {"a_word", WithDecimals(good, 1, "0.1 minus-two 5e-324")},
      {"two_points", WithDecimals(good, 1, "0.1 -2 5.0.1")},
      {"a_plus_sign", WithDecimals(good, 0, "-0 1e-300 +3.5e+15")},
      {"a_hex_float", WithDecimals(good, 0, "-0 0x1p3 3.5e+15")},
      {"a_trailing_letter", WithDecimals(good, 0, "-0 1e-300 3.5e+15x")},
      {"out_of_range", WithDecimals(good, 0, "-0 1e-300 1e999")},
      {"an_empty_column", WithDecimals(good, 0, "-0  3.5e+15")},
      {"version_1_with_decimals",
       [&] {
         std::string text = good;
         // The header "quorvil-search-journal 2" is exactly 24 characters and is replaced whole,
         // so this text is version 1 carrying decimals that version 1 does not have.
         text.replace(0, 24, "quorvil-search-journal 1");
         return text;
       }()},
  };
}

void PrintTo(const BadDecimals& c, std::ostream* os) { *os << c.name; }

class BadDecimalTest : public ::testing::TestWithParam<BadDecimals> {};

TEST_P(BadDecimalTest, IsACornerThatCannotBeRead) {
  std::string why;
  // The reason must be exactly this fixed text for any vertex line whose decimals fail.
  EXPECT_FALSE(ReadJournal(GetParam().text, why));
  EXPECT_EQ(why, "a corner that cannot be read");
}

INSTANTIATE_TEST_SUITE_P(Decimals, BadDecimalTest, ::testing::ValuesIn(BadDecimalJournals()),
                         [](const auto& row) { return std::string(row.param.name); });

struct Unreadable {
  const char* name;
  std::string text;
};

// Each a whole journal with one fault; what the reader answers must be a refusal, never a guess.
std::vector<Unreadable> UnreadableJournals() {
  const std::string good = JournalText(Sample());
  // Replaces the first match only. If from is absent, find returns npos and replace throws
  // std::out_of_range, so each from must appear in the sample text.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // cut_in_a_corner stops three hex digits into vertex 0's line ("vertex 0 " is 9 characters, plus
  // 3). cut_in_the_end_line drops only the final newline, so that newline is required. 4294967297
  // is 2^32 + 1, which would read as 1 if it were cut to 32 bits.
  return {
      {"empty", ""},
      {"cut_in_a_corner", good.substr(0, good.find("vertex 0 ") + 12)},
      {"cut_before_the_end", good.substr(0, good.rfind("end\n"))},
      {"cut_in_the_end_line", good.substr(0, good.size() - 1)},
      {"another_format", replaced("quorvil-search-journal 2", "quorvil-level 2")},
      {"a_later_version", replaced("quorvil-search-journal 2", "quorvil-search-journal 3")},
      {"version_0", replaced("quorvil-search-journal 2", "quorvil-search-journal 0")},
      {"version_02", replaced("quorvil-search-journal 2", "quorvil-search-journal 02")},
      {"a_bad_time", replaced("2026-12-17T14:02:31", "2026-13-17T14:02:31")},
      {"a_bad_sector", replaced("move 1 4", "move one 4")},
      {"a_sector_beyond_32_bits", replaced("move 1 4", "move 4294967297 4")},
      {"a_plus_sign", replaced("stay 0 3", "stay +0 3")},
      {"a_short_coordinate", replaced("vertex 12 8000000000000000", "vertex 12 800000000000000")},
      {"a_bad_hex_digit", replaced("vertex 12 8000000000000000", "vertex 12 800000000000000g")},
      {"a_decimal_coordinate", replaced("vertex 12 8000000000000000", "vertex 12 -0.0000000000000")},
      {"more_corners_counted", replaced("vertices 3", "vertices 4")},
      {"fewer_corners_counted", replaced("vertices 3", "vertices 2")},
      {"a_negative_count", replaced("vertices 3", "vertices -3")},
      {"a_huge_count", replaced("vertices 3", "vertices 99999999999")},
      {"a_fourth_coordinate", replaced("vertex 0 ", "vertex 0 0000000000000000 ")},
      {"two_spaces", replaced("stay 0 3", "stay 0  3")},
      {"more_after_the_end", good + "vertex 1 0 0 0\n"},
  };
}

class UnreadableJournalTest : public ::testing::TestWithParam<Unreadable> {};

// Only checks that a reason is given; its wording is not checked here.
TEST_P(UnreadableJournalTest, IsRefusedWithAReason) {
  std::string why;
  EXPECT_FALSE(ReadJournal(GetParam().text, why));
  EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableJournalTest, ::testing::ValuesIn(UnreadableJournals()),
                         [](const auto& row) { return std::string(row.param.name); });

// A name is "search", the two numbers as passed, the start stamp, an optional -n, then ".journal".
// IsJournalName refuses a -1 suffix and a second suffix.
TEST(SearchJournalName, NamesTheProcessThePressAndTheStart) {
  const LocalTime started{2026, 12, 17, 14, 2, 31};
  EXPECT_EQ(JournalName(4120, 3, started), "search-4120-3-20261217T140231.journal");
  EXPECT_EQ(JournalName(4120, 3, started, 2), "search-4120-3-20261217T140231-2.journal");
  EXPECT_TRUE(IsJournalName(JournalName(4120, 3, started)));
  EXPECT_TRUE(IsJournalName(JournalName(4120, 3, started, 2)));
  for (const char* other : {"search-4120-3.journal", "search-4120-3-20261217T140231.txt", "level.journal",
                            "search-x-3-20261217T140231.journal", "search-4120-3-20261217T140231-1.journal",
                            "search-4120-3-20261217T140231-2-2.journal"}) {
    EXPECT_FALSE(IsJournalName(other)) << other;
  }
}

// Start stamps decide first, so 9999-1 at :31 is older than 1-1 at :32. At the same second the
// second number is compared as a number, putting 2 before 10 where text order would put "10"
// first. A name with no suffix comes before the same name with -2.
TEST(SearchJournalName, OlderStartsComeFirstWhateverTheProcess) {
  // By start time first; a second process's press of the same second by its number, not its text.
  EXPECT_TRUE(
      JournalNameOlder("search-9999-1-20261217T140231.journal", "search-1-1-20261217T140232.journal"));
  EXPECT_FALSE(
      JournalNameOlder("search-1-1-20261217T140232.journal", "search-9999-1-20261217T140231.journal"));
  EXPECT_TRUE(JournalNameOlder("search-7-2-20261217T140231.journal", "search-7-10-20261217T140231.journal"));
  EXPECT_TRUE(JournalNameOlder("search-7-2-20261217T140231.journal", "search-7-2-20261217T140231-2.journal"));
}

TEST(SearchJournalName, TheStartReadsAsTheBoxesSayIt) {
  // Hour and minute are padded to two digits; the day is not padded, and the month is given by its
  // English name.
  EXPECT_EQ(StartedText({2026, 12, 17, 14, 2, 31}), "14:02 on 17 December");
  EXPECT_EQ(StartedText({2027, 1, 5, 9, 7, 0}), "09:07 on 5 January");
}

// Every way the program writes a time, each from its one function: the padding, the month's name, and
// a month the clock cannot give.
TEST(TimeText, EachFormatAsItsReadersExpectIt) {
  struct Row {
    LocalTime time;
    TimeFormat format;
    const char* text;
  };
  // kStamp pads the year to four digits, so 987 becomes 0987. Months 13 and 0 have no name and
  // read as "?".
  const Row rows[] = {
      {{2026, 12, 17, 14, 2, 31}, TimeFormat::kStamp, "20261217T140231"},
      {{987, 1, 5, 9, 7, 0}, TimeFormat::kStamp, "09870105T090700"},
      {{2026, 12, 17, 14, 2, 31}, TimeFormat::kIso, "2026-12-17T14:02:31"},
      {{2027, 3, 4, 0, 0, 9}, TimeFormat::kIso, "2027-03-04T00:00:09"},
      {{2026, 12, 17, 14, 2, 31}, TimeFormat::kClock, "14:02:31"},
      {{2026, 12, 17, 3, 4, 5}, TimeFormat::kClock, "03:04:05"},
      {{2026, 6, 30, 23, 59, 59}, TimeFormat::kHourOnDay, "23:59 on 30 June"},
      {{2026, 13, 1, 8, 0, 0}, TimeFormat::kHourOnDay, "08:00 on 1 ?"},
      {{2026, 0, 1, 8, 0, 0}, TimeFormat::kHourOnDay, "08:00 on 1 ?"},
  };
  for (const Row& row : rows) {
    // Each row's expected text tags its own failure.
    EXPECT_EQ(TimeText(row.time, row.format), row.text) << row.text;
  }
}

}  // namespace
}  // namespace quorvil::testing
