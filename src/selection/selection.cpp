/*
 * Takes the pair of surfaces an adjoin works on from the editor's selection, shows them as "sector
 * surface" captions in the two boxes, exchanges them, or empties the editor's multiselections.
 * Selections puts the editor in surface map mode before it reads anything, and Swap keeps the
 * boxes, the letters and the selection in step.
 */
#include "selection/selection.h"

#include <string>
#include <utility>

#include "host/convert.h"
#include "host/jed.h"
#include "host/jed_numbers.h"

namespace quorvil {

using jed::ByRef;

namespace {
// Sector 3 and surface 12 give "3 12".
std::string SurfaceText(std::int32_t sector, std::int32_t surface) {
  return std::to_string(sector) + " " + std::to_string(surface);
}
}  // namespace

bool SurfaceSelector::Selections() {
  jed::SetMapMode(jed_app_, jed::kSurfaceMapMode);
  // With no surface multiselected, the selection and both boxes keep their old values.
  if (host::ToInt32(jed::NMultiSelected(jed_app_, jed::kSurfaceMultiselection), "NMultiSelected") == 0) {
    messages_.ShowMessage("MULTISELECT A SURFACE TO MOVE AND REFRESH");
    return false;
  }
  jed::GetCurSF(jed_app_, ByRef(selection_.StaySC), ByRef(selection_.StaySF));
  jed::GetSelectedSF(jed_app_, jed::kFirstSelected, ByRef(selection_.MoveSC), ByRef(selection_.MoveSF));
  controls_.StayBox.set_caption(SurfaceText(selection_.StaySC, selection_.StaySF));
  controls_.MoveBox.set_caption(SurfaceText(selection_.MoveSC, selection_.MoveSF));
  return true;
}

void SurfaceSelector::ClearMulti() {
  // The bounds are inclusive, so both the first and the last kind are cleared.
  for (std::int32_t kind = jed::kFirstMultiselection; kind <= jed::kLastMultiselection; ++kind) {
    jed::ClearMultiselection(jed_app_, kind);
  }
}

void SurfaceSelector::Swap() {
  const std::string stay_text = controls_.StayBox.caption();
  const std::string move_text = controls_.MoveBox.caption();
  controls_.StayBox.set_caption(move_text);
  controls_.MoveBox.set_caption(stay_text);
  // The stay letter gets "C" unless it is already "C", so any other caption counts as "M".
  if (controls_.StaySelText.caption() == "C") {
    controls_.StaySelText.set_caption("M");
    controls_.MoveSelText.set_caption("C");
  } else {
    controls_.StaySelText.set_caption("C");
    controls_.MoveSelText.set_caption("M");
  }
  std::swap(selection_.StaySC, selection_.MoveSC);
  std::swap(selection_.StaySF, selection_.MoveSF);
}

}  // namespace quorvil
