// The journal of a search as text: its name, its round trip bit for bit, and the reader's refusals.

#include "journal/search_journal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvil::testing {
namespace {

std::uint64_t BitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

SearchJournal Sample() {
  SearchJournal journal;
  journal.started = {2026, 12, 17, 14, 2, 31};
  journal.stay_sector = 0;
  journal.stay_surface = 3;
  journal.move_sector = 1;
  journal.move_surface = 4;
  journal.vertices = {{12, -0.0, 1e-300, 3.5e15},
                      {0, 0.1, -2.0, std::numeric_limits<double>::denorm_min()},
                      {2147483647, -1.7976931348623157e308, 1.0 / 3.0, -0.0}};
  return journal;
}

TEST(SearchJournalText, ReadsBackBitForBit) {
  const SearchJournal written = Sample();
  std::string why;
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
    EXPECT_EQ(BitsOf(read->vertices[i].x), BitsOf(written.vertices[i].x)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].y), BitsOf(written.vertices[i].y)) << i;
    EXPECT_EQ(BitsOf(read->vertices[i].z), BitsOf(written.vertices[i].z)) << i;
  }
}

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
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string why;
  EXPECT_TRUE(ReadJournal(crlf, why)) << why;
}

struct Unreadable {
  const char* name;
  std::string text;
};

// Each a whole journal with one fault; what the reader answers must be a refusal, never a guess.
std::vector<Unreadable> UnreadableJournals() {
  const std::string good = JournalText(Sample());
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  return {
      {"empty", ""},
      {"cut_in_a_corner", good.substr(0, good.find("vertex 0 ") + 12)},
      {"cut_before_the_end", good.substr(0, good.rfind("end\n"))},
      {"cut_in_the_end_line", good.substr(0, good.size() - 1)},
      {"another_format", replaced("quorvil-search-journal 1", "quorvil-level 1")},
      {"another_version", replaced("quorvil-search-journal 1", "quorvil-search-journal 2")},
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

TEST_P(UnreadableJournalTest, IsRefusedWithAReason) {
  std::string why;
  EXPECT_FALSE(ReadJournal(GetParam().text, why));
  EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableJournalTest, ::testing::ValuesIn(UnreadableJournals()),
                         [](const auto& row) { return std::string(row.param.name); });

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
  EXPECT_EQ(StartedText({2026, 12, 17, 14, 2, 31}), "14:02 on 17 December");
  EXPECT_EQ(StartedText({2027, 1, 5, 9, 7, 0}), "09:07 on 5 January");
}

}  // namespace
}  // namespace quorvil::testing
