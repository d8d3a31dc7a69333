#pragma once
// A moment of the user's local time, as the system's clock gives it (GetLocalTime on Windows), and the
// program's ways of writing one, each written once here. The report's press headings and the journal
// of a search carry it; the tests set it.

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace quorvil {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
  constexpr bool operator==(const LocalTime&) const = default;
};

// How a time is written.
enum class TimeFormat {
  kStamp,     // "20261217T140231": a journal's file name
  kIso,       // "2026-12-17T14:02:31": a journal's text
  kClock,     // "14:02:31": a press's heading in the report
  kHourOnDay  // "14:02 on 17 December": the start's question of a stopped search
};

// `t` written as `format` says.
inline std::string TimeText(const LocalTime& t, TimeFormat format) {
  static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
  char text[64] = {};
  switch (format) {
    case TimeFormat::kStamp:
      std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                    t.second);
      break;
    case TimeFormat::kIso:
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                    t.minute, t.second);
      break;
    case TimeFormat::kClock:
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      break;
    case TimeFormat::kHourOnDay: {
      const char* month =
          t.month >= 1 && t.month <= 12 ? kMonths[static_cast<std::size_t>(t.month - 1)] : "?";
      std::snprintf(text, sizeof text, "%02d:%02d on %d %s", t.hour, t.minute, t.day, month);
      break;
    }
  }
  return text;
}

}  // namespace quorvil
