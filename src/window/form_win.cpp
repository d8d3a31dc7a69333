#include "window/form_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "host/dispatch_win.h"
#include "resource_ids.h"
#include "win/system_dll.h"
#include "win/window_instance.h"
#include "window/child_window_win.h"
#include "window/fast_search_option.h"

namespace quorvil {

namespace {

constexpr wchar_t kClassName[] = L"QuorvilMainWindow";
// Caption, system menu, sizing frame, minimise and maximise boxes.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;
constexpr UINT_PTR kAdjoinSubclassId = 1;
constexpr UINT_PTR kPanelSubclassId = 2;
// A key message's context code: Alt was down when the key was pressed.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

// Input that could change a control, which every trial of a search reads anew: a click in a client
// area (the title bar's and the close button's are other messages) or a key typed there (Space ticks
// a check box). System keys, Alt+F4 among them, are not in it.
bool ChangesAControl(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
      return true;
    default:
      return false;
  }
}

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

// Newer user32 and shcore functions are looked up at run time, so the program still starts where
// they are missing. A module not loaded yet comes from the system folder, never from beside the exe.
template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) handle = win::LoadSystemDll(module);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

UINT SystemDpi() {
  const win::UniqueWindowDc screen = win::GetClientDc(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT WindowDpi(HWND hwnd) {
  static const auto get = Lookup<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = get != nullptr ? get(hwnd) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

UINT DpiAt(POINT at) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  if (get != nullptr &&
      SUCCEEDED(get(MonitorFromPoint(at, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y)) && x > 0) {
    return x;
  }
  return SystemDpi();
}

// The window rectangle around a client rectangle, with the frame Windows draws at `dpi`.
RECT WithFrame(RECT client, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = Lookup<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (adjust != nullptr) {
    adjust(&client, kStyle, FALSE, kExStyle, dpi);
  } else {
    AdjustWindowRectEx(&client, kStyle, FALSE, kExStyle);
  }
  return client;
}

int ScaleTo(int pixels_at_96, UINT dpi) {
  return MulDiv(pixels_at_96, static_cast<int>(dpi), kWindow.layout_dpi);
}

// The outer size at `dpi`: the client area the window has at 96 dpi, scaled, inside the frame of
// `dpi`. Frames do not grow in proportion, so scaling the outer size itself would squeeze the client.
SIZE OuterSize(UINT dpi) {
  const RECT frame = WithFrame(RECT{0, 0, 0, 0}, static_cast<UINT>(kWindow.layout_dpi));
  const int client_width = kWindow.outer_width - (frame.right - frame.left);
  const int client_height = kWindow.outer_height - (frame.bottom - frame.top);
  const RECT outer = WithFrame(RECT{0, 0, ScaleTo(client_width, dpi), ScaleTo(client_height, dpi)}, dpi);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

std::wstring Wide(std::string_view text) { return host::ToUtf16(text); }

// How wide `text` is in `font`, measured in a DC of `window`.
int TextWidth(HWND window, HFONT font, const std::wstring& text) {
  const win::UniqueWindowDc dc = win::GetClientDc(window);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), font);
  SIZE extent{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  return static_cast<int>(extent.cx);
}

// An exception must not unwind into the system's code that called a window procedure: it goes to
// the error report instead, and is dropped when the report fails as well.
void ReportEscaped(Platform& report) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      report.ShowError(e.what());
    } catch (...) {
      report.ShowError("An unexpected error ended the operation.");
    }
  } catch (...) {  // nothing is left that could report it
  }
}

// WS_BORDER is drawn in the theme's window-frame colour, grey on current Windows; the panels'
// line is black. `data`: the platform, for the error report.
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                           DWORD_PTR data) noexcept {
  try {
    switch (message) {
      case WM_NCPAINT: {
        const win::UniqueWindowDc dc = win::GetWholeWindowDc(hwnd);
        RECT outline{};
        GetWindowRect(hwnd, &outline);
        OffsetRect(&outline, -outline.left, -outline.top);
        FrameRect(dc.get(), &outline, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &PanelProc, subclass_id);
        break;
      default:
        break;
    }
  } catch (...) {
    ReportEscaped(*reinterpret_cast<Platform*>(data));
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// The remembered choice of the fast search: on only for the DWORD 1. A key or value that is missing or
// cannot be read means off, without a word.
bool ReadFastSearchSetting() {
  win::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegQueryValueExW(key.get(), kFastSearchValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                          &size) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof value && value == 1;
}

// Remembers the choice for the next start. A key that cannot be written is let be: the item still
// works for this run.
void WriteFastSearchSetting(bool on) {
  win::UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD value = on ? 1 : 0;
  RegSetValueExW(key.get(), kFastSearchValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
}

}  // namespace

FormWindow::FormWindow(Win32Platform& platform, LinkState& link, HINSTANCE instance)
    : platform_(platform), instance_(instance), form_(platform, *this, link) {}

// The child windows draw with the fonts, brushes and logo, which the members free after this.
FormWindow::~FormWindow() { Destroy(); }

int FormWindow::Scale(int pixels_at_96) const { return ScaleTo(pixels_at_96, dpi_); }

const ControlSpec* FormWindow::SpecOf(HWND control) const {
  if (control == nullptr) return nullptr;
  const int id = GetDlgCtrlID(control);
  if (id < 1 || id > static_cast<int>(kControls.size())) return nullptr;
  const auto index = static_cast<std::size_t>(id - 1);
  return children_[index] == control ? &kControls[index] : nullptr;
}

bool FormWindow::Create() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &FormWindow::WindowProc;
  window_class.hInstance = instance_;
  window_class.hIcon =
      static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_QUORVIL), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  window_class.hIconSm =
      static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_QUORVIL), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = nullptr;  // WM_ERASEBKGND paints the maroon ground
  window_class.lpszClassName = kClassName;
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // The window's place and size are at 96 dpi; on a denser primary monitor they grow with it, as
  // Windows itself would place a program that knew nothing of DPI.
  const UINT dpi = DpiAt(POINT{kWindow.left, kWindow.top});
  const SIZE size = OuterSize(dpi);
  CreateWindowExW(kExStyle, kClassName, Wide(kWindow.caption).c_str(), kStyle, ScaleTo(kWindow.left, dpi),
                  ScaleTo(kWindow.top, dpi), size.cx, size.cy, nullptr, nullptr, instance_, this);
  return hwnd_ != nullptr;
}

void FormWindow::Show(int show_command) {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
}

void FormWindow::Destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  auto* self = win::WindowInstance<FormWindow>(hwnd, message, lparam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCCREATE) {
    self->hwnd_ = hwnd;
    self->platform_.set_box_owner(hwnd);
  }
  if (message == WM_NCDESTROY) {
    self->platform_.set_box_owner(nullptr);
    self->hwnd_ = nullptr;
    self->tooltip_ = nullptr;
    self->last_focus_ = nullptr;
    self->children_.fill(nullptr);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (...) {
    self->AfterEscape();
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void FormWindow::AfterEscape() noexcept {
  ReportEscaped(platform_);
  // A close asked while the failed handler ran is not forgotten.
  AfterEvent();
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;

    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, ground_.get());
      return 1;
    }

    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (SpecOf(reinterpret_cast<HWND>(lparam)) != nullptr) {
        return OnControlColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      }
      break;

    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;

    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wparam), static_cast<short>(LOWORD(lparam)))) return TRUE;
      break;

    case WM_DPICHANGED: {
      dpi_ = LOWORD(wparam);
      Layout();
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) last_focus_ = focus;
      }
      break;

    case WM_SETFOCUS: {
      HWND target = last_focus_ != nullptr && IsChild(hwnd_, last_focus_) ? last_focus_ : nullptr;
      if (target == nullptr) target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
      if (target != nullptr) SetFocus(target);
      return 0;
    }

    case WM_SYSCOMMAND:
      // The system uses the low four bits of its own commands; ours keeps them 0 as well.
      if ((wparam & 0xFFF0) == kFastSearchCommand) {
        OnFastSearchCommand();
        return 0;
      }
      break;

    case WM_CLOSE:
      // An editor call can let messages through while a handler waits on it.
      if (form_.handler_running()) {
        close_asked_ = true;  // also stops a running search at its next trial
        return 0;
      }
      DestroyWindow(hwnd_);
      return 0;

    case WM_DESTROY:
      // The controls' windows are still there: their names go before they do.
      screen_reader_names_.Clear();
      for (Control* control : form_.controls()) control->on_caption_changed = nullptr;
      PostQuitMessage(0);
      return 0;

    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void FormWindow::OnCreate() {
  dpi_ = WindowDpi(hwnd_);
  ground_.Reset(CreateSolidBrush(ToColorRef(kWindow.background)));
  panel_ground_.Reset(CreateSolidBrush(ToColorRef(kWhite)));
  logo_source_.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

  CreateControls();
  screen_reader_names_.Apply(children_);
  CreateTooltips();
  Layout();
  AddFastSearchItem();

  // Windows may have placed the window on a monitor of another density than the one asked for.
  const SIZE size = OuterSize(dpi_);
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  if (outer.right - outer.left != size.cx || outer.bottom - outer.top != size.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  for (Control* control : form_.controls()) {
    control->on_caption_changed = [this](const Control& changed) {
      const HWND child = children_[static_cast<std::size_t>(changed.spec().id - 1)];
      if (child == nullptr) return;
      SetWindowTextW(child, Wide(changed.caption()).c_str());
      if (changed.spec().kind == ControlKind::kLabel) FitLabel(changed.spec());
    };
  }

  form_.DeliverCreate();
  AfterEvent();
}

void FormWindow::CreateControls() {
  for (const ControlSpec& spec : kControls) {
    const ChildWindowClass child_window = ChildWindowOf(spec);
    const Control& control = form_.control(spec.id);
    const HWND child =
        CreateWindowExW(0, child_window.window_class, Wide(control.caption()).c_str(), child_window.style,
                        Scale(spec.left), Scale(spec.top), Scale(spec.width), Scale(spec.height), hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance_, nullptr);
    children_[static_cast<std::size_t>(spec.id - 1)] = child;
    if (spec.kind == ControlKind::kCheckBox) {
      SendMessageW(child, BM_SETCHECK, control.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (spec.kind == ControlKind::kPanel) {
      Platform* report = &platform_;
      SetWindowSubclass(child, &PanelProc, kPanelSubclassId, reinterpret_cast<DWORD_PTR>(report));
    }
  }

  // Tab moves through the z-order: put the tab stops on top, in their tab order.
  std::vector<const ControlSpec*> stops;
  for (const ControlSpec& spec : kControls) {
    if (spec.tab_order >= 0) stops.push_back(&spec);
  }
  std::sort(stops.begin(), stops.end(),
            [](const ControlSpec* a, const ControlSpec* b) { return a->tab_order < b->tab_order; });
  HWND after = HWND_TOP;
  for (const ControlSpec* spec : stops) {
    const HWND child = children_[static_cast<std::size_t>(spec->id - 1)];
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }

  SetWindowSubclass(children_[control_id::kAdjoinButton - 1], &FormWindow::AdjoinProc, kAdjoinSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
}

void FormWindow::CreateTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                             instance_, nullptr);
  if (tooltip_ == nullptr) return;
  for (const ControlSpec& spec : kControls) {
    // Hints belong to the logo and the four buttons only.
    const bool may_hint = spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton;
    if (!may_hint || spec.hint.empty()) continue;
    std::wstring text = Wide(spec.hint);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(children_[static_cast<std::size_t>(spec.id - 1)]);
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void FormWindow::MakeFonts() {
  auto make = [this](BYTE charset) {
    return CreateFontW(-Scale(kWindow.font_height), 0, 0, 0, kWindow.font_bold ? FW_BOLD : FW_NORMAL, FALSE,
                       FALSE, FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, Wide(kWindow.font_face).c_str());
  };
  font_.Reset(make(DEFAULT_CHARSET));
  font_ansi_.Reset(make(ANSI_CHARSET));
}

void FormWindow::MakeLogo() {
  const HWND picture = children_[control_id::kTolvaLinkPic - 1];
  if (!logo_source_ || picture == nullptr) return;
  BITMAP source{};
  GetObjectW(logo_source_.get(), sizeof source, &source);
  const int width = Scale(source.bmWidth);
  const int height = Scale(source.bmHeight);

  // A 24-bit copy at the window's density: whole multiples keep the pixels square and sharp, other
  // factors are filtered.
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  win::UniqueBitmap scaled(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!scaled) return;
  {
    // Both bitmaps are selected out again before their DCs go.
    const win::UniqueWindowDc screen = win::GetClientDc(nullptr);
    const win::UniqueMemoryDc from(CreateCompatibleDC(screen.get()));
    const win::UniqueMemoryDc to(CreateCompatibleDC(screen.get()));
    const win::UniqueSelection from_source = win::SelectInto(from.get(), logo_source_.get());
    const win::UniqueSelection to_scaled = win::SelectInto(to.get(), scaled.get());
    if (dpi_ % static_cast<UINT>(kWindow.layout_dpi) == 0) {
      SetStretchBltMode(to.get(), COLORONCOLOR);
    } else {
      SetStretchBltMode(to.get(), HALFTONE);
      SetBrushOrgEx(to.get(), 0, 0, nullptr);
    }
    StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
  }

  // The control hands back the bitmap it showed: the one it was given last (logo_), or a copy of its
  // own of it, which is then ours to free as well.
  win::UniqueBitmap previous(reinterpret_cast<HBITMAP>(
      SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled.get()))));
  if (previous.get() == logo_.get()) static_cast<void>(previous.Release());  // logo_ frees it
  logo_ = std::move(scaled);
}

void FormWindow::Layout() {
  // The controls let go of the old fonts when they are given the new ones.
  const win::UniqueFont old_font = std::move(font_);
  const win::UniqueFont old_font_ansi = std::move(font_ansi_);
  MakeFonts();
  MakeLogo();
  for (const ControlSpec& spec : kControls) {
    const HWND child = children_[static_cast<std::size_t>(spec.id - 1)];
    if (child == nullptr) continue;
    SetWindowPos(child, nullptr, Scale(spec.left), Scale(spec.top), Scale(spec.width), Scale(spec.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(spec.ansi_charset ? font_ansi_.get() : font_.get()), TRUE);
    if (spec.kind == ControlKind::kLabel) FitLabel(spec);
  }
}

void FormWindow::FitLabel(const ControlSpec& spec) {
  const HWND label = children_[static_cast<std::size_t>(spec.id - 1)];
  const int text_width = TextWidth(label, spec.ansi_charset ? font_ansi_.get() : font_.get(),
                                   Wide(form_.control(spec.id).caption()));
  const int width = std::max(Scale(spec.width), text_width);
  RECT now{};
  GetWindowRect(label, &now);
  if (now.right - now.left != width) {
    SetWindowPos(label, nullptr, 0, 0, width, Scale(spec.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT FormWindow::OnControlColour(HDC dc, HWND control) {
  const ControlSpec& spec = *SpecOf(control);
  const COLORREF text = spec.font_color ? ToColorRef(*spec.font_color) : GetSysColor(COLOR_WINDOWTEXT);
  switch (spec.kind) {
    case ControlKind::kPanel:
      SetTextColor(dc, text);
      SetBkColor(dc, ToColorRef(kWhite));
      SetBkMode(dc, OPAQUE);
      return reinterpret_cast<LRESULT>(panel_ground_.get());
    case ControlKind::kLabel:
      SetTextColor(dc, text);
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(ground_.get());
    case ControlKind::kImage:
    case ControlKind::kCheckBox:
    case ControlKind::kPushButton:
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(ground_.get());
  }
  return reinterpret_cast<LRESULT>(ground_.get());
}

void FormWindow::OnCommand(int id, int code, HWND control) {
  // Only notifications from our own controls count; a WM_COMMAND of IDOK (1) without one is not the logo's.
  const ControlSpec* spec = SpecOf(control);
  if (spec == nullptr || spec->id != id) return;
  switch (spec->kind) {
    case ControlKind::kPushButton:
      // ADJOIN answers mouse releases only; Space on it ends here.
      if (code == BN_CLICKED && id != control_id::kAdjoinButton) {
        form_.DeliverClick(id);
        AfterEvent();
      }
      break;
    case ControlKind::kCheckBox:
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
        form_.control(id).set_checked(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
      }
      break;
    case ControlKind::kImage:
      if (code == STN_DBLCLK) {
        form_.DeliverDoubleClick(id);
        AfterEvent();
      }
      break;
    case ControlKind::kLabel:
    case ControlKind::kPanel:
      break;
  }
}

bool FormWindow::OnSetCursor(HWND over, int hit) {
  if (busy_) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  if (over != nullptr && over == children_[control_id::kTolvaLinkPic - 1] && hit == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return false;
}

LRESULT CALLBACK FormWindow::AdjoinProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR subclass_id, DWORD_PTR data) noexcept {
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // The button lets go of the mouse and looks released before the handler runs.
      const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
      auto* self = reinterpret_cast<FormWindow*>(data);
      try {
        self->OnAdjoinMouseUp(message, lparam);
      } catch (...) {
        self->AfterEscape();
      }
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &FormWindow::AdjoinProc, subclass_id);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

void FormWindow::OnAdjoinMouseUp(UINT message, LPARAM lparam) {
  const HWND button = children_[control_id::kAdjoinButton - 1];
  if (button == nullptr) return;
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  RECT client{};
  GetClientRect(button, &client);
  if (!PtInRect(&client, at)) return;  // released elsewhere after a press on the button
  const MouseButton which = message == WM_LBUTTONUP   ? MouseButton::kLeft
                            : message == WM_RBUTTONUP ? MouseButton::kRight
                                                      : MouseButton::kMiddle;
  form_.DeliverMouseUp(control_id::kAdjoinButton, which, at.x, at.y);
  AfterEvent();
}

void FormWindow::AfterEvent() {
  if (close_asked_ && hwnd_ != nullptr && !form_.handler_running()) {
    close_asked_ = false;
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  }
}

void FormWindow::AddFastSearchItem() {
  fast_search_ = ReadFastSearchSetting();
  const HMENU menu = GetSystemMenu(hwnd_, FALSE);
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (fast_search_ ? MF_CHECKED : MF_UNCHECKED), kFastSearchCommand,
              kFastSearchItem);
}

void FormWindow::OnFastSearchCommand() {
  // A search reads the choice once as it starts and keeps it to its end.
  if (form_.handler_running()) return;
  fast_search_ = !fast_search_;
  CheckMenuItem(GetSystemMenu(hwnd_, FALSE), kFastSearchCommand,
                MF_BYCOMMAND | (fast_search_ ? MF_CHECKED : MF_UNCHECKED));
  WriteFastSearchSetting(fast_search_);
}

void FormWindow::EnableFastSearchItem(bool enable) {
  if (hwnd_ == nullptr) return;
  EnableMenuItem(GetSystemMenu(hwnd_, FALSE), kFastSearchCommand,
                 MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

bool FormWindow::PreTranslateMessage(const MSG& message) {
  if (hwnd_ == nullptr || message.message != WM_KEYDOWN) return false;
  if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
  switch (message.wParam) {
    case VK_TAB: {
      if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
      const bool backwards = GetKeyState(VK_SHIFT) < 0;
      const HWND from = message.hwnd == hwnd_ ? nullptr : message.hwnd;
      const HWND next = GetNextDlgTabItem(hwnd_, from, backwards ? TRUE : FALSE);
      if (next != nullptr) SetFocus(next);
      SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      return true;
    }
    case VK_RETURN: {
      // Enter presses the focused push button as Space does; OnCommand keeps ADJOIN out of it.
      const ControlSpec* spec = SpecOf(message.hwnd);
      if (spec == nullptr || spec->kind != ControlKind::kPushButton) return false;
      SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(spec->id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(message.hwnd));
      return true;
    }
    default:
      return false;
  }
}

void FormWindow::ShowMessage(const std::string& text) { platform_.ShowMessage(text); }

void FormWindow::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // Let the window under the pointer choose its own cursor again at once, not at the next move.
  POINT at{};
  GetCursorPos(&at);
  const HWND under = WindowFromPoint(at);
  if (under != nullptr && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) {
    const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

void FormWindow::SearchStarted(int trials) {
  EnableFastSearchItem(false);
  trials_ = trials;
  taskbar_.Reset();
  if (trials <= 0 || hwnd_ == nullptr) return;
  // Held for this search only: the object must be gone before COM is, whatever else outlives it.
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(taskbar_.GetAddressOf()))) ||
      taskbar_ == nullptr || FAILED(taskbar_->HrInit())) {
    taskbar_.Reset();
    return;
  }
  taskbar_->SetProgressState(hwnd_, TBPF_NORMAL);
  taskbar_->SetProgressValue(hwnd_, 0, static_cast<ULONGLONG>(trials_));
}

void FormWindow::SearchProgress(int done) {
  if (taskbar_ != nullptr && hwnd_ != nullptr) {
    taskbar_->SetProgressValue(hwnd_, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(trials_));
  }
}

StopRequest FormWindow::PollStop() {
  bool cancel = false;
  bool quit = false;
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program is to end: the message loop ends once the handler is done, so the search ends now,
      // as for a close.
      PostQuitMessage(static_cast<int>(message.wParam));
      quit = true;
      break;
    }
    const bool ours = hwnd_ != nullptr && (message.hwnd == hwnd_ || IsChild(hwnd_, message.hwnd));
    // Esc comes as WM_SYSKEYDOWN, Alt not held, when the window is active and no control has the
    // focus; Alt+Esc is the system's, to switch windows.
    const bool escape = message.wParam == VK_ESCAPE &&
                        (message.message == WM_KEYDOWN ||
                         (message.message == WM_SYSKEYDOWN && (message.lParam & kAltHeld) == 0));
    if (escape && ours) {
      cancel = true;
      continue;
    }
    // Dropped, so that every trial judges with the boxes as they were when the search began.
    if (ours && ChangesAControl(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (close_asked_ || quit) return StopRequest::kClose;
  return cancel ? StopRequest::kCancel : StopRequest::kNone;
}

void FormWindow::SearchEnded() {
  EnableFastSearchItem(true);
  if (taskbar_ != nullptr && hwnd_ != nullptr) taskbar_->SetProgressState(hwnd_, TBPF_NOPROGRESS);
  taskbar_.Reset();
  trials_ = 0;
}

}  // namespace quorvil
