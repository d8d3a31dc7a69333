#include "win/dpi_win.h"

#include "win/system_dll.h"
#include "win/unique_handle.h"

namespace quorvil::dpi {

namespace {

// Newer user32 and shcore functions are looked up at run time, so the program still starts where
// they are missing. A module not loaded yet comes from the system folder, never from beside the exe.
template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) handle = win::LoadSystemDll(module);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

UINT OfSystem() {
  const win::UniqueWindowDc screen = win::GetClientDc(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayout;
}

}  // namespace

UINT OfWindow(HWND window) {
  static const auto get = Lookup<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = get != nullptr ? get(window) : 0;
  return dpi > 0 ? dpi : OfSystem();
}

UINT At(POINT at) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  if (get != nullptr &&
      SUCCEEDED(get(MonitorFromPoint(at, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y)) && x > 0) {
    return x;
  }
  return OfSystem();
}

int Scale(int pixels_at_96, UINT dpi) {
  return MulDiv(pixels_at_96, static_cast<int>(dpi), static_cast<int>(kLayout));
}

RECT WithFrame(RECT client, UINT dpi, DWORD style, DWORD ex_style) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = Lookup<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (adjust != nullptr) {
    adjust(&client, style, FALSE, ex_style, dpi);
  } else {
    AdjustWindowRectEx(&client, style, FALSE, ex_style);
  }
  return client;
}

SIZE OuterSize(SIZE outer_at_96, UINT dpi, DWORD style, DWORD ex_style) {
  const RECT frame = WithFrame(RECT{0, 0, 0, 0}, kLayout, style, ex_style);
  const int client_width = outer_at_96.cx - (frame.right - frame.left);
  const int client_height = outer_at_96.cy - (frame.bottom - frame.top);
  const RECT outer =
      WithFrame(RECT{0, 0, Scale(client_width, dpi), Scale(client_height, dpi)}, dpi, style, ex_style);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace quorvil::dpi
