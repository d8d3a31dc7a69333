#include "standin/window/window_win.h"

#include <algorithm>

#include "standin/window/map_drawing_win.h"
#include "standin/window/window_layout.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil::standin {

namespace {

constexpr wchar_t kMainClass[] = L"JEDStandinWindow";
constexpr wchar_t kMapClass[] = L"JEDStandinMap";

// The layout's rows as the system's rectangles, read at compile time.
constexpr RECT PlaceOf(int id) {
  const LayoutRect& r = StandinControlOf(id).place;
  return RECT{r.left, r.top, r.right, r.bottom};
}
// Each rectangle is fixed at compile time from the layout's table; kMapRect, for one, becomes {8,
// 8, 308, 308}, a 300 x 300 child.
constexpr RECT kMapRect = PlaceOf(standin_control::kMap);
constexpr RECT kListRect = PlaceOf(standin_control::kSurfaceList);
constexpr RECT kMultiselectRect = PlaceOf(standin_control::kMultiselect);
constexpr RECT kClearRect = PlaceOf(standin_control::kClear);
constexpr RECT kHintRect = PlaceOf(standin_control::kHint);
constexpr RECT kStatusRect = PlaceOf(standin_control::kStatus);

// Turns the rectangle into position and size, and passes the control ID in the menu argument,
// where child windows take it. For example, kClearRect {508, 282, 692, 306} gives a 184 x 24
// control at (508, 282). The font is sent only when both the child and a font exist.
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

}  // namespace

EditorWindow::EditorWindow(ComServer& server, HINSTANCE instance) : server_(server), instance_(instance) {}

// The hook is dropped first so the server cannot call OnLevelChange on an object being destroyed;
// after WM_DESTROY hwnd_ is already null and DestroyWindow is skipped.
EditorWindow::~EditorWindow() {
  server_.set_on_change(nullptr);
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool EditorWindow::Create(int show_command) {
  WNDCLASSEXW main_class{};
  main_class.hInstance = instance_;
  main_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  main_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main_class.lpszClassName = kMainClass;
  WNDCLASSEXW map_class{};
  map_class.hInstance = instance_;
  map_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  map_class.lpszClassName = kMapClass;
  if (!win::RegisterGuardedClass<EditorWindow, &EditorWindow::OnMessage, &EditorWindow::ReportEscaped>(
          main_class) ||
      !win::RegisterGuardedClass<EditorWindow, &EditorWindow::OnMapMessage, &EditorWindow::ReportEscaped>(
          map_class)) {
    return false;
  }

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Grows the 700 x 350 client size by this style's caption and borders, so the client area, not
  // the frame, matches the layout's coordinates.
  RECT outer{0, 0, kStandinClientWidth, kStandinClientHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const std::wstring caption = L"JED stand-in \u2014 " + win::ToUtf16(server_.editor().level().name);
  // hwnd_ is set only once CreateWindowExW returns, so the messages sent during creation find hwnd
  // != hwnd_ in OnMessage and get the default answer.
  hwnd_ =
      CreateWindowExW(0, kMainClass, caption.c_str(), style, kStandinLeft, kStandinTop,
                      outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance_, this);
  if (hwnd_ == nullptr) return false;
  // Children come before the hook and the first OnLevelChange, which need list_, status_ and map_;
  // the empty operation forces the first fill of the list and a paint of the map.
  CreateChildren();
  server_.set_on_change([this](const std::string& operation) { OnLevelChange(operation); });
  OnLevelChange("");
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  return true;
}

void EditorWindow::CreateChildren() {
  // A stock object, so font_ is never deleted.
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  map_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, kMapClass, L"", WS_CHILD | WS_VISIBLE, kMapRect.left, kMapRect.top,
                      kMapRect.right - kMapRect.left, kMapRect.bottom - kMapRect.top, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(standin_control::kMap)), instance_, this);
  list_ = Child(hwnd_, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY,
                kListRect, standin_control::kSurfaceList, font_);
  // Lets the 376-pixel-wide list scroll sideways, up to 420 pixels, to show rows with all their
  // tags.
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, 420, 0);
  multiselect_ = Child(hwnd_, L"BUTTON", L"Multiselect", WS_TABSTOP | BS_PUSHBUTTON, kMultiselectRect,
                       standin_control::kMultiselect, font_);
  clear_ = Child(hwnd_, L"BUTTON", L"Clear", WS_TABSTOP | BS_PUSHBUTTON, kClearRect, standin_control::kClear,
                 font_);
  Child(hwnd_, L"STATIC",
        L"Click a row: current surface. Multiselect (or Ctrl+click): in or out of the multiselection.", 0,
        kHintRect, standin_control::kHint, font_);
  status_ = Child(hwnd_, L"STATIC", L"", 0, kStatusRect, standin_control::kStatus, font_);
}

// Sectors in order, and each sector's surfaces in order: sectors with 2 and 1 surfaces give (0,0),
// (0,1), (1,0). List row i stands for rows[i], which FillList and OnListSelection both rely on.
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

// Sector 1's surface 0 with 4 vertices, current and adjoined to 2 3, reads "sector 1 surface 0 (4
// vertices)  [current]  [adjoined 2 3]".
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

// row_texts_ mirrors the list box's strings. When the row count is unchanged, only rows whose text
// differs are deleted and reinserted at the same index. When the count has changed, both the box
// and the mirror are emptied and every row is appended.
void EditorWindow::FillList() {
  const std::vector<SurfaceId> rows = Rows();
  const LevelModel& level = server_.editor().level();
  if (row_texts_.size() != rows.size()) {
    row_texts_.clear();
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  }
  // Stays -1 when no row is the current surface; LB_SETCURSEL with -1 then clears the list's
  // selection.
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
  // LB_SETCURSEL sends no LBN_SELCHANGE, so setting the selection here does not come back into
  // OnListSelection.
  if (SendMessageW(list_, LB_GETCURSEL, 0, 0) != current_row) {
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current_row), 0);
  }
}

void EditorWindow::UpdateStatus() {
  const LevelModel& level = server_.editor().level();
  const std::wstring text = L"map mode " + std::to_wstring(level.map_mode) + L", map redrawn " +
                            std::to_wstring(server_.editor().update_map_count()) + L" times by UpdateMap";
  // An unchanged text is not set again, so a run of client calls does not keep repainting the
  // static.
  if (text == status_text_) return;
  status_text_ = text;
  SetWindowTextW(status_, text.c_str());
}

void EditorWindow::OnLevelChange(const std::string& operation) {
  // Null before Create has made the window and after WM_DESTROY.
  if (hwnd_ == nullptr) return;
  // A moved vertex shows nowhere until UpdateMap redraws the map; a search moves thousands.
  if (operation == "SetVertex") return;
  FillList();
  UpdateStatus();
  const LevelModel& level = server_.editor().level();
  const std::vector<SurfaceId>& multiselected = level.multiselection[kSurfaceMultiselection];
  // Compared with what the map last drew. The vector comparison is ordered, so the same surfaces
  // multiselected in another order also count as moved.
  const bool moved = level.current != shown_current_ || multiselected != shown_multiselected_;
  if (moved || operation.empty() || operation == "UpdateMap") {
    shown_current_ = level.current;
    shown_multiselected_ = multiselected;
    InvalidateRect(map_, nullptr, FALSE);
  }
}

// Removes the surface when it is there and appends it otherwise, so the multiselection keeps the
// order in which surfaces were added; the level is edited in place and then reported.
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
  // LB_GETCURSEL answers LB_ERR (-1) when no row is selected; the upper check guards a list longer
  // than the level's current rows.
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
  const SurfaceId chosen = rows[static_cast<std::size_t>(row)];
  // A negative GetKeyState means the high bit is set: Ctrl was down when the click's message came.
  if (GetKeyState(VK_CONTROL) < 0) {
    ToggleMultiselected(chosen);  // the list's selection goes back to the current surface
    return;
  }
  server_.editor().level().current = chosen;
  server_.LevelChangedByWindow();
}

void EditorWindow::PaintMap(HDC dc, const RECT& area) { DrawMap(dc, area, server_.editor().level(), font_); }

void EditorWindow::ReportEscaped() { server_.ReportEscaped(); }

LRESULT EditorWindow::OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Until CreateWindowExW has answered, the window is not yet ours to handle.
  if (hwnd != hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (id == standin_control::kSurfaceList && code == LBN_SELCHANGE) {
        OnListSelection();
        return 0;
      }
      if (id == standin_control::kMultiselect && code == BN_CLICKED) {
        // Toggles the current surface, whatever row the list shows.
        ToggleMultiselected(server_.editor().level().current);
        return 0;
      }
      if (id == standin_control::kClear && code == BN_CLICKED) {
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
  return DefWindowProcW(hwnd, message, wparam, lparam);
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
