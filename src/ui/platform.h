#pragma once
// What the program asks of the operating system, behind one interface: Win32 in the Windows program
// (ui/platform_win.cpp), a recording fake in the tests.

#include <string>

#include "common/local_time.h"
#include "host/dispatch_ptr.h"
#include "journal/journal_files.h"
#include "ui/user_questions.h"

namespace quorvil {

// A box the program shows: its message (no icon) or the default error report (the stop icon).
enum class BoxKind { kMessage, kError };

// How a box comes before the user. A box of a press the adjoin key started asks for the front; where
// another program's window is in front as it opens, the taskbar button also flashes until the program
// is in front.
struct BoxFront {
  bool set_foreground = false;  // MB_SETFOREGROUND
  bool flash = false;           // FlashWindowEx, FLASHW_TRAY | FLASHW_TIMERNOFG, just before it opens
  constexpr bool operator==(const BoxFront&) const = default;
};

class Platform : public UserQuestions {
 public:
  virtual ~Platform() = default;

  // A box of `kind`: `text`, one OK button, the application title as caption, modal and owned by the
  // main window once it exists; brought before the user as `front` says. Returns when the user has
  // closed it.
  virtual void ShowBox(BoxKind kind, const std::string& text, BoxFront front) = 0;
  // The program's message, as it always comes.
  void ShowMessage(const std::string& text) final { ShowBox(BoxKind::kMessage, text, {}); }
  // The default error report for an error that ended a handler, as it always comes.
  void ShowError(const std::string& text) { ShowBox(BoxKind::kError, text, {}); }

  // Whether the window in front is one of the program's own.
  virtual bool OwnWindowInFront() = 0;
  // Brings the box or dialog open over the main window (its last active popup) to the front; the
  // main window itself when none is open.
  virtual void BringBoxForward() = 0;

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
