/*
 * Keeps presses in a deque capped at kMostKept, so place 0 is always the oldest kept. Heading
 * numbers places from 1 against the current count. The corners button's text and whether it is
 * offered both come from RefusingSurface on the kept report, and AddCorners stores corners into
 * that report so later Text includes them. Every accessor uses at(), so a place past the end
 * throws std::out_of_range.
 */
#include "report/press_history.h"

#include <utility>

#include "report/search_report_text.h"

namespace quorvil {

void PressHistory::Keep(SearchReport report, LocalTime time, PressedBy by) {
  // Dropping before appending holds the size at 20; the 21st press then moves every kept press
  // down one place.
  if (presses_.size() == kMostKept) presses_.pop_front();
  presses_.push_back({std::move(report), time, by});
}

std::string PressHistory::Heading(std::size_t place) const {
  const Press& press = presses_.at(place);
  return "Press " + std::to_string(place + 1) + " of " + std::to_string(presses_.size()) + ", " +
         TimeText(press.time, TimeFormat::kClock) +
         (press.by == PressedBy::kAdjoinKey ? ", by the adjoin key" : ", by the ADJOIN button");
}

std::string PressHistory::Text(std::size_t place) const {
  return Heading(place) + "\n" + SearchReportText(presses_.at(place).report);
}

std::optional<std::int32_t> PressHistory::CornersSurface(std::size_t place) const {
  return RefusingSurface(presses_.at(place).report);
}

std::string PressHistory::CornersButtonText(std::size_t place) const {
  const std::optional<std::int32_t> surface = CornersSurface(place);
  if (!surface) return "&Corners of the refusing surface";
  return "&Corners of sector " + std::to_string(presses_.at(place).report.move.sector) + ", surface " +
         std::to_string(*surface);
}

// Once AddCorners has stored corners, this turns false even though a refusing surface remains.
bool PressHistory::CornersOffered(std::size_t place) const {
  return CornersSurface(place).has_value() && !presses_.at(place).report.refusing_corners.has_value();
}

void PressHistory::AddCorners(std::size_t place, RefusingCorners corners) {
  presses_.at(place).report.refusing_corners = std::move(corners);
}

}  // namespace quorvil
