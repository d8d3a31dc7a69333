#pragma once
// The presses the search report keeps: the last kMostKept, in memory alone, the oldest dropped first.
// Each press's text begins with its heading, "Press 18 of 20, 14:02:31, by the adjoin key": its place
// among the presses kept (the oldest first), the local time it was reported, and how it was made.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "common/local_time.h"
#include "report/search_report.h"

namespace quorvil {

// What made a press: a release of the mouse on ADJOIN, or the adjoin key.
enum class PressedBy { kAdjoinButton, kAdjoinKey };

class PressHistory {
 public:
  static constexpr std::size_t kMostKept = 20;

  // Keeps the press that reported `report` at `time`; the oldest goes when kMostKept are kept.
  void Keep(SearchReport report, LocalTime time, PressedBy by);

  std::size_t size() const { return presses_.size(); }
  bool empty() const { return presses_.empty(); }
  // The heading of the press at `place` (0: the oldest kept), with no line end.
  std::string Heading(std::size_t place) const;
  // The whole text of the press at `place`: its heading, then its report.
  std::string Text(std::size_t place) const;
  // The report of the press at `place`.
  const SearchReport& Report(std::size_t place) const { return presses_.at(place).report; }

  // The move sector's surface whose corners the press at `place` offers (RefusingSurface); none for a
  // press without a surface refusal.
  std::optional<std::int32_t> CornersSurface(std::size_t place) const;
  // The text of the report dialog's button that adds them, "&Corners of sector 1, surface 1", and
  // whether it can be pressed: not without such a surface, nor once they have been added.
  std::string CornersButtonText(std::size_t place) const;
  bool CornersOffered(std::size_t place) const;
  // The corners read for the press at `place`, kept with it from now on: its text gives them.
  void AddCorners(std::size_t place, RefusingCorners corners);

 private:
  struct Press {
    SearchReport report;
    LocalTime time;
    PressedBy by;
  };
  std::deque<Press> presses_;
};

}  // namespace quorvil
