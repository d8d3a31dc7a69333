#pragma once
// Platform on Win32: message boxes, the shell, COM object creation and the wait cursor.

#include <windows.h>

#include <string>

#include "ui/platform.h"

namespace quorvil {

class Win32Platform : public Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void Terminate() override;
  void OpenDocument(const std::string& document) override;
  host::DispatchPtr CreateObject(const std::string& prog_id) override;
  void SetBusy(bool busy) override;

  // The main window, owner of every message box from the moment its handle exists.
  void set_main_window(HWND window) { main_window_ = window; }
  HWND main_window() const { return main_window_; }
  // Whether Terminate was asked: the window is then not shown.
  bool terminated() const { return terminated_; }
  // Whether the wait cursor is on; the window keeps it over all its parts while it is.
  bool busy() const { return busy_; }

 private:
  void Box(const std::string& text, UINT icon);

  HWND main_window_ = nullptr;
  bool terminated_ = false;
  bool busy_ = false;
};

}  // namespace quorvil
