// REFRESH, SWAP and CLEAR.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives REFRESH, SWAP and CLEAR by clicking the form's buttons over a level of three prisms, then
// checks the editor's call log, the four captions and the link state's numbers.
class SelectionTest : public CoreTest {
 protected:
  SelectionTest() : CoreTest(ThreeSectors()) {}

  // Three prisms; the current surface is 2 5, surfaces 0 3 and 1 4 are multiselected, in that order.
  static standin::LevelModel ThreeSectors() {
    standin::LevelModel level = FacingPrisms(4);
    // The appended prism becomes sector 2, so the current surface 2 5 lies on a sector that the
    // multiselection does not touch.
    level.sectors.push_back(Prism(4, 3.0, 4.0));
    level.current = {2, 5};
    // Only list 1 is filled, and REFRESH asks for list 1 and takes its entry 0, so 1 4 never
    // reaches the boxes.
    level.multiselection[1] = {{0, 3}, {1, 4}};
    return level;
  }

  void Refresh() { form_.DeliverClick(control_id::kRefreshButton); }
  void Swap() { form_.DeliverClick(control_id::kSwapButton); }
  void Clear() { form_.DeliverClick(control_id::kClearButton); }

  // The order is stay letter, stay box, move letter, move box; every test compares the whole
  // vector in this order.
  std::vector<std::string> Shown() const {
    return {form_.StaySelText.caption(), form_.StayBox.caption(), form_.MoveSelText.caption(),
            form_.MoveBox.caption()};
  }
  // These are the numbers REFRESH writes and SWAP exchanges; they can differ from the captions, as
  // the failing-read test shows.
  std::vector<std::int32_t> Numbers() const {
    return {link_.SurfaceSelection.StaySC, link_.SurfaceSelection.StaySF, link_.SurfaceSelection.MoveSC,
            link_.SurfaceSelection.MoveSF};
  }
};

TEST_F(SelectionTest, RefreshTakesTheCurrentSurfaceAndTheFirstMultiselected) {
  Start();
  level().current = {1, 2};
  Refresh();
  // The logged arguments are the values passed in by reference, so they are the start-up refresh's
  // 2 5 and 0 3, not the answers; the answers 1 2 and 0 3 show in Numbers.
  EXPECT_THAT(editor().Calls(), ElementsAre("app.MapMode=1", "app.NMultiSelected(1)", "app.GetCurSF(&2, &5)",
                                            "app.GetSelectedSF(0, &0, &3)"));
  EXPECT_THAT(Shown(), ElementsAre("C", "1 2", "M", "0 3"));
  EXPECT_THAT(Numbers(), ElementsAre(1, 2, 0, 3));
  EXPECT_THAT(platform_.events, IsEmpty());
  EXPECT_EQ(level().map_mode, 1);
}

TEST_F(SelectionTest, RefreshWithNothingMultiselectedKeepsWhatItHad) {
  Start();
  level().multiselection[1].clear();
  level().current = {1, 1};
  level().map_mode = 0;
  Refresh();
  // With an empty list, REFRESH stops after the count, so the current surface 1 1 is never read
  // and the start-up's 2 5 stays shown.
  EXPECT_THAT(editor().Calls(), ElementsAre("app.MapMode=1", "app.NMultiSelected(1)"));
  EXPECT_THAT(platform_.events, ElementsAre("message: MULTISELECT A SURFACE TO MOVE AND REFRESH"));
  EXPECT_THAT(Shown(), ElementsAre("C", "2 5", "M", "0 3"));
  EXPECT_THAT(Numbers(), ElementsAre(2, 5, 0, 3));
  EXPECT_EQ(level().map_mode, 1);  // the map mode set before the message stays set
}

TEST_F(SelectionTest, SwapExchangesTextsLettersAndNumbersWithoutTheEditor) {
  Start();
  Swap();
  EXPECT_THAT(Shown(), ElementsAre("M", "0 3", "C", "2 5"));
  EXPECT_THAT(Numbers(), ElementsAre(0, 3, 2, 5));
  Swap();
  EXPECT_THAT(Shown(), ElementsAre("C", "2 5", "M", "0 3"));
  EXPECT_THAT(Numbers(), ElementsAre(2, 5, 0, 3));
  EXPECT_THAT(editor().Calls(), IsEmpty());
}

// The list is cleared before Start, so the start-up refresh finds nothing: both boxes stay empty
// and all four numbers stay 0.
TEST_F(SelectionTest, SwapBeforeAnySelectionOnlyExchangesTheLetters) {
  level().multiselection[1].clear();
  Start();
  Swap();
  EXPECT_THAT(Shown(), ElementsAre("M", "", "C", ""));
  EXPECT_THAT(Numbers(), ElementsAre(0, 0, 0, 0));
}

TEST_F(SelectionTest, RefreshAfterAnOddNumberOfSwapsLeavesTheLettersSwapped) {
  Start();
  Swap();
  Swap();
  Swap();
  Refresh();
  // REFRESH fills the stay box from the current surface and the move box from the list, whichever
  // letter each box shows.
  EXPECT_THAT(Shown(), ElementsAre("M", "2 5", "C", "0 3"));
  EXPECT_THAT(Numbers(), ElementsAre(2, 5, 0, 3));
  Swap();  // only StaySelText is consulted
  EXPECT_THAT(Shown(), ElementsAre("C", "0 3", "M", "2 5"));
}

TEST_F(SelectionTest, SwapConsultsOnlyTheStayLetter) {
  Start();
  // A lowercase "c" does not count as C, so the swap puts C on stay and M on move, whatever the
  // move letter held.
  form_.StaySelText.set_caption("c");
  form_.MoveSelText.set_caption("C");
  Swap();
  EXPECT_EQ(form_.StaySelText.caption(), "C");
  EXPECT_EQ(form_.MoveSelText.caption(), "M");
}

TEST_F(SelectionTest, RefreshShowsNegativeNumbersWithTheirSign) {
  Start();
  editor().OverrideAnswer("app", "GetCurSF", host::Variant::Empty());
  link_.SurfaceSelection.StaySC = -3;
  link_.SurfaceSelection.StaySF = -12;
  // The captions are drawn from the link state's numbers, so negatives keep their minus sign.
  Refresh();  // the override keeps the editor from writing: the numbers stay as they were
  EXPECT_EQ(form_.StayBox.caption(), "-3 -12");
}

TEST_F(SelectionTest, AFailingSecondReadKeepsTheNewStayNumbersAndTheOldBoxes) {
  Start();
  level().current = {1, 1};
  // Invoke 4 is GetSelectedSF. The stay numbers 1 1 are already written when it fails, yet both
  // boxes keep 2 5 and 0 3.
  editor().FailAtInvoke(4, host::Fault::kException, "no selection list");
  Refresh();
  EXPECT_THAT(platform_.events, ElementsAre("error: GetSelectedSF: no selection list"));
  EXPECT_THAT(Numbers(), ElementsAre(1, 1, 0, 3));
  EXPECT_THAT(Shown(), ElementsAre("C", "2 5", "M", "0 3"));
}

TEST_F(SelectionTest, ClearEmptiesEveryMultiselectionAndNothingElse) {
  Start();
  level().multiselection[0] = {{0, 0}};
  level().multiselection[6] = {{1, 1}};
  Clear();
  // CLEAR empties lists 0 to 6 in order and never redraws the boxes.
  EXPECT_THAT(editor().Calls(), ElementsAre("app.ClearMultiselection(0)", "app.ClearMultiselection(1)",
                                            "app.ClearMultiselection(2)", "app.ClearMultiselection(3)",
                                            "app.ClearMultiselection(4)", "app.ClearMultiselection(5)",
                                            "app.ClearMultiselection(6)"));
  for (const auto& list : level().multiselection) EXPECT_THAT(list, IsEmpty());
  EXPECT_THAT(Shown(), ElementsAre("C", "2 5", "M", "0 3"));
  EXPECT_THAT(platform_.events, IsEmpty());
  Refresh();
  EXPECT_THAT(platform_.events, ElementsAre("message: MULTISELECT A SURFACE TO MOVE AND REFRESH"));
}

TEST_F(SelectionTest, ClearStopsAtAFailingCall) {
  for (int k = 1; k <= 7; ++k) {
    Start();
    for (auto& list : level().multiselection) list = {{0, 0}};
    editor().FailAtInvoke(k, host::Fault::kException, "busy");
    Clear();
    EXPECT_EQ(editor().Calls().size(), static_cast<std::size_t>(k)) << k;
    EXPECT_THAT(platform_.events, ElementsAre("error: ClearMultiselection: busy")) << k;
    for (int which = 0; which < 7; ++which) {
      // Call k is ClearMultiselection(k - 1) and it fails, so only lists below k - 1 end empty.
      // For example, k = 3 logs three calls, empties lists 0 and 1, and keeps lists 2 to 6.
      EXPECT_EQ(level().multiselection[static_cast<std::size_t>(which)].empty(), which < k - 1)
          << k << " " << which;
    }
    // The link is released before the next round's Start.
    link_.Release();
  }
}

}  // namespace
}  // namespace quorvil::testing
