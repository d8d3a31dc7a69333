#pragma once
// What the program asks of the operating system, behind one interface: Win32 in the Windows program
// (window/platform_win.cpp), a recording fake in the tests.

#include <string>

#include "host/dispatch_ptr.h"
#include "ui/journal_files.h"
#include "ui/local_time.h"
#include "ui/user_questions.h"

namespace quorvil {

class Platform : public UserQuestions {
 public:
  virtual ~Platform() = default;

  // The default error report for an error that ended a handler: the error's text, the stop icon, one
  // OK button, the application title as caption. Returns when the user has closed it.
  virtual void ShowError(const std::string& text) = 0;

  // Asks the application to end its message loop; the loop ends once it next runs.
  virtual void Terminate() = 0;

  // Asks the shell to open a document with its default action (ShellExecuteA with no owner, no verb,
  // no parameters, no folder, SW_SHOWNORMAL). Whether it could is not reported.
  virtual void OpenDocument(const std::string& document) = 0;

  // Connects to an automation server by its ProgID (CLSIDFromProgID, then CoCreateInstance with
  // CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER for IDispatch). Holds no object when either fails.
  virtual host::DispatchPtr CreateObject(const std::string& prog_id) = 0;

  // The user's local time now.
  virtual LocalTime Now() = 0;

  // The folder of the search journals.
  virtual JournalFiles& Journals() = 0;
};

}  // namespace quorvil
