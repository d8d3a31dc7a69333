/*
 * Names, writes and reads the journal of one ADJOIN search. NameParts takes a journal's file name
 * apart, so IsJournalName can test names and JournalNameOlder can order them. JournalText writes a
 * SearchJournal as lines. ReadJournal reads those lines back through Lines and the word readers
 * below, takes version 1 or 2, and stops at the first line it cannot read whole, leaving the
 * reason in `why`.
 */
#include "journal/search_journal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <tuple>

#include "host/number_text.h"

namespace quorvil {

namespace {

constexpr std::string_view kFormatName = "quorvil-search-journal";
// The version written; the reader reads 1 as well, the same lines without the decimals.
constexpr int kVersion = 2;
constexpr std::string_view kPrefix = "search-";
constexpr std::string_view kEnding = ".journal";
// More corners than any surface the editor keeps; a count above it is not a journal's.
constexpr std::int64_t kMostVertices = 10'000'000;

// The result is always 16 lowercase hex digits, zero-padded, which the 24-character buffer holds
// with its terminator. HexDouble reads exactly that form back, so every bit returns, the sign of
// -0 included.
std::string Bits(double value) {
  char text[24];
  std::snprintf(
      text, sizeof text, "%016llx",
      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));  // NOLINT(google-runtime-int)
  return text;
}

// Reads the text a line at a time, each line as words split at single spaces.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // The next line's words; false at the end of the text.
  bool Next(std::vector<std::string_view>& words) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;  // a last line without its end: cut short
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    words.clear();
    std::size_t start = 0;
    while (true) {
      const std::size_t space = line.find(' ', start);
      // Splitting at every single space keeps empty words, so a doubled or trailing space gives a
      // line whose word count or words the readers refuse.
      words.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

template <typename T>
bool Number(std::string_view word, T& value, int base = 10) {
  // A '+' is refused and the whole word must be read. from_chars also fails on a value out of T's
  // range, so "12x", "" and an over-large count all fail instead of being cut.
  if (word.empty() || word.front() == '+') return false;
  const char* end = word.data() + word.size();
  const auto [at, error] = std::from_chars(word.data(), end, value, base);
  return error == std::errc() && at == end;
}

bool HexDouble(std::string_view word, double& value) {
  std::uint64_t bits = 0;
  if (word.size() != 16 || word.front() == '-' || !Number(word, bits, 16)) return false;
  value = std::bit_cast<double>(bits);
  return true;
}

// A decimal coordinate of a version 2 journal: any number from_chars reads whole, "nan" and "inf"
// included; its value is not used.
bool Decimal(std::string_view word) {
  if (word.empty() || word.front() == '+') return false;
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [at, error] = std::from_chars(word.data(), end, value);
  return error == std::errc() && at == end;
}

bool Digits(std::string_view word, std::size_t at, std::size_t count, int& value) {
  // Checking each character first refuses a sign in the field, such as "-1" in a two-digit field,
  // which Number alone would read into a signed int.
  if (at + count > word.size()) return false;
  const std::string_view part = word.substr(at, count);
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return Number(part, value);
}

// "2026-12-17T14:02:31"
bool ReadTime(std::string_view word, LocalTime& t) {
  // Every field sits at a fixed position. "2026-12-17T14:02:31" gives year 2026 from characters 0
  // to 3, month 12 from 5 and 6, day 17, hour 14, minute 2 and second 31. The day is held only to
  // 1 to 31, not to its month's length, and a second of 60 passes.
  if (word.size() != 19 || word[4] != '-' || word[7] != '-' || word[10] != 'T' || word[13] != ':' ||
      word[16] != ':') {
    return false;
  }
  return Digits(word, 0, 4, t.year) && Digits(word, 5, 2, t.month) && Digits(word, 8, 2, t.day) &&
         Digits(word, 11, 2, t.hour) && Digits(word, 14, 2, t.minute) && Digits(word, 17, 2, t.second) &&
         t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 &&
         t.minute <= 59 && t.second <= 60;
}

// "stay 0 3", "move 1 4"
bool ReadSurface(const std::vector<std::string_view>& words, std::string_view key, std::int32_t& sector,
                 std::int32_t& surface) {
  return words.size() == 3 && words[0] == key && Number(words[1], sector) && Number(words[2], surface);
}

// The name's parts that order it: the start time, the process, the press and the try.
std::optional<std::tuple<std::string_view, std::uint32_t, std::int64_t, int>> NameParts(
    std::string_view name) {
  // Take "search-4120-3-20261217T140231.journal" as an example. Without its prefix and ending it
  // splits at dashes into process 4120, press 3 and the 15-character stamp with 'T' at position 8.
  // A fourth part, the try, must be 2 or more, since JournalName adds it only above 1; a missing
  // try counts as 1.
  if (name.size() <= kPrefix.size() + kEnding.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kEnding)) {
    return std::nullopt;
  }
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kEnding.size());
  std::array<std::string_view, 4> parts{};
  std::size_t count = 0;
  while (count < parts.size()) {
    const std::size_t dash = name.find('-');
    parts[count++] = name.substr(0, dash);
    if (dash == std::string_view::npos) break;
    name.remove_prefix(dash + 1);
    if (count == parts.size()) return std::nullopt;  // more parts than a name has
  }
  std::uint32_t process = 0;
  std::int64_t press = 0;
  int try_number = 1;
  if (count < 3 || !Number(parts[0], process) || !Number(parts[1], press) || parts[2].size() != 15 ||
      parts[2][8] != 'T' || (count == 4 && (!Number(parts[3], try_number) || try_number < 2))) {
    return std::nullopt;
  }
  // Tuples compare the stamp as text first, then the process, press and try as numbers.
  return std::tuple{parts[2], process, press, try_number};
}

}  // namespace

std::string JournalName(std::uint32_t process_id, std::int64_t press, const LocalTime& started,
                        int try_number) {
  std::string name = std::string(kPrefix) + std::to_string(process_id) + "-" + std::to_string(press) + "-" +
                     TimeText(started, TimeFormat::kStamp);
  if (try_number > 1) name += "-" + std::to_string(try_number);
  return name + std::string(kEnding);
}

bool IsJournalName(std::string_view name) { return NameParts(name).has_value(); }

bool JournalNameOlder(std::string_view a, std::string_view b) {
  const auto pa = NameParts(a);
  const auto pb = NameParts(b);
  // Names whose parts differ order by those parts. Equal parts, such as process "041" and "41"
  // (both read 41), or a name that is not a journal's, fall back to plain text order.
  if (pa && pb && *pa != *pb) return *pa < *pb;
  return a < b;
}

std::string JournalText(const SearchJournal& journal) {
  std::string text;
  text.reserve(128 + 64 * journal.vertices.size());
  text += kFormatName;
  text += " " + std::to_string(kVersion);
  text += "\nstarted ";
  text += TimeText(journal.started, TimeFormat::kIso);
  text += "\nstay " + std::to_string(journal.stay_sector) + " " + std::to_string(journal.stay_surface);
  text += "\nmove " + std::to_string(journal.move_sector) + " " + std::to_string(journal.move_surface);
  text += "\nvertices " + std::to_string(journal.vertices.size()) + "\n";
  for (const JournaledVertex& v : journal.vertices) {
    text += "vertex " + std::to_string(v.index) + " " + Bits(v.at.X) + " " + Bits(v.at.Y) + " " +
            Bits(v.at.Z) + " " + host::ShortestText(v.at.X) + " " + host::ShortestText(v.at.Y) + " " +
            host::ShortestText(v.at.Z) + "\n";
  }
  // The closing "end" with its newline tells a whole journal from one cut short, since Lines
  // refuses a last line that has no '\n'.
  text += "end\n";
  return text;
}

std::optional<SearchJournal> ReadJournal(std::string_view text, std::string& why) {
  Lines lines(text);
  std::vector<std::string_view> words;
  const auto fail = [&why](const char* reason) {
    why = reason;
    return std::nullopt;
  };
  if (!lines.Next(words) || words.size() != 2 || words[0] != kFormatName) {
    return fail("not a journal of Quorvil's");
  }
  // A version 1 vertex line has 5 words and a version 2 line has 8; any other version text, "02"
  // included, is refused.
  const bool version_1 = words[1] == "1";
  if (!version_1 && words[1] != std::to_string(kVersion)) return fail("another version of the journal");
  const std::size_t vertex_words = version_1 ? 5 : 8;
  SearchJournal journal;
  if (!lines.Next(words) || words.size() != 2 || words[0] != "started" ||
      !ReadTime(words[1], journal.started)) {
    return fail("no start time");
  }
  if (!lines.Next(words) || !ReadSurface(words, "stay", journal.stay_sector, journal.stay_surface)) {
    return fail("no surface to stay");
  }
  if (!lines.Next(words) || !ReadSurface(words, "move", journal.move_sector, journal.move_surface)) {
    return fail("no surface to move");
  }
  std::int64_t count = 0;
  // The count is held to its limit before the loop, and vertices are pushed one line at a time, so
  // a large false count fails at its first missing line.
  if (!lines.Next(words) || words.size() != 2 || words[0] != "vertices" || !Number(words[1], count) ||
      count < 0 || count > kMostVertices) {
    return fail("no count of corners");
  }
  for (std::int64_t i = 0; i < count; ++i) {
    JournaledVertex v;
    if (!lines.Next(words)) return fail("cut short");
    if (words.size() != vertex_words || words[0] != "vertex" || !Number(words[1], v.index) ||
        !HexDouble(words[2], v.at.X) || !HexDouble(words[3], v.at.Y) || !HexDouble(words[4], v.at.Z) ||
        !std::all_of(words.begin() + 5, words.end(), Decimal)) {
      return fail("a corner that cannot be read");
    }
    journal.vertices.push_back(v);
  }
  if (!lines.Next(words)) return fail("cut short");
  // After "end" nothing may follow, not even an empty line.
  if (words.size() != 1 || words[0] != "end" || !lines.AtEnd()) return fail("more than a journal holds");
  return journal;
}

std::string StartedText(const LocalTime& started) { return TimeText(started, TimeFormat::kHourOnDay); }

}  // namespace quorvil
