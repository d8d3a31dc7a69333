#include "standin/model/editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/convert.h"
#include "host/jed.h"
#include "support/editor_error_matchers.h"
#include "support/shipped_levels.h"

namespace quorvil::standin {
namespace {

using host::Arg;
using host::EditorError;
using host::EditorRef;
using host::Fault;
using host::InvokeKind;
using host::Variant;
using jed::ByRef;

// Everything a call could change in the level, as text.
std::string Snapshot(const LevelModel& level) {
  std::ostringstream out;
  out.precision(17);
  for (const SectorModel& sector : level.sectors) {
    for (const Vec3& v : sector.vertices) out << v.x << ' ' << v.y << ' ' << v.z << ';';
    for (const SurfaceModel& s : sector.surfaces) {
      for (std::int32_t v : s.vertices) out << v << ',';
      out << '>' << s.adjoin_sc << ':' << s.adjoin_sf << ';';
    }
    out << '|';
  }
  out << level.current.sc << ':' << level.current.sf << " mode " << level.map_mode << " selected";
  for (const auto& list : level.multiselection) {
    for (const SurfaceId& s : list) out << ' ' << s.sc << ':' << s.sf;
    out << '/';
  }
  return out.str();
}

// The demo level: current surface [0,5] (x = 1), multiselected [1,4] (x = 1.5, corners 4 7 3 0).
class EditorTest : public ::testing::Test {
 protected:
  EditorRef Sector(std::int32_t sc) { return jed::GetSector(jed::Level(app_), ByRef(sc)); }
  EditorRef Surface(std::int32_t sc, std::int32_t sf) { return jed::GetSurface(Sector(sc), sf); }

  // Sets each corner of the move surface [1,4] at `position_of(i)` to stay corner i of [0,5].
  template <typename F>
  void MoveCorners(F position_of) {
    EditorRef stay_sector = Sector(0), move_sector = Sector(1);
    EditorRef stay = jed::GetSurface(stay_sector, 5), move = jed::GetSurface(move_sector, 4);
    for (std::int32_t i = 0; i < 4; ++i) {
      std::int32_t v = host::ToInt32(jed::GetVertex(stay, i), "GetVertex");
      double x = 0, y = 0, z = 0;
      jed::GetVertex(stay_sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
      std::int32_t w = host::ToInt32(jed::GetVertex(move, position_of(i)), "GetVertex");
      jed::SetVertex(move_sector, ByRef(w), ByRef(x), ByRef(y), ByRef(z));
    }
  }

  std::int32_t AdjoinSC(std::int32_t sc, std::int32_t sf) {
    return host::ToInt32(jed::GetAdjoinSC(Surface(sc, sf)), "GetAdjoinSC");
  }

  Editor editor_{shipped::Load("demo.json")};
  EditorRef app_{editor_.CreateApp()};
};

// Calls straight through the object, so that the editor's own fault and text arrive unchanged.
Variant Raw(const EditorRef& object, std::string_view name, InvokeKind kind, std::vector<Arg> args) {
  const host::DispId id = object.get()->GetIDsOfNames(name);
  return object.get()->Invoke(id, kind, args);
}

enum class Target { kApp, kLevel, kSector1, kSurface14 };

// The caller's variables that by-reference arguments point at.
struct Vars {
  std::int32_t i = 4, j = 0, seven = 7, minus_one = -1, two = 2, six = 6, eight = 8;
  double x = 0.5, y = 0.5, z = 0.5;
  bool operator==(const Vars&) const = default;
};

struct CallCase {
  const char* label;
  Target target;
  const char* name;
  InvokeKind kind;
  std::vector<Arg> (*args)(Vars&);
  Fault fault;         // refusals
  const char* detail;  // refusals: the editor's text; accepted calls: the answer's Describe()
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.label; }

class StrictnessTest : public EditorTest, public ::testing::WithParamInterface<CallCase> {
 protected:
  EditorRef TargetObject(Target t) {
    switch (t) {
      case Target::kApp:
        return EditorRef(host::DispatchPtr::Share(app_.get()));
      case Target::kLevel:
        return jed::Level(app_);
      case Target::kSector1:
        return Sector(1);
      case Target::kSurface14:
        return Surface(1, 4);
    }
    return {};
  }
};

using V = Vars;
const CallCase kRefusals[] = {
    // By value where a reference is required, and the reverse; wrong types.
    {"GetSector_by_value", Target::kLevel, "GetSector", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kTypeMismatch,
     "argument 1 of GetSector must be a reference to a 32-bit integer, not 32-bit integer"},
    {"GetSector_double_reference", Target::kLevel, "GetSector", InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::DoubleRef(v.x)}; }, Fault::kTypeMismatch,
     "argument 1 of GetSector must be a reference to a 32-bit integer, not a reference to 64-bit float"},
    {"GetCurSF_by_value", Target::kApp, "GetCurSF", InvokeKind::kMethod,
     [](V&) {
       return std::vector{Arg::Int(0), Arg::Int(0)};
     },
     Fault::kTypeMismatch, "argument 1 of GetCurSF"},
    {"SetCurSF_second_by_value", Target::kApp, "SetCurSF", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.j), Arg::Int(0)};
     },
     Fault::kTypeMismatch, "argument 2 of SetCurSF"},
    {"SetVertex_index_by_value", Target::kSector1, "SetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::Int(4), Arg::DoubleRef(v.x), Arg::DoubleRef(v.y), Arg::DoubleRef(v.z)};
     },
     Fault::kTypeMismatch, "argument 1 of SetVertex must be a reference to a 32-bit integer"},
    {"SetVertex_coordinate_integer_reference", Target::kSector1, "SetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.i), Arg::DoubleRef(v.x), Arg::IntRef(v.j), Arg::DoubleRef(v.z)};
     },
     Fault::kTypeMismatch,
     "argument 3 of SetVertex must be a reference to a 64-bit float, not a reference to 32-bit integer"},
    {"GetVertex_coordinate_by_value", Target::kSector1, "GetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.i), Arg::Value(Variant::R8(0)), Arg::DoubleRef(v.y),
                          Arg::DoubleRef(v.z)};
     },
     Fault::kTypeMismatch, "argument 2 of GetVertex"},
    {"ClearMultiselection_reference", Target::kApp, "ClearMultiselection", InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::IntRef(v.j)}; }, Fault::kTypeMismatch,
     "argument 1 of ClearMultiselection must be a 32-bit integer passed by value, not a reference to 32-bit "
     "integer"},
    {"SendKey_double", Target::kApp, "SendKey", InvokeKind::kMethod,
     [](V&) {
       return std::vector{Arg::Int(0), Arg::Value(Variant::R8(65))};
     },
     Fault::kTypeMismatch,
     "argument 2 of SendKey must be a 32-bit integer passed by value, not 64-bit float"},
    {"NMultiSelected_16_bit", Target::kApp, "NMultiSelected", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Value(Variant::I2(1))}; }, Fault::kTypeMismatch, "not 16-bit integer"},
    {"GetSurface_string", Target::kSector1, "GetSurface", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Value(Variant::String("1"))}; }, Fault::kTypeMismatch,
     "argument 1 of GetSurface"},
    {"surface_GetVertex_double_reference", Target::kSurface14, "GetVertex", InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::DoubleRef(v.x)}; }, Fault::kTypeMismatch, "argument 1 of GetVertex"},
    // Argument counts.
    {"SendKey_one_argument", Target::kApp, "SendKey", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(0)}; }, Fault::kBadParamCount, "SendKey takes 2 arguments, not 1"},
    {"SetVertex_five_arguments", Target::kSector1, "SetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.i), Arg::DoubleRef(v.x), Arg::DoubleRef(v.y), Arg::DoubleRef(v.z),
                          Arg::DoubleRef(v.z)};
     },
     Fault::kBadParamCount, "SetVertex takes 4 arguments, not 5"},
    {"Version_with_argument", Target::kApp, "Version", InvokeKind::kMethodOrGet,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kBadParamCount, "Version takes 0 arguments, not 1"},
    {"GetSector_without_argument", Target::kLevel, "GetSector", InvokeKind::kMethod,
     [](V&) { return std::vector<Arg>{}; }, Fault::kBadParamCount, "GetSector takes 1 argument, not 0"},
    {"MapMode_put_nothing", Target::kApp, "MapMode", InvokeKind::kPropertyPut,
     [](V&) { return std::vector<Arg>{}; }, Fault::kBadParamCount, "MapMode takes 1 argument, not 0"},
    {"MapMode_get_with_argument", Target::kApp, "MapMode", InvokeKind::kPropertyGet,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kBadParamCount, "MapMode takes 0 arguments, not 1"},
    // Invoke kinds.
    {"Version_put", Target::kApp, "Version", InvokeKind::kPropertyPut,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kMemberNotFound,
     "Version cannot be called as a property put"},
    {"ClearMultiselection_get", Target::kApp, "ClearMultiselection", InvokeKind::kPropertyGet,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kMemberNotFound,
     "ClearMultiselection cannot be called as a property get"},
    {"MapMode_method", Target::kApp, "MapMode", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kMemberNotFound,
     "MapMode cannot be called as a method"},
    {"NSurfaces_put", Target::kSector1, "NSurfaces", InvokeKind::kPropertyPut,
     [](V&) { return std::vector{Arg::Int(1)}; }, Fault::kMemberNotFound,
     "NSurfaces cannot be called as a property put"},
    {"Update_get", Target::kSurface14, "Update", InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; }, Fault::kMemberNotFound,
     "Update cannot be called as a property get"},
    // Values out of range.
    {"GetSector_past_end", Target::kLevel, "GetSector", InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::IntRef(v.seven)}; }, Fault::kException, "Sector 7 does not exist"},
    {"GetSector_negative", Target::kLevel, "GetSector", InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::IntRef(v.minus_one)}; }, Fault::kException,
     "Sector -1 does not exist"},
    {"GetSurface_past_end", Target::kSector1, "GetSurface", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(6)}; }, Fault::kException, "Surface 6 does not exist in sector 1"},
    {"sector_GetVertex_past_end", Target::kSector1, "GetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.eight), Arg::DoubleRef(v.x), Arg::DoubleRef(v.y),
                          Arg::DoubleRef(v.z)};
     },
     Fault::kException, "Vertex 8 does not exist in sector 1"},
    {"SetVertex_past_end", Target::kSector1, "SetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.eight), Arg::DoubleRef(v.x), Arg::DoubleRef(v.y),
                          Arg::DoubleRef(v.z)};
     },
     Fault::kException, "Vertex 8 does not exist in sector 1"},
    {"SetVertex_negative", Target::kSector1, "SetVertex", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.minus_one), Arg::DoubleRef(v.x), Arg::DoubleRef(v.y),
                          Arg::DoubleRef(v.z)};
     },
     Fault::kException, "Vertex -1 does not exist in sector 1"},
    {"surface_GetVertex_past_end", Target::kSurface14, "GetVertex", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(4)}; }, Fault::kException,
     "Vertex position 4 does not exist in surface 4 of sector 1"},
    {"GetSelectedSF_past_end", Target::kApp, "GetSelectedSF", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::Int(1), Arg::IntRef(v.i), Arg::IntRef(v.j)};
     },
     Fault::kException, "Selection index 1 does not exist (1 surfaces are selected)"},
    {"NMultiSelected_kind_7", Target::kApp, "NMultiSelected", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(7)}; }, Fault::kException, "Multiselection 7 does not exist"},
    {"ClearMultiselection_kind_negative", Target::kApp, "ClearMultiselection", InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(-1)}; }, Fault::kException, "Multiselection -1 does not exist"},
    {"SetCurSF_no_sector", Target::kApp, "SetCurSF", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.two), Arg::IntRef(v.j)};
     },
     Fault::kException, "Sector 2 does not exist"},
    {"SetCurSF_no_surface", Target::kApp, "SetCurSF", InvokeKind::kMethod,
     [](V& v) {
       return std::vector{Arg::IntRef(v.j), Arg::IntRef(v.six)};
     },
     Fault::kException, "Surface 6 does not exist in sector 0"},
};

using RefusalTest = StrictnessTest;

TEST_P(RefusalTest, FailsAsAnAutomationServerAndChangesNothing) {
  const CallCase& c = GetParam();
  EditorRef object = TargetObject(c.target);
  const std::string before = Snapshot(editor_.level());
  const int references = editor_.LiveReferences();
  const std::uint64_t changes = editor_.change_count();
  Vars vars;
  EXPECT_THAT([&] { Raw(object, c.name, c.kind, c.args(vars)); },
              testing::RaisesEditorError(c.fault, HResultOf(c.fault), ::testing::HasSubstr(c.detail)));
  ASSERT_FALSE(editor_.log().empty());
  const LoggedCall& last = editor_.log().back();
  EXPECT_FALSE(last.lookup);
  EXPECT_TRUE(last.failed);
  EXPECT_THAT(last.answer, ::testing::StartsWith(std::string("error: ")));
  EXPECT_THAT(last.answer, ::testing::HasSubstr(c.detail));
  EXPECT_EQ(Snapshot(editor_.level()), before);
  EXPECT_EQ(vars, Vars{});
  EXPECT_EQ(editor_.LiveReferences(), references);
  EXPECT_EQ(editor_.change_count(), changes);
  EXPECT_EQ(editor_.update_count() + editor_.update_sector_count() + editor_.update_map_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.label); });

const CallCase kAccepted[] = {
    {"Version_method",
     Target::kApp,
     "Version",
     InvokeKind::kMethod,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "64-bit float 0.95"},
    {"Version_get",
     Target::kApp,
     "Version",
     InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "64-bit float 0.95"},
    {"Version_method_or_get",
     Target::kApp,
     "version",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "64-bit float 0.95"},
    {"ClearMultiselection_method_or_get",
     Target::kApp,
     "ClearMultiselection",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector{Arg::Int(0)}; },
     {},
     "Empty"},
    {"MapMode_get",
     Target::kApp,
     "MapMode",
     InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "32-bit integer 0"},
    {"MapMode_method_or_get",
     Target::kApp,
     "MapMode",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "32-bit integer 0"},
    {"NMultiSelected_surfaces",
     Target::kApp,
     "NMultiSelected",
     InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(1)}; },
     {},
     "32-bit integer 1"},
    {"NMultiSelected_sectors",
     Target::kApp,
     "NMultiSelected",
     InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(0)}; },
     {},
     "32-bit integer 0"},
    {"Level_get",
     Target::kApp,
     "Level",
     InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "Object"},
    {"GetSurface_by_value",
     Target::kSector1,
     "GetSurface",
     InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(4)}; },
     {},
     "Object"},
    {"GetSurface_by_reference",
     Target::kSector1,
     "GetSurface",
     InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::IntRef(v.i)}; },
     {},
     "Object"},
    {"NSurfaces_get",
     Target::kSector1,
     "NSurfaces",
     InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "32-bit integer 6"},
    {"sector_IsConvex",
     Target::kSector1,
     "IsConvex",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "Boolean True"},
    {"surface_IsConvex_method",
     Target::kSurface14,
     "IsConvex",
     InvokeKind::kMethod,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "Boolean True"},
    {"IsPlanar_get",
     Target::kSurface14,
     "IsPlanar",
     InvokeKind::kPropertyGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "Boolean True"},
    {"GetAdjoinSC",
     Target::kSurface14,
     "GetAdjoinSC",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "32-bit integer -1"},
    {"NVertices",
     Target::kSurface14,
     "NVertices",
     InvokeKind::kMethodOrGet,
     [](V&) { return std::vector<Arg>{}; },
     {},
     "32-bit integer 4"},
    {"surface_GetVertex_by_value",
     Target::kSurface14,
     "GetVertex",
     InvokeKind::kMethod,
     [](V&) { return std::vector{Arg::Int(1)}; },
     {},
     "32-bit integer 7"},
    {"surface_GetVertex_by_reference",
     Target::kSurface14,
     "GetVertex",
     InvokeKind::kMethod,
     [](V& v) { return std::vector{Arg::IntRef(v.j)}; },
     {},
     "32-bit integer 4"},
};

using AcceptedTest = StrictnessTest;

TEST_P(AcceptedTest, AnswersFromTheLevel) {
  const CallCase& c = GetParam();
  EditorRef object = TargetObject(c.target);
  Vars vars;
  EXPECT_EQ(Raw(object, c.name, c.kind, c.args(vars)).Describe(), c.detail);
  EXPECT_FALSE(editor_.log().back().failed);
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedTest, ::testing::ValuesIn(kAccepted),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(EditorTest, UnknownNamesAreRefusedByName) {
  EXPECT_THAT([&] { app_.get()->GetIDsOfNames("Frobnicate"); },
              testing::RaisesEditorError(Fault::kUnknownName, "Unknown name: Frobnicate"));
  const LoggedCall& lookup = editor_.log().back();
  EXPECT_TRUE(lookup.lookup);
  EXPECT_TRUE(lookup.failed);
  EXPECT_EQ(lookup.receiver, "app");
  EXPECT_EQ(lookup.name, "Frobnicate");
  EXPECT_EQ(lookup.answer, "error: Unknown name: Frobnicate");
  // A name of another kind of object is unknown here, and the program's message names the operation.
  EXPECT_THAT([&] { app_.Call("NVertices", InvokeKind::kMethodOrGet); },
              testing::RaisesEditorError(Fault::kUnknownName, ::testing::HasSubstr("NVertices")));
  EXPECT_EQ(editor_.invoke_count(), 0);
}

TEST_F(EditorTest, NamesResolveWithoutRegardToCaseToFixedIds) {
  EditorRef surface = Surface(1, 4);
  EXPECT_EQ(surface.get()->GetIDsOfNames("nvertices"), surface.get()->GetIDsOfNames("NVertices"));
  EXPECT_NE(surface.get()->GetIDsOfNames("NVertices"), surface.get()->GetIDsOfNames("GetVertex"));
  EXPECT_EQ(Surface(0, 0).get()->GetIDsOfNames("IsPlanar"), surface.get()->GetIDsOfNames("IsPlanar"));
}

TEST_F(EditorTest, AnUnknownIdIsNotFound) {
  std::vector<Arg> none;
  EXPECT_THAT([&] { app_.get()->Invoke(99, InvokeKind::kMethod, none); },
              testing::RaisesEditorError(Fault::kMemberNotFound, ::testing::_));
  EXPECT_EQ(editor_.Calls(), std::vector<std::string>{"app.#99()"});
}

TEST_F(EditorTest, OperationsDoWhatTheySay) {
  std::int32_t sc = -1, sf = -1;
  jed::GetCurSF(app_, ByRef(sc), ByRef(sf));
  EXPECT_EQ(sc, 0);
  EXPECT_EQ(sf, 5);
  jed::GetSelectedSF(app_, 0, ByRef(sc), ByRef(sf));
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(sf, 4);
  jed::SetCurSF(app_, ByRef(sc), ByRef(sf));
  EXPECT_EQ(editor_.level().current, (SurfaceId{1, 4}));
  jed::ClearMultiselection(app_, 1);
  EXPECT_EQ(host::ToInt32(jed::NMultiSelected(app_, 1), "NMultiSelected"), 0);
  jed::SetMapMode(app_, 3);
  EXPECT_EQ(editor_.level().map_mode, 3);
  EXPECT_EQ(host::ToInt32(app_.Call("MapMode", InvokeKind::kPropertyGet), "MapMode"), 3);

  EditorRef sector = Sector(1);
  std::int32_t v = 6;
  double x = 0, y = 0, z = 0;
  jed::GetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(z, 1.0);
  x = 2.75;
  jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  EXPECT_EQ(editor_.level().sectors[1].vertices[6].x, 2.75);
  EXPECT_EQ(host::ToInt32(jed::NSurfaces(sector), "NSurfaces"), 6);

  EditorRef surface = jed::GetSurface(sector, 4);
  jed::Update(surface);
  jed::Update(surface);
  jed::UpdateSector(surface);
  jed::UpdateMap(app_);
  EXPECT_EQ(editor_.update_count(), 2);
  EXPECT_EQ(editor_.update_sector_count(), 1);
  EXPECT_EQ(editor_.update_map_count(), 1);
}

TEST_F(EditorTest, AnswersFollowTheLevelAsItIsNow) {
  EditorRef sector = Sector(1);
  EditorRef surface = jed::GetSurface(sector, 5);  // x = 2.5, corners 1 2 6 5
  EXPECT_FALSE(host::EqualsFalse(jed::IsConvex(sector), "IsConvex"));
  EXPECT_FALSE(host::EqualsFalse(jed::IsPlanar(surface), "IsPlanar"));
  editor_.level().sectors[1].vertices[6].x = 3.0;
  EXPECT_TRUE(host::EqualsFalse(jed::IsConvex(sector), "IsConvex"));
  EXPECT_TRUE(host::EqualsFalse(jed::IsPlanar(surface), "IsPlanar"));
  editor_.level().sectors[1].surfaces[5].vertices.pop_back();
  EXPECT_EQ(host::ToInt32(jed::NVertices(surface), "NVertices"), 3);
  // An object whose surface has gone from the level fails like a bad index.
  editor_.level().sectors[1].surfaces.pop_back();
  EXPECT_THAT([&] { jed::NVertices(surface); },
              testing::RaisesEditorError(Fault::kException,
                                         ::testing::HasSubstr("Surface 5 does not exist in sector 1")));
}

TEST_F(EditorTest, TheAdjoinKeyJoinsOppositeOrderOnly) {
  MoveCorners([](std::int32_t i) { return i; });  // the stay surface's own order
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), -1);
  EXPECT_EQ(AdjoinSC(1, 4), -1);

  MoveCorners([](std::int32_t i) { return 3 - i; });  // the opposite order
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), 1);
  EXPECT_EQ(AdjoinSC(1, 4), 0);
  EXPECT_EQ(editor_.level().surface({0, 5}).adjoin_sf, 4);
  EXPECT_EQ(editor_.level().surface({1, 4}).adjoin_sf, 5);
}

TEST_F(EditorTest, TheAdjoinKeyNeedsKeyZeroSixtyFiveOnTheCurrentSurface) {
  MoveCorners([](std::int32_t i) { return 3 - i; });
  jed::SendKey(app_, 0, 66);
  jed::SendKey(app_, 1, 65);
  std::int32_t sc = 0, sf = 0;
  jed::SetCurSF(app_, ByRef(sc), ByRef(sf));
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), -1);
  sf = 5;
  jed::SetCurSF(app_, ByRef(sc), ByRef(sf));
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), 1);
}

TEST_F(EditorTest, AnAdjoinedSurfaceIsNotJoinedAgain) {
  MoveCorners([](std::int32_t i) { return 3 - i; });
  // Sector 1's surface 4 is already taken (by a surface elsewhere, as far as the key knows).
  editor_.level().surface({1, 4}).adjoin_sc = 0;
  editor_.level().surface({1, 4}).adjoin_sf = 0;
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), -1);
}

TEST_F(EditorTest, TheLogWritesEachCallAfterItsLookup) {
  jed::Version(app_);
  jed::SetMapMode(app_, 1);
  std::int32_t a = 7, b = -3;
  jed::GetCurSF(app_, ByRef(a), ByRef(b));
  EditorRef level = jed::Level(app_);
  std::int32_t one = 1, four = 4, seven = 7;
  EditorRef sector = jed::GetSector(level, ByRef(one));
  double x = 1.5, y = 0, z = -0.25;
  jed::SetVertex(sector, ByRef(four), ByRef(x), ByRef(y), ByRef(z));
  x = 0.1;
  jed::GetVertex(sector, ByRef(four), ByRef(x), ByRef(y), ByRef(z));
  EditorRef surface = jed::GetSurface(sector, 4);
  jed::NVertices(surface);
  EXPECT_THROW(jed::GetSector(level, ByRef(seven)), EditorError);

  const std::vector<std::string> expected = {
      "app.Version()",
      "app.MapMode=1",
      "app.GetCurSF(&7, &-3)",
      "app.Level()",
      "level.GetSector(&1)",
      "sector[1].SetVertex(&4, &1.5, &0, &-0.25)",
      "sector[1].GetVertex(&4, &0.1, &0, &-0.25)",
      "sector[1].GetSurface(4)",
      "surface[1,4].NVertices()",
      "level.GetSector(&7)",
  };
  EXPECT_EQ(editor_.Calls(), expected);
  const std::vector<LoggedCall>& log = editor_.log();
  ASSERT_EQ(log.size(), 2 * expected.size());
  for (std::size_t i = 0; i < log.size(); i += 2) {
    EXPECT_TRUE(log[i].lookup) << i;
    EXPECT_FALSE(log[i + 1].lookup) << i;
    EXPECT_EQ(log[i].receiver, log[i + 1].receiver) << i;
    EXPECT_EQ(log[i].name, log[i + 1].name) << i;
    EXPECT_EQ(log[i].answer.rfind("DISPID ", 0), 0u) << log[i].answer;
  }
  EXPECT_EQ(log[0].text, "app.GetIDsOfNames(\"Version\")");
  EXPECT_EQ(log[1].kind, InvokeKind::kMethodOrGet);
  EXPECT_EQ(log[1].answer, "64-bit float 0.95");
  EXPECT_EQ(log[3].kind, InvokeKind::kPropertyPut);
  EXPECT_EQ(log[5].answer, "Empty");
  EXPECT_EQ(log[7].answer, "Object");
  EXPECT_EQ(log[17].answer, "32-bit integer 4");
  EXPECT_EQ(log[17].receiver, "surface[1,4]");
  EXPECT_TRUE(log[19].failed);
  EXPECT_EQ(log[19].answer, "error: Sector 7 does not exist");
  EXPECT_EQ(editor_.invoke_count(), 10);
}

// The server rewrites its state file and redraws its window only when the count has moved: a change
// it missed would leave both behind, a read it counted would cost a rewrite per call.
TEST_F(EditorTest, TheChangeCountGoesUpWithEveryChangeAndOnlyThen) {
  EditorRef sector = Sector(1);
  EditorRef surface = Surface(1, 4);
  std::int32_t v = 0, sc = 0, sf = 5, move_sc = 1, move_sf = 4, missing = 99;
  double x = 0, y = 0, z = 0;
  jed::GetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  double moved_x = x + 0.25;
  struct Step {
    const char* what;
    std::function<void()> call;
    std::uint64_t changes;
  };
  const Step steps[] = {
      {"reads",
       [&] {
         jed::GetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
         EXPECT_EQ(jed::NVertices(surface).Describe(), "32-bit integer 4");
       },
       0},
      {"a vertex set where it is", [&] { jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z)); },
       0},
      {"a vertex moved", [&] { jed::SetVertex(sector, ByRef(v), ByRef(moved_x), ByRef(y), ByRef(z)); }, 1},
      {"a refused move",
       [&] {
         EXPECT_THROW(jed::SetVertex(sector, ByRef(missing), ByRef(x), ByRef(y), ByRef(z)), EditorError);
       },
       0},
      {"the current surface set to itself", [&] { jed::SetCurSF(app_, ByRef(sc), ByRef(sf)); }, 0},
      {"another current surface", [&] { jed::SetCurSF(app_, ByRef(move_sc), ByRef(move_sf)); }, 1},
      {"another map mode", [&] { jed::SetMapMode(app_, 3); }, 1},
      {"the same map mode", [&] { jed::SetMapMode(app_, 3); }, 0},
      {"a multiselection cleared", [&] { jed::ClearMultiselection(app_, 1); }, 1},
      {"an empty multiselection cleared", [&] { jed::ClearMultiselection(app_, 1); }, 0},
      {"two map redraws",
       [&] {
         jed::UpdateMap(app_);
         jed::UpdateMap(app_);
       },
       2},
      {"surface and sector updates",
       [&] {
         jed::Update(surface);
         jed::UpdateSector(surface);
       },
       0},
      {"the editor's adjoin command with nothing to join", [&] { jed::SendKey(app_, 0, 65); }, 0},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = editor_.change_count();
    step.call();
    EXPECT_EQ(editor_.change_count() - before, step.changes) << step.what;
  }
  MoveCorners([](std::int32_t i) { return 3 - i; });
  jed::SetCurSF(app_, ByRef(sc), ByRef(sf));
  const std::uint64_t before = editor_.change_count();
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(AdjoinSC(0, 5), 1);
  EXPECT_EQ(editor_.change_count() - before, 1u) << "the editor's adjoin command joining";
  jed::SendKey(app_, 0, 65);
  EXPECT_EQ(editor_.change_count() - before, 1u) << "the editor's adjoin command on joined surfaces";
}

TEST_F(EditorTest, TheLogCanBeClearedOrPaused) {
  jed::UpdateMap(app_);
  editor_.ClearLog();
  EXPECT_TRUE(editor_.log().empty());
  editor_.KeepLog(false);
  jed::UpdateMap(app_);
  EXPECT_TRUE(editor_.log().empty());
  editor_.KeepLog(true);
  jed::Version(app_);
  EXPECT_EQ(editor_.Calls(), std::vector<std::string>{"app.Version()"});
  EXPECT_EQ(editor_.invoke_count(), 3);
  EXPECT_EQ(editor_.update_map_count(), 2);
}

TEST_F(EditorTest, ObjectsAreHandedOverWithOneReference) {
  EXPECT_EQ(editor_.LiveReferences(), 1);  // the application
  {
    EditorRef level = jed::Level(app_);
    EXPECT_EQ(editor_.LiveReferences(), 2);
    std::int32_t one = 1;
    EditorRef a = jed::GetSector(level, ByRef(one));
    EditorRef b = jed::GetSector(level, ByRef(one));
    EXPECT_NE(a.get(), b.get());  // a new object for every answer
    EXPECT_EQ(editor_.LiveReferences(), 4);
    {
      const host::DispatchPtr copy = host::DispatchPtr::Share(a.get());
      EXPECT_EQ(editor_.LiveReferences(), 5);
    }
    EXPECT_EQ(editor_.LiveReferences(), 4);
    // An answer nobody keeps gives its reference back.
    Raw(level, "GetSector", InvokeKind::kMethod, {Arg::IntRef(one)});
    EXPECT_EQ(editor_.LiveReferences(), 4);
  }
  EXPECT_EQ(editor_.LiveReferences(), 1);
  app_.Reset();
  EXPECT_EQ(editor_.LiveReferences(), 0);
  EXPECT_TRUE(editor_.ReferenceProblems().empty());
}

TEST_F(EditorTest, AReleaseTooManyIsAProblem) {
  EditorRef surface = Surface(0, 2);
  {
    // A second owner of the one reference: one release too many between them.
    const host::DispatchPtr stolen = host::DispatchPtr::Adopt(surface.get());
  }
  EXPECT_TRUE(editor_.ReferenceProblems().empty());
  surface.Reset();
  EXPECT_EQ(editor_.ReferenceProblems(),
            std::vector<std::string>{"surface[0,2] released more often than referenced"});
  EXPECT_EQ(editor_.LiveReferences(), 1);
}

TEST_F(EditorTest, AnOverriddenAnswerIsCheckedAndLoggedButDoesNothing) {
  editor_.OverrideAnswer("", "isconvex", Variant::Bool(false), 1);
  EditorRef sector = Sector(1);
  // A refused call does not use the override up.
  EXPECT_THROW(Raw(sector, "IsConvex", InvokeKind::kPropertyPut, {Arg::Int(0)}), EditorError);
  EXPECT_EQ(jed::IsConvex(sector).Describe(), "Boolean False");
  EXPECT_EQ(editor_.log().back().answer, "Boolean False");
  EXPECT_EQ(jed::IsConvex(sector).Describe(), "Boolean True");

  editor_.OverrideAnswer("sector", "SetVertex", Variant::I4(9));
  std::int32_t v = 0;
  double x = 5, y = 5, z = 5;
  EXPECT_EQ(sector
                .Call("SetVertex", InvokeKind::kMethod,
                      {Arg::IntRef(v), Arg::DoubleRef(x), Arg::DoubleRef(y), Arg::DoubleRef(z)})
                .Describe(),
            "32-bit integer 9");
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 1.5);
  EXPECT_EQ(editor_.Calls().back(), "sector[1].SetVertex(&0, &5, &5, &5)");

  editor_.OverrideAnswer("app", "GetCurSF", Variant::Empty());
  std::int32_t sc = -1, sf = -1;
  jed::GetCurSF(app_, ByRef(sc), ByRef(sf));
  EXPECT_EQ(sc, -1);
  EXPECT_EQ(sf, -1);
}

TEST_F(EditorTest, OverridesMatchTheirReceiverAndTheLatestWins) {
  editor_.OverrideAnswer("surface[1,4]", "GetAdjoinSC", Variant::I4(3));
  EXPECT_EQ(AdjoinSC(1, 4), 3);
  EXPECT_EQ(AdjoinSC(1, 4), 3);  // forever
  EXPECT_EQ(AdjoinSC(0, 5), -1);
  editor_.OverrideAnswer("surface", "GetAdjoinSC", Variant::I4(8), 1);
  EXPECT_EQ(AdjoinSC(1, 4), 8);
  EXPECT_EQ(AdjoinSC(1, 4), 3);
  const int references = editor_.LiveReferences();
  editor_.OverrideAnswer("", "Level", Variant::Null());
  EXPECT_EQ(app_.Call("Level", InvokeKind::kMethodOrGet).Describe(), "Null");
  EXPECT_EQ(editor_.LiveReferences(), references);
}

TEST_F(EditorTest, AnInjectedFailureHitsTheKthInvokeOnly) {
  EditorRef sector = Sector(1);
  editor_.FailAtInvoke(2, Fault::kTypeMismatch, "refused on purpose");
  std::int32_t v = 0;
  double x = 9, y = 9, z = 9;
  jed::UpdateMap(app_);
  EXPECT_THAT([&] { jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z)); },
              testing::RaisesEditorError(Fault::kTypeMismatch, ::testing::_));
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 1.5);
  EXPECT_EQ(editor_.log().back().answer, "error: refused on purpose");
  jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 9.0);

  editor_.FailAtInvoke(1);
  EXPECT_THAT([&] { jed::UpdateMap(app_); },
              testing::RaisesEditorError(Fault::kException, ::testing::HasSubstr("injected failure")));
  EXPECT_EQ(editor_.update_map_count(), 1);
}

TEST_F(EditorTest, FailingEveryKthInvokeHitsEachKthAndChangesNothingThen) {
  EditorRef sector = Sector(1);
  std::int32_t v = 0;
  double x = 9, y = 9, z = 9;
  jed::UpdateMap(app_);  // before the failures are counted
  const int before = editor_.invoke_count();
  editor_.FailEveryInvoke(2);
  jed::UpdateMap(app_);
  const std::string second = "injected failure at call " + std::to_string(before + 2);
  EXPECT_THAT([&] { jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z)); },
              testing::RaisesEditorError(Fault::kException, ::testing::EndsWith(second)));
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 1.5);
  jed::UpdateMap(app_);
  EXPECT_THAT([&] { jed::UpdateMap(app_); }, testing::RaisesEditorError(Fault::kException, ::testing::_));
  EXPECT_EQ(editor_.update_map_count(), 3);

  editor_.FailEveryInvoke(0);
  jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z));
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 9.0);
}

TEST_F(EditorTest, AnEditorThatWentAwayFailsEveryCall) {
  EditorRef sector = Sector(1);
  editor_.GoAway();
  EXPECT_THAT([&] { jed::NSurfaces(sector); },
              testing::RaisesEditorError(Fault::kDisconnected, ::testing::_));
  EXPECT_TRUE(editor_.log().back().lookup);
  EXPECT_TRUE(editor_.log().back().failed);
  std::vector<Arg> none;
  EXPECT_THROW(sector.get()->Invoke(2, InvokeKind::kMethodOrGet, none), EditorError);
  EXPECT_TRUE(editor_.log().back().failed);
}

TEST_F(EditorTest, GoingAwayAtTheKthInvokeFailsThatOneAndAllAfter) {
  EditorRef sector = Sector(1);
  std::int32_t v = 0;
  double x = 9, y = 9, z = 9;
  editor_.GoAwayAtInvoke(2);
  jed::UpdateMap(app_);
  EXPECT_FALSE(editor_.gone());
  EXPECT_THAT([&] { jed::SetVertex(sector, ByRef(v), ByRef(x), ByRef(y), ByRef(z)); },
              testing::RaisesEditorError(Fault::kDisconnected, ::testing::_));
  EXPECT_TRUE(editor_.gone());
  EXPECT_EQ(editor_.level().sectors[1].vertices[0].x, 1.5);
  EXPECT_THROW(sector.get()->GetIDsOfNames("NSurfaces"), EditorError);
}

TEST(ShippedLevels, DifferentCountsAreSeenThroughTheObjects) {
  Editor editor(shipped::Load("different-counts.json"));
  EditorRef app(editor.CreateApp());
  std::int32_t sc = -1, sf = -1;
  jed::GetCurSF(app, ByRef(sc), ByRef(sf));
  EditorRef stay = jed::GetSurface(jed::GetSector(jed::Level(app), ByRef(sc)), ByRef(sf));
  jed::GetSelectedSF(app, 0, ByRef(sc), ByRef(sf));
  EditorRef move = jed::GetSurface(jed::GetSector(jed::Level(app), ByRef(sc)), ByRef(sf));
  EXPECT_EQ(host::ToInt32(jed::NVertices(stay), "NVertices"), 4);
  EXPECT_EQ(host::ToInt32(jed::NVertices(move), "NVertices"), 3);
}

}  // namespace
}  // namespace quorvil::standin
