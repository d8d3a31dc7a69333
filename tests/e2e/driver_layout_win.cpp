// quorvil-driver's commands that hold the main window against the program's control table: every
// child with its class, text, styles and place at the driver's DPI, the pixels drawn, the hints, the
// window's font; and the program file's own resources (icon, version information, manifest).

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver_base_win.h"
#include "quorvil_version.h"
#include "resource_ids.h"
#include "win/bitmap_win.h"
#include "win/font_face.h"
#include "win/font_win.h"
#include "win/unique_handle.h"
#include "window/colour_win.h"
#include "window/controls.h"

namespace quorvil::driver {
namespace {

// Builds a "|"-joined list: four window styles for any class, then type and flag names only for
// Static and Button. Types are compared after masking because SS_LEFT and BS_PUSHBUTTON are zero
// and would match every style as bit tests. For example, a visible Static with SS_LEFTNOWORDWRAP
// and SS_NOTIFY gives "VISIBLE|SS_LEFTNOWORDWRAP|SS_NOTIFY", and an unlisted type adds no type
// name.
std::string StyleNames(DWORD style, const std::string& window_class) {
  std::string names;
  auto add = [&](bool on, const char* name) {
    if (on) names += (names.empty() ? "" : "|") + std::string(name);
  };
  add(style & WS_VISIBLE, "VISIBLE");
  add(style & WS_DISABLED, "DISABLED");
  add(style & WS_TABSTOP, "TABSTOP");
  add(style & WS_BORDER, "BORDER");
  if (SameClass(window_class, "Static")) {
    const DWORD type = style & SS_TYPEMASK;
    add(type == SS_LEFT, "SS_LEFT");
    add(type == SS_LEFTNOWORDWRAP, "SS_LEFTNOWORDWRAP");
    add(type == SS_BITMAP, "SS_BITMAP");
    add(type == SS_ICON, "SS_ICON");
    add(style & SS_NOTIFY, "SS_NOTIFY");
    add(style & SS_CENTERIMAGE, "SS_CENTERIMAGE");
    add(style & SS_NOPREFIX, "SS_NOPREFIX");
  } else if (SameClass(window_class, "Button")) {
    const DWORD type = style & BS_TYPEMASK;
    add(type == BS_PUSHBUTTON, "BS_PUSHBUTTON");
    add(type == BS_DEFPUSHBUTTON, "BS_DEFPUSHBUTTON");
    add(type == BS_AUTOCHECKBOX, "BS_AUTOCHECKBOX");
    add(type == BS_OWNERDRAW, "BS_OWNERDRAW");
  }
  return names;
}

// Direct children only, from the top of the z-order down. CheckLayout compares this order with the
// expected tab order.
std::vector<HWND> ChildrenInZOrder(HWND main) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(main, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// One line for the main window, then one per child with its rect in the main window's client
// coordinates. The check state is added only for automatic check boxes.
int DumpWindow() {
  const HWND main = RequireMain();
  RECT outer{};
  GetWindowRect(main, &outer);
  RECT client{};
  GetClientRect(main, &client);
  Print("window: class=" + ClassOf(main) + " text=" + Quoted(TextOf(main)) + " rect=" + RectText(outer) +
        " client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
        " style=" + Hex(static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE))) +
        " exstyle=" + Hex(static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE))) +
        " dpi=" + std::to_string(DriverDpi()));
  for (HWND child : ChildrenInZOrder(main)) {
    const std::string window_class = ClassOf(child);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    // Id, class, text, client rect and style bits as hex followed by the names StyleNames finds.
    std::string line = "control: id=" + std::to_string(GetDlgCtrlID(child)) + " class=" + window_class +
                       " text=" + Quoted(TextOf(child)) + " rect=" + RectText(ClientRectOf(child, main)) +
                       " style=" + Hex(style) + " " + StyleNames(style, window_class);
    if (SameClass(window_class, "Button") && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
      line += SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
    }
    Print(line);
  }
  return 0;
}

// A copy of part of the screen, one COLORREF-ordered pixel per entry.
class ScreenShot {
 public:
  // Copies the area into a 32-bit top-down DIB section, so row 0 is the top line and pixel (x,y)
  // sits at index y*width+x. GdiFlush makes sure the BitBlt has landed before the bits are read.
  // The DCs and bitmap are released when the constructor ends, and only pixels_ is kept.
  ScreenShot(const RECT& area)
      : area_(area), width_(area.right - area.left), height_(area.bottom - area.top) {
    // The count is computed in size_t, so width times height is multiplied at that width.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
    const quorvil::win::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO format = quorvil::win::TopDownBitmap(width_, height_, 32);
    void* bits = nullptr;
    const quorvil::win::UniqueBitmap bitmap(
        CreateDIBSection(screen.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width_, height_, screen.get(), area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      // RGBQUAD stores blue, green, red. Repacking through RGB gives COLORREFs that compare
      // directly with ToColorRef and GetSysColor values.
      pixels_[i] = RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue);
    }
  }
  // x and y relative to the area.
  COLORREF At(int x, int y) const {
    // x must lie in 0..width-1 and y in 0..height-1.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  RECT area_;
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
};

std::string ColourText(COLORREF c) {
  // Black prints as "RGB(0,0,0)", the form the panel checks compare as text.
  return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + ")";
}

// The logo as the program's resources hold it, read from the exe without running it.
std::vector<COLORREF> LogoFromExe(const std::wstring& exe, int& width, int& height) {
  std::vector<COLORREF> pixels;
  // Loaded as a data file and image resource, so no code of the program runs while LoadImageW
  // reads its bitmap. An exe that cannot be loaded, or has no logo, gives an empty vector and
  // leaves width and height untouched.
  const quorvil::win::UniqueModule module(LoadLibraryExW(
      WindowsPath(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return pixels;
  const quorvil::win::UniqueBitmap bitmap(static_cast<HBITMAP>(
      LoadImageW(module.get(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (bitmap) {
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    // The same top-down 32-bit layout as ScreenShot, so logo index y*width+x lines up with
    // shot.At(x, y).
    BITMAPINFO format = quorvil::win::TopDownBitmap(width, height, 32);
    std::vector<RGBQUAD> quads(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
    // The screen DC only supplies the device context that GetDIBits requires.
    GetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(height), quads.data(), &format,
              DIB_RGB_COLORS);
    for (const RGBQUAD& q : quads) pixels.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  }
  return pixels;
}

// Fields of one group-icon directory entry. All stay zero when the icon is not found.
struct IconEntry {
  int width = 0;
  int height = 0;
  int colours = 0;
  int bits = 0;
};

// The first image of the program's icon, as its group resource describes it.
IconEntry IconFromExe(const std::wstring& exe) {
  IconEntry entry;
  const quorvil::win::UniqueModule module(
      LoadLibraryExW(WindowsPath(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return entry;
  const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(IDI_QUORVIL), RT_GROUP_ICON);
  const HGLOBAL loaded = found != nullptr ? LoadResource(module.get(), found) : nullptr;
  const auto* bytes = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  // GRPICONDIR: reserved, type, count (3 WORDs), then 14-byte entries.
  if (bytes != nullptr && SizeofResource(module.get(), found) >= 6 + 14 && bytes[4] >= 1) {
    const BYTE* first = bytes + 6;
    // A size byte of 0 stands for 256; a byte of 32 gives 32.
    entry.width = first[0] == 0 ? 256 : first[0];
    entry.height = first[1] == 0 ? 256 : first[1];
    entry.colours = first[2];
    // Bytes 6 and 7 hold the bit count little-endian: 04 00 gives 4.
    entry.bits = first[6] | (first[7] << 8);
  }
  return entry;
}

// The window itself: caption, styles, place and outer size.
void CheckWindowItself(Checks& checks, HWND main, UINT dpi) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE));
  const auto exstyle = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE));
  checks.Equal(std::string(kWindow.caption), TextOf(main), "window caption");
  // Every bit of WS_OVERLAPPEDWINDOW must be set; extra styles do not fail this.
  checks.Expect((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW, "overlapped sizeable window",
                "caption, system menu, sizing frame, minimise, maximise");
  checks.Expect((style & WS_VISIBLE) != 0, "window visible");
  checks.Expect((exstyle & WS_EX_TOPMOST) == 0, "window not topmost");
  checks.Expect(GetMenu(main) == nullptr, "window has no menu");
  RECT outer{};
  GetWindowRect(main, &outer);
  // The table's position is in 96-dpi units and is scaled like the controls.
  checks.Equal(static_cast<long>(Scaled(kWindow.left, dpi)), outer.left, "window left");
  checks.Equal(static_cast<long>(Scaled(kWindow.top, dpi)), outer.top, "window top");
  RECT frame96{0, 0, 0, 0};
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame96, style & ~WS_VISIBLE, FALSE, exstyle, 96);
  AdjustWindowRectExForDpi(&frame, style & ~WS_VISIBLE, FALSE, exstyle, dpi);
  const long frame_w96 = frame96.right - frame96.left;
  const long frame_h96 = frame96.bottom - frame96.top;
  // The table's outer size is taken at 96 dpi: its 96-dpi frame comes off, the rest is scaled, and
  // the frame at the current DPI is added back. With a 400-pixel outer width, a 16-pixel frame at
  // 96 dpi and a 22-pixel frame at 144 dpi, the expected width is Scaled(384, 144) + 22.
  const long expected_w = Scaled(kWindow.outer_width - frame_w96, dpi) + (frame.right - frame.left);
  const long expected_h = Scaled(kWindow.outer_height - frame_h96, dpi) + (frame.bottom - frame.top);
  checks.Equal(expected_w, outer.right - outer.left, "window outer width");
  checks.Equal(expected_h, outer.bottom - outer.top, "window outer height");
}

void CheckScreen(Checks& checks, HWND main, const std::vector<HWND>& children, const std::wstring& exe,
                 UINT dpi) {
  RECT client{};
  GetClientRect(main, &client);
  // The shot starts at the client origin, so the children's client-space rects index it directly.
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const ScreenShot shot(client);
  const COLORREF ground = ToColorRef(kWindow.background);
  std::vector<RECT> rects;
  for (HWND child : children) rects.push_back(ClientRectOf(child, main));
  long off_ground = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const POINT p{x, y};
      // PtInRect leaves out the right and bottom edges, so a pixel just past a control counts as
      // ground.
      const bool covered =
          std::any_of(rects.begin(), rects.end(), [&](const RECT& r) { return PtInRect(&r, p); });
      // Exact colour match; a single stray pixel fails the ground check.
      if (!covered && shot.At(x, y) != ground) ++off_ground;
    }
  }
  checks.Equal(0L, off_ground, "pixels outside the controls that are not the maroon ground");
  for (const ControlSpec& spec : kControls) {
    const RECT r = ClientRectOf(GetDlgItem(main, spec.id), main);
    const std::string name = std::string(spec.name);
    if (spec.kind == ControlKind::kLabel) {
      // A label's ink is its table font colour, or the system window-text colour when the table
      // gives none.
      const COLORREF ink = spec.font_color ? ToColorRef(*spec.font_color) : GetSysColor(COLOR_WINDOWTEXT);
      long inked = 0;
      long other = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = shot.At(x, y);
          if (c == ink) ++inked;
          if (c != ink && c != ground) ++other;
        }
      }
      checks.Expect(inked > 0, name + " text drawn in " + ColourText(ink), std::to_string(inked) + " pixels");
      const long area = (r.right - r.left) * (r.bottom - r.top);
      // Passes while fewer than a quarter of the pixels are neither ink nor ground: a 100 by 20
      // label allows up to 499.
      checks.Expect(other * 4 < area, name + " drawn on the maroon ground",
                    std::to_string(other) + " of " + std::to_string(area) + " pixels are neither");
    } else if (spec.kind == ControlKind::kPanel) {
      // The corners must be black border pixels, and the pixel two in from the top-left must be
      // white ground.
      checks.Equal(ColourText(RGB(0, 0, 0)), ColourText(shot.At(r.left, r.top)), name + " border, top left");
      checks.Equal(ColourText(RGB(0, 0, 0)), ColourText(shot.At(r.right - 1, r.bottom - 1)),
                   name + " border, bottom right");
      checks.Equal(ColourText(RGB(255, 255, 255)), ColourText(shot.At(r.left + 2, r.top + 2)),
                   name + " ground inside");
    } else if (spec.kind == ControlKind::kImage && !exe.empty() && dpi == 96) {
      int width = 0;
      int height = 0;
      const std::vector<COLORREF> logo = LogoFromExe(exe, width, height);
      checks.Expect(!logo.empty(), "logo read from the program's resources");
      if (logo.empty()) continue;
      checks.Equal(RectText(RECT{0, 0, width, height}),
                   RectText(RECT{0, 0, r.right - r.left, r.bottom - r.top}),
                   name + " at the bitmap's natural size");
      long differ = 0;
      // Loops over the overlap of both sizes, so a logo that is the wrong size still reads neither
      // image out of range.
      for (int y = 0; y < std::min<int>(height, r.bottom - r.top); ++y) {
        for (int x = 0; x < std::min<int>(width, r.right - r.left); ++x) {
          if (shot.At(r.left + x, r.top + y) != logo[static_cast<std::size_t>(y * width + x)]) ++differ;
        }
      }
      checks.Equal(0L, differ, name + " pixels that differ from the logo bitmap");
    }
  }
}

// The window's font at `dpi` as the program makes it (a font does not cross processes): whether the
// system has the face the window asks for, the face drawn in, and whether it is a bitmap font.
std::string WindowFontSeen(UINT dpi) {
  // Builds the font the way the window does, with the look-alike faces as fallback, and selects it
  // into a screen DC to read which face and metrics GDI actually chose.
  const quorvil::win::UniqueFont font = quorvil::MakeFont({.face = kWindow.font_face,
                                                           .look_alikes = quorvil::kSansLookAlikes,
                                                           .height = Scaled(kWindow.font_height, dpi),
                                                           .bold = kWindow.font_bold});
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(screen.get(), font.get());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen.get(), LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  // Either flag counts as an outline font; with neither set it is reported as a bitmap font.
  const bool vector = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  return Quoted(std::string(kWindow.font_face)) +
         (quorvil::FaceInstalled(kWindow.font_face) ? " there" : " missing") + ", drawn in " +
         Quoted(Utf8(face)) + (vector ? " outline" : " bitmap") + ", weight " +
         std::to_string(metrics.tmWeight) + ", " + std::to_string(metrics.tmHeight) + " px high, " +
         std::to_string(metrics.tmAveCharWidth) + " px average width";
}

// whole_window adds the window's own caption, styles, place and size; check-controls turns it off.
// Every check is recorded in checks and the result comes from Finish at the end.
int CheckLayout(const std::wstring& exe, bool whole_window) {
  Checks checks;
  const HWND main = RequireMain();
  const UINT dpi = DriverDpi();
  Print("dpi: " + std::to_string(dpi));
  PrintMonitor(main);
  Print("window font: " + WindowFontSeen(dpi));
  if (whole_window) CheckWindowItself(checks, main, dpi);

  // The controls, one by one.
  std::vector<HWND> children = ChildrenInZOrder(main);
  // Any extra child window, such as an unlisted one, fails this count even when every listed
  // control matches.
  checks.Equal(static_cast<int>(kControls.size()), static_cast<int>(children.size()),
               "number of child windows");
  for (const ControlSpec& spec : kControls) {
    const std::string name = std::string(spec.name) + " (" + std::to_string(spec.id) + ")";
    const HWND child = GetDlgItem(main, spec.id);
    checks.Expect(child != nullptr, name + " exists");
    if (child == nullptr) continue;
    // Push buttons and check boxes must be of class Button; every other kind must be Static.
    const bool is_button = spec.kind == ControlKind::kPushButton || spec.kind == ControlKind::kCheckBox;
    const std::string window_class = ClassOf(child);
    checks.Expect(SameClass(window_class, is_button ? "Button" : "Static"), name + " class", window_class);
    checks.Equal(std::string(spec.caption), TextOf(child), name + " text");
    const RECT rect = ClientRectOf(child, main);
    const RECT expected{Scaled(spec.left, dpi), Scaled(spec.top, dpi),
                        Scaled(spec.left, dpi) + Scaled(spec.width, dpi),
                        Scaled(spec.top, dpi) + Scaled(spec.height, dpi)};
    if (spec.kind == ControlKind::kLabel) {
      // A label grows to its text where the font is wider than the table allows for.
      RECT at_least = rect;
      // Only the right edge is clamped, and only downward, so a wider label passes and a narrower
      // one fails: with an expected right of 200, an actual 230 is compared as 200, but an actual
      // 180 stays 180.
      at_least.right = std::min(rect.right, expected.right);
      checks.Equal(RectText(expected), RectText(at_least), name + " position and size",
                   "width " + std::to_string(rect.right - rect.left));
    } else {
      checks.Equal(RectText(expected), RectText(rect), name + " position and size");
    }
    const auto child_style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    // A control should have WS_TABSTOP exactly when its table tab_order is zero or more.
    checks.Equal(spec.tab_order >= 0, (child_style & WS_TABSTOP) != 0, name + " tab stop");
    switch (spec.kind) {
      case ControlKind::kImage:
        checks.Expect((child_style & SS_TYPEMASK) == SS_BITMAP && (child_style & SS_NOTIFY) != 0,
                      name + " is a notifying bitmap");
        break;
      case ControlKind::kLabel:
        checks.Expect(
            ((child_style & SS_TYPEMASK) == SS_LEFT || (child_style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP) &&
                (child_style & SS_NOTIFY) == 0,
            name + " is a left-aligned text that ignores clicks");
        break;
      case ControlKind::kPanel:
        checks.Expect((child_style & SS_TYPEMASK) == SS_LEFT && (child_style & SS_CENTERIMAGE) != 0 &&
                          (child_style & WS_BORDER) != 0,
                      name + " is a bordered, left-aligned, vertically centred text");
        break;
      case ControlKind::kPushButton:
        checks.Expect((child_style & BS_TYPEMASK) == BS_PUSHBUTTON, name + " is a plain push button");
        break;
      case ControlKind::kCheckBox:
        checks.Expect((child_style & BS_TYPEMASK) == BS_AUTOCHECKBOX, name + " is an automatic check box");
        checks.Equal(static_cast<long>(quorvil::InitiallyChecked(spec) ? BST_CHECKED : BST_UNCHECKED),
                     static_cast<long>(SendMessageW(child, BM_GETCHECK, 0, 0)), name + " ticked at start");
        break;
    }
  }

  // Tab stops come first in z-order, in tab order; the rest follow in the order of creation.
  std::vector<int> expected_z = ExpectedTabOrder();
  for (const ControlSpec& spec : kControls) {
    if (spec.tab_order < 0) expected_z.push_back(spec.id);
  }
  std::vector<int> z;
  for (HWND child : children) z.push_back(GetDlgCtrlID(child));
  checks.Equal(expected_z, z, "z-order of the children");

  // What is on the screen: the maroon ground everywhere outside the controls, labels in their colour
  // on that ground, panels white inside a black line. Without a window manager a maximised window
  // keeps its old size on the X screen, so its pixels are not read then.
  if (IsZoomed(main)) {
    Print("screen: not read, the window is maximised");
  } else {
    CheckScreen(checks, main, children, exe, dpi);
  }

  // Hints: one tool for the logo and for each button, no more.
  HWND tooltip = nullptr;
  DWORD main_pid = 0;
  GetWindowThreadProcessId(main, &main_pid);
  // Tooltip windows are top-level, so every one is searched. The loop stops at the first in the
  // window's process that the main window owns, and otherwise ends with null.
  while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tooltip, &pid);
    if (pid == main_pid && GetWindow(tooltip, GW_OWNER) == main) break;
  }
  checks.Expect(tooltip != nullptr, "a tooltip control owned by the window");
  if (tooltip != nullptr) {
    int hinted = 0;
    for (const ControlSpec& spec : kControls) {
      // Only images and push buttons with a hint count. Hints on other kinds are not expected to
      // be tools.
      if (!spec.hint.empty() && (spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton))
        ++hinted;
    }
    checks.Equal(hinted, static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0)), "number of hints");
  }
  return checks.Finish();
}

// The program file's own resources: icon, version information and manifest.
int CheckExe(const std::wstring& exe) {
  Checks checks;
  const std::wstring path = WindowsPath(exe);
  const IconEntry icon = IconFromExe(exe);
  // An exact match. A missing icon reads as "0x0 0 colours 0 bits".
  checks.Equal(std::string("32x32 16 colours 4 bits"),
               std::to_string(icon.width) + "x" + std::to_string(icon.height) + " " +
                   std::to_string(icon.colours) + " colours " + std::to_string(icon.bits) + " bits",
               "the program's icon");

  DWORD ignored = 0;
  // A size of 0, meaning no version resource, leaves the vector empty and has_info false.
  std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  const bool has_info =
      !info.empty() && GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data());
  checks.Expect(has_info, "version information present");
  if (has_info) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    std::string numbers;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
      numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                std::to_string(LOWORD(fixed->dwFileVersionLS));
    }
    // The four 16-bit fields must equal the project version text plus ".0": text 1.2.3 passes only
    // against 1.2.3.0.
    checks.Equal(std::string(QUORVIL_VERSION_TEXT) + ".0", numbers,
                 "file version numbers from the project version");
    auto text = [&](const wchar_t* name) {
      wchar_t* value = nullptr;
      UINT chars = 0;
      // Reads only the string table keyed 040904B0; a value stored under any other table reads as
      // empty and fails.
      const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) ||
          value == nullptr) {
        return std::string();
      }
      return Utf8(value);
    };
    checks.Equal(std::string(QUORVIL_VERSION_TEXT), text(L"FileVersion"), "FileVersion text");
    checks.Equal(std::string("Quorvil"), text(L"ProductName"), "ProductName");
    checks.Equal(std::string("quorvil.exe"), text(L"OriginalFilename"), "OriginalFilename");
  }

  std::string manifest;
  if (const quorvil::win::UniqueModule module(
          LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
      module) {
    // Reads manifest resource 1 as raw bytes; any other id is not looked at.
    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module.get(), found) : nullptr;
    if (loaded != nullptr) {
      manifest.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module.get(), found));
    }
  }
  checks.Expect(!manifest.empty(), "manifest present");
  for (const char* wanted :
       {"PerMonitorV2", "true/pm", "Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\""}) {
    // Plain substring searches, so each wanted text may appear anywhere in the manifest.
    checks.Expect(manifest.find(wanted) != std::string::npos, std::string("manifest has ") + wanted);
  }
  return checks.Finish();
}

// check-layout and check-controls take [exe] as optional, so 0 arguments are required; a missing
// exe arrives as empty text and skips the logo comparison.
constexpr Command kCommands[] = {
    {L"dump-window", 0,
     "the main window and every child: id, class, text, rect in client coordinates, style bits",
     [](const Args&) { return DumpWindow(); }},
    {L"check-layout", 0,
     "[exe]: compares the window with the program's control table at the driver's DPI; with the exe, also "
     "the logo's pixels at 96 dpi; prints the window's monitor and work area as the driver sees them",
     [](const Args& a) { return CheckLayout(a.Text(1), true); }},
    {L"check-controls", 0, "[exe]: the same without the window's own place, size and styles",
     [](const Args& a) { return CheckLayout(a.Text(1), false); }},
    {L"check-exe", 1, "<exe>: the program file's icon, version information and manifest",
     [](const Args& a) { return CheckExe(a.Text(1)); }},
};

}  // namespace

// The table is handed out as a span over static storage, so it stays valid for the driver's whole
// run.
std::span<const Command> LayoutCommands() { return kCommands; }

}  // namespace quorvil::driver
