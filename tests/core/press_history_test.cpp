// The presses the search report keeps: which events are presses, the heading of each with its place,
// time and way, and the last 20 kept, the oldest dropped first.

#include "report/press_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/search_report_text.h"
#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;

class PressHistoryTest : public CoreTest {
 protected:
  PressHistoryTest() : CoreTest(FacingPrisms(4, 1)) {}

  std::vector<std::string> Headings() const {
    std::vector<std::string> headings;
    for (std::size_t place = 0; place < form_.presses().size(); ++place) {
      headings.push_back(form_.presses().Heading(place));
    }
    return headings;
  }
  // Every press kept is the report handed out with it, after its heading.
  void ExpectTextsOf(std::size_t first_report) const {
    const PressHistory& presses = form_.presses();
    ASSERT_EQ(search_.reports.size(), first_report + presses.size());
    for (std::size_t place = 0; place < presses.size(); ++place) {
      EXPECT_EQ(presses.Text(place),
                presses.Heading(place) + "\n" + SearchReportText(search_.reports[first_report + place]))
          << place;
    }
  }
};

TEST_F(PressHistoryTest, EachAdjoinThatRanIsAPressHeadedWithItsPlaceTimeAndWay) {
  Start();
  NothingAdjoins();
  platform_.now = {2026, 12, 17, 9, 5, 7};
  form_.DeliverAdjoinKey();  // CANNOT MAKE A VALID ADJOIN

  platform_.now = {2026, 12, 17, 10, 0, 0};
  form_.AdjoinButton.set_caption("DONE");
  Press();  // DONE turned back into ADJOIN, and nothing else
  ASSERT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  level().multiselection[1].clear();
  form_.DeliverAdjoinKey();  // REFRESH's message ends it
  ASSERT_EQ(platform_.Boxes().back(), "message: MULTISELECT A SURFACE TO MOVE AND REFRESH");
  EXPECT_EQ(form_.presses().size(), 1u);

  level().multiselection[1] = {{1, 0}};
  form_.DeliverClick(control_id::kRefreshButton);
  platform_.now = {2026, 12, 17, 14, 2, 31};
  editor().FailAtInvoke(1, host::Fault::kException, "map is locked");
  Press();  // an editor error: its report comes before the error report
  ASSERT_EQ(platform_.Boxes().back(), "error: Level: map is locked");

  platform_.now = {2026, 12, 18, 23, 59, 59};
  form_.DeliverAdjoinKey();

  EXPECT_THAT(Headings(), ElementsAre("Press 1 of 3, 09:05:07, by the adjoin key",
                                      "Press 2 of 3, 14:02:31, by the ADJOIN button",
                                      "Press 3 of 3, 23:59:59, by the adjoin key"));
  ExpectTextsOf(0);
}

TEST_F(PressHistoryTest, TwentyOnePressesKeepTheLastTwentyInTheirOrder) {
  Start();
  NothingAdjoins();
  // Press n at 14:00:n, by key when n is odd.
  for (int n = 1; n <= 21; ++n) {
    platform_.now = {2026, 12, 17, 14, 0, n};
    if (n % 2 == 1) {
      form_.DeliverAdjoinKey();
    } else {
      Press();
    }
    ASSERT_EQ(form_.presses().size(), static_cast<std::size_t>(std::min(n, 20)));
  }
  std::vector<std::string> expected;
  for (int n = 2; n <= 21; ++n) {
    expected.push_back("Press " + std::to_string(n - 1) + " of 20, 14:00:" + (n < 10 ? "0" : "") +
                       std::to_string(n) + (n % 2 == 1 ? ", by the adjoin key" : ", by the ADJOIN button"));
  }
  EXPECT_EQ(Headings(), expected);
  ExpectTextsOf(1);  // the first press's report is the one dropped
}

}  // namespace
}  // namespace quorvil::testing
