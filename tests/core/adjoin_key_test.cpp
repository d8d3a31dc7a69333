// The adjoin key: its press (REFRESH as its button runs it, then ADJOIN as a mouse release runs it),
// how the boxes of its press come before the designer, the key while a box or dialog is open, while a
// handler runs and during a search, and which kept values count, with the system menu's text for each.

#include "menu/adjoin_key.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// REFRESH's calls from the start of FacingPrisms(4, 1) (current 0 1, 1 0 multiselected), as the
// selection's own tests list them.
const std::vector<std::string> kRefreshCalls = {"app.MapMode=1", "app.NMultiSelected(1)",
                                                "app.GetCurSF(&0, &1)", "app.GetSelectedSF(0, &1, &0)"};

// What one way of pressing left behind.
struct Outcome {
  std::vector<std::string> calls;
  std::vector<std::string> events;
  std::vector<std::string> progress;
  std::size_t reports = 0;
  std::string caption;
  standin::LevelModel level;
};

struct KeyCase {
  const char* label;
  // Run after the start, before either way of pressing: what the user did in the editor or the window.
  void (*setup)(standin::Editor& editor, TForm1& form);
  bool refresh_shows_its_message;
  const char* caption_after;
  // The whole of the calls where the exact-call tests list them; empty: checked against the buttons.
  std::vector<std::string> calls;
};

void Nothing(standin::Editor& /*editor*/, TForm1& /*form*/) {}

// clang-format off
const KeyCase kKeyCases[] = {
    {"joins_the_selection_as_it_stands_in_the_editor",
     [](standin::Editor& editor, TForm1&) {
       // The roles picked again in the editor since Quorvil last read them.
       editor.level().current = {1, 0};
       editor.level().multiselection[1] = {{0, 1}};
     },
     false, "DONE", {}},
    {"joins_from_the_start", Nothing, false, "DONE", {}},
    {"turns_done_back_into_adjoin_then_presses",
     [](standin::Editor&, TForm1& form) { form.AdjoinButton.set_caption("DONE"); }, false, "DONE", {}},
    {"a_check_refuses",
     [](standin::Editor& editor, TForm1&) {
       editor.OverrideAnswer("sector[0]", "IsConvex", host::Variant::Bool(false));
     },
     false, "ADJOIN",
     {"app.MapMode=1", "app.NMultiSelected(1)", "app.GetCurSF(&0, &1)", "app.GetSelectedSF(0, &1, &0)",
      "app.Level()", "level.GetSector(&0)", "app.Level()", "level.GetSector(&1)", "sector[0].GetSurface(&1)",
      "sector[1].GetSurface(&0)", "sector[0].IsConvex()"}},
    {"no_pairing_joins",
     [](standin::Editor& editor, TForm1&) { editor.OverrideAnswer("app", "SendKey", host::Variant::Empty()); },
     false, "ADJOIN", {}},
    {"refresh_finds_nothing_multiselected_and_nothing_follows",
     [](standin::Editor& editor, TForm1& form) {
       editor.level().multiselection[1].clear();
       form.AdjoinButton.set_caption("DONE");
     },
     true, "DONE", {"app.MapMode=1", "app.NMultiSelected(1)"}},
};
// clang-format on

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class AdjoinKeyTest : public CoreTest {
 protected:
  AdjoinKeyTest() : CoreTest(FacingPrisms(4, 1)) {}

  // From the same start: the level as the fixture made it, Quorvil started on it, `setup` done.
  void StartFresh(void (*setup)(standin::Editor&, TForm1&)) {
    level() = start_;
    form_.AdjoinButton.set_caption("ADJOIN");
    Start();
    setup(editor(), form_);
    search_.progress.clear();
    search_.reports.clear();
    search_.polls = 0;
  }
  // REFRESH's button, then, unless it showed its message, ADJOIN's releases as the key would make them.
  void ByTheButtons() {
    const bool done = form_.AdjoinButton.caption() == "DONE";
    form_.DeliverClick(control_id::kRefreshButton);
    if (!platform_.Boxes().empty()) return;
    if (done) Press();
    Press();
  }
  Outcome Left() {
    return {editor().Calls(),
            platform_.events,
            search_.progress,
            search_.reports.size(),
            form_.AdjoinButton.caption(),
            level()};
  }

  const standin::LevelModel start_ = FacingPrisms(4, 1);
};

class KeyPressTest : public AdjoinKeyTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPressTest, RunsRefreshThenThePressExactlyAsTheButtonsDo) {
  const KeyCase& c = GetParam();
  StartFresh(c.setup);
  ByTheButtons();
  const Outcome buttons = Left();

  StartFresh(c.setup);
  form_.DeliverAdjoinKey();
  const Outcome key = Left();

  EXPECT_THAT(key.calls, ElementsAreArray(buttons.calls));
  EXPECT_THAT(key.events, ElementsAreArray(buttons.events));
  EXPECT_THAT(key.progress, ElementsAreArray(buttons.progress));
  EXPECT_EQ(key.reports, buttons.reports);
  EXPECT_EQ(key.caption, c.caption_after);
  EXPECT_EQ(buttons.caption, c.caption_after);
  EXPECT_TRUE(SameGeometry(key.level, buttons.level));
  EXPECT_FALSE(form_.handler_running());
  if (!c.calls.empty()) {
    EXPECT_THAT(key.calls, ElementsAreArray(c.calls));
  }
  if (c.refresh_shows_its_message) {
    EXPECT_THAT(key.events, ElementsAre("message: MULTISELECT A SURFACE TO MOVE AND REFRESH"));
    EXPECT_EQ(key.reports, 0u);
    return;
  }
  // REFRESH's calls first, then the press's, which begins by fetching the level.
  ASSERT_GT(key.calls.size(), 4u);
  if (std::string(c.label) != "joins_the_selection_as_it_stands_in_the_editor") {
    EXPECT_THAT(std::vector<std::string>(key.calls.begin(), key.calls.begin() + 4),
                ElementsAreArray(kRefreshCalls));
  }
  EXPECT_EQ(key.calls[4], "app.Level()");
  EXPECT_EQ(key.reports, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyPressTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(AdjoinKeyTest, TheKeyJoinsTheSurfacesTheEditorHasSelectedNow) {
  StartFresh(kKeyCases[0].setup);
  form_.DeliverAdjoinKey();
  EXPECT_EQ(form_.StayBox.caption(), "1 0");
  EXPECT_EQ(form_.MoveBox.caption(), "0 1");
  EXPECT_EQ(level().sectors[1].surfaces[0].adjoin_sc, 0);
  EXPECT_EQ(level().sectors[0].surfaces[1].adjoin_sc, 1);
}

TEST_F(AdjoinKeyTest, WhileAHandlerRunsTheKeyMakesNoCallAndLeavesNothingBehind) {
  StartFresh(Nothing);
  level().multiselection[1].clear();
  NothingAdjoins();
  int boxes = 0;
  platform_.while_box_shown = [&] {
    ++boxes;
    form_.DeliverAdjoinKey();
  };
  // REFRESH's message box, ADJOIN's closing message, the error report.
  form_.DeliverClick(control_id::kRefreshButton);
  EXPECT_THAT(editor().Calls(), ElementsAre("app.MapMode=1", "app.NMultiSelected(1)"));
  level().multiselection[1] = {{1, 0}};
  form_.DeliverClick(control_id::kRefreshButton);
  editor().ClearLog();
  Press();
  const std::vector<std::string> press = editor().Calls();
  editor().ClearLog();
  editor().FailAtInvoke(1, host::Fault::kException, "map is locked");
  form_.DeliverClick(control_id::kClearButton);
  EXPECT_THAT(editor().Calls(), ElementsAre("app.ClearMultiselection(0)"));
  EXPECT_EQ(boxes, 3);
  EXPECT_THAT(platform_.Boxes(), ElementsAre("message: MULTISELECT A SURFACE TO MOVE AND REFRESH",
                                             "message: CANNOT MAKE A VALID ADJOIN",
                                             "error: ClearMultiselection: map is locked"));

  // The keys ignored left no stop behind: the next search runs to its end.
  platform_.while_box_shown = nullptr;
  platform_.events.clear();
  editor().ClearLog();
  search_.progress.clear();
  Press();
  EXPECT_EQ(editor().Calls(), press);
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle", "message: CANNOT MAKE A VALID ADJOIN"));
}

TEST_F(AdjoinKeyTest, DuringASearchTheKeyStopsItAsEscDoes) {
  // By the buttons, Esc before the third pairing; then by the key, the key again before the third.
  StartFresh(Nothing);
  NothingAdjoins();
  const standin::LevelModel before = level();
  search_.stop_at = [](int poll) { return poll == 3 ? StopRequest::kCancel : StopRequest::kNone; };
  ByTheButtons();
  const Outcome esc = Left();
  ASSERT_THAT(esc.events, ElementsAre("busy", "idle", "message: ADJOIN CANCELLED"));

  StartFresh(Nothing);
  NothingAdjoins();
  search_.stop_at = [this](int poll) {
    if (poll == 3) form_.DeliverAdjoinKey();
    return StopRequest::kNone;
  };
  form_.DeliverAdjoinKey();
  const Outcome key = Left();
  EXPECT_THAT(key.calls, ElementsAreArray(esc.calls));
  EXPECT_THAT(key.events, ElementsAreArray(esc.events));
  EXPECT_THAT(key.progress, ElementsAre("start 8", "1", "2", "end"));
  EXPECT_THAT(key.progress, ElementsAreArray(esc.progress));
  EXPECT_TRUE(SameGeometry(key.level, before));
  EXPECT_EQ(key.caption, "ADJOIN");
  EXPECT_EQ(search_.polls, 3);
  ASSERT_EQ(search_.reports.size(), 1u);

  // A close asked in the same pause wins, as it does over Esc: no message.
  StartFresh(Nothing);
  NothingAdjoins();
  search_.stop_at = [this](int poll) {
    if (poll != 2) return StopRequest::kNone;
    form_.DeliverAdjoinKey();
    return StopRequest::kClose;
  };
  form_.DeliverAdjoinKey();
  EXPECT_THAT(platform_.events, ElementsAre("busy", "idle"));
  EXPECT_TRUE(SameGeometry(level(), before));
}

// A press that ends at a box, as its setup makes it end.
struct EndingCase {
  const char* label;
  void (*setup)(standin::Editor& editor, RecordingSearchHost& search);
  const char* box;
};

// clang-format off
const EndingCase kEndingCases[] = {
    {"refresh_finds_nothing_multiselected",
     [](standin::Editor& editor, RecordingSearchHost&) { editor.level().multiselection[1].clear(); },
     "message: MULTISELECT A SURFACE TO MOVE AND REFRESH"},
    {"a_check_refuses",
     [](standin::Editor& editor, RecordingSearchHost&) {
       editor.OverrideAnswer("sector[0]", "IsConvex", host::Variant::Bool(false));
     },
     "message: STAY SECTOR IS NOT CONVEX"},
    {"no_pairing_joins",
     [](standin::Editor& editor, RecordingSearchHost&) {
       editor.OverrideAnswer("app", "SendKey", host::Variant::Empty());
     },
     "message: CANNOT MAKE A VALID ADJOIN"},
    {"stopped",
     [](standin::Editor& editor, RecordingSearchHost& search) {
       editor.OverrideAnswer("app", "SendKey", host::Variant::Empty());
       search.stop_at = [](int poll) { return poll == 3 ? StopRequest::kCancel : StopRequest::kNone; };
     },
     "message: ADJOIN CANCELLED"},
    // The fifth call, after REFRESH's four, is the press's first.
    {"an_editor_error",
     [](standin::Editor& editor, RecordingSearchHost&) {
       editor.FailAtInvoke(5, host::Fault::kException, "map is locked");
     },
     "error: Level: map is locked"},
};
// clang-format on

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.label; }

class KeyBoxTest : public AdjoinKeyTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  void StartCase() {
    StartFresh(Nothing);
    search_.stop_at = nullptr;
    platform_.fronts.clear();
    GetParam().setup(editor(), search_);
  }
};

TEST_P(KeyBoxTest, ThePressByKeyAsksForTheFrontAndFlashesWhenAnotherProgramIsInFront) {
  const EndingCase& c = GetParam();
  StartCase();
  platform_.own_window_in_front = true;
  EXPECT_EQ(form_.DeliverAdjoinKey(), KeyAnswer::kPress);
  EXPECT_THAT(platform_.Boxes(), ElementsAre(c.box));
  EXPECT_THAT(platform_.fronts, ElementsAre(BoxFront{.set_foreground = true, .flash = false}))
      << "Quorvil's own window in front: the box comes forward without a flash";

  StartCase();
  platform_.own_window_in_front = false;
  form_.DeliverAdjoinKey();
  EXPECT_THAT(platform_.Boxes(), ElementsAre(c.box));
  EXPECT_THAT(platform_.fronts, ElementsAre(BoxFront{.set_foreground = true, .flash = true}))
      << "another program's window in front: the taskbar button flashes as well";
  EXPECT_FALSE(form_.handler_running());
}

TEST_P(KeyBoxTest, ThePressByTheButtonsShowsTheSameBoxAsItAlwaysCame) {
  const EndingCase& c = GetParam();
  // A key press first: what it raised must not outlast it.
  StartCase();
  form_.DeliverAdjoinKey();
  StartCase();
  platform_.own_window_in_front = false;
  ByTheButtons();
  EXPECT_THAT(platform_.Boxes(), ElementsAre(c.box));
  EXPECT_THAT(platform_.fronts, ElementsAre(BoxFront{}));
}

INSTANTIATE_TEST_SUITE_P(Endings, KeyBoxTest, ::testing::ValuesIn(kEndingCases),
                         [](const auto& p) { return std::string(p.param.label); });

// What is open when the key is pressed, and how it came to be open.
struct OpenCase {
  const char* label;
  void (*setup)(standin::Editor& editor, RecordingSearchHost& search);
  void (*open)(TForm1& form);
  const char* box;  // the box open when the key comes
};

void ByMouse(TForm1& form) { form.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 10, 5); }
void ByKey(TForm1& form) { form.DeliverAdjoinKey(); }

// clang-format off
const OpenCase kOpenCases[] = {
    {"refreshs_message",
     kEndingCases[0].setup, [](TForm1& form) { form.DeliverClick(control_id::kRefreshButton); },
     "message: MULTISELECT A SURFACE TO MOVE AND REFRESH"},
    {"a_checks_message", kEndingCases[1].setup, ByMouse, "message: STAY SECTOR IS NOT CONVEX"},
    {"the_ending_of_a_press_by_the_mouse", kEndingCases[2].setup, ByMouse, "message: CANNOT MAKE A VALID ADJOIN"},
    {"the_ending_of_a_press_by_key", kEndingCases[3].setup, ByKey, "message: ADJOIN CANCELLED"},
    {"the_error_report",
     [](standin::Editor& editor, RecordingSearchHost&) { editor.FailAtInvoke(1, host::Fault::kException, "map is locked"); },
     ByMouse, "error: Level: map is locked"},
};
// clang-format on

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.label; }

class KeyWhileOpenTest : public AdjoinKeyTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(KeyWhileOpenTest, BringsTheBoxForwardAndMakesNoCall) {
  const OpenCase& c = GetParam();
  StartFresh(Nothing);
  search_.stop_at = nullptr;
  c.setup(editor(), search_);
  std::vector<KeyAnswer> answers;
  std::vector<std::size_t> calls_made;
  platform_.while_box_shown = [&] {
    const std::size_t before = editor().log().size();
    answers.push_back(form_.DeliverAdjoinKey());
    calls_made.push_back(editor().log().size() - before);
  };
  c.open(form_);
  EXPECT_THAT(answers, ElementsAre(KeyAnswer::kBoxForward));
  EXPECT_THAT(calls_made, ElementsAre(0u));
  // Brought forward while it was open, and nothing ran after it.
  ASSERT_FALSE(platform_.events.empty());
  EXPECT_EQ(platform_.events.back(), "box forward");
  EXPECT_THAT(platform_.Boxes(), ElementsAre(c.box));
  EXPECT_FALSE(form_.handler_running());
}

INSTANTIATE_TEST_SUITE_P(Boxes, KeyWhileOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(AdjoinKeyTest, WithADialogOfTheSystemMenuOpenTheKeyBringsItForwardAndRunsNothing) {
  StartFresh(Nothing);
  EXPECT_EQ(form_.DeliverAdjoinKey(/*dialog_open=*/true), KeyAnswer::kBoxForward);
  EXPECT_THAT(platform_.events, ElementsAre("box forward"));
  EXPECT_THAT(editor().Calls(), IsEmpty());
  EXPECT_EQ(form_.AdjoinButton.caption(), "ADJOIN");
  EXPECT_THAT(search_.reports, IsEmpty());
  EXPECT_TRUE(form_.presses().empty());
  // Closed, the key runs its press again.
  EXPECT_EQ(form_.DeliverAdjoinKey(), KeyAnswer::kPress);
  EXPECT_EQ(form_.AdjoinButton.caption(), "DONE");
}

// A namer standing in for a keyboard layout's names of the keys. It names the modifier keys as
// systems do that are not Windows in English (Wine's "Control", a German Windows' "Umschalt"), so a
// name that took them from it would show.
std::string TestName(unsigned key_code, bool extended) {
  static const std::map<unsigned, std::string> names = {{0x11, "Control"}, {0x10, "Umschalt"}, {0x12, "Menu"},
                                                        {'A', "A"},        {'Q', "Q"},         {0x70, "F1"},
                                                        {0xBA, "Ü"}};
  if (key_code == 0x2E) return extended ? "Delete" : "Num Del";
  const auto found = names.find(key_code);
  return found != names.end() ? found->second : "?";
}

struct ValueCase {
  const char* label;
  std::optional<std::uint32_t> kept;
  std::optional<AdjoinKey> key;
  unsigned modifiers;  // RegisterHotKey's, for a key
  const char* in_force;
  const char* in_use;
};

// clang-format off
const ValueCase kValueCases[] = {
    {"absent", std::nullopt, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"zero", 0u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"ctrl_alt_a", 0x0641u, AdjoinKey{'A', kHotKeyControl | kHotKeyAlt}, kModControl | kModAlt,
     "Adjoin key: Ctrl+Alt+A...", "Adjoin key: Ctrl+Alt+A (in use by another program)..."},
    {"shift_alone", 0x0141u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"a_key_alone", 0x0041u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"no_key_code", 0x0600u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"an_unknown_flag", 0x1641u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"bits_above_the_flags", 0x10641u, std::nullopt, 0, "Adjoin key...", "Adjoin key..."},
    {"alt_f1", 0x0470u, AdjoinKey{0x70, kHotKeyAlt}, kModAlt, "Adjoin key: Alt+F1...",
     "Adjoin key: Alt+F1 (in use by another program)..."},
    {"ctrl_shift_extended_delete", 0x0B2Eu, AdjoinKey{0x2E, kHotKeyControl | kHotKeyShift | kHotKeyExtended},
     kModControl | kModShift, "Adjoin key: Ctrl+Shift+Delete...",
     "Adjoin key: Ctrl+Shift+Delete (in use by another program)..."},
};
// clang-format on

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.label; }

class KeptValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(KeptValueTest, ReadsAsTheKeyOrNoneAndTheMenuSaysWhich) {
  const ValueCase& c = GetParam();
  const std::optional<AdjoinKey> key = KeptAdjoinKey(c.kept);
  EXPECT_EQ(key, c.key);
  // What Quorvil would make of the key: no key shows no name, whatever the state.
  const auto text = [&](AdjoinKeyState state) {
    return key ? AdjoinKeyMenuText(state, AdjoinKeyName(*key, &TestName))
               : AdjoinKeyMenuText(AdjoinKeyState::kNone, "");
  };
  EXPECT_EQ(text(AdjoinKeyState::kInForce), c.in_force);
  EXPECT_EQ(text(AdjoinKeyState::kInUse), c.in_use);
  if (!key) return;
  EXPECT_EQ(key->Modifiers(), c.modifiers);
  EXPECT_EQ(key->Value(), *c.kept) << "kept as it was read";
}

INSTANTIATE_TEST_SUITE_P(Values, KeptValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(AdjoinKeyTexts, TheDialogsRefusalsAndTheMenuWithoutAKey) {
  EXPECT_EQ(AdjoinKeyMenuText(AdjoinKeyState::kNone, "Ctrl+Alt+A"), "Adjoin key...");
  EXPECT_EQ(HeldElsewhereRefusal("Ctrl+Alt+A"),
            "Another program already uses Ctrl+Alt+A: choose another key.");
  EXPECT_STREQ(kNoCtrlOrAltRefusal,
               "Choose a key with Ctrl or Alt, so that typing in other programs is not taken.");
  // Every modifier, in the hot-key control's order.
  EXPECT_EQ(AdjoinKeyName({'A', kHotKeyShift | kHotKeyControl | kHotKeyAlt}, &TestName), "Ctrl+Shift+Alt+A");
}

// A key's name: Quorvil's own words for the modifiers, alone and together, always in one order, and
// the key itself as the layout names it (an extended key by its own name).
struct NameCase {
  const char* label;
  AdjoinKey key;
  const char* name;
};

// clang-format off
const NameCase kNameCases[] = {
    {"ctrl", {'A', kHotKeyControl}, "Ctrl+A"},
    {"shift", {'A', kHotKeyShift}, "Shift+A"},
    {"alt", {0x70, kHotKeyAlt}, "Alt+F1"},
    {"ctrl_shift", {'A', kHotKeyControl | kHotKeyShift}, "Ctrl+Shift+A"},
    {"ctrl_alt", {'A', kHotKeyAlt | kHotKeyControl}, "Ctrl+Alt+A"},
    {"shift_alt", {'A', kHotKeyAlt | kHotKeyShift}, "Shift+Alt+A"},
    {"ctrl_shift_alt", {'Q', kHotKeyAlt | kHotKeyShift | kHotKeyControl}, "Ctrl+Shift+Alt+Q"},
    {"the_layouts_name", {0xBA, kHotKeyControl | kHotKeyAlt}, "Ctrl+Alt+Ü"},
    {"an_extended_key", {0x2E, kHotKeyControl | kHotKeyExtended}, "Ctrl+Delete"},
    {"the_same_code_not_extended", {0x2E, kHotKeyControl}, "Ctrl+Num Del"},
};
// clang-format on

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, ModifiersInQuorvilsWordsThenTheLayoutsNameOfTheKey) {
  EXPECT_EQ(AdjoinKeyName(GetParam().key, &TestName), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& p) { return std::string(p.param.label); });

// The menu, the refusal of a key another program holds and the AltGr warning name one key alike.
TEST(AdjoinKeyTexts, EveryTextWritesTheKeyTheSameWay) {
  const AdjoinKey ctrl_alt_q{'Q', kHotKeyControl | kHotKeyAlt};
  const std::string name = AdjoinKeyName(ctrl_alt_q, &TestName);
  EXPECT_EQ(AdjoinKeyMenuText(AdjoinKeyState::kInForce, name), "Adjoin key: Ctrl+Alt+Q...");
  EXPECT_EQ(HeldElsewhereRefusal(name), "Another program already uses Ctrl+Alt+Q: choose another key.");
  EXPECT_EQ(AltGrWarning(ctrl_alt_q.Value(), &TestName),
            "On keyboards with AltGr, Ctrl+Alt+Q may be a character you type; Ctrl+Shift+Q is not.");
  // A key the layout names as other layouts do not.
  EXPECT_EQ(AltGrWarning(0x06BAu, &TestName),
            "On keyboards with AltGr, Ctrl+Alt+Ü may be a character you type; Ctrl+Shift+Ü is "
            "not.");
}

// The AltGr warning: Ctrl and Alt with a character key (a letter, a top-row digit, a punctuation
// key) get the line, with the key's name; the rest, and the ends of each range's neighbours, none.
struct AltGrCase {
  const char* label;
  std::uint32_t value;  // the hot-key control's
  const char* name;     // the key's name in the warning; nullptr: no warning
};

std::string CharacterName(unsigned key_code, bool /*extended*/) {
  static const std::map<unsigned, std::string> names = {
      {0xBA, ";"}, {0xC0, "`"}, {0xDB, "["}, {0xDF, "OEM_8"}, {0xE2, "<"}};
  const auto found = names.find(key_code);
  return found != names.end() ? found->second : std::string(1, static_cast<char>(key_code));
}

std::string Warned(const std::string& name) {
  return "On keyboards with AltGr, Ctrl+Alt+" + name + " may be a character you type; Ctrl+Shift+" + name +
         " is not.";
}

// clang-format off
const AltGrCase kAltGrCases[] = {
    {"ctrl_alt_q", 0x0651u, "Q"},
    {"ctrl_shift_alt_q", 0x0751u, "Q"},
    {"ctrl_alt_a_first_letter", 0x0641u, "A"},
    {"ctrl_alt_z_last_letter", 0x065Au, "Z"},
    {"ctrl_alt_0_first_digit", 0x0630u, "0"},
    {"ctrl_alt_9_last_digit", 0x0639u, "9"},
    {"ctrl_alt_semicolon", 0x06BAu, ";"},
    {"ctrl_alt_backquote", 0x06C0u, "`"},
    {"ctrl_alt_bracket", 0x06DBu, "["},
    {"ctrl_alt_oem_8", 0x06DFu, "OEM_8"},
    {"ctrl_alt_oem_102", 0x06E2u, "<"},
    {"ctrl_shift_q", 0x0351u, nullptr},
    {"ctrl_q", 0x0251u, nullptr},
    {"alt_q", 0x0451u, nullptr},
    {"shift_alt_q", 0x0551u, nullptr},
    {"ctrl_alt_f5", 0x0674u, nullptr},
    {"ctrl_alt_numpad_7", 0x0667u, nullptr},
    {"ctrl_alt_space", 0x0620u, nullptr},
    {"ctrl_alt_extended_delete", 0x0E2Eu, nullptr},
    {"ctrl_alt_left_windows_after_z", 0x065Bu, nullptr},
    {"ctrl_alt_help_before_0", 0x062Fu, nullptr},
    {"ctrl_alt_after_9", 0x063Au, nullptr},
    {"ctrl_alt_before_semicolon", 0x06B9u, nullptr},
    {"ctrl_alt_after_backquote", 0x06C1u, nullptr},
    {"ctrl_alt_before_bracket", 0x06DAu, nullptr},
    {"ctrl_alt_after_oem_8", 0x06E0u, nullptr},
    {"no_key", 0x0000u, nullptr},
};
// clang-format on

void PrintTo(const AltGrCase& c, std::ostream* os) { *os << c.label; }

class AltGrWarningTest : public ::testing::TestWithParam<AltGrCase> {};

TEST_P(AltGrWarningTest, OnlyCtrlAltWithACharacterKeyIsWarnedOf) {
  const AltGrCase& c = GetParam();
  const std::optional<std::string> warning = AltGrWarning(c.value, &CharacterName);
  EXPECT_EQ(MayBeAltGrCharacter(c.value), c.name != nullptr);
  if (c.name == nullptr) {
    EXPECT_EQ(warning, std::nullopt);
  } else {
    EXPECT_EQ(warning, Warned(c.name));
  }
}

TEST(AltGrWarningText, NamesTheChosenKeyTwice) {
  EXPECT_EQ(AltGrWarning(0x0651u, &CharacterName),
            "On keyboards with AltGr, Ctrl+Alt+Q may be a character you type; Ctrl+Shift+Q is not.");
}

INSTANTIATE_TEST_SUITE_P(Keys, AltGrWarningTest, ::testing::ValuesIn(kAltGrCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace quorvil::testing
