// quorvil-driver's message boxes and dialogs' buttons: a box waited for and read (its text, icon,
// buttons and owner), its OK, Yes or No pressed (the journal's question is answered so), a box gone,
// and any button of a visible dialog pressed by its ID.

#include <windows.h>

#include <string>
#include <vector>

#include "driver_base_win.h"

namespace quorvil::driver {
namespace {

// What a box's children add up to: the visible non-empty texts and the visible buttons' captions,
// both in enumeration order, and whether a visible icon static holds an icon.
struct BoxParts {
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  bool icon = false;
};

// Called for each descendant of the box, with data pointing at the BoxParts being filled. It
// always returns TRUE, so the enumeration never stops early. Windows of other classes are ignored.
BOOL CALLBACK CollectBoxPart(HWND child, LPARAM data) {
  auto& parts = *reinterpret_cast<BoxParts*>(data);
  const std::string window_class = ClassOf(child);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
  if (SameClass(window_class, "Button")) {
    if (IsWindowVisible(child)) parts.buttons.push_back(TextOf(child));
  } else if (SameClass(window_class, "Static")) {
    // SS_ICON is a value inside SS_TYPEMASK, not a flag, so the masked style must equal it
    // exactly.
    if ((style & SS_TYPEMASK) == SS_ICON) {
      DWORD_PTR icon = 0;
      // If the send goes unanswered, icon stays 0 and the box reads as having no icon.
      SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &icon);
      if (IsWindowVisible(child) && icon != 0) parts.icon = true;
    } else {
      const std::string text = TextOf(child);
      if (!text.empty() && IsWindowVisible(child)) parts.texts.push_back(text);
    }
  }
  return TRUE;
}

int ClickOk(const std::wstring& caption) {
  // #32770 is the dialog class that message boxes use.
  const HWND box = FindVisible(L"#32770", caption);
  const HWND ok = box != nullptr ? GetDlgItem(box, IDOK) : nullptr;
  if (ok == nullptr) {
    Print("clicked: none");
    return Fail(kProgramFault,
                std::string("looked for the OK button of a message box captioned ") + Quoted(Utf8(caption)) +
                    ", found " +
                    (box == nullptr ? "no such box (" + VisibleWindows() + ")" : "the box without one"));
  }
  // The caption is read before the click, because the click may close the box and take the button
  // with it.
  const std::string text = TextOf(ok);
  // Posting rather than sending returns at once, without waiting for the box to handle the click
  // and close.
  PostMessageW(ok, BM_CLICK, 0, 0);
  Print("clicked: " + text);
  return 0;
}

// A question box's Yes (IDYES) or No (IDNO) button, pressed as click-ok presses OK.
int ClickAnswer(const std::wstring& caption, int id) {
  const HWND box = FindVisible(L"#32770", caption);
  const HWND button = box != nullptr ? GetDlgItem(box, id) : nullptr;
  if (button == nullptr) {
    Print("clicked: none");
    return Fail(kProgramFault,
                std::string("looked for the ") + (id == IDYES ? "Yes" : "No") +
                    " button of a box captioned " + Quoted(Utf8(caption)) + ", found " +
                    (box == nullptr ? "no such box (" + VisibleWindows() + ")" : "the box without one"));
  }
  const std::string text = TextOf(button);
  PostMessageW(button, BM_CLICK, 0, 0);
  Print("clicked: " + text);
  return 0;
}

// Looks only once, at the moment of the call; a box that appears a moment later is not seen.
int NoBox(const Args& a) {
  const bool none = FindVisible(L"#32770", a.Text(1)) == nullptr;
  Print(std::string("box: ") + (none ? "none" : "found"));
  return none ? kDone
              : Fail(kProgramFault,
                     "looked for no message box captioned " + Quoted(Utf8(a.Text(1))) + ", found one");
}

// After the time is up WaitFor looks once more, so a box that closes right at the deadline still
// counts as gone. The reason line shows the timeout as typed.
int WaitGone(const Args& a) {
  const bool gone = WaitFor(a.Ms(2), [&] { return FindVisible(L"#32770", a.Text(1)) == nullptr; });
  Print(std::string("box: ") + (gone ? "gone" : "still there"));
  return gone ? kDone
              : Fail(kProgramFault, "waited " + Utf8(a.Text(2)) + " ms for no message box captioned " +
                                        Quoted(Utf8(a.Text(1))) + ", one is still there");
}

// The ID is read as decimal, so "1" is IDOK and "2" is IDCANCEL, while "0x1" reads as 0.
int PostButton(const Args& a) {
  const HWND dialog = FindVisible(L"#32770", a.Text(1));
  const HWND button = dialog != nullptr ? GetDlgItem(dialog, a.Int(2)) : nullptr;
  if (button == nullptr) {
    return Fail(kProgramFault,
                "looked for button " + Utf8(a.Text(2)) + " of a dialog captioned " + Quoted(Utf8(a.Text(1))) +
                    ", found " + (dialog == nullptr ? "no such dialog (" + VisibleWindows() + ")" : "none"));
  }
  const std::string text = TextOf(button);
  PostMessageW(button, BM_CLICK, 0, 0);
  Print("clicked: " + text);
  return 0;
}

// The second field is the least number of arguments. Capture-free lambdas convert to the run
// function pointer, which lets the table be constexpr.
constexpr Command kCommands[] = {
    {L"wait-box", 2,
     "<caption> <timeout-ms>: a message box (#32770) with that caption: text, icon, buttons, owner and "
     "whether the owner is enabled",
     [](const Args& a) { return WaitBox(a.Text(1), a.Ms(2)); }},
    {L"no-box", 1, "<caption>: fails if such a box is visible now", &NoBox},
    {L"click-ok", 1, "<caption>: presses the box's OK button (posted BM_CLICK)",
     [](const Args& a) { return ClickOk(a.Text(1)); }},
    {L"click-yes", 1, "<caption>: presses a question box's Yes button (posted BM_CLICK)",
     [](const Args& a) { return ClickAnswer(a.Text(1), IDYES); }},
    {L"click-no", 1, "<caption>: presses a question box's No button (posted BM_CLICK)",
     [](const Args& a) { return ClickAnswer(a.Text(1), IDNO); }},
    {L"wait-gone", 2, "<caption> <timeout-ms>: waits until no visible box has that caption", &WaitGone},
    {L"post-button", 2,
     "<caption> <id>: posted BM_CLICK to button <id> of the visible dialog (#32770) with that caption",
     &PostButton},
};

}  // namespace

// With a timeout of 0, WaitFor looks twice in a row, which is how time-mouseup reads a box it has
// just seen. Texts are joined with " | ", so "Saved." and "Continue?" print as "Saved. |
// Continue?", and buttons are joined with spaces. owner-enabled shows whether the box has disabled
// its owner, and is printed only when there is an owner.
int WaitBox(const std::wstring& caption, DWORD timeout_ms) {
  const HWND box = WaitFor(timeout_ms, [&] { return FindVisible(L"#32770", caption); });
  if (box == nullptr) {
    Print("box: none");
    return Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for a message box captioned " +
                                   Quoted(Utf8(caption)) + ", found none (" + VisibleWindows() + ")");
  }
  BoxParts parts;
  EnumChildWindows(box, &CollectBoxPart, reinterpret_cast<LPARAM>(&parts));
  std::string text;
  for (const std::string& t : parts.texts) text += (text.empty() ? "" : " | ") + t;
  std::string buttons;
  for (const std::string& b : parts.buttons) buttons += (buttons.empty() ? "" : " ") + b;
  const HWND owner = GetWindow(box, GW_OWNER);
  Print("box: found");
  Print("caption: " + TextOf(box));
  Print("text: " + text);
  Print(std::string("icon: ") + (parts.icon ? "present" : "none"));
  Print("buttons: " + buttons);
  Print("owner: " + (owner != nullptr ? TextOf(owner) : std::string("(none)")));
  if (owner != nullptr) Print(std::string("owner-enabled: ") + (IsWindowEnabled(owner) ? "yes" : "no"));
  return 0;
}

// The span views the static array, so it stays valid for the whole run.
std::span<const Command> BoxCommands() { return kCommands; }

}  // namespace quorvil::driver
