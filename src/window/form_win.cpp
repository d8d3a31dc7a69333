#include "window/form_win.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "win/dpi_win.h"
#include "win/text_win.h"
#include "win/window_instance.h"
#include "window/child_window_win.h"
#include "window/panel_win.h"

namespace quorvil {

namespace {

constexpr wchar_t kClassName[] = L"QuorvilMainWindow";
// Caption, system menu, sizing frame, minimise and maximise boxes.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;

// The outer size at `dpi`: the size the window has at 96 dpi, its client area scaled.
SIZE OuterSize(UINT dpi) {
  return dpi::OuterSize(SIZE{kWindow.outer_width, kWindow.outer_height}, dpi, kStyle, kExStyle);
}

static_assert(kWindow.layout_dpi == static_cast<int>(dpi::kLayout));

std::wstring Wide(std::string_view text) { return win::ToUtf16(text); }

}  // namespace

FormWindow::FormWindow(Win32Platform& platform, LinkState& link, HINSTANCE instance)
    : platform_(platform),
      instance_(instance),
      feedback_(platform, system_menu_),
      form_(platform, feedback_, link) {
  system_menu_.ShowPressesOf(form_.presses());
  system_menu_.ReadCornersWith([this](std::size_t place) { form_.DeliverRefusingCorners(place); });
}

// The child windows draw with the fonts, brushes and logo, which the members free after this.
FormWindow::~FormWindow() { Destroy(); }

int FormWindow::Scale(int pixels_at_96) const { return dpi::Scale(pixels_at_96, dpi_); }

HWND FormWindow::Child(int id) const {
  if (id < 1 || id > kControlCount) return nullptr;
  return children_[ControlIndex(id)];
}

const ControlSpec* FormWindow::SpecOf(HWND control) const {
  if (control == nullptr) return nullptr;
  const int id = GetDlgCtrlID(control);
  return Child(id) == control ? &ControlSpecOf(id) : nullptr;
}

bool FormWindow::Create() {
  WNDCLASSEXW window_class{};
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
  if (!win::RegisterGuardedClass<FormWindow, &FormWindow::OnWindowMessage, &FormWindow::AfterEscape>(
          window_class)) {
    return false;
  }

  // The window's place and size are at 96 dpi; on a denser primary monitor they grow with it, as
  // Windows itself would place a program that knew nothing of DPI.
  const UINT dpi = dpi::At(POINT{kWindow.left, kWindow.top});
  const SIZE size = OuterSize(dpi);
  // Kept on top from the start when so remembered; off, the window is as it always was.
  system_menu_.Load();
  adjoin_key_.Load();
  const DWORD ex_style = kExStyle | (system_menu_.keep_on_top() ? WS_EX_TOPMOST : 0);
  CreateWindowExW(ex_style, kClassName, Wide(kWindow.caption).c_str(), kStyle, dpi::Scale(kWindow.left, dpi),
                  dpi::Scale(kWindow.top, dpi), size.cx, size.cy, nullptr, nullptr, instance_, this);
  return hwnd_ != nullptr;
}

void FormWindow::Show(int show_command) {
  if (hwnd_ == nullptr) return;
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  // The remembered key is asked for now.
  if (adjoin_key_.WindowShown()) system_menu_.ShowAdjoinKeyItem();
}

void FormWindow::Destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

LRESULT FormWindow::OnWindowMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    hwnd_ = hwnd;
    feedback_.set_window(hwnd);
    platform_.set_box_owner(hwnd);
  }
  if (message == WM_NCDESTROY) {
    platform_.set_box_owner(nullptr);
    feedback_.set_window(nullptr);
    system_menu_.Uninstall();
    adjoin_key_.set_window(nullptr);
    hwnd_ = nullptr;
    tooltip_ = nullptr;
    last_focus_ = nullptr;
    children_.fill(nullptr);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return HandleMessage(message, wparam, lparam);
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
      if (system_menu_.OnCommand(wparam, form_.handler_running())) return 0;
      break;

    case WM_HOTKEY: {
      // With a box or a dialog of Quorvil's open it comes forward; within a handler a running search
      // is asked to stop; else the key's press runs.
      const auto press = [this] {
        if (form_.DeliverAdjoinKey(system_menu_.dialog_open()) != KeyAnswer::kPress) return false;
        AfterEvent();
        return true;
      };
      if (adjoin_key_.OnHotKey(wparam, press)) return 0;
      break;
    }

    case WM_CLOSE:
      // An editor call can let messages through while a handler waits on it.
      if (form_.handler_running()) {
        feedback_.AskToClose();  // also stops a running search at its next trial
        return 0;
      }
      DestroyWindow(hwnd_);
      return 0;

    case WM_DESTROY:
      // The controls' windows are still there: their names go before they do.
      screen_reader_names_.Clear();
      adjoin_key_.Release();
      for (Control* control : form_.controls()) control->on_caption_changed = nullptr;
      PostQuitMessage(0);
      return 0;

    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void FormWindow::OnCreate() {
  dpi_ = dpi::OfWindow(hwnd_);
  ground_.Reset(CreateSolidBrush(ToColorRef(kWindow.background)));
  panel_ground_.Reset(CreateSolidBrush(ToColorRef(kWhite)));
  logo_source_.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

  CreateControls();
  screen_reader_names_.Apply(children_);
  CreateTooltips();
  Layout();
  adjoin_key_.set_window(hwnd_);
  system_menu_.Install(hwnd_);

  // Windows may have placed the window on a monitor of another density than the one asked for.
  const SIZE size = OuterSize(dpi_);
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  if (outer.right - outer.left != size.cx || outer.bottom - outer.top != size.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  for (Control* control : form_.controls()) {
    control->on_caption_changed = [this](const Control& changed) {
      const HWND child = Child(changed.spec().id);
      if (child == nullptr) return;
      SetWindowTextW(child, Wide(changed.caption()).c_str());
      if (changed.spec().kind == ControlKind::kLabel) FitLabel(changed.spec());
    };
  }

  form_.DeliverCreate();
  AfterEvent();
}

void FormWindow::AfterEvent() {
  if (hwnd_ != nullptr && !form_.handler_running() && feedback_.TakeCloseRequest()) {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  }
}

}  // namespace quorvil
