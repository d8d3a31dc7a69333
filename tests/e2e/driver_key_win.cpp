// quorvil-driver's commands on the adjoin key: its dialog read (owner, the hot-key control's value and
// place, its lines and buttons, whether they fit), a value given to its hot-key control, and a hot key
// held by the driver as another program would hold it.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "driver_base_win.h"
#include "menu/adjoin_key.h"
#include "menu/adjoin_key_dialog_win.h"
#include "win/font_win.h"
#include "win/unique_handle.h"
#include "window/controls.h"

namespace quorvil::driver {
namespace {

// Name of the manual-reset event that links the two commands: a blocked hold-key run waits on it,
// and a release-key run finds the same kernel object by this name and sets it.
constexpr wchar_t kReleaseKeyEvent[] = L"QuorvilDriverReleaseKey";

// Looks only for a visible window of the standard dialog class #32770 that carries the adjoin
// key's title, so a hidden or differently titled dialog counts as none.
HWND KeyDialog() { return FindVisible(L"#32770", quorvil::kAdjoinKeyTitle); }

// Shared failure for both commands that need the dialog. timeout_ms only goes into the message,
// which is why SetHotKey, which does not wait, passes 0. "dialog: none" is printed first so the
// output has a dialog line either way.
int NoKeyDialog(DWORD timeout_ms) {
  Print("dialog: none");
  return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for the dialog captioned " +
                                 Quoted(Utf8(quorvil::kAdjoinKeyTitle)) + ", found none (" +
                                 VisibleWindows() + ")");
}

// Prints every reading before deciding, so a failing run still shows all the measurements; kDone
// comes back only when the children lie inside the client area and both lines fit.
int ReadKeyDialog(DWORD timeout_ms) {
  const HWND dialog = WaitFor(timeout_ms, KeyDialog);
  if (dialog == nullptr) return NoKeyDialog(timeout_ms);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  // The owner is named "the main window" only when it is the visible window with the program's
  // caption; any other owner is shown by its own text.
  Print(std::string("owner: ") + (owner != nullptr && owner == FindVisible(nullptr, Wide(kWindow.caption))
                                      ? "the main window"
                                      : Quoted(TextOf(owner))));
  DWORD_PTR value = 0;
  const HWND key = GetDlgItem(dialog, quorvil::kAdjoinKeyControlId);
  if (key == nullptr ||
      SendMessageTimeoutW(key, HKM_GETHOTKEY, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &value) == 0) {
    return Fail(kProgramFault,
                "asked the dialog's hot-key control for its key, found no control or no answer");
  }
  // The reply's low byte is the virtual-key code and the next byte the modifier flags; anything
  // above the low word is dropped.
  Print("key: " + Hex(static_cast<unsigned long>(value & 0xFFFF)));
  RECT key_rect{};
  GetWindowRect(key, &key_rect);
  // Centre in screen coordinates: a control from (100,200) to (300,224) prints "key point: 200
  // 212".
  Print("key point: " + std::to_string((key_rect.left + key_rect.right) / 2) + " " +
        std::to_string((key_rect.top + key_rect.bottom) / 2));
  const HWND line = GetDlgItem(dialog, quorvil::kAdjoinKeyTextId);
  Print("line: " + TextOf(line));
  std::string buttons;
  // Button texts in a fixed order, OK, no key, cancel, joined by "|".
  for (const int id : {quorvil::kAdjoinKeyOkId, quorvil::kAdjoinKeyNoKeyId, quorvil::kAdjoinKeyCancelId}) {
    buttons += (buttons.empty() ? "" : "|") + TextOf(GetDlgItem(dialog, id));
  }
  Print("buttons: " + buttons);
  // Every child inside the client area, and the line tall enough for its text wrapped at its width,
  // in the dialog's font made again here (a font does not cross processes).
  RECT client{};
  GetClientRect(dialog, &client);
  bool inside = true;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates; mapping both corners into the dialog's client space
    // makes them comparable with the client rect, whose origin is (0,0).
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    inside = inside && r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
  }
  RECT line_rect{};
  GetClientRect(line, &line_rect);
  const quorvil::win::UniqueFont font = quorvil::MakeFont(quorvil::AdjoinKeyFont(DriverDpi()));
  const quorvil::win::UniqueWindowDc screen = quorvil::win::GetClientDc(nullptr);
  const quorvil::win::UniqueSelection selected = quorvil::win::SelectInto(screen.get(), font.get());
  // With DT_CALCRECT and DT_WORDBREAK, DrawTextW keeps this width and only measures, setting
  // bottom to the wrapped height. The right edge is checked too, because one unbreakable word can
  // widen the result.
  RECT needed{0, 0, line_rect.right, 0};
  const std::wstring text = Wide(TextOf(line));
  DrawTextW(screen.get(), text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const bool fits = needed.bottom <= line_rect.bottom && needed.right <= line_rect.right;
  // The AltGr line on one line: its text's width and height within its control.
  const HWND warning = GetDlgItem(dialog, quorvil::kAdjoinKeyWarningId);
  RECT warning_rect{};
  GetClientRect(warning, &warning_rect);
  const std::wstring warning_text = Wide(TextOf(warning));
  RECT warning_needed{0, 0, 0, 0};
  // Starting from a zero-size rect, DT_SINGLELINE makes the calculation widen it to the whole
  // text. An empty warning is measured as "W", so the control must still hold one character.
  DrawTextW(screen.get(), warning_text.empty() ? L"W" : warning_text.c_str(), -1, &warning_needed,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // A missing warning control fails the check whatever was measured.
  const bool warning_fits = warning != nullptr && warning_needed.right <= warning_rect.right &&
                            warning_needed.bottom <= warning_rect.bottom;
  Print("warning: " + Utf8(warning_text));
  Print(std::string("inside: ") + (inside ? "yes" : "no"));
  Print(std::string("line fits: ") + (fits ? "yes" : "no") + " (" + std::to_string(needed.bottom) + " of " +
        std::to_string(line_rect.bottom) + " pixels high)");
  Print(std::string("warning fits: ") + (warning_fits ? "yes" : "no") + " (" +
        std::to_string(warning_needed.right) + " x " + std::to_string(warning_needed.bottom) + " of " +
        std::to_string(warning_rect.right) + " x " + std::to_string(warning_rect.bottom) + " pixels)");
  return inside && fits && warning_fits
             ? kDone
             : Fail(kProgramFault, "the dialog's children or its lines do not fit it");
}

int SetHotKey(unsigned value) {
  const HWND dialog = KeyDialog();
  if (dialog == nullptr) return NoKeyDialog(0);
  DWORD_PTR ignored = 0;
  const HWND key = GetDlgItem(dialog, quorvil::kAdjoinKeyControlId);
  // Only the low word goes to the control: the key code in the low byte and the flags in the next
  // byte, the same layout HKM_GETHOTKEY reports.
  if (key == nullptr || SendMessageTimeoutW(key, HKM_SETHOTKEY, value & 0xFFFF, 0, SMTO_NORMAL,
                                            kSendTimeoutMs, &ignored) == 0) {
    return Fail(kProgramFault, "gave the dialog's hot-key control a key, found no control or no answer");
  }
  Print("key: " + Hex(value));
  return kDone;
}

int HoldKey(unsigned value, DWORD timeout_ms) {
  // The same split as the control's value: 0x0341 gives key_code 0x41 and flags 0x03, which
  // Modifiers() turns into RegisterHotKey's modifiers.
  const quorvil::AdjoinKey key{.key_code = value & 0xFF, .flags = (value >> 8) & 0xFF};
  // Manual-reset and initially unset. It is made before the key is registered, so a release-key
  // run started after "held: yes" can already open it.
  const quorvil::win::UniqueKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, kReleaseKeyEvent));
  if (!release) return Fail(kEnvironment, "cannot make the event " + Utf8(kReleaseKeyEvent));
  // A null window ties hot key id 1 to this thread. The call fails when another thread or program
  // already holds the same combination.
  if (!RegisterHotKey(nullptr, 1, key.Modifiers() | quorvil::kModNoRepeat, key.key_code)) {
    Print("held: no");
    return Fail(kProgramFault,
                "RegisterHotKey of " + Hex(value) + " failed, error " + std::to_string(GetLastError()));
  }
  Print("held: yes");
  // Either a set event or the timeout ends the hold. The key is unregistered in both cases, and
  // both return kDone.
  const bool released = WaitForSingleObject(release.get(), timeout_ms) == WAIT_OBJECT_0;
  UnregisterHotKey(nullptr, 1);
  Print(std::string("released: ") + (released ? "asked" : "at the timeout"));
  return kDone;
}

int ReleaseKey() {
  // Only opens the event, so it fails when no hold-key run is alive. SetEvent needs no more than
  // EVENT_MODIFY_STATE.
  const quorvil::win::UniqueKernelHandle release(OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseKeyEvent));
  if (!release) return Fail(kProgramFault, "looked for a hold-key to end, found none");
  SetEvent(release.get());
  Print("released: yes");
  return kDone;
}

// The number after each name matches the count of <required> arguments in its help text. Arguments
// are read from index 1.
constexpr Command kCommands[] = {
    {L"key-dialog", 1,
     "<timeout-ms>: waits for the adjoin key's dialog: its owner, the hot-key control's value and its "
     "centre on the screen (\"key point: X Y\"), its line, its AltGr line (empty when none shows), its "
     "buttons, and whether every child lies within it and both lines fit their text at the driver's DPI",
     [](const Args& a) { return ReadKeyDialog(a.Ms(1)); }},
    {L"set-hot-key", 1, "<value>: gives the dialog's hot-key control that value (HKM_SETHOTKEY)",
     [](const Args& a) { return SetHotKey(a.Value(1)); }},
    {L"hold-key", 2,
     "<value> <timeout-ms>: registers the hot key of the hot-key control's <value> for the driver's own "
     "thread, as another program would hold it, prints \"held: yes\", and holds it until release-key or "
     "the timeout",
     [](const Args& a) { return HoldKey(a.Value(1), a.Ms(2)); }},
    {L"release-key", 0, "ends a hold-key", [](const Args&) { return ReleaseKey(); }},
};

}  // namespace

std::span<const Command> KeyCommands() { return kCommands; }

}  // namespace quorvil::driver
