// Stopping ADJOIN's search between two trials, and the search's progress.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int kN = 4;
constexpr char kFirstStayVertex[] = "surface[0,1].GetVertex(0)";  // read once at the start of each trial

class AdjoinStopTest : public CoreTest {
 protected:
  AdjoinStopTest() : CoreTest(FacingPrisms(kN, 1)) {}

  void StopAt(int poll, StopRequest request) {
    search_.stop_at = [poll, request](int n) { return n >= poll ? request : StopRequest::kNone; };
  }
  // The calls of a whole failing press, up to the start of trial `trial` (1 = the first).
  std::vector<std::string> CallsBeforeTrial(const std::vector<std::string>& all, int trial) {
    return CallsBefore(all, kFirstStayVertex, trial);
  }
  std::vector<std::string> Progress(int done) {
    std::vector<std::string> progress{"start " + std::to_string(2 * kN)};
    for (int d = 1; d <= done; ++d) progress.push_back(std::to_string(d));
    progress.emplace_back("end");
    return progress;
  }
};

// Esc between two trials, at each boundary of the search: fast_search_test.cpp, a row for each search.

TEST_F(AdjoinStopTest, AStopAskedWhileASuccessIsMadeEndsInDone) {
  Start();
  // FacingPrisms(4, 1) joins at the reversed pass's second trial, the sixth; the stop is asked during it.
  StopAt(7, StopRequest::kCancel);
  Press();
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  EXPECT_EQ(search_.polls, 6);
  EXPECT_EQ(search_.progress, Progress(6));
}

TEST_F(AdjoinStopTest, AStopOutsideASearchDoesNothing) {
  Start();
  StopAt(1, StopRequest::kCancel);
  form_.DeliverClick(control_id::kRefreshButton);
  form_.DeliverClick(control_id::kSwapButton);
  form_.DeliverClick(control_id::kSwapButton);
  form_.DeliverClick(control_id::kClearButton);
  const std::int32_t move_sc = link_.SurfaceSelection.MoveSC;
  link_.SurfaceSelection.MoveSC = link_.SurfaceSelection.StaySC;  // one sector: refused at once
  Press();
  link_.SurfaceSelection.MoveSC = move_sc;
  EXPECT_THAT(platform_.events, ElementsAre("message: CANNOT ADJOIN SURFACES IN THE SAME SECTOR"));
  EXPECT_EQ(search_.polls, 0);
  EXPECT_THAT(search_.progress, IsEmpty());
}

TEST_F(AdjoinStopTest, ClosingTheWindowStopsTheSearchWithoutAMessage) {
  Start();
  NothingAdjoins();
  const standin::LevelModel before = level();
  StopAt(2, StopRequest::kClose);
  Press();
  EXPECT_TRUE(SameGeometry(level(), before));
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  EXPECT_EQ(search_.progress, Progress(1));
}

TEST_F(AdjoinStopTest, ProgressRunsFromNoneToEveryTrialAndIsClearedAfterAnError) {
  Start();
  NothingAdjoins();
  Press();
  EXPECT_EQ(search_.progress, Progress(2 * kN));

  // An error in the third trial: the progress is cleared all the same.
  const std::vector<std::string> whole_press = editor().Calls();
  Start();
  search_.progress.clear();
  editor().FailAtInvoke(static_cast<int>(CallsBeforeTrial(whole_press, 3).size()) + 5);
  Press();
  ASSERT_EQ(platform_.Boxes().size(), 1u);
  EXPECT_EQ(platform_.Boxes()[0].rfind("error: ", 0), 0u);
  EXPECT_EQ(search_.progress, Progress(2));
}

TEST_F(AdjoinStopTest, NoVerticesMeansAnEmptySearchThatIsClearedToo) {
  Start();
  for (auto& surface : {standin::SurfaceId{0, 1}, standin::SurfaceId{1, 0}}) {
    level().surface(surface).vertices.clear();
  }
  Press();
  EXPECT_THAT(platform_.Boxes(), ElementsAre("message: CANNOT MAKE A VALID ADJOIN"));
  EXPECT_THAT(search_.progress, ElementsAre("start 0", "end"));
  EXPECT_EQ(search_.polls, 0);
}

}  // namespace
}  // namespace quorvil::testing
