#pragma once
// A moment of the user's local time, as the system's clock gives it (GetLocalTime on Windows). The
// report's press headings and the journal of a search carry it; the tests set it.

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

}  // namespace quorvil
