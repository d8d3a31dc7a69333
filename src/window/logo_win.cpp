#include "window/logo_win.h"

#include <utility>

#include "win/bitmap_win.h"
#include "win/dpi_win.h"

namespace quorvil {

win::UniqueBitmap ScaledLogo(HBITMAP source, UINT dpi) {
  if (source == nullptr) return {};
  BITMAP size{};
  GetObjectW(source, sizeof size, &size);
  const int width = dpi::Scale(size.bmWidth, dpi);
  const int height = dpi::Scale(size.bmHeight, dpi);

  const BITMAPINFO format = win::TopDownBitmap(width, height, 24);
  void* bits = nullptr;
  win::UniqueBitmap scaled(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!scaled) return {};
  // Both bitmaps are selected out again before their DCs go.
  const win::UniqueWindowDc screen = win::GetClientDc(nullptr);
  const win::UniqueMemoryDc from(CreateCompatibleDC(screen.get()));
  const win::UniqueMemoryDc to(CreateCompatibleDC(screen.get()));
  const win::UniqueSelection from_source = win::SelectInto(from.get(), source);
  const win::UniqueSelection to_scaled = win::SelectInto(to.get(), scaled.get());
  if (dpi % dpi::kLayout == 0) {
    SetStretchBltMode(to.get(), COLORONCOLOR);
  } else {
    SetStretchBltMode(to.get(), HALFTONE);
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
  }
  StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  return scaled;
}

void ShowLogo(HWND picture, win::UniqueBitmap logo, win::UniqueBitmap& shown) {
  if (picture == nullptr || !logo) return;
  // The control hands back the bitmap it showed: the one it was given last (`shown`), or a copy of its
  // own of it, which is then ours to free as well.
  win::UniqueBitmap previous(reinterpret_cast<HBITMAP>(
      SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo.get()))));
  if (previous.get() == shown.get()) static_cast<void>(previous.Release());  // `shown` frees it
  shown = std::move(logo);
}

}  // namespace quorvil
