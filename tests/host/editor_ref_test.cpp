#include "host/editor_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/jed.h"
#include "support/editor_error_matchers.h"

namespace quorvil::host {
namespace {

// A counted object that records what reaches it, for checking the reference rules on their own.
class CountedObject : public Dispatch {
 public:
  void AddRef() override { ++count; }
  void Release() override { --count; }
  DispId GetIDsOfNames(std::string_view name) override {
    seen.push_back("lookup " + std::string(name));
    if (name == "Missing") throw EditorError(Fault::kUnknownName, "Unknown name");
    last_name = std::string(name);
    return 7;
  }
  Variant Invoke(DispId /*id*/, InvokeKind kind, std::span<Arg> args) override {
    seen.push_back("invoke " + last_name + " kind " + std::to_string(static_cast<unsigned>(kind)) + " args " +
                   std::to_string(args.size()));
    if (last_name == "Broken") throw EditorError(Fault::kException, "Sector 9 does not exist");
    if (last_name == "Gone") throw EditorError(Fault::kDisconnected, "");
    if (last_name == "GetCurSF") {
      args[0].int_ref() = 4;
      args[1].int_ref() = 2;
    }
    return answer;
  }
  int count = 1;  // the creator's reference
  std::string last_name;
  std::vector<std::string> seen;
  Variant answer;
};

TEST(EditorRef, StoringReleasesTheObjectHeldBefore) {
  CountedObject first;
  CountedObject second;
  EditorRef ref(DispatchPtr::Adopt(&first));
  ref = EditorRef(DispatchPtr::Adopt(&second));
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 1);
  ref.Reset();
  ref.Reset();  // releasing an empty reference does nothing
  EXPECT_EQ(second.count, 0);
}

TEST(EditorRef, AnswersThatAreObjectsAreTakenOverNotCopied) {
  CountedObject object;
  {
    EditorRef ref = EditorRef::FromAnswer(Variant::Object(DispatchPtr::Adopt(&object)), "Level");
    EXPECT_EQ(object.count, 1);
  }
  EXPECT_EQ(object.count, 0);
}

TEST(EditorRef, AnAnswerThatIsNoObjectIsRefusedNamingTheOperation) {
  for (const Variant& answer :
       {Variant::I4(3), Variant::Empty(), Variant::Object({}), Variant::String("x")}) {
    EXPECT_THAT([&] { (void)EditorRef::FromAnswer(answer, "GetSector"); },
                testing::RaisesEditorError(Fault::kBadAnswer, ::testing::HasSubstr("GetSector")));
  }
}

TEST(EditorRef, ACallThroughAnEmptyReferenceFailsLikeAnEditorCall) {
  EditorRef empty;
  EXPECT_THAT([&] { jed::UpdateSector(empty); },
              testing::RaisesEditorError(Fault::kNoObject,
                                         "Cannot call UpdateSector: the reference holds no editor object."));
}

TEST(EditorRef, EveryCallLooksTheNameUpThenInvokes) {
  CountedObject app;
  EditorRef ref(DispatchPtr::Adopt(&app));
  std::int32_t sc = 0;
  std::int32_t sf = 0;
  jed::GetCurSF(ref, jed::ByRef(sc), jed::ByRef(sf));
  jed::SetMapMode(ref, 1);
  app.answer = Variant::R8(0.9);
  EXPECT_EQ(jed::Version(ref).as_r8(), 0.9);
  EXPECT_EQ(sc, 4);
  EXPECT_EQ(sf, 2);
  EXPECT_EQ(app.seen, (std::vector<std::string>{"lookup GetCurSF", "invoke GetCurSF kind 1 args 2",
                                                "lookup MapMode", "invoke MapMode kind 4 args 1",
                                                "lookup Version", "invoke Version kind 3 args 0"}));
  ref.Reset();
}

TEST(EditorRef, FailuresNameTheOperationAndKeepTheEditorsWords) {
  CountedObject object;
  EditorRef ref(DispatchPtr::Adopt(&object));
  struct Case {
    const char* name;
    Fault fault;
    const char* text;
  };
  for (const Case& c :
       {Case{"Missing", Fault::kUnknownName, "The editor does not know the operation Missing."},
        Case{"Broken", Fault::kException, "Broken: Sector 9 does not exist"},
        Case{"Gone", Fault::kDisconnected,
             "Gone failed: the editor is no longer running or does not answer."}}) {
    EXPECT_THAT([&] { ref.Call(c.name, InvokeKind::kMethod); }, testing::RaisesEditorError(c.fault, c.text));
  }
  ref.Reset();
}

TEST(Variant, CopiesOfAnObjectValueHoldTheirOwnReference) {
  CountedObject object;
  {
    Variant a = Variant::Object(DispatchPtr::Adopt(&object));
    Variant b = a;
    EXPECT_EQ(object.count, 2);
    b = Variant::I4(1);
    EXPECT_EQ(object.count, 1);
  }
  EXPECT_EQ(object.count, 0);
}

}  // namespace
}  // namespace quorvil::host
