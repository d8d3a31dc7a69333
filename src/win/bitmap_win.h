#pragma once
// The header of a device-independent bitmap drawn top-down, its first row first: the one the program
// and the test driver make and read their bitmaps with.

#include <windows.h>

namespace quorvil::win {

// `width` by `height` pixels of `bits_per_pixel` (24 or 32), uncompressed.
inline BITMAPINFO TopDownBitmap(int width, int height, WORD bits_per_pixel) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = bits_per_pixel;
  format.bmiHeader.biCompression = BI_RGB;
  return format;
}

}  // namespace quorvil::win
