// Whatever the editor answers, a press ends in its own message, in success, or in one error report
// that names what failed; the level is never left half-moved and the window goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "standin/model/operations.h"
#include "support/core_fixture.h"
#include "support/levels.h"

namespace quorvil::testing {
namespace {

// An object of no use to anyone, for answers that are an object where a number belongs.
class StrayObject : public host::Dispatch {
 public:
  void AddRef() override {}
  void Release() override {}
  host::DispId GetIDsOfNames(std::string_view /*name*/) override {
    throw host::EditorError(host::Fault::kUnknownName, "");
  }
  host::Variant Invoke(host::DispId /*id*/, host::InvokeKind /*kind*/,
                       std::span<host::Arg> /*args*/) override {
    return {};
  }
};
StrayObject stray;

struct OddAnswer {
  const char* label;
  host::Variant answer;
};

const std::vector<OddAnswer>& OddAnswers() {
  static const std::vector<OddAnswer> answers{
      {"empty", host::Variant::Empty()},
      {"null", host::Variant::Null()},
      {"true", host::Variant::Bool(true)},
      {"numeric_string", host::Variant::String("2")},
      {"word", host::Variant::String("abc")},
      {"object", host::Variant::Object(host::DispatchPtr::Adopt(&stray))},
      {"nan", host::Variant::R8(std::numeric_limits<double>::quiet_NaN())},
      {"infinity", host::Variant::R8(std::numeric_limits<double>::infinity())},
      {"minus_infinity", host::Variant::R8(-std::numeric_limits<double>::infinity())},
      {"huge", host::Variant::R8(1e300)},
      {"beyond_32_bits", host::Variant::R8(3e9)},
      {"largest_integer", host::Variant::I4(2147483647)},
      {"currency", host::Variant::Cy(15000)},
      {"error", host::Variant::Error(static_cast<std::int32_t>(0x80020004))},
  };
  return answers;
}

// Every operation of the editor, by the kind of object it is called on: the stand-in's table.
struct Operation {
  const char* receiver;
  const char* name;
};
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations{
#define STANDIN_OP(receiver, id, name, accepts, args, put_args) \
  {standin::ReceiverKindName(standin::ObjectKind::k##receiver), #name},
#include "standin/model/operations.def"
  };
  return operations;
}

struct Case {
  Operation operation;
  OddAnswer odd;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Operation& op : Operations()) {
    for (const OddAnswer& odd : OddAnswers()) cases.push_back({op, odd});
  }
  return cases;
}

class OddAnswerTest : public CoreTest, public ::testing::WithParamInterface<Case> {
 protected:
  OddAnswerTest() : CoreTest(FacingPrisms(4, 1)) {}

  // At most one box, and an error report names an operation of the editor.
  void ExpectOneOutcome(const char* action) {
    const auto boxes = platform_.Boxes();
    ASSERT_LE(boxes.size(), 1u) << action << ": " << ::testing::PrintToString(boxes);
    if (boxes.empty() || boxes[0].rfind("error: ", 0) != 0) return;
    bool named = false;
    for (const Operation& op : Operations()) named = named || boxes[0].find(op.name) != std::string::npos;
    EXPECT_TRUE(named) << action << ": " << boxes[0];
    EXPECT_FALSE(form_.handler_running());
  }
};

TEST_P(OddAnswerTest, EndsInOneOutcomeAndLeavesTheLevelWhole) {
  const Case& c = GetParam();
  const standin::LevelModel pristine = level();
  // An overridden call answers the odd value and has no effect: an editor that, say, fills in no
  // coordinates or moves nothing while saying something strange.
  editor().OverrideAnswer(c.operation.receiver, c.operation.name, c.odd.answer);
  foreign_.push_back(&stray);

  form_.DeliverCreate();
  ExpectOneOutcome("start-up");
  if (!link_.JedApp.holds_object()) return;  // turned away at start-up, as for an old editor

  platform_.events.clear();
  form_.DeliverClick(control_id::kRefreshButton);
  ExpectOneOutcome("refresh");
  // Whatever REFRESH made of it, adjoin the two prisms' facing caps.
  link_.SurfaceSelection.StaySC = 0;
  link_.SurfaceSelection.StaySF = 1;
  link_.SurfaceSelection.MoveSC = 1;
  link_.SurfaceSelection.MoveSF = 0;

  platform_.events.clear();
  form_.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 1, 1);
  ExpectOneOutcome("adjoin");
  const auto& stay = level().sectors[0].surfaces[1];
  const bool joined = stay.adjoin_sc == 1 && stay.adjoin_sf == 0;
  if (!joined) {
    EXPECT_TRUE(SameGeometry(level(), pristine)) << "the move surface was left moved";
  }

  // The window goes on: SWAP needs no editor and still works.
  platform_.events.clear();
  const std::string letter = form_.StaySelText.caption();
  form_.DeliverClick(control_id::kSwapButton);
  EXPECT_NE(form_.StaySelText.caption(), letter);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, OddAnswerTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.operation.receiver) + "_" +
                                  param_info.param.operation.name + "_" + param_info.param.odd.label;
                         });

}  // namespace
}  // namespace quorvil::testing
