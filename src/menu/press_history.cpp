/*
 * Keeps the latest presses' search reports, oldest first, and gives each one, by its place, a
 * heading, a text and the state of its corners button. Every method that takes a place reads it
 * with at(), so a place past the end throws std::out_of_range.
 */
#include "menu/press_history.h"

#include <cstdio>
#include <utility>

#include "report/search_report_text.h"

namespace quorvil {

void PressHistory::Keep(SearchReport report, LocalTime time, PressedBy by, RunPlace run) {
  // When kMostKept are already held, the oldest is dropped first, so the count never passes
  // kMostKept and every place shifts down by one.
  if (presses_.size() == kMostKept) presses_.pop_front();
  presses_.push_back({std::move(report), time, by, run});
}

namespace {
std::string MadeBy(PressedBy by, RunPlace run) {
  switch (by) {
    case PressedBy::kAdjoinKey:
      return ", by the adjoin key";
    case PressedBy::kSelectionRun:
      return ", pair " + std::to_string(run.pair) + " of " + std::to_string(run.pairs) + " of the selection";
    case PressedBy::kAdjoinButton:
      break;
  }
  // kAdjoinButton, and any value not named above, reads as the ADJOIN button.
  return ", by the ADJOIN button";
}
}  // namespace

std::string PressHistory::Heading(std::size_t place) const {
  const Press& press = presses_.at(place);
  char clock[16] = {};
  // Place 2 of 5 at 9:04:07, pressed by the adjoin key, heads as "Press 3 of 5, 09:04:07, by the
  // adjoin key".
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", press.time.hour, press.time.minute, press.time.second);
  return "Press " + std::to_string(place + 1) + " of " + std::to_string(presses_.size()) + ", " + clock +
         MadeBy(press.by, press.run);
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

bool PressHistory::CornersOffered(std::size_t place) const {
  // Offered once the refusing surface is known, and only until AddCorners has filled in the
  // corners.
  return CornersSurface(place).has_value() && !presses_.at(place).report.refusing_corners.has_value();
}

void PressHistory::AddCorners(std::size_t place, RefusingCorners corners) {
  presses_.at(place).report.refusing_corners = std::move(corners);
}

}  // namespace quorvil
