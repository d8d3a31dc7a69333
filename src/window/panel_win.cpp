#include "window/panel_win.h"

#include <optional>

#include "ui/platform_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil {

namespace {

constexpr UINT_PTR kOutlineSubclassId = 2;

std::optional<LRESULT> OnOutlineMessage(Platform& /*report*/, HWND hwnd, UINT message, WPARAM /*wparam*/,
                                        LPARAM /*lparam*/, win::PassOn<LRESULT>& /*pass_on*/) {
  if (message != WM_NCPAINT) return std::nullopt;
  const win::UniqueWindowDc dc = win::GetWholeWindowDc(hwnd);
  RECT outline{};
  GetWindowRect(hwnd, &outline);
  OffsetRect(&outline, -outline.left, -outline.top);
  FrameRect(dc.get(), &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 0;
}

}  // namespace

void OutlinePanel(HWND panel, Platform& report) {
  // An error while drawing goes to the platform's error report.
  win::Subclass<Platform, &OnOutlineMessage, &ReportEscaped>(panel, report, kOutlineSubclassId);
}

}  // namespace quorvil
