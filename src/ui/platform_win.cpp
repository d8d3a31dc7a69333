#include "ui/platform_win.h"

#include <shellapi.h>

#include "host/dispatch_win.h"
#include "ui/application_title.h"
#include "ui/error_text.h"
#include "win/text_win.h"

namespace quorvil {

HWND Win32Platform::Owner() const {
  return box_owner_ != nullptr && IsWindow(box_owner_) ? box_owner_ : nullptr;
}

void Win32Platform::ShowBox(BoxKind kind, const std::string& text, BoxFront front) {
  const HWND owner = Owner();
  if (front.flash && owner != nullptr) {
    // Until the window is in front: the system stops it then.
    FLASHWINFO flash{sizeof flash, owner, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
  }
  const UINT icon = kind == BoxKind::kError ? MB_ICONSTOP : 0;
  const UINT to_front = front.set_foreground ? MB_SETFOREGROUND : 0;
  MessageBoxW(owner, win::ToUtf16(text).c_str(), win::ToUtf16(kApplicationTitle).c_str(),
              MB_OK | icon | to_front);
}

bool Win32Platform::OwnWindowInFront() {
  const HWND front = GetForegroundWindow();
  DWORD process = 0;
  if (front == nullptr || GetWindowThreadProcessId(front, &process) == 0) return false;
  return process == GetCurrentProcessId();
}

void Win32Platform::BringBoxForward() {
  // A box over one of the dialogs is the popup last active, not the dialog it is over.
  const HWND owner = Owner();
  if (owner != nullptr) SetForegroundWindow(GetLastActivePopup(owner));
}

void Win32Platform::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void Win32Platform::OpenDocument(const std::string& document) {
  ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

host::DispatchPtr Win32Platform::CreateObject(const std::string& prog_id) {
  return host::CreateDispatchFromProgId(win::ToUtf16(prog_id));
}

LocalTime Win32Platform::Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

bool Win32Platform::AskYesNo(const std::string& text) {
  return MessageBoxW(Owner(), win::ToUtf16(text).c_str(), win::ToUtf16(kApplicationTitle).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ReportEscaped(Platform& report) noexcept {
  try {
    report.ShowError(HandledErrorText());
  } catch (...) {  // nothing is left that could report it
  }
}

}  // namespace quorvil
