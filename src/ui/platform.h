#pragma once
// What the program asks of the operating system, behind one interface: Win32 in the Windows program
// (window/platform_win.cpp), a recording fake in the tests.

#include <string>

#include "host/dispatch_ptr.h"

namespace quorvil {

// The program's messages to the user: all that REFRESH, SWAP and CLEAR may ask of the system.
class UserMessages {
 public:
  // The program's message: the text in a modal box with no icon and one OK button, captioned with the
  // application title, owned by the main window once it exists. Returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;

 protected:
  ~UserMessages() = default;
};

// How the user asked a running search to stop.
enum class StopRequest {
  kNone,
  kCancel,  // Esc in the program's window
  kClose,   // the window is being closed
};

class Platform : public UserMessages {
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

  // Shows the wait cursor while `busy`, the ordinary pointers otherwise.
  virtual void SetBusy(bool busy) = 0;

  // ADJOIN's search of `trials` vertex pairings has begun; until SearchEnded the window's taskbar
  // button shows how many have ended. Where the system cannot show it nothing is shown and nothing fails.
  virtual void SearchStarted(int trials) = 0;
  // `done` trials of the search have ended.
  virtual void SearchProgress(int done) = 0;
  // Asked between two trials: whether the user has asked the search to stop since the last time.
  virtual StopRequest PollStop() = 0;
  // The search has ended, whichever way: the progress is cleared.
  virtual void SearchEnded() = 0;
};

}  // namespace quorvil
