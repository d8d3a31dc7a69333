// REFRESH, SWAP and CLEAR: which two surfaces the next adjoin works on.

#include <string>
#include <utility>

#include "host/convert.h"
#include "host/jed.h"
#include "window/form.h"

namespace quorvil {

using jed::ByRef;

namespace {
std::string SurfaceText(std::int32_t sector, std::int32_t surface) {
  return std::to_string(sector) + " " + std::to_string(surface);
}
}  // namespace

void TForm1::Selections() {
  jed::SetMapMode(link_.JedApp, 1);
  if (host::ToInt32(jed::NMultiSelected(link_.JedApp, 1), "NMultiSelected") == 0) {
    platform_.ShowMessage("MULTISELECT A SURFACE TO MOVE AND REFRESH");
    return;
  }
  jed::GetCurSF(link_.JedApp, ByRef(link_.StaySC), ByRef(link_.StaySF));
  jed::GetSelectedSF(link_.JedApp, 0, ByRef(link_.MoveSC), ByRef(link_.MoveSF));
  StayBox.set_caption(SurfaceText(link_.StaySC, link_.StaySF));
  MoveBox.set_caption(SurfaceText(link_.MoveSC, link_.MoveSF));
}

void TForm1::ClearMulti() {
  for (std::int32_t which = 0; which <= 6; ++which) jed::ClearMultiselection(link_.JedApp, which);
}

void TForm1::ClearButtonClick() { ClearMulti(); }

void TForm1::RefreshButtonClick() { Selections(); }

void TForm1::SwapButtonClick() {
  const std::string stay_text = StayBox.caption();
  const std::string move_text = MoveBox.caption();
  StayBox.set_caption(move_text);
  MoveBox.set_caption(stay_text);
  if (StaySelText.caption() == "C") {
    StaySelText.set_caption("M");
    MoveSelText.set_caption("C");
  } else {
    StaySelText.set_caption("C");
    MoveSelText.set_caption("M");
  }
  std::swap(link_.StaySC, link_.MoveSC);
  std::swap(link_.StaySF, link_.MoveSF);
}

}  // namespace quorvil
