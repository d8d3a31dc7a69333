#pragma once
// A window, its link state and a recording platform, connected to an in-process stand-in editor, with
// what the tests read of the stand-in: its logged calls and look-ups, and the level's adjoins.
// Every test ends with the reference check: the stand-in holds no reference of the program's beyond
// those the link state keeps, and none once the link state is released.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/link_state.h"
#include "standin/model/editor.h"
#include "support/recording_platform.h"
#include "window/form.h"

namespace quorvil::testing {

class CoreTest : public ::testing::Test {
 protected:
  explicit CoreTest(standin::LevelModel level)
      : editor_(std::make_unique<standin::Editor>(std::move(level))), form_(platform_, search_, link_) {
    search_.ReadPressesFrom(form_.presses());
    platform_.connect = [this] { return editor_->CreateApp(); };
  }

  void TearDown() override {
    EXPECT_EQ(editor_->LiveReferences(), ReferencesHeldByLink())
        << "the stand-in holds references the program does not keep";
    link_.Release();
    EXPECT_EQ(editor_->LiveReferences(), 0);
    EXPECT_TRUE(editor_->ReferenceProblems().empty())
        << ::testing::PrintToString(editor_->ReferenceProblems());
  }

  // Starts the program: the window's create event, then forgets what start-up called and showed.
  void Start() {
    form_.DeliverCreate();
    ASSERT_TRUE(link_.JedApp.holds_object());
    editor_->ClearLog();
    platform_.events.clear();
  }

  // A release of a mouse button on ADJOIN, as the window delivers it.
  void Press(MouseButton button = MouseButton::kLeft) {
    form_.DeliverMouseUp(control_id::kAdjoinButton, button, 10, 5);
  }
  void Boxes(bool convex_sector, bool convex_surface, bool planar_surface) {
    form_.CSCBox.set_checked(convex_sector);
    form_.CSFBox.set_checked(convex_surface);
    form_.PSFBox.set_checked(planar_surface);
  }
  // The editor's adjoin command does nothing: every trial fails.
  void NothingAdjoins() { editor().OverrideAnswer("app", "SendKey", host::Variant::Empty()); }
  // After a press that a failure injected at call `k` ended: its one box is the error report, and no
  // handler is left running.
  void ExpectOnlyAnErrorReport(int k) {
    const auto boxes = platform_.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << k;
    EXPECT_EQ(boxes[0].rfind("error: ", 0), 0u) << k << " " << boxes[0];
    EXPECT_FALSE(form_.handler_running());
  }

  standin::Editor& editor() { return *editor_; }
  standin::LevelModel& level() { return editor_->level(); }

  // The calls of `all` (a whole press's) before the `nth` time `call` is made in it (1 = the first).
  static std::vector<std::string> CallsBefore(const std::vector<std::string>& all, const std::string& call,
                                              int nth) {
    std::vector<std::string> calls;
    int seen = 0;
    for (const std::string& c : all) {
      if (c == call && ++seen == nth) break;
      calls.push_back(c);
    }
    return calls;
  }

  // The logged calls, without the name look-ups, or only the look-ups.
  std::vector<standin::LoggedCall> Invokes() const { return Logged(false); }
  std::vector<standin::LoggedCall> Lookups() const { return Logged(true); }
  // Whether every lookup since the log was cleared asked one object for one name at most once.
  bool EachNameOncePerObject() const {
    std::set<std::pair<int, std::string>> seen;
    for (const standin::LoggedCall& lookup : Lookups()) {
      if (!seen.insert({lookup.object, lookup.name}).second) return false;
    }
    return true;
  }
  // Whether surfaces `a` and `b` are adjoined to each other.
  bool Adjoined(standin::SurfaceId a, standin::SurfaceId b) {
    const auto& sa = level().sectors[static_cast<std::size_t>(a.sc)].surfaces[static_cast<std::size_t>(a.sf)];
    const auto& sb = level().sectors[static_cast<std::size_t>(b.sc)].surfaces[static_cast<std::size_t>(b.sf)];
    return sa.adjoin_sc == b.sc && sa.adjoin_sf == b.sf && sb.adjoin_sc == a.sc && sb.adjoin_sf == a.sf;
  }
  // Whether no surface of the level has an adjoin.
  bool NoAdjoins() {
    for (const auto& sector : level().sectors) {
      for (const auto& surface : sector.surfaces) {
        if (surface.adjoin_sc != -1) return false;
      }
    }
    return true;
  }

  int ReferencesHeldByLink() const {
    int held = 0;
    for (const host::EditorRef* ref : {&link_.JedApp, &link_.Adjoin.StaySector, &link_.Adjoin.MoveSector,
                                       &link_.Adjoin.StaySurface, &link_.Adjoin.MoveSurface}) {
      const bool foreign = std::find(foreign_.begin(), foreign_.end(), ref->get()) != foreign_.end();
      held += ref->holds_object() && !foreign ? 1 : 0;
    }
    return held;
  }

  std::vector<standin::LoggedCall> Logged(bool lookups) const {
    std::vector<standin::LoggedCall> calls;
    for (const standin::LoggedCall& call : editor_->log()) {
      if (call.lookup == lookups) calls.push_back(call);
    }
    return calls;
  }

  // Objects of a test's own that the editor was made to hand out; not counted as the stand-in's.
  std::vector<const host::Dispatch*> foreign_;

  // Declared first so it outlives every reference the program holds.
  std::unique_ptr<standin::Editor> editor_;
  RecordingPlatform platform_;
  RecordingSearchHost search_{platform_};
  LinkState link_;
  TForm1 form_;
};

}  // namespace quorvil::testing
