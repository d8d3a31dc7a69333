#pragma once
// The boxes of TForm1's handlers (REFRESH's and ADJOIN's messages, the error report), as the platform
// is asked to show them. A press the adjoin key started was the designer's input to Quorvil, so each
// of its boxes asks for the front, and where another program's window is in front as it opens, the
// taskbar button flashes as well; a box of any other event comes as it always did. Whether one is
// open is known, so that the key can bring it forward.

#include <string>

#include "common/raised_flag.h"
#include "ui/platform.h"
#include "ui/user_messages.h"

namespace quorvil {

class PressBoxes final : public UserMessages {
 public:
  // `by_key`: the event that runs was started by the adjoin key.
  PressBoxes(Platform& platform, const bool& by_key) : platform_(platform), by_key_(by_key) {}
  PressBoxes(const PressBoxes&) = delete;
  PressBoxes& operator=(const PressBoxes&) = delete;

  void ShowMessage(const std::string& text) override { Show(BoxKind::kMessage, text); }
  void ShowError(const std::string& text) { Show(BoxKind::kError, text); }
  // One of the boxes is open.
  bool box_open() const { return box_open_; }

 private:
  void Show(BoxKind kind, const std::string& text) {
    // Asked just before the box opens: the designer may have gone to another window since the key.
    const BoxFront front =
        by_key_ ? BoxFront{.set_foreground = true, .flash = !platform_.OwnWindowInFront()} : BoxFront{};
    const RaisedFlag open(box_open_);
    platform_.ShowBox(kind, text, front);
  }

  Platform& platform_;
  const bool& by_key_;
  bool box_open_ = false;
};

}  // namespace quorvil
