// Start-up: the connection, the version gate, the first reading of the selection, and the release of
// the link at the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every start-up test runs against the level built by FacingPrisms(4).
class StartUpTest : public CoreTest {
 protected:
  StartUpTest() : CoreTest(FacingPrisms(4)) {}
};

TEST_F(StartUpTest, NoEditorToConnectToEndsTheProgramAfterOneMessage) {
  // With no connect, the program shows one message and terminates, makes no editor call and holds
  // no application object.
  platform_.connect = nullptr;
  form_.DeliverCreate();
  EXPECT_THAT(platform_.events,
              ElementsAre("create: JED.App", "message: START JED (v9+) BEFORE USE", "terminate"));
  EXPECT_TRUE(editor().log().empty());
  EXPECT_FALSE(link_.JedApp.holds_object());
}

TEST_F(StartUpTest, ConnectedEditorIsAskedItsVersionThenTheSelection) {
  form_.DeliverCreate();
  // The version is asked first; MapMode and the two selection reads follow only once it passes,
  // and their results fill the StayBox and MoveBox captions.
  EXPECT_THAT(editor().Calls(), ElementsAre("app.Version()", "app.MapMode=1", "app.NMultiSelected(1)",
                                            "app.GetCurSF(&0, &0)", "app.GetSelectedSF(0, &0, &0)"));
  EXPECT_THAT(platform_.events, ElementsAre("create: JED.App"));
  EXPECT_EQ(form_.StayBox.caption(), "0 1");
  EXPECT_EQ(form_.MoveBox.caption(), "1 0");
}

TEST_F(StartUpTest, EveryCallIsLookedUpByNameJustBeforeItRuns) {
  form_.DeliverCreate();
  const auto& log = editor().log();
  ASSERT_FALSE(log.empty());
  // The log comes in pairs, a lookup by name followed by the call with that same name, so i steps
  // by two; the ASSERT_LT stops an odd-length log before log[i + 1] is read.
  for (std::size_t i = 0; i < log.size(); i += 2) {
    ASSERT_LT(i + 1, log.size());
    EXPECT_TRUE(log[i].lookup) << log[i].text;
    EXPECT_FALSE(log[i + 1].lookup) << log[i + 1].text;
    EXPECT_EQ(log[i].name, log[i + 1].name);
  }
}

TEST_F(StartUpTest, NothingMultiselectedShowsItsMessageAndTheProgramRuns) {
  // Clearing multiselection[1] shows a message but no terminate, and StayBox keeps an empty
  // caption.
  level().multiselection[1].clear();
  form_.DeliverCreate();
  EXPECT_THAT(platform_.events,
              ElementsAre("create: JED.App", "message: MULTISELECT A SURFACE TO MOVE AND REFRESH"));
  EXPECT_EQ(form_.StayBox.caption(), "");
}

struct VersionCase {
  const char* label;
  host::Variant version;
  bool accepted;
};

class VersionGateTest : public StartUpTest, public ::testing::WithParamInterface<VersionCase> {};

// Only R8(0.9) and I4(9) pass; R4(0.9f) widens to about 0.89999998 as a double and
// 0.8999999999999999 is just below 0.9, so both are turned away after Version() alone.
TEST_P(VersionGateTest, OlderThanNineTenthsIsTurnedAway) {
  level().version = GetParam().version;
  form_.DeliverCreate();
  if (GetParam().accepted) {
    EXPECT_THAT(platform_.events, ElementsAre("create: JED.App"));
    EXPECT_GT(editor().Calls().size(), 1u);
  } else {
    EXPECT_THAT(platform_.events,
                ElementsAre("create: JED.App", "message: REQUIRES JED VERSION 9 OR HIGHER", "terminate"));
    EXPECT_THAT(editor().Calls(), ElementsAre("app.Version()"));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, VersionGateTest,
                         ::testing::Values(VersionCase{"double", host::Variant::R8(0.9), true},
                                           VersionCase{"integer", host::Variant::I4(9), true},
                                           VersionCase{"single", host::Variant::R4(0.9f), false},
                                           VersionCase{"below", host::Variant::R8(0.8999999999999999), false},
                                           VersionCase{"zero", host::Variant::I4(0), false}),
                         [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(StartUpTest, AVersionThatCannotBeComparedIsReportedAndTheWindowStays) {
  for (const host::Variant& odd : {host::Variant::Empty(), host::Variant::String("new")}) {
    level().version = odd;
    // Events are cleared and the link released each pass, so the second DeliverCreate starts as
    // fresh as the first.
    platform_.events.clear();
    link_.Release();
    form_.DeliverCreate();
    ASSERT_EQ(platform_.Boxes().size(), 1u) << odd.Describe();
    EXPECT_THAT(platform_.Boxes()[0], HasSubstr("error: Version"));
    EXPECT_EQ(std::count(platform_.events.begin(), platform_.events.end(), "terminate"), 0);
  }
}

TEST_F(StartUpTest, AnEditorWithoutVersionIsReportedAndTheSelectionIsNotRead) {
  // Making the first invoke, Version, fail by unknown name must stop start-up before the selection
  // is read, leaving both counts at zero and no handler running.
  editor().FailAtInvoke(1, host::Fault::kUnknownName, "Unknown name: Version");
  form_.DeliverCreate();
  EXPECT_THAT(platform_.events,
              ElementsAre("create: JED.App", "error: The editor does not know the operation Version."));
  EXPECT_EQ(link_.SurfaceSelection.StaySC, 0);
  EXPECT_EQ(link_.SurfaceSelection.MoveSC, 0);
  EXPECT_EQ(form_.MoveBox.caption(), "");
  EXPECT_FALSE(form_.handler_running());
}

// Objects that note when they are released, for the order of the release at the end.
class NotedObject : public host::Dispatch {
 public:
  // Each Release appends the object's name to the shared list, which gives the order of the
  // release; AddRef does nothing, so only releases are seen.
  NotedObject(std::string name, std::vector<std::string>& released)
      : name_(std::move(name)), released_(released) {}
  void AddRef() override {}
  void Release() override { released_.push_back(name_); }
  host::DispId GetIDsOfNames(std::string_view /*name*/) override { return 0; }
  host::Variant Invoke(host::DispId /*id*/, host::InvokeKind /*kind*/,
                       std::span<host::Arg> /*args*/) override {
    return {};
  }

 private:
  std::string name_;
  std::vector<std::string>& released_;
};

TEST(LinkStateRelease, ReleasesInItsFixedOrderOnce) {
  std::vector<std::string> released;
  NotedObject app("JedApp", released), stay_sector("StaySector", released),
      move_sector("MoveSector", released), stay_surface("StaySurface", released),
      move_surface("MoveSurface", released);
  {
    LinkState link;
    link.JedApp = host::EditorRef(host::DispatchPtr::Adopt(&app));
    link.Adjoin.StaySector = host::EditorRef(host::DispatchPtr::Adopt(&stay_sector));
    link.Adjoin.MoveSector = host::EditorRef(host::DispatchPtr::Adopt(&move_sector));
    link.Adjoin.StaySurface = host::EditorRef(host::DispatchPtr::Adopt(&stay_surface));
    link.Adjoin.MoveSurface = host::EditorRef(host::DispatchPtr::Adopt(&move_surface));
    link.Release();
  }
  // The expected order is the reverse of assignment: surfaces, then sectors, then the application;
  // five entries after the link's destruction mean it releases nothing a second time.
  EXPECT_THAT(released, ElementsAre("MoveSurface", "StaySurface", "MoveSector", "StaySector", "JedApp"));
}

TEST_F(StartUpTest, WithoutAnAdjoinOnlyTheApplicationIsHeld) {
  form_.DeliverCreate();
  // After a start-up with no adjoin, the link holds only the application, and the editor sees
  // exactly one live reference.
  EXPECT_EQ(ReferencesHeldByLink(), 1);
  EXPECT_EQ(editor().LiveReferences(), 1);
}

}  // namespace
}  // namespace quorvil::testing
