#include "window/form.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "adjoin/refusing_corners.h"
#include "common/raised_flag.h"
#include "ui/error_text.h"

namespace quorvil {

TForm1::TForm1(Platform& platform, WindowSearchHost& search, LinkState& link)
    : platform_(platform),
      jed_app_(link.JedApp),
      boxes_(platform, by_key_),
      link_(platform, link.JedApp),
      selection_(link.JedApp, link.SurfaceSelection, {StayBox, MoveBox, StaySelText, MoveSelText}, boxes_),
      search_(search, boxes_,
              [this](SearchReport report) {
                presses_.Keep(std::move(report), platform_.Now(),
                              by_key_ ? PressedBy::kAdjoinKey : PressedBy::kAdjoinButton);
              }),
      adjoin_(link.JedApp, link.SurfaceSelection, link.Adjoin, {AdjoinButton, controls_}, search_,
              platform.Journals(), [&platform] { return platform.Now(); }),
      stopped_(link.JedApp, platform.Journals(), platform) {}

Control& TForm1::control(int id) { return *controls_.at(ControlIndex(id)); }

template <typename Handler>
void TForm1::Run(Handler&& handler) {
  // One handler at a time: an editor call may pump window messages while it waits.
  if (handler_running_) return;
  // Let down also when the error report itself throws: the next event must still run.
  const RaisedFlag running(handler_running_);
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    boxes_.ShowError(HandledErrorText());
  }
}

void TForm1::DeliverCreate() {
  Run([this] { FormCreate(); });
}

void TForm1::DeliverClick(int control_id) {
  switch (control_id) {
    case control_id::kClearButton:
      Run([this] { ClearButtonClick(); });
      break;
    case control_id::kRefreshButton:
      Run([this] { RefreshButtonClick(); });
      break;
    case control_id::kSwapButton:
      Run([this] { SwapButtonClick(); });
      break;
    default:
      break;  // no other control answers a click; ADJOIN answers mouse releases only
  }
}

void TForm1::DeliverDoubleClick(int control_id) {
  if (control_id == control_id::kTolvaLinkPic) Run([this] { TolvaLinkPicDblClick(); });
}

void TForm1::DeliverMouseUp(int control_id, MouseButton button, int x, int y) {
  if (control_id == control_id::kAdjoinButton) {
    Run([this, button, x, y] { AdjoinButtonMouseUp(button, x, y); });
  }
}

void TForm1::DeliverRefusingCorners(std::size_t place) {
  if (place >= presses_.size() || !presses_.CornersOffered(place)) return;
  Run([this, place] {
    const std::optional<std::int32_t> surface = presses_.CornersSurface(place);
    if (!surface || !presses_.CornersOffered(place)) return;
    presses_.AddCorners(place, ReadRefusingCorners(jed_app_, presses_.Report(place), *surface));
  });
}

KeyAnswer TForm1::DeliverAdjoinKey(bool dialog_open) {
  // The designer whose key seems to do nothing sees why: the box or dialog that waits for them.
  if (dialog_open || boxes_.box_open()) {
    platform_.BringBoxForward();
    return KeyAnswer::kBoxForward;
  }
  if (handler_running_) {
    search_.AskToStop();
    return KeyAnswer::kStopAsked;
  }
  // Held up for the error report too, which Run shows after the handler has ended.
  const RaisedFlag by_key(by_key_);
  Run([this] { AdjoinKeyPressed(); });
  return KeyAnswer::kPress;
}

void TForm1::FormCreate() {
  if (!link_.Connect()) return;
  selection_.Selections();
  // After the first REFRESH: what a search that this program did not see end left in the level.
  stopped_.Offer();
}

void TForm1::TolvaLinkPicDblClick() { platform_.OpenDocument(kWebPageAddress); }

void TForm1::ClearButtonClick() { selection_.ClearMulti(); }

void TForm1::RefreshButtonClick() { selection_.Selections(); }

void TForm1::SwapButtonClick() { selection_.Swap(); }

void TForm1::AdjoinButtonMouseUp(MouseButton /*button*/, int /*x*/, int /*y*/) { adjoin_.Press(); }

void TForm1::AdjoinKeyPressed() {
  if (!selection_.Selections()) return;
  // The toggle alone, with no call; the release after it runs the press.
  if (AdjoinButton.caption() == "DONE") AdjoinButtonMouseUp(MouseButton::kLeft, 0, 0);
  AdjoinButtonMouseUp(MouseButton::kLeft, 0, 0);
}

}  // namespace quorvil
