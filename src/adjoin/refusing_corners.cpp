/*
 * Reads, after a press, the move sector's surface that refused it and whether the level has moved
 * since. Read compares the kept move corners with their saved positions, then lists the surface's
 * corners; ReadRefusingCorners turns any editor error into the answer's error text.
 */
#include "adjoin/refusing_corners.h"

#include <bit>
#include <cstddef>

#include "adjoin/saved_vertices.h"
#include "host/convert.h"
#include "host/editor_error.h"
#include "host/jed.h"

namespace quorvil {
namespace {

using jed::ByRef;

// The same to the last bit, as the editor hands the numbers back.
bool SameBits(const TSavedVertex& a, const Position& b) {
  // Compares raw bits, not values: 0.0 and -0.0 count as different, and a NaN matches only a NaN
  // with the same bits.
  return std::bit_cast<std::uint64_t>(a.X) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.Y) == std::bit_cast<std::uint64_t>(b.y) &&
         std::bit_cast<std::uint64_t>(a.Z) == std::bit_cast<std::uint64_t>(b.z);
}

void Read(const host::EditorRef& jed_app, const SearchReport& report, RefusingCorners& corners) {
  const host::EditorRef level = jed::Level(jed_app);
  std::int32_t move_sc = report.move.sector;
  const host::EditorRef sector = jed::GetSector(level, ByRef(move_sc));
  // Stops at the shorter of the two lists, so only the pairs both lists have are compared.
  for (std::size_t j = 0; j < report.move_vertices.size() && j < report.move_saved.size(); ++j) {
    std::int32_t index = report.move_vertices[j];
    TSavedVertex now;
    ReadSectorVertex(sector, index, now.X, now.Y, now.Z);
    if (!SameBits(now, report.move_saved[j])) corners.level_changed = true;
  }
  std::int32_t sf = corners.surface;
  const host::EditorRef surface = jed::GetSurface(sector, ByRef(sf));
  const std::int32_t n = host::ToInt32(jed::NVertices(surface), "NVertices");
  for (std::int32_t p = 0; p < n; ++p) {
    std::int32_t index = 0;
    TSavedVertex at;
    ReadSurfaceVertex(surface, sector, p, index, at);
    corners.vertices.push_back(index);
    corners.positions.push_back({at.X, at.Y, at.Z});
  }
}

}  // namespace

RefusingCorners ReadRefusingCorners(const host::EditorRef& jed_app, const SearchReport& report,
                                    std::int32_t surface) {
  RefusingCorners corners;
  corners.surface = surface;
  try {
    Read(jed_app, report, corners);
  } catch (const host::EditorError& e) {
    // Starts over from an empty answer, so no corner read before the error comes back alongside
    // the error text.
    corners = RefusingCorners{};
    corners.surface = surface;
    corners.error = e.what();
  }
  return corners;
}

}  // namespace quorvil
