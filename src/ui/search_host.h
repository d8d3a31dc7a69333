#pragma once
// What a running ADJOIN search asks of the program around it: its messages, the wait cursor, the
// progress, whether the user has asked it to stop, whether the fast search is on, and the press's
// report; and the adjoin key's request to stop it. On Windows the running search's feedback implements
// it (SearchFeedback, window/search_feedback_win.h: the wait cursor, the taskbar's progress, Esc, the
// close and the key's stop, the menu's fast search), and the window hands ADJOIN that host wrapped with
// the press's boxes and the report's keeping (PressHost, window/press_host.h); tests record it
// (RecordingSearchHost).

#include "report/search_report.h"
#include "ui/user_messages.h"

namespace quorvil {

// How the user asked a running search to stop.
enum class StopRequest {
  kNone,
  kCancel,  // Esc in the program's window
  kClose,   // the window is being closed
};

class SearchHost : public UserMessages {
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
  // The adjoin key, pressed while a handler runs: a running search is asked to stop as at Esc (the next
  // PollStop answers kCancel, unless a close is asked too). A search that starts forgets it, so a press
  // at any other time within a handler (the checks before the search) does nothing.
  virtual void AskToStop() = 0;
  // The search has ended, whichever way: the progress is cleared.
  virtual void SearchEnded() = 0;
  // Whether the user has switched the fast search on. Asked once at the start of each press, which
  // then searches the one way or the other to its end.
  virtual bool FastSearch() = 0;
  // What the press did, handed out once by every press but the one that only turns DONE back into
  // ADJOIN, on every way out: before its closing message, or before its error goes on to the report.
  virtual void SearchReported(SearchReport report) = 0;

 protected:
  ~SearchHost() = default;
};

}  // namespace quorvil
