#include "window/panel_win.h"

#include <commctrl.h>

#include "win/guarded_call.h"
#include "win/unique_handle.h"
#include "window/platform_win.h"

namespace quorvil {

namespace {

constexpr UINT_PTR kOutlineSubclassId = 2;

// `data`: the platform, for the error report.
LRESULT CALLBACK OutlineProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                             DWORD_PTR data) noexcept {
  const auto handle = [&]() -> LRESULT {
    switch (message) {
      case WM_NCPAINT: {
        const win::UniqueWindowDc dc = win::GetWholeWindowDc(hwnd);
        RECT outline{};
        GetWindowRect(hwnd, &outline);
        OffsetRect(&outline, -outline.left, -outline.top);
        FrameRect(dc.get(), &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &OutlineProc, subclass_id);
        break;
      default:
        break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
  };
  return win::GuardedCall(
      handle, [&] { ReportEscaped(*reinterpret_cast<Platform*>(data)); },
      [&] { return DefSubclassProc(hwnd, message, wparam, lparam); });
}

}  // namespace

void OutlinePanel(HWND panel, Platform& report) {
  SetWindowSubclass(panel, &OutlineProc, kOutlineSubclassId, reinterpret_cast<DWORD_PTR>(&report));
}

}  // namespace quorvil
