#include "menu/adjoin_key_dialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "menu/adjoin_key.h"
#include "menu/adjoin_key_win.h"
#include "menu/dialog_win.h"
#include "ui/application_title.h"
#include "win/dpi_win.h"
#include "win/font_face.h"
#include "win/font_win.h"
#include "win/text_win.h"
#include "win/unique_handle.h"
#include "win/window_instance.h"

namespace quorvil {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The layout at 96 dpi.
constexpr int kMargin = 8;
constexpr int kTextWidth = 300;
constexpr int kKeyHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

struct Dialog : DialogFrame {
  std::uint32_t shown = 0;
  const KeyChooser* choose = nullptr;
  HWND text = nullptr;
  HWND key = nullptr;
  HWND warning = nullptr;  // the AltGr line, empty for a key without the trouble
  HWND buttons[3] = {};    // OK, No key, Cancel, left to right
  win::UniqueFont font;
};

// The line's height when it wraps at the dialog's width.
int TextHeight(const Dialog& d) {
  const win::UniqueWindowDc dc = win::GetClientDc(d.text);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), d.font.get());
  RECT area{0, 0, d.Scale(kTextWidth), 0};
  DrawTextW(dc.get(), kAdjoinKeyLine, -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return static_cast<int>(area.bottom - area.top);
}

std::wstring WarningFor(std::uint32_t value) {
  const std::optional<std::string> warning = AltGrWarning(value, &LayoutKeyName);
  return warning ? win::ToUtf16(*warning) : std::wstring();
}

// The size of `text` on one line in the dialog's font.
SIZE LineSize(const Dialog& d, const std::wstring& text) {
  const win::UniqueWindowDc dc = win::GetClientDc(d.warning);
  const win::UniqueSelection selected = win::SelectInto(dc.get(), d.font.get());
  RECT area{0, 0, 0, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &area, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return {area.right - area.left, area.bottom - area.top};
}

// How wide the AltGr line needs the dialog: as wide as the line shown, and at least as the line for a
// wide letter, so that choosing another key seldom resizes the dialog.
int WarningWidth(const Dialog& d) {
  const std::wstring shown = WarningFor(static_cast<std::uint32_t>(SendMessageW(d.key, HKM_GETHOTKEY, 0, 0)));
  const int wide_letter = LineSize(d, WarningFor(kHotKeyControl << 8 | kHotKeyAlt << 8 | 'W')).cx;
  return std::max(wide_letter, static_cast<int>(LineSize(d, shown).cx));
}

// Every child in its place for the current density, the dialog sized around them.
void Layout(Dialog& d) {
  d.font = MakeFont(AdjoinKeyFont(d.dpi));
  SetFont(d.font.get(), {d.text, d.key, d.warning, d.buttons[0], d.buttons[1], d.buttons[2]});
  const int margin = d.Scale(kMargin);
  const int button_width = d.Scale(kButtonWidth);
  const int button_height = d.Scale(kButtonHeight);
  const int text_height = TextHeight(d);
  const int width = std::max({d.Scale(kTextWidth), 3 * button_width + 2 * margin, WarningWidth(d)});
  SetWindowPos(d.text, nullptr, margin, margin, width, text_height, SWP_NOZORDER | SWP_NOACTIVATE);
  const int key_top = 2 * margin + text_height;
  SetWindowPos(d.key, nullptr, margin, key_top, width, d.Scale(kKeyHeight), SWP_NOZORDER | SWP_NOACTIVATE);
  // The AltGr line's room is kept whether it shows or not, so the dialog keeps its height.
  const int warning_top = key_top + d.Scale(kKeyHeight) + margin;
  const int warning_height = LineSize(d, L"Ctrl+Alt+W").cy;
  SetWindowPos(d.warning, nullptr, margin, warning_top, width, warning_height, SWP_NOZORDER | SWP_NOACTIVATE);
  const int button_top = warning_top + warning_height + 2 * margin;
  for (int i = 0; i < 3; ++i) {
    SetWindowPos(d.buttons[i], nullptr, margin + width - (3 - i) * button_width - (2 - i) * margin,
                 button_top, button_width, button_height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const RECT client{0, 0, width + 2 * margin, button_top + button_height + margin};
  const RECT outer = dpi::WithFrame(client, d.dpi, kStyle, kExStyle);
  PlaceOnOwner(d.window, outer.right - outer.left, outer.bottom - outer.top);
}

// The AltGr line for the key the control shows now; the dialog grows first where the line is wider.
void ShowWarning(Dialog& d) {
  RECT line{};
  GetClientRect(d.warning, &line);
  if (WarningWidth(d) > line.right) Layout(d);
  SetWindowTextW(d.warning,
                 WarningFor(static_cast<std::uint32_t>(SendMessageW(d.key, HKM_GETHOTKEY, 0, 0))).c_str());
}

void OnInit(Dialog& d, HWND window) {
  d.Begin(window, kAdjoinKeyTitle);
  auto child = [&](const wchar_t* window_class, const wchar_t* text, DWORD style, int id) {
    return d.Child(0, window_class, text, style, id);
  };
  d.text = child(WC_STATICW, kAdjoinKeyLine, SS_LEFT | SS_NOPREFIX, kAdjoinKeyTextId);
  d.key = child(HOTKEY_CLASSW, nullptr, WS_BORDER | WS_TABSTOP, kAdjoinKeyControlId);
  d.buttons[0] = child(WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, kAdjoinKeyOkId);
  d.buttons[1] = child(WC_BUTTONW, L"No key", WS_TABSTOP | BS_PUSHBUTTON, kAdjoinKeyNoKeyId);
  d.buttons[2] = child(WC_BUTTONW, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, kAdjoinKeyCancelId);
  d.warning = child(WC_STATICW, nullptr, SS_LEFT | SS_NOPREFIX, kAdjoinKeyWarningId);
  SendMessageW(d.key, HKM_SETHOTKEY, d.shown & 0xFFFF, 0);
  Layout(d);
  ShowWarning(d);
  SetFocus(d.key);
}

// OK: the key typed, refused with a box that says why (the dialog stays open), or taken.
void OnOk(const Dialog& d) {
  const auto value = static_cast<std::uint32_t>(SendMessageW(d.key, HKM_GETHOTKEY, 0, 0) & 0xFFFF);
  const std::optional<std::string> refusal = (*d.choose)(value);
  if (!refusal) {
    EndDialog(d.window, static_cast<INT_PTR>(KeyChoice::kChosen));
    return;
  }
  MessageBoxW(d.window, win::ToUtf16(*refusal).c_str(), win::ToUtf16(kApplicationTitle).c_str(),
              MB_OK | MB_ICONWARNING);
  SetFocus(d.key);
}

// `d`: null before WM_INITDIALOG.
INT_PTR OnMessage(Dialog* d, HWND window, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(*d, window);
      return FALSE;  // the focus is set
    case WM_DPICHANGED:
      if (d != nullptr) {
        d->DpiChanged(wparam);
        Layout(*d);
      }
      return TRUE;
    case WM_COMMAND:
      // The hot-key control says EN_CHANGE as the user types a key.
      if (d != nullptr && LOWORD(wparam) == kAdjoinKeyControlId && HIWORD(wparam) == EN_CHANGE) {
        ShowWarning(*d);
        return TRUE;
      }
      if (d == nullptr || HIWORD(wparam) != BN_CLICKED) return FALSE;
      switch (LOWORD(wparam)) {
        case kAdjoinKeyOkId:  // OK, or Enter
          OnOk(*d);
          return TRUE;
        case kAdjoinKeyNoKeyId:
          EndDialog(window, static_cast<INT_PTR>(KeyChoice::kNoKey));
          return TRUE;
        case kAdjoinKeyCancelId:  // Cancel, Esc, or the close box
          EndDialog(window, static_cast<INT_PTR>(KeyChoice::kCancelled));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

FontRequest AdjoinKeyFont(UINT dpi) {
  constexpr int kHeight = 11;  // pixels at 96 dpi: 8 point
  return {.face = "MS Shell Dlg 2", .look_alikes = kSansLookAlikes, .height = dpi::Scale(kHeight, dpi)};
}

KeyChoice ShowAdjoinKeyDialog(HWND owner, std::uint32_t shown, const KeyChooser& choose) {
  Dialog dialog;
  dialog.shown = shown;
  dialog.choose = &choose;
  // An exception in a handler ends the dialog as cancelled and is thrown again here once it has closed.
  constexpr auto kCancelled = static_cast<INT_PTR>(KeyChoice::kCancelled);
  const INT_PTR ended = RunGuardedDialog<Dialog, &OnMessage, kCancelled>(owner, kStyle, kExStyle, dialog);
  return ended == static_cast<INT_PTR>(KeyChoice::kChosen) || ended == static_cast<INT_PTR>(KeyChoice::kNoKey)
             ? static_cast<KeyChoice>(ended)
             : KeyChoice::kCancelled;
}

}  // namespace quorvil
