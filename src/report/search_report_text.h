#pragma once
// The search report as plain text, for the designer to read and to paste where others can read it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "report/search_report.h"

namespace quorvil {

// At most this many pairings are listed one a line; the others are counted.
inline constexpr std::size_t kListedPairings = 1000;

// No line of the report is longer than this many characters: a longer one runs on (SearchReportText).
inline constexpr std::size_t kLongestLine = 100;

// The whole report, lines separated by '\n', the last one ending with it too. A line that would be
// longer than kLongestLine runs on: broken at a space, it goes on in the next line, indented two
// spaces.
std::string SearchReportText(const SearchReport& report);

// The move sector's surface whose corners the report offers to read (RefusingCorners): the one that
// refused the nearest pairing as not planar or not convex, else the first such in the report's reasons,
// else the first pairing line's that names one (a pairing a surface refused and the editor then joined);
// none for a press without a surface refusal.
std::optional<std::int32_t> RefusingSurface(const SearchReport& report);

// A distance with three significant figures ("0.500", "1.41", "1230"), a zero as "0.000"; "inf" and "nan"
// as such.
std::string ThreeFigures(double value);

}  // namespace quorvil
