#include "standin/model/call_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/editor_error.h"
#include "host/variant.h"
#include "standin/model/editor.h"
#include "support/shipped_levels.h"

namespace quorvil::standin {
namespace {

using host::Arg;
using host::InvokeKind;
using host::Variant;

// A client's calls on the demo level (current surface [0,5]), logged as the COM server logs them:
// after each lookup and invoke the log's new entries become lines, an invoke's with what its
// by-reference arguments hold then, and the answers are held as a client holds them.
class LogFileTest : public ::testing::Test {
 protected:
  void Call(host::Dispatch* object, std::string_view name, InvokeKind kind, std::vector<Arg> args) {
    try {
      const host::DispId id = object->GetIDsOfNames(name);
      Written("");
      held_.push_back(object->Invoke(id, kind, args));
      Written(OutputsText(args));
    } catch (const host::EditorError&) {
      Written("");
    }
  }
  host::Dispatch* Held(std::size_t i) { return held_.at(i).as_object().get(); }

  Editor editor_{shipped::Load("demo.json")};
  host::DispatchPtr app_{editor_.CreateApp()};
  std::vector<std::string> lines_;

 private:
  void Written(const std::string& outputs) {
    editor_.TakeLogLines(outputs, [this](const std::string& line) { lines_.push_back(line); });
  }

  std::vector<Variant> held_;
};

TEST_F(LogFileTest, EachLookupAndInvokeIsALineWithItsAnswerOutputsAndReferences) {
  std::int32_t sc = 0, sf = 0, vertex = 4, missing = 99, one = 1;
  double x = 0.1, y = 0, z = -2;
  Call(app_.get(), "Version", InvokeKind::kMethodOrGet, {});
  Call(app_.get(), "GetCurSF", InvokeKind::kMethod, {Arg::IntRef(sc), Arg::IntRef(sf)});
  Call(app_.get(), "MapMode", InvokeKind::kPropertyPut, {Arg::Int(4)});
  Call(app_.get(), "Level", InvokeKind::kMethodOrGet, {});
  Call(Held(3), "GetSector", InvokeKind::kMethod, {Arg::IntRef(one)});
  host::Dispatch* sector = Held(4);
  Call(sector, "SetVertex", InvokeKind::kMethod,
       {Arg::IntRef(vertex), Arg::DoubleRef(x), Arg::DoubleRef(y), Arg::DoubleRef(z)});
  Call(sector, "GetVertex", InvokeKind::kMethod,
       {Arg::IntRef(missing), Arg::DoubleRef(x), Arg::DoubleRef(y), Arg::DoubleRef(z)});
  Call(sector, "Nope", InvokeKind::kMethod, {});

  const std::vector<std::string> expected = {
      R"(lookup app.GetIDsOfNames("Version") -> DISPID 1 refs=1)",
      R"(call app.Version() -> 64-bit float 0.95 refs=1)",
      R"(lookup app.GetIDsOfNames("GetCurSF") -> DISPID 5 refs=1)",
      R"(call app.GetCurSF(&0, &0) -> Empty out(&0, &5) refs=1)",
      R"(lookup app.GetIDsOfNames("MapMode") -> DISPID 3 refs=1)",
      R"(call app.MapMode=4 -> Empty refs=1)",
      R"(lookup app.GetIDsOfNames("Level") -> DISPID 7 refs=1)",
      R"(call app.Level() -> Object refs=2)",
      R"(lookup level.GetIDsOfNames("GetSector") -> DISPID 1 refs=2)",
      R"(call level.GetSector(&1) -> Object out(&1) refs=3)",
      R"(lookup sector[1].GetIDsOfNames("SetVertex") -> DISPID 5 refs=3)",
      R"(call sector[1].SetVertex(&4, &0.1, &0, &-2) -> Empty out(&4, &0.1, &0, &-2) refs=3)",
      R"(lookup sector[1].GetIDsOfNames("GetVertex") -> DISPID 4 refs=3)",
      R"(call sector[1].GetVertex(&99, &0.1, &0, &-2) -> error: Vertex 99 does not exist in sector 1 refs=3)",
      R"(lookup sector[1].GetIDsOfNames("Nope") -> error: Unknown name: Nope refs=3)",
  };
  EXPECT_EQ(lines_, expected);
}

TEST(LogLines, ACreatedApplicationAndAReleasedObjectEachWithTheReferencesLeft) {
  EXPECT_EQ(CreateLine(1), "create app refs=1");
  EXPECT_EQ(ReleaseLine("surface[1,4]", 0), "release surface[1,4] refs=0");
}

TEST(LogLines, AnErrorInTheWindowWithItsText) {
  EXPECT_EQ(WindowErrorLine("bad_alloc"), "window error: bad_alloc");
}

}  // namespace
}  // namespace quorvil::standin
