#pragma once
// The search report's dialog, "Quorvil search report": the presses kept, each in a read-only,
// scrollable text in a fixed-pitch font, the last press first; Earlier and Later (Alt+E, Alt+L, greyed
// at the ends) step through the others, Copy puts the whole text of the press shown on the clipboard,
// Close, Esc and Enter close it; "&Corners of sector S, surface F" adds the corners of the surface that
// refused the press shown, once. It opens as wide as the longest line of them all at the owner's
// density, within the owner's monitor's work area, beside the owner where it fits there (else centred
// on the work area), and can be resized; its text scrolls sideways only when a line is wider than it.

#include <windows.h>

#include <cstddef>
#include <functional>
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
constexpr int kSearchReportCornersId = 104;

// One press as the dialog shows it: its text (UTF-8, lines ending in '\n'), and the button that adds the
// corners of the surface that refused it, "&Corners of sector 1, surface 1", greyed unless offered.
struct ReportPress {
  std::string text;
  std::string corners_button;
  bool corners_offered = false;
};

// Asked when the corners' button is pressed on the press at `place` (0: the oldest): reads them, and
// answers that press as it now is.
using AddReportCorners = std::function<ReportPress(std::size_t place)>;

// The report's text font at `dpi`: "Courier New" at 10 point, or a fixed-pitch look-alike.
FontRequest ReportTextFont(UINT dpi);

// Shows `presses`, the oldest first and at least one, modally, owned by `owner`, until the user closes
// it; the last is shown first. An exception in one of its handlers closes it and is thrown again from
// here.
void ShowSearchReportDialog(HWND owner, const std::vector<ReportPress>& presses, const AddReportCorners& add);

}  // namespace quorvil
