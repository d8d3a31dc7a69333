#include "adjoin/move_sector_surfaces.h"

#include <cstddef>
#include <utility>

#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

std::int32_t MoveSectorSurfaces::LastIndex() {
  if (!last_) last_ = host::LastIndexOfCount(jed::NSurfaces(move_sector_), "NSurfaces");
  return *last_;
}

const host::EditorRef& MoveSectorSurfaces::At(std::int32_t s) {
  while (static_cast<std::int32_t>(surfaces_.size()) <= s) {
    // Fetched before it is stored, so a failing fetch leaves no empty reference behind.
    host::EditorRef surface = jed::GetSurface(move_sector_, static_cast<std::int32_t>(surfaces_.size()));
    surfaces_.push_back(std::move(surface));
    surfaces_.back().KeepDispIds(true);
  }
  return surfaces_[static_cast<std::size_t>(s)];
}

void MoveSectorSurfaces::Release() {
  while (!surfaces_.empty()) surfaces_.pop_back();
  last_.reset();
}

}  // namespace quorvil
