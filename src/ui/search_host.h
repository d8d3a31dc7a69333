#pragma once
// What a running ADJOIN search asks of the program around it: its messages, the wait cursor, the
// progress, whether the user has asked it to stop and which search the press uses (RunningSearchHost);
// the press hands its report to its host (SearchHost), and the window around it is told that a press
// was kept (WindowSearchHost). On Windows the running search's feedback is the window's host
// (SearchFeedback, window/search_feedback_win.h: the wait cursor, the taskbar's progress, Esc and the
// close, the menu's search), and the window hands ADJOIN that host wrapped with the press's boxes, the
// adjoin key's stop and the report's keeping (PressHost, window/press_host.h); tests record the
// window's (RecordingSearchHost).

#include "report/search_report.h"
#include "ui/user_messages.h"

namespace quorvil {

// How the user asked a running search to stop.
enum class StopRequest {
  kNone,
  kCancel,  // Esc in the program's window, or the adjoin key
  kClose,   // the window is being closed
};

class RunningSearchHost : public UserMessages {
 public:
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
  // The search the user has chosen: kUsual, or kNearestFirst for the fast search. Asked once at the
  // start of each press, which then searches that way to its end.
  virtual SearchOrder SearchUsed() = 0;

 protected:
  ~RunningSearchHost() = default;
};

// The host ADJOIN is handed.
class SearchHost : public RunningSearchHost {
 public:
  // What the press did, handed out once by every press but the one that only turns DONE back into
  // ADJOIN, on every way out: before its closing message, or before its error goes on to the report.
  virtual void SearchReported(SearchReport report) = 0;

 protected:
  ~SearchHost() = default;
};

// The window's part in a running search.
class WindowSearchHost : public RunningSearchHost {
 public:
  // A press has ended and its report is kept, the last in the window's history.
  virtual void PressKept() = 0;

 protected:
  ~WindowSearchHost() = default;
};

}  // namespace quorvil
