// The main window's controls and the routing of its events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/core_fixture.h"
#include "support/levels.h"
#include "window/controls.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every TEST_F below starts from a CoreTest built on FacingPrisms(4), so the captions, editor
// calls and messages the tests expect all come from that one setup.
class WindowTest : public CoreTest {
 protected:
  WindowTest() : CoreTest(FacingPrisms(4)) {}
};

// Comparing addresses, not values, proves that ControlSpecOf hands back the table row itself, and
// that ControlIndex gives each id the position of its own row.
TEST(ControlTableTest, EachRowIsFoundByItsId) {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    EXPECT_EQ(ControlIndex(kControls[i].id), i) << kControls[i].name;
    EXPECT_EQ(&ControlSpecOf(kControls[i].id), &kControls[i]) << kControls[i].name;
  }
}

// The form's controls must point at the very rows of kControls, and controls() must list them in
// table order, so ControlIndex can index it.
TEST_F(WindowTest, EachControlIsItsRowUnderItsNameAndStartsAsDrawn) {
  for (const ControlSpec& spec : kControls) {
    EXPECT_EQ(&form_.control(spec.id).spec(), &spec) << spec.name;
    EXPECT_EQ(form_.controls()[ControlIndex(spec.id)], &form_.control(spec.id)) << spec.name;
  }
// Expands once per row of controls.def: the row AdjoinButton, for example, checks that
// form_.AdjoinButton is the same object as form_.control(control_id::kAdjoinButton) and that its
// spec is named "AdjoinButton".
#define QUORVIL_CONTROL(row, ...)                                    \
  EXPECT_EQ(&form_.row, &form_.control(control_id::k##row)) << #row; \
  EXPECT_EQ(form_.row.spec().name, #row);
#include "window/controls.def"
#undef QUORVIL_CONTROL
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  EXPECT_EQ(form_.StaySelText.caption(), "C");
  EXPECT_EQ(form_.MoveSelText.caption(), "M");
  // StayBox starts with no text before Start; other tests read its caption only after Start has
  // run.
  EXPECT_EQ(form_.StayBox.caption(), "");
  EXPECT_TRUE(form_.CSCBox.checked() && form_.CSFBox.checked() && form_.PSFBox.checked());
  // The logo's hint is the web page address, the same one the double-click test expects to be
  // opened.
  EXPECT_EQ(form_.TolvaLinkPic.spec().hint, kWebPageAddress);
}

// The window as drawn, written out once more on purpose: the tab order and the hints go by these IDs,
// and a place, colour, hint or tab stop must change here too, never drift.
struct DrawnControl {
  int id;
  const char* name;
  ControlKind kind;
  int left, top, width, height;
  const char* caption;
  // std::nullopt where the spec sets no font colour, so the control keeps its default.
  std::optional<Rgb> colour;
  // Only the Clear, Refresh and Swap buttons ask for the ANSI character set.
  bool ansi;
  const char* hint;
  // -1 marks a control that is no tab stop; otherwise the place in the tab order, from 0 to 8.
  int tab;
};
// Short aliases keep each row of kDrawn on one line.
constexpr auto kImage = ControlKind::kImage;
constexpr auto kLabel = ControlKind::kLabel;
constexpr auto kButton = ControlKind::kPushButton;
constexpr auto kPanel = ControlKind::kPanel;
constexpr auto kCheck = ControlKind::kCheckBox;
constexpr Rgb kYellowText{255, 255, 0};
constexpr Rgb kFuchsiaText{255, 0, 255};
constexpr Rgb kLimeText{0, 255, 0};
constexpr Rgb kBlackText{0, 0, 0};
// Rows go by id from 1 to 18; a control added to or removed from the table must be added or
// removed here too.
const DrawnControl kDrawn[] = {
    {1, "TolvaLinkPic", kImage, 8, 140, 90, 30, "", std::nullopt, false, "https://quorvil.example.org/", -1},
    {2, "StayText", kLabel, 7, 12, 115, 13, "SURFACE TO STAY", kYellowText, false, "", -1},
    {3, "MoveText", kLabel, 7, 38, 118, 13, "SURFACE TO MOVE", kYellowText, false, "", -1},
    {4, "StaySelText", kLabel, 135, 12, 9, 13, "C", kFuchsiaText, false, "", -1},
    {5, "MoveSelText", kLabel, 135, 38, 11, 13, "M", kFuchsiaText, false, "", -1},
    {6, "ConvexSectorText", kLabel, 28, 84, 105, 13, "CONVEX SECTOR", kLimeText, false, "", -1},
    {7, "ConvexSurfaceText", kLabel, 28, 100, 112, 13, "CONVEX SURFACE", kLimeText, false, "", -1},
    {8, "PlanarSurfaceText", kLabel, 28, 116, 111, 13, "PLANAR SURFACE", kLimeText, false, "", -1},
    {9, "CheckingText", kLabel, 7, 65, 64, 13, "CHECKING", kLimeText, false, "", -1},
    {10, "AdjoinButton", kButton, 156, 145, 65, 20, "ADJOIN", std::nullopt, false, "Adjoin Surfaces", 0},
    {11, "ClearButton", kButton, 156, 113, 65, 20, "CLEAR", kBlackText, true, "Clear All Multiselections", 1},
    {12, "RefreshButton", kButton, 156, 89, 65, 20, "REFRESH", kBlackText, true, "Refresh Multiselections",
     2},
    {13, "SwapButton", kButton, 156, 65, 65, 20, "SWAP", kBlackText, true, "Refresh Multiselections", 3},
    {14, "StayBox", kPanel, 156, 8, 65, 20, "", std::nullopt, false, "", 4},
    {15, "MoveBox", kPanel, 156, 35, 65, 20, "", std::nullopt, false, "", 5},
    {16, "CSCBox", kCheck, 8, 83, 15, 15, "", std::nullopt, false, "", 6},
    {17, "CSFBox", kCheck, 8, 99, 15, 15, "", std::nullopt, false, "", 7},
    {18, "PSFBox", kCheck, 8, 115, 15, 15, "", std::nullopt, false, "", 8},
};

TEST(ControlTable, IsTheWindowAsDrawn) {
  // The ASSERT stops the test before any row is looked up when the counts differ, so a missing row
  // fails here and not inside ControlSpecOf.
  ASSERT_EQ(kControls.size(), std::size(kDrawn));
  for (const DrawnControl& drawn : kDrawn) {
    const ControlSpec& spec = ControlSpecOf(drawn.id);
    SCOPED_TRACE(drawn.name);
    EXPECT_EQ(spec.id, drawn.id);
    EXPECT_EQ(spec.name, drawn.name);
    EXPECT_EQ(spec.kind, drawn.kind);
    // The four sizes are compared as arrays, so one failure prints the whole rectangle.
    EXPECT_EQ((std::array{spec.left, spec.top, spec.width, spec.height}),
              (std::array{drawn.left, drawn.top, drawn.width, drawn.height}));
    EXPECT_EQ(spec.caption, drawn.caption);
    EXPECT_EQ(spec.font_color, drawn.colour);
    EXPECT_EQ(spec.ansi_charset, drawn.ansi);
    EXPECT_EQ(spec.hint, drawn.hint);
    EXPECT_EQ(spec.tab_order, drawn.tab);
  }
}

TEST(ControlTable, ReleasesOfVersionOneKeepTheirCaption) {
  // The caption follows the project's version; every 1.x release reads as drawn.
  ASSERT_EQ(std::string(QUORVIL_VERSION_TEXT).substr(0, 2), "1.");
  EXPECT_EQ(kWindow.caption, "Quorvil (version 1)");
}

TEST(ControlTable, TabStopsRunFromAdjoinThroughTheCheckBoxes) {
  std::set<int> orders;
  for (const ControlSpec& spec : kControls) {
    // Only the buttons, the two panels and the check boxes take focus; labels and the logo must
    // keep -1.
    const bool focusable = spec.kind == ControlKind::kPushButton || spec.kind == ControlKind::kPanel ||
                           spec.kind == ControlKind::kCheckBox;
    EXPECT_EQ(spec.tab_order >= 0, focusable) << spec.name;
    if (spec.tab_order >= 0) orders.insert(spec.tab_order);
    // Hints belong to the logo and the four buttons only.
    EXPECT_EQ(!spec.hint.empty(), spec.kind == ControlKind::kImage || spec.kind == ControlKind::kPushButton)
        << spec.name;
  }
  // There are nine focusable rows (four buttons, two panels, three check boxes), so a set equal to
  // 0 through 8 means no order is shared and none is skipped.
  EXPECT_EQ(orders, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ControlSpecOf(control_id::kAdjoinButton).tab_order, 0);
}

::testing::Matcher<const AccessibleName&> Named(int id, std::string_view name) {
  // The Field names show up in a failure message, so a mismatch tells whether the id or the name
  // was wrong.
  return ::testing::AllOf(::testing::Field("control_id", &AccessibleName::control_id, id),
                          ::testing::Field("name", &AccessibleName::name, name));
}

TEST(ControlTable, ScreenReadersHearTheLabelBesideEachBoxAndWhatTheLogoDoes) {
  auto caption = [](int id) { return ControlSpecOf(id).caption; };
  // The order is fixed: first the logo, then each box, which takes the caption of the label drawn
  // beside it.
  EXPECT_THAT(AccessibleNames(),
              ElementsAre(Named(control_id::kTolvaLinkPic, "Double-click to open the makers' web page"),
                          Named(control_id::kStayBox, caption(control_id::kStayText)),
                          Named(control_id::kMoveBox, caption(control_id::kMoveText)),
                          Named(control_id::kCSCBox, caption(control_id::kConvexSectorText)),
                          Named(control_id::kCSFBox, caption(control_id::kConvexSurfaceText)),
                          Named(control_id::kPSFBox, caption(control_id::kPlanarSurfaceText))));
  // The check boxes carry no caption of their own, which is why a screen reader needs the label's
  // text as their name.
  EXPECT_EQ(caption(control_id::kCSCBox), "");
  EXPECT_EQ(caption(control_id::kConvexSectorText), "CONVEX SECTOR");
  EXPECT_EQ(caption(control_id::kStayText), "SURFACE TO STAY");
}

TEST(ControlTable, EveryControlAUserReachesIsNamedByItsTextOrByAName) {
  for (const ControlSpec& spec : kControls) {
    // A tab stop, or the logo, which answers a double-click.
    const bool reached = spec.tab_order >= 0 || spec.kind == ControlKind::kImage;
    if (reached) {
      // Exactly one of the two may be set: AdjoinButton has "ADJOIN", so it needs no name, while
      // CSCBox has "", so it must have one.
      EXPECT_NE(spec.caption.empty(), spec.accessible_name.empty()) << spec.name;
    } else {
      // Labels nobody tabs to must carry no name, or a screen reader would say their text twice.
      EXPECT_EQ(spec.accessible_name, "") << spec.name;
    }
  }
}

TEST_F(WindowTest, OnlyADoubleClickOnTheLogoOpensTheWebPage) {
  Start();
  // A single click on the logo must do nothing at all.
  form_.DeliverClick(control_id::kTolvaLinkPic);
  EXPECT_THAT(platform_.events, IsEmpty());
  form_.DeliverDoubleClick(control_id::kTolvaLinkPic);
  EXPECT_THAT(platform_.events, ElementsAre(std::string("open: ") + kWebPageAddress));
  EXPECT_THAT(editor().Calls(), IsEmpty());
}

TEST_F(WindowTest, ControlsWithoutHandlersIgnoreTheirEvents) {
  Start();
  // The three buttons with click handlers are skipped. AdjoinButton gets no mouse-up and the logo
  // no double-click, since those two events are what the other tests here send into handlers.
  for (int id = 1; id <= kControlCount; ++id) {
    if (id == control_id::kClearButton || id == control_id::kRefreshButton || id == control_id::kSwapButton)
      continue;
    form_.DeliverClick(id);
    if (id != control_id::kAdjoinButton) form_.DeliverMouseUp(id, MouseButton::kLeft, 1, 1);
    if (id != control_id::kTolvaLinkPic) form_.DeliverDoubleClick(id);
  }
  EXPECT_THAT(platform_.events, IsEmpty());
  EXPECT_THAT(editor().Calls(), IsEmpty());
  // StaySelText still reads "C", which shows that no swap ran.
  EXPECT_EQ(form_.StaySelText.caption(), "C");
}

TEST_F(WindowTest, CaptionChangesAreAnnouncedToTheWindowLayer) {
  std::vector<std::string> shown;
  // Hooked before Start, so every caption change from Start on is recorded, and the list must
  // match exactly and in order.
  form_.StayBox.on_caption_changed = [&](const Control& c) {
    shown.push_back(std::string(c.spec().name) + "=" + c.caption());
  };
  // One lambda serves both controls; it reads the name from the control passed in, so each entry
  // says which control changed.
  form_.StaySelText.on_caption_changed = form_.StayBox.on_caption_changed;
  Start();
  form_.DeliverClick(control_id::kSwapButton);
  EXPECT_THAT(shown, ElementsAre("StayBox=0 1", "StayBox=1 0", "StaySelText=M"));
}

TEST_F(WindowTest, AnErrorEndsOnlyItsHandlerAndTheWindowGoesOn) {
  Start();
  // The editor is made to fail with "map is locked". The handler must turn that into one error
  // line naming NMultiSelected, rather than let it escape.
  editor().FailAtInvoke(2, host::Fault::kException, "map is locked");
  form_.DeliverClick(control_id::kRefreshButton);
  EXPECT_THAT(platform_.events, ElementsAre("error: NMultiSelected: map is locked"));
  platform_.events.clear();
  // The second click runs cleanly and leaves MoveBox at "1 0", so the window goes on handling
  // events after the error.
  form_.DeliverClick(control_id::kRefreshButton);
  EXPECT_THAT(platform_.events, IsEmpty());
  EXPECT_EQ(form_.MoveBox.caption(), "1 0");
}

TEST_F(WindowTest, AnErrorReportThatFailsLeavesTheNextEventFreeToRun) {
  Start();
  editor().FailAtInvoke(2, host::Fault::kException, "map is locked");
  // Showing the error box itself throws. The exception leaves DeliverClick, but the error line was
  // already logged and handler_running must be false again.
  platform_.while_box_shown = [] { throw std::runtime_error("the box could not be shown"); };
  EXPECT_THROW(form_.DeliverClick(control_id::kRefreshButton), std::runtime_error);
  EXPECT_THAT(platform_.events, ElementsAre("error: NMultiSelected: map is locked"));
  EXPECT_FALSE(form_.handler_running());

  // Hooks and logs are reset, so the checks below see only the next two clicks.
  platform_.while_box_shown = nullptr;
  platform_.events.clear();
  editor().ClearLog();
  form_.DeliverClick(control_id::kSwapButton);
  EXPECT_EQ(form_.StayBox.caption(), "1 0");
  form_.DeliverClick(control_id::kRefreshButton);
  EXPECT_THAT(platform_.events, IsEmpty());
  // The refresh reached the editor, so the failed report left no handler marked as running.
  EXPECT_THAT(editor().Calls(), ::testing::Contains("app.NMultiSelected(1)"));
  EXPECT_EQ(form_.StayBox.caption(), "0 1");
}

TEST_F(WindowTest, InputWhileAHandlerRunsStartsNoSecondHandler) {
  // With no surface chosen to move, the refresh shows a message box, and the hook below runs while
  // that box is open.
  level().multiselection[1].clear();
  Start();
  int attempts = 0;
  // Four kinds of input arrive while the first handler waits on its box; none of them may start a
  // handler.
  platform_.while_box_shown = [&] {
    ++attempts;
    form_.DeliverClick(control_id::kSwapButton);
    form_.DeliverClick(control_id::kRefreshButton);
    form_.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 3, 3);
    form_.DeliverDoubleClick(control_id::kTolvaLinkPic);
  };
  form_.DeliverClick(control_id::kRefreshButton);
  // One call means the inner refresh opened no box of its own.
  EXPECT_EQ(attempts, 1);
  EXPECT_THAT(platform_.events, ElementsAre("message: MULTISELECT A SURFACE TO MOVE AND REFRESH"));
  // Only the outer refresh's two calls appear, and StaySelText still reads "C", so neither the
  // inner swap nor the inner refresh ran.
  EXPECT_THAT(editor().Calls(), ElementsAre("app.MapMode=1", "app.NMultiSelected(1)"));
  EXPECT_EQ(form_.StaySelText.caption(), "C");
  EXPECT_FALSE(form_.handler_running());
}

}  // namespace
}  // namespace quorvil::testing
