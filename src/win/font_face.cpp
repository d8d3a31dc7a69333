#include "win/font_face.h"

namespace quorvil {

std::string_view ChooseFace(std::string_view wanted, std::span<const std::string_view> look_alikes,
                            const std::function<bool(std::string_view face)>& installed) {
  if (installed(wanted)) return wanted;
  for (const std::string_view face : look_alikes) {
    if (installed(face)) return face;
  }
  return wanted;
}

}  // namespace quorvil
