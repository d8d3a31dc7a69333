/*
 * Paints the level as a flat map. MapView fits every sector vertex's x and y into the area above
 * the legend. Surfaces are drawn as closed outlines in four passes, so the current surface ends up
 * on top. Letters then mark the current surface and the first multiselected one, each sector gets
 * a number label, and a legend of colours and widths runs along the bottom.
 */
#include "standin/window/map_drawing_win.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/jed_numbers.h"
#include "standin/window/window_layout.h"
#include "win/unique_handle.h"

namespace quorvil::standin {

namespace {

constexpr COLORREF kOutlineColour = RGB(150, 150, 150);
constexpr COLORREF kLabelColour = RGB(110, 110, 110);
constexpr COLORREF kCurrentColour = RGB(220, 0, 0);
constexpr COLORREF kMultiselectedColour = RGB(0, 80, 230);
constexpr COLORREF kAdjoinedColour = RGB(0, 180, 60);

// Where the level's x, y lands in the map: x to the right, y up, the whole level in view.
class MapView {
 public:
  MapView(const LevelModel& level, const RECT& area) {
    double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
    double max_x = -min_x, max_y = -min_x;
    for (const SectorModel& sector : level.sectors) {
      for (const Vec3& v : sector.vertices) {
        min_x = std::min(min_x, v.x);
        max_x = std::max(max_x, v.x);
        min_y = std::min(min_y, v.y);
        max_y = std::max(max_y, v.y);
      }
    }
    // When no sector has a vertex, min_x stays infinity and max_x minus infinity, so the test
    // fails and nothing is mapped.
    empty_ = !(min_x <= max_x);
    if (empty_) return;
    constexpr double kMargin = 24;
    const double width = area.right - area.left - 2 * kMargin;
    const double height = area.bottom - area.top - 2 * kMargin - kLegendHeight;
    // The spans are at least 1e-9, so a level whose vertices share one x or y still divides. The
    // smaller scale keeps the whole level in view: in a 548 by 448 area with spans of 10 by 20,
    // the scale is min(54.8, 22.4) = 22.4.
    const double span_x = std::max(max_x - min_x, 1e-9), span_y = std::max(max_y - min_y, 1e-9);
    scale_ = std::min(width / span_x, height / span_y);
    // The leftover room is split evenly, which centres the level. y is flipped: origin_y_ sits at
    // max_y and At subtracts. With the numbers above, 10 * 22.4 = 224 leaves (548 - 224) / 2 = 162
    // pixels on each side.
    origin_x_ = area.left + kMargin + (width - span_x * scale_) / 2 - min_x * scale_;
    origin_y_ = area.top + kMargin + (height - span_y * scale_) / 2 + max_y * scale_;
  }

  static constexpr int kLegendHeight = kMapLegendHeight;
  bool empty() const { return empty_; }
  POINT At(const Vec3& v) const {
    return POINT{static_cast<LONG>(std::lround(origin_x_ + v.x * scale_)),
                 static_cast<LONG>(std::lround(origin_y_ - v.y * scale_))};
  }

 private:
  bool empty_ = true;
  double scale_ = 1, origin_x_ = 0, origin_y_ = 0;
};

std::vector<POINT> Outline(const MapView& view, const SectorModel& sector, const SurfaceModel& surface) {
  std::vector<POINT> points;
  for (std::int32_t index : surface.vertices) {
    // Vertex indices outside the sector's range are skipped rather than drawn.
    if (index >= 0 && static_cast<std::size_t>(index) < sector.vertices.size()) {
      points.push_back(view.At(sector.vertices[index]));
    }
  }
  if (!points.empty()) points.push_back(points.front());  // closed; one vertex draws a dot
  return points;
}

// The middle of an outline's vertices (the closing repeat left out).
POINT Middle(const std::vector<POINT>& points) {
  // The last point repeats the first and is left out; a single point is its own middle. For (0,0),
  // (10,0), (10,10), (0,0) the count is 3, and the middle rounds to (7, 3).
  const std::size_t count = points.size() > 1 ? points.size() - 1 : points.size();
  double x = 0, y = 0;
  for (std::size_t i = 0; i < count; ++i) {
    x += static_cast<double>(points[i].x) / static_cast<double>(count);
    y += static_cast<double>(points[i].y) / static_cast<double>(count);
  }
  return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

void DrawOutline(HDC dc, const std::vector<POINT>& points, COLORREF colour, int width) {
  if (points.empty()) return;
  const win::UniquePen pen(CreatePen(PS_SOLID, width, colour));
  const win::UniqueSelection selected = win::SelectInto(dc, pen.get());
  // Two points are one vertex repeated, so a line one pixel long is drawn to show it as a dot.
  if (points.size() == 2) {
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    LineTo(dc, points[0].x + 1, points[0].y);
  } else {
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
}

}  // namespace

void DrawMap(HDC dc, const RECT& area, const LevelModel& level, HFONT label_font) {
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const MapView view(level, area);
  SetBkMode(dc, TRANSPARENT);
  const win::UniqueSelection font = win::SelectInto(dc, label_font);
  if (view.empty()) {
    SetTextColor(dc, kLabelColour);
    TextOutW(dc, area.left + 8, area.top + 8, L"(no vertices)", 13);
    return;
  }
  const std::vector<SurfaceId>& multiselected = level.multiselection[kSurfaceMultiselection];
  // Lowest layer first: outlines, then adjoins, the multiselection, the current surface on top.
  for (int layer = 0; layer < 4; ++layer) {
    for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
      const SectorModel& sector = level.sectors[sc];
      for (std::size_t sf = 0; sf < sector.surfaces.size(); ++sf) {
        const SurfaceId id{static_cast<std::int32_t>(sc), static_cast<std::int32_t>(sf)};
        const SurfaceModel& surface = sector.surfaces[sf];
        const std::vector<POINT> points = Outline(view, sector, surface);
        if (layer == 0) DrawOutline(dc, points, kOutlineColour, 1);
        if (layer == 1 && surface.adjoin_sc != jed::kNoAdjoin) DrawOutline(dc, points, kAdjoinedColour, 9);
        if (layer == 2 && std::find(multiselected.begin(), multiselected.end(), id) != multiselected.end())
          DrawOutline(dc, points, kMultiselectedColour, 5);
        if (layer == 3 && level.current == id) DrawOutline(dc, points, kCurrentColour, 2);
      }
    }
  }
  // Quorvil's letters: C beside the current surface, M beside the first multiselected one (the one
  // Quorvil reads), on either side so that they stay apart when the two surfaces meet.
  struct Letter {
    const wchar_t* text;
    const SurfaceId* surface;
    COLORREF colour;
    UINT align;
    int dx;
  };
  // M has a null surface when the multiselection is empty. Either letter is skipped when its
  // surface fails HasSurface.
  const Letter letters[] = {
      {L"C", &level.current, kCurrentColour, TA_RIGHT | TA_BASELINE, -7},
      {L"M", multiselected.empty() ? nullptr : &multiselected.front(), kMultiselectedColour,
       TA_LEFT | TA_BASELINE, 7},
  };
  // A height of -16 asks for characters 16 logical units tall. If the font cannot be made, the
  // label font is used instead.
  const win::UniqueFont letter_font(CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                DEFAULT_PITCH | FF_SWISS, L"Arial"));
  {
    const win::UniqueSelection letter_selected =
        win::SelectInto(dc, letter_font ? letter_font.get() : label_font);
    for (const Letter& letter : letters) {
      if (letter.surface == nullptr || !level.HasSurface(*letter.surface)) continue;
      const SectorModel& sector = level.sectors[static_cast<std::size_t>(letter.surface->sc)];
      const std::vector<POINT> points = Outline(view, sector, level.surface(*letter.surface));
      if (points.empty()) continue;
      const POINT at = Middle(points);
      SetTextColor(dc, letter.colour);
      SetTextAlign(dc, letter.align);
      // The letters sit 7 pixels to either side of the middle, one right-aligned and one
      // left-aligned, so they stay apart when they mark the same surface.
      TextOutW(dc, at.x + letter.dx, at.y + 6, letter.text, 1);
    }
  }
  // Each sector's number at the middle of its vertices.
  SetTextColor(dc, kLabelColour);
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    const SectorModel& sector = level.sectors[sc];
    if (sector.vertices.empty()) continue;
    Vec3 middle;
    for (const Vec3& v : sector.vertices) {
      // A sector's label goes at the mean of all its vertices, not at any one surface's outline.
      middle.x += v.x / static_cast<double>(sector.vertices.size());
      middle.y += v.y / static_cast<double>(sector.vertices.size());
    }
    const POINT at = view.At(middle);
    const std::wstring label = L"sector " + std::to_wstring(sc);
    TextOutW(dc, at.x, at.y, label.c_str(), static_cast<int>(label.size()));
  }
  // The legend along the bottom.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, RGB(0, 0, 0));
  struct Key {
    const wchar_t* text;
    COLORREF colour;
    int width;
  };
  const Key keys[] = {{L"current", kCurrentColour, 2},
                      {L"multiselected", kMultiselectedColour, 5},
                      {L"adjoined", kAdjoinedColour, 9}};
  int x = area.left + 8;
  const int y = area.bottom - MapView::kLegendHeight + 4;
  for (const Key& key : keys) {
    // Three points give an 18-pixel stroke out and back, so DrawOutline takes its Polyline path,
    // not the dot case.
    DrawOutline(dc, {POINT{x, y + 6}, POINT{x + 18, y + 6}, POINT{x, y + 6}}, key.colour, key.width);
    x += 28;
    const int length = static_cast<int>(wcslen(key.text));
    TextOutW(dc, x, y, key.text, length);
    SIZE size{};
    GetTextExtentPoint32W(dc, key.text, length, &size);
    // Each entry advances by the 28-pixel sample, the text's measured width and a 14-pixel gap.
    x += size.cx + 14;
  }
}

}  // namespace quorvil::standin
