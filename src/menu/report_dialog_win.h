#pragma once
// The search report's dialog, "Quorvil search report": the presses kept, each in a read-only,
// scrollable text in a fixed-pitch font, the last press first; Earlier and Later (Alt+E, Alt+L, greyed
// at the ends) step through the others, Copy puts the whole text of the press shown on the clipboard,
// Close, Esc and Enter close it. It opens as wide as the longest line of them all at the owner's
// density, within the monitor, and can be resized.

#include <windows.h>

#include <string>
#include <vector>

#include "win/font_win.h"

namespace quorvil {

constexpr wchar_t kSearchReportTitle[] = L"Quorvil search report";
// The child windows' control IDs, which the test driver reads by.
constexpr int kSearchReportTextId = 100;
constexpr int kSearchReportCopyId = 101;
constexpr int kSearchReportCloseId = IDOK;
constexpr int kSearchReportEarlierId = 102;
constexpr int kSearchReportLaterId = 103;

// The report's text font at `dpi`: "Courier New" at 10 point, or a fixed-pitch look-alike.
FontRequest ReportTextFont(UINT dpi);

// Shows `texts`, the presses' texts (UTF-8, lines ending in '\n') the oldest first and at least one,
// modally, owned by `owner`, until the user closes it; the last is shown first. An exception in one of
// its handlers closes it and is thrown again from here.
void ShowSearchReportDialog(HWND owner, const std::vector<std::string>& texts);

}  // namespace quorvil
