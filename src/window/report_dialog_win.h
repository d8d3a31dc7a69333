#pragma once
// The search report's dialog, "Quorvil search report": the report in a read-only, scrollable text in a
// fixed-pitch font, with Copy (the whole text to the clipboard) and Close. Esc and Enter close it. It
// opens as wide as the text's longest line at the owner's density, within the monitor, and can be
// resized.

#include <windows.h>

#include <string_view>

#include "window/font_win.h"

namespace quorvil {

constexpr wchar_t kSearchReportTitle[] = L"Quorvil search report";
// The child windows' control IDs, which the test driver reads by.
constexpr int kSearchReportTextId = 100;
constexpr int kSearchReportCopyId = 101;
constexpr int kSearchReportCloseId = IDOK;

// The report's text font at `dpi`: "Courier New" at 10 point, or a fixed-pitch look-alike.
FontRequest ReportTextFont(UINT dpi);

// Shows `text` (UTF-8, lines ending in '\n') modally, owned by `owner`, until the user closes it.
// An exception in one of its handlers closes it and is thrown again from here.
void ShowSearchReportDialog(HWND owner, std::string_view text);

}  // namespace quorvil
