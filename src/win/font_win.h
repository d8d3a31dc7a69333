#pragma once
// Fonts made for Quorvil's windows, in a face the system has (win/font_face.h).

#include <windows.h>

#include <span>
#include <string_view>

#include "win/unique_handle.h"

namespace quorvil {

struct FontRequest {
  std::string_view face;
  std::span<const std::string_view> look_alikes;
  int height = 0;  // pixels, at the density it is made for
  bool bold = false;
  BYTE charset = DEFAULT_CHARSET;
  BYTE pitch_and_family = DEFAULT_PITCH | FF_SWISS;
};

// Whether the system has a face of that name (any charset).
bool FaceInstalled(std::string_view face);

// The font, in the face ChooseFace picks among those the system has.
win::UniqueFont MakeFont(const FontRequest& request);

}  // namespace quorvil
