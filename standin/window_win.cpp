#include "standin/window_win.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/text_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil::standin {

namespace {

constexpr wchar_t kMainClass[] = L"JEDStandinWindow";
constexpr wchar_t kMapClass[] = L"JEDStandinMap";

// IDs of the controls whose notifications OnMessage handles; the hint, the status line and the map
// get no ID of their own.
constexpr int kListId = 102;
constexpr int kMultiselectId = 103;
constexpr int kClearId = 104;

// Client-area layout, in pixels; the window sits below Quorvil's (200, 108, 237 x 203).
constexpr int kLeft = 200;
constexpr int kTop = 340;
constexpr int kClientWidth = 700;
constexpr int kClientHeight = 350;
constexpr RECT kMapRect{8, 8, 308, 308};
constexpr RECT kListRect{316, 8, 692, 276};
constexpr RECT kMultiselectRect{316, 282, 500, 306};
constexpr RECT kClearRect{508, 282, 692, 306};
constexpr RECT kHintRect{316, 312, 692, 344};
constexpr RECT kStatusRect{8, 314, 308, 334};

constexpr COLORREF kOutlineColour = RGB(150, 150, 150);
constexpr COLORREF kLabelColour = RGB(110, 110, 110);
constexpr COLORREF kCurrentColour = RGB(220, 0, 0);
constexpr COLORREF kMultiselectedColour = RGB(0, 80, 230);
constexpr COLORREF kAdjoinedColour = RGB(0, 180, 60);

// Turns the rectangle into position and size and passes the control ID in the menu argument, where
// child windows take it. The font is sent only when both the child and a font exist.
HWND Child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, const RECT& r, int id,
           HFONT font, DWORD ex_style = 0) {
  HWND child = CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (child != nullptr && font != nullptr)
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

bool Contains(const std::vector<SurfaceId>& list, SurfaceId s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Where the level's x, y lands in the map: x to the right, y up, the whole level in view.
class MapView {
 public:
  // The bounds start at +infinity and -infinity, so with no vertex at all min_x stays above max_x
  // and the view is marked empty.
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
    empty_ = !(min_x <= max_x);
    if (empty_) return;
    constexpr double kMargin = 24;
    // The room left for the level is the area less a 24-pixel margin on each side and the legend
    // band, so a 300 x 300 area gives 252 wide and 232 high.
    const double width = area.right - area.left - 2 * kMargin;
    const double height = area.bottom - area.top - 2 * kMargin - kLegendHeight;
    // Floored at 1e-9 so that vertices sharing one x or one y do not divide by zero.
    const double span_x = std::max(max_x - min_x, 1e-9), span_y = std::max(max_y - min_y, 1e-9);
    // One scale for both axes keeps the level's shape, and the tighter axis decides: a level 10
    // wide and 5 high in 252 x 232 gets min(25.2, 46.4) = 25.2 pixels per unit.
    scale_ = std::min(width / span_x, height / span_y);
    // Centres the level in the room left over: in that example origin_x is 24 + (252 - 252) / 2 -
    // 0 = 24, so x = 0 lands at pixel 24.
    origin_x_ = area.left + kMargin + (width - span_x * scale_) / 2 - min_x * scale_;
    // y grows upwards, so the origin sits max_y's distance below the top. With min_y = 0 it is 24
    // + (232 - 126) / 2 + 126 = 203, which puts y = 0 at pixel 203 and y = 5 at pixel 77.
    origin_y_ = area.top + kMargin + (height - span_y * scale_) / 2 + max_y * scale_;
  }

  static constexpr int kLegendHeight = 20;
  bool empty() const { return empty_; }
  POINT At(const Vec3& v) const {
    return POINT{static_cast<LONG>(std::lround(origin_x_ + v.x * scale_)),
                 static_cast<LONG>(std::lround(origin_y_ - v.y * scale_))};
  }

 private:
  bool empty_ = true;
  double scale_ = 1, origin_x_ = 0, origin_y_ = 0;
};

// Looks up each of the surface's vertex indices in its sector, skips any outside the sector's
// list, and repeats the first point at the end. One valid vertex thus yields two equal points, and
// none yields an empty outline.
std::vector<POINT> Outline(const MapView& view, const SectorModel& sector, const SurfaceModel& surface) {
  std::vector<POINT> points;
  for (std::int32_t index : surface.vertices) {
    if (index >= 0 && static_cast<std::size_t>(index) < sector.vertices.size()) {
      points.push_back(view.At(sector.vertices[index]));
    }
  }
  if (!points.empty()) points.push_back(points.front());  // closed; one vertex draws a dot
  return points;
}

// The middle of an outline's vertices (the closing repeat left out).
POINT Middle(const std::vector<POINT>& points) {
  // The closing repeat is left out unless the outline is a single point, and each coordinate is
  // divided before it is added. The outline (0,0), (6,0), (0,3), (0,0) gives count 3 and the
  // middle (2, 1).
  const std::size_t count = points.size() > 1 ? points.size() - 1 : points.size();
  double x = 0, y = 0;
  for (std::size_t i = 0; i < count; ++i) {
    x += static_cast<double>(points[i].x) / static_cast<double>(count);
    y += static_cast<double>(points[i].y) / static_cast<double>(count);
  }
  return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

// The pen lives for this call only, and its selection is undone before it is freed. Two points are
// a lone vertex and its repeat. A line from a point to itself covers no pixel, since LineTo leaves
// the end point out, so a one-pixel line is drawn and the pen's width makes it a dot.
void DrawOutline(HDC dc, const std::vector<POINT>& points, COLORREF colour, int width) {
  if (points.empty()) return;
  const win::UniquePen pen(CreatePen(PS_SOLID, width, colour));
  const win::UniqueSelection selected = win::SelectInto(dc, pen.get());
  if (points.size() == 2) {
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    LineTo(dc, points[0].x + 1, points[0].y);
  } else {
    Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
}

// What `handle` answers to the message; the default answer when it throws, so that no exception
// unwinds into the system's code.
template <typename Handler>
LRESULT Guarded(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Handler handle) noexcept {
  try {
    return handle();
  } catch (...) {
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

EditorWindow::EditorWindow(ComServer& server, HINSTANCE instance) : server_(server), instance_(instance) {}

EditorWindow::~EditorWindow() {
  server_.set_on_change(nullptr);
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool EditorWindow::Create(int show_command) {
  WNDCLASSEXW main_class{};
  main_class.cbSize = sizeof main_class;
  main_class.lpfnWndProc = MainProc;
  main_class.hInstance = instance_;
  main_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  main_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main_class.lpszClassName = kMainClass;
  WNDCLASSEXW map_class{};
  map_class.cbSize = sizeof map_class;
  map_class.lpfnWndProc = MapProc;
  map_class.hInstance = instance_;
  map_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  map_class.lpszClassName = kMapClass;
  // RegisterClassExW answers 0 on failure, among other cases when the class name is already
  // registered for this instance, so a second Create in the same process fails here.
  if (RegisterClassExW(&main_class) == 0 || RegisterClassExW(&map_class) == 0) return false;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const std::wstring caption = L"JED stand-in \u2014 " + host::ToUtf16(server_.editor().level().name);
  // this goes as the creation parameter. hwnd_ is set only after this call returns, so MainProc
  // sends the messages of creation to DefWindowProcW.
  hwnd_ = CreateWindowExW(0, kMainClass, caption.c_str(), style, kLeft, kTop, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance_, this);
  if (hwnd_ == nullptr) return false;
  // Children come before the hook and the first OnLevelChange, which need list_, status_ and map_;
  // the empty operation fills the list and invalidates the map.
  CreateChildren();
  server_.set_on_change([this](const std::string& operation) { OnLevelChange(operation); });
  OnLevelChange("");
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  return true;
}

void EditorWindow::CreateChildren() {
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Made here rather than through Child so that this, not nullptr, is the creation parameter; its
  // menu is nullptr, so it has no control ID.
  map_ = CreateWindowExW(WS_EX_CLIENTEDGE, kMapClass, L"", WS_CHILD | WS_VISIBLE, kMapRect.left, kMapRect.top,
                         kMapRect.right - kMapRect.left, kMapRect.bottom - kMapRect.top, hwnd_, nullptr,
                         instance_, this);
  list_ = Child(hwnd_, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY,
                kListRect, kListId, font_);
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, 420, 0);
  multiselect_ = Child(hwnd_, L"BUTTON", L"Multiselect", WS_TABSTOP | BS_PUSHBUTTON, kMultiselectRect,
                       kMultiselectId, font_);
  clear_ = Child(hwnd_, L"BUTTON", L"Clear", WS_TABSTOP | BS_PUSHBUTTON, kClearRect, kClearId, font_);
  Child(hwnd_, L"STATIC",
        L"Click a row: current surface. Multiselect (or Ctrl+click): in or out of the multiselection.", 0,
        kHintRect, 0, font_);
  status_ = Child(hwnd_, L"STATIC", L"", 0, kStatusRect, 0, font_);
}

// Sectors in order, and each sector's surfaces in order. List row i stands for rows[i], which
// FillList and OnListSelection both rely on.
std::vector<SurfaceId> EditorWindow::Rows() const {
  std::vector<SurfaceId> rows;
  const LevelModel& level = server_.editor().level();
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    for (std::size_t sf = 0; sf < level.sectors[sc].surfaces.size(); ++sf) {
      rows.push_back(SurfaceId{static_cast<std::int32_t>(sc), static_cast<std::int32_t>(sf)});
    }
  }
  return rows;
}

std::wstring EditorWindow::RowText(SurfaceId s) const {
  const LevelModel& level = server_.editor().level();
  const SurfaceModel& surface = level.surface(s);
  const std::size_t n = surface.vertices.size();
  std::wstring text = L"sector " + std::to_wstring(s.sc) + L" surface " + std::to_wstring(s.sf) + L" (" +
                      std::to_wstring(n) + (n == 1 ? L" vertex)" : L" vertices)");
  if (level.current == s) text += L"  [current]";
  if (Contains(level.multiselection[kSurfaceMultiselection], s)) text += L"  [multiselected]";
  if (surface.adjoin_sc != jed::kNoAdjoin) {
    text += L"  [adjoined " + std::to_wstring(surface.adjoin_sc) + L" " + std::to_wstring(surface.adjoin_sf) +
            L"]";
  }
  return text;
}

// row_texts_ mirrors the list box's strings. With an unchanged row count, only rows whose text
// differs are deleted and reinserted at the same index. Otherwise both the box and the mirror are
// emptied and every row is appended.
void EditorWindow::FillList() {
  const std::vector<SurfaceId> rows = Rows();
  const LevelModel& level = server_.editor().level();
  if (row_texts_.size() != rows.size()) {
    row_texts_.clear();
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  }
  int current_row = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == level.current) current_row = static_cast<int>(i);
    std::wstring text = RowText(rows[i]);
    if (i < row_texts_.size() && row_texts_[i] == text) continue;
    const auto row = static_cast<WPARAM>(i);
    if (i < row_texts_.size()) {
      SendMessageW(list_, LB_DELETESTRING, row, 0);
      row_texts_[i] = text;
    } else {
      row_texts_.push_back(text);
    }
    SendMessageW(list_, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE, so this does not come back into OnListSelection; a
  // current_row of -1 clears the selection.
  if (SendMessageW(list_, LB_GETCURSEL, 0, 0) != current_row) {
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current_row), 0);
  }
}

void EditorWindow::UpdateStatus() {
  const LevelModel& level = server_.editor().level();
  const std::wstring text = L"map mode " + std::to_wstring(level.map_mode) + L", map redrawn " +
                            std::to_wstring(server_.editor().update_map_count()) + L" times by UpdateMap";
  if (text == status_text_) return;
  status_text_ = text;
  SetWindowTextW(status_, text.c_str());
}

void EditorWindow::OnLevelChange(const std::string& operation) {
  if (hwnd_ == nullptr) return;
  // A moved vertex shows nowhere until UpdateMap redraws the map; a search moves thousands.
  if (operation == "SetVertex") return;
  FillList();
  UpdateStatus();
  const LevelModel& level = server_.editor().level();
  const std::vector<SurfaceId>& multiselected = level.multiselection[kSurfaceMultiselection];
  const bool moved = level.current != shown_current_ || multiselected != shown_multiselected_;
  if (moved || operation.empty() || operation == "UpdateMap") {
    shown_current_ = level.current;
    shown_multiselected_ = multiselected;
    InvalidateRect(map_, nullptr, FALSE);
  }
}

// Removes the surface when it is there and appends it otherwise, so the multiselection keeps the
// order in which surfaces were added.
void EditorWindow::ToggleMultiselected(SurfaceId surface) {
  std::vector<SurfaceId>& list = server_.editor().level().multiselection[kSurfaceMultiselection];
  if (auto it = std::find(list.begin(), list.end(), surface); it != list.end()) {
    list.erase(it);
  } else {
    list.push_back(surface);
  }
  server_.LevelChangedByWindow();
}

void EditorWindow::OnListSelection() {
  const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  const std::vector<SurfaceId> rows = Rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  const SurfaceId chosen = rows[static_cast<std::size_t>(row)];
  if (GetKeyState(VK_CONTROL) < 0) {
    ToggleMultiselected(chosen);  // the list's selection goes back to the current surface
    return;
  }
  server_.editor().level().current = chosen;
  server_.LevelChangedByWindow();
}

void EditorWindow::PaintMap(HDC dc, const RECT& area) {
  // Covers the whole area, since OnMapMessage skips the erase on WM_ERASEBKGND.
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const LevelModel& level = server_.editor().level();
  // The fit is worked out again on every paint, so added or moved vertices rescale the map.
  const MapView view(level, area);
  SetBkMode(dc, TRANSPARENT);
  const win::UniqueSelection font = win::SelectInto(dc, font_);
  // With no vertex nothing can be placed, so only a note is drawn; 13 is its length in characters.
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
        // Widths fall from 9 to 5 to 2 as the layers rise, so a surface that is adjoined,
        // multiselected and current shows all three as nested bands.
        if (layer == 1 && surface.adjoin_sc != jed::kNoAdjoin) DrawOutline(dc, points, kAdjoinedColour, 9);
        if (layer == 2 && Contains(multiselected, id)) DrawOutline(dc, points, kMultiselectedColour, 5);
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
  // C ends 7 pixels left of the middle (right-aligned) and M starts 7 pixels right of it. M's
  // pointer is null when nothing is multiselected, and the loop skips it.
  const Letter letters[] = {
      {L"C", &level.current, kCurrentColour, TA_RIGHT | TA_BASELINE, -7},
      {L"M", multiselected.empty() ? nullptr : &multiselected.front(), kMultiselectedColour,
       TA_LEFT | TA_BASELINE, 7},
  };
  // Bold, with a character height of 16 pixels; the minus sign asks for character height rather
  // than cell height. When CreateFontW fails, font_ is used instead.
  const win::UniqueFont letter_font(CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                DEFAULT_PITCH | FF_SWISS, L"Arial"));
  {
    // Held in an inner scope so that font_ is selected again before the sector numbers are drawn
    // and before letter_font is freed at the end.
    const win::UniqueSelection letter_selected = win::SelectInto(dc, letter_font ? letter_font.get() : font_);
    for (const Letter& letter : letters) {
      // Skips an id the level does not hold, so such an entry draws no letter.
      if (letter.surface == nullptr || !level.HasSurface(*letter.surface)) continue;
      const SectorModel& sector = level.sectors[static_cast<std::size_t>(letter.surface->sc)];
      const std::vector<POINT> points = Outline(view, sector, level.surface(*letter.surface));
      if (points.empty()) continue;
      const POINT at = Middle(points);
      SetTextColor(dc, letter.colour);
      SetTextAlign(dc, letter.align);
      // The baseline sits 6 pixels below the middle, so the 16-pixel letter stands roughly level
      // with it.
      TextOutW(dc, at.x + letter.dx, at.y + 6, letter.text, 1);
    }
  }
  // Each sector's number at the middle of its vertices.
  SetTextColor(dc, kLabelColour);
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  for (std::size_t sc = 0; sc < level.sectors.size(); ++sc) {
    const SectorModel& sector = level.sectors[sc];
    if (sector.vertices.empty()) continue;
    // The middle of all the sector's vertices, whether or not a surface uses them.
    Vec3 middle;
    for (const Vec3& v : sector.vertices) {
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
  // The legend's row: with an area 300 high, y is 284 and the sample lines run at 290.
  const int y = area.bottom - MapView::kLegendHeight + 4;
  for (const Key& key : keys) {
    // The line goes there and back: three points keep DrawOutline off its two-point dot case, so
    // each sample is an 18-pixel line in its layer's colour and width.
    DrawOutline(dc, {POINT{x, y + 6}, POINT{x + 18, y + 6}, POINT{x, y + 6}}, key.colour, key.width);
    x += 28;
    const int length = static_cast<int>(wcslen(key.text));
    TextOutW(dc, x, y, key.text, length);
    SIZE size{};
    GetTextExtentPoint32W(dc, key.text, length, &size);
    x += size.cx + 14;
  }
}

LRESULT CALLBACK EditorWindow::MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  // self stays null until WindowInstance can give the EditorWindow for hwnd.
  auto* self = win::WindowInstance<EditorWindow>(hwnd, message, lparam);
  // Until CreateWindowExW has answered, the window is not yet ours to handle.
  if (self == nullptr || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wparam, lparam);
  return Guarded(hwnd, message, wparam, lparam, [&] { return self->OnMessage(message, wparam, lparam); });
}

LRESULT EditorWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (id == kListId && code == LBN_SELCHANGE) {
        OnListSelection();
        return 0;
      }
      if (id == kMultiselectId && code == BN_CLICKED) {
        ToggleMultiselected(server_.editor().level().current);
        return 0;
      }
      if (id == kClearId && code == BN_CLICKED) {
        server_.editor().level().multiselection[kSurfaceMultiselection].clear();
        server_.LevelChangedByWindow();
        return 0;
      }
      break;
    }
    case WM_DESTROY:
      // Unhooked and nulled so that OnLevelChange stops and the destructor does not destroy the
      // window again; PostQuitMessage posts WM_QUIT to end the thread's message loop.
      server_.set_on_change(nullptr);
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK EditorWindow::MapProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  auto* self = win::WindowInstance<EditorWindow>(hwnd, message, lparam);
  // No hwnd_ check here: the map's own handle comes in as map, which OnMapMessage uses throughout.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return Guarded(hwnd, message, wparam, lparam,
                 [&] { return self->OnMapMessage(hwnd, message, wparam, lparam); });
}

LRESULT EditorWindow::OnMapMessage(HWND map, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      const win::UniquePaintDc dc = win::BeginPainting(map);
      RECT area{};
      GetClientRect(map, &area);
      // Drawn off screen first, so a redraw in the middle of a search does not flicker.
      const win::UniqueMemoryDc buffer(CreateCompatibleDC(dc.get()));
      // Made compatible with the screen DC, since a bitmap compatible with the new memory DC would
      // be monochrome. The client rectangle starts at 0, 0, so right and bottom are its size.
      const win::UniqueBitmap bitmap(CreateCompatibleBitmap(dc.get(), area.right, area.bottom));
      // Declared after buffer and bitmap, so it is destroyed first and the bitmap is deselected
      // before the bitmap and the DC are freed.
      const win::UniqueSelection drawn_on = win::SelectInto(buffer.get(), bitmap.get());
      PaintMap(buffer.get(), area);
      BitBlt(dc.get(), 0, 0, area.right, area.bottom, buffer.get(), 0, 0, SRCCOPY);
      return 0;
    }
    default:
      return DefWindowProcW(map, message, wparam, lparam);
  }
}

}  // namespace quorvil::standin
