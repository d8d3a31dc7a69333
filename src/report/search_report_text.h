#pragma once
// The search report as plain text, for the designer to read and to paste where others can read it.

#include <cstddef>
#include <string>

#include "report/search_report.h"

namespace quorvil {

// At most this many pairings are listed one a line; the others are counted.
inline constexpr std::size_t kListedPairings = 1000;

// The whole report, lines separated by '\n', the last one ending with it too.
std::string SearchReportText(const SearchReport& report);

// A distance with three significant figures ("0.500", "1.41", "1230", "0"); "inf" and "nan" as such.
std::string ThreeFigures(double value);

}  // namespace quorvil
