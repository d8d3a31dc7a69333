#pragma once
// Platform on Win32: message boxes, the shell, COM object creation and the end of the message loop.

#include <windows.h>

#include <string>

#include "journal/journal_files_win.h"
#include "ui/platform.h"

namespace quorvil {

class Win32Platform : public Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  void ShowBox(BoxKind kind, const std::string& text, BoxFront front) override;
  bool OwnWindowInFront() override;
  void BringBoxForward() override;
  void Terminate() override;
  void OpenDocument(const std::string& document) override;
  host::DispatchPtr CreateObject(const std::string& prog_id) override;
  LocalTime Now() override;
  bool AskYesNo(const std::string& text) override;
  JournalFiles& Journals() override { return journals_; }

  // The window that owns every message box from the moment its handle exists; none: the boxes have
  // no owner.
  void set_box_owner(HWND window) { box_owner_ = window; }
  // Whether Terminate was asked: the window is then not shown.
  bool terminated() const { return terminated_; }

 private:
  // The box's owner: the main window while it exists.
  HWND Owner() const;

  HWND box_owner_ = nullptr;
  bool terminated_ = false;
  Win32JournalFiles journals_;
};

// Called while an exception that escaped a message's handling is being caught: an exception must not
// unwind into the system's code that called a window procedure, so it goes to the error report
// instead, and is dropped when the report fails as well.
void ReportEscaped(Platform& report) noexcept;

}  // namespace quorvil
