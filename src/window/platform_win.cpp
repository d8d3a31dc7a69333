#include "window/platform_win.h"

#include <shellapi.h>

#include "host/dispatch_win.h"
#include "ui/error_text.h"
#include "win/text_win.h"
#include "window/controls.h"

namespace quorvil {

void Win32Platform::Box(const std::string& text, UINT icon) {
  const HWND owner = box_owner_ != nullptr && IsWindow(box_owner_) ? box_owner_ : nullptr;
  MessageBoxW(owner, win::ToUtf16(text).c_str(), win::ToUtf16(kWindow.title).c_str(), MB_OK | icon);
}

void Win32Platform::ShowMessage(const std::string& text) { Box(text, 0); }

void Win32Platform::ShowError(const std::string& text) { Box(text, MB_ICONSTOP); }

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
  const HWND owner = box_owner_ != nullptr && IsWindow(box_owner_) ? box_owner_ : nullptr;
  return MessageBoxW(owner, win::ToUtf16(text).c_str(), win::ToUtf16(kWindow.title).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ReportEscaped(Platform& report) noexcept {
  try {
    report.ShowError(HandledErrorText());
  } catch (...) {  // nothing is left that could report it
  }
}

}  // namespace quorvil
