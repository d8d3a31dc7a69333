// The stand-in's COM server (standin/server_win) called through IDispatch in process, as the
// marshaller calls it for a client: argument order and types, by-reference targets, property puts,
// the HRESULTs and EXCEPINFO of refusals, object answers and reference counts, the call log, the
// state file and the registration. Cross-built and run under Wine by tests/e2e/test_standin_server.sh.

#include <windows.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "host/dispatch_win.h"
#include "standin/model/level_file.h"
#include "standin/server/registration_win.h"
#include "standin/server/server_win.h"
#include "support/raw_variants_win.h"
#include "win/com_owners.h"
#include "win/text_win.h"

namespace quorvil::standin {
namespace {

using Microsoft::WRL::ComPtr;

// Two unit cubes side by side; sector 0's surface 1 (x = 1) and sector 1's surface 0 (x = 1) face
// each other, so the editor's adjoin command (its A key) joins them.
constexpr char kLevel[] = R"({
  "name": "Two cubes, two sides each",
  "sectors": [
    {"vertices": [[1, 0, 0], [1, 1, 0], [1, 1, 1], [1, 0, 1], [0, 0, 0]],
     "surfaces": [{"vertices": [0, 4, 3]}, {"vertices": [0, 1, 2, 3]}]},
    {"vertices": [[1, 0, 0], [1, 1, 0], [1, 1, 1], [1, 0, 1]],
     "surfaces": [{"vertices": [3, 2, 1, 0]}]}
  ],
  "current": [0, 1],
  "multiselected": [[1, 0]]
})";

using quorvil::testing::I4;
using quorvil::testing::R8;
using quorvil::testing::RefBstr;
using quorvil::testing::RefI4;
using quorvil::testing::RefR8;
using quorvil::testing::RefVariant;

// What one Invoke (or lookup) gave back.
struct Outcome {
  HRESULT hr = E_FAIL;
  win::ScopedVariant result;
  win::ScopedExcepInfo info;
  UINT bad_argument = 12345;
  std::string description() const {
    return info.get().bstrDescription != nullptr ? win::ToUtf8(info.get().bstrDescription) : "";
  }
  std::string source() const {
    return info.get().bstrSource != nullptr ? win::ToUtf8(info.get().bstrSource) : "";
  }
};

DISPID IdOf(IDispatch* object, const wchar_t* name) {
  std::wstring text = name;
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(S_OK, object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) << win::ToUtf8(name);
  return id;
}

// Looks one name up; the outcome's HRESULT is the lookup's.
Outcome Lookup(IDispatch* object, const wchar_t* name) {
  std::wstring text = name;
  LPOLESTR names[] = {text.data()};
  DISPID id = 0;
  Outcome out;
  out.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return out;
}

// Invokes `id` with `args` in the caller's order (first argument first), as automation clients pass
// them: reversed in rgvarg, a put's value named DISPID_PROPERTYPUT. The VARIANTs in `args` pass to the
// call, which clears them after (by-reference ones leave their targets alone).
Outcome InvokeId(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args) {
  win::VariantArray slots(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) slots[args.size() - 1 - i] = args[i];
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = slots.data();
  params.cArgs = static_cast<UINT>(slots.size());
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put_id;
    params.cNamedArgs = 1;
  }
  Outcome out;
  out.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                          flags == DISPATCH_PROPERTYPUT ? nullptr : out.result.Receive(), out.info.Receive(),
                          &out.bad_argument);
  return out;
}

// Looks `name` up and invokes it.
Outcome Call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args) {
  return InvokeId(object, IdOf(object, name), flags, std::move(args));
}

ComPtr<IDispatch> ObjectOf(Outcome& outcome) {
  const VARIANT& result = outcome.result.get();
  EXPECT_EQ(VT_DISPATCH, V_VT(&result));
  ComPtr<IDispatch> object;
  if (V_VT(&result) == VT_DISPATCH) object = V_DISPATCH(&result);
  return object;
}

// An object served like the stand-in's own whose every lookup and call throws, as the stand-in would
// if it ran out of memory or had a fault of its own.
class Thrower final : public host::Dispatch {
 public:
  void AddRef() override { ++count_; }
  void Release() override { --count_; }
  host::DispId GetIDsOfNames(std::string_view /*name*/) override { Throw(); }
  host::Variant Invoke(host::DispId /*id*/, host::InvokeKind /*kind*/,
                       std::span<host::Arg> /*args*/) override {
    Throw();
  }
  int count() const { return count_; }
  bool out_of_memory = false;

 private:
  [[noreturn]] void Throw() const {
    if (out_of_memory) throw std::bad_alloc();
    throw std::logic_error("the stand-in lost track of sector 7");
  }
  int count_ = 0;
};

Thrower g_thrower;  // outlives every server of the tests, which keep a wrapper for it

// The thrower, as the answer of the application's next Level call.
ComPtr<IDispatch> ServeThrower(ComServer& server, IDispatch* app, bool out_of_memory) {
  g_thrower.out_of_memory = out_of_memory;
  server.editor().OverrideAnswer("app", "Level", host::Variant::Object(host::DispatchPtr::Share(&g_thrower)),
                                 1);
  Outcome level = Call(app, L"Level", DISPATCH_METHOD, {});
  EXPECT_EQ(S_OK, level.hr);
  return ObjectOf(level);
}

std::wstring TempFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"quorvil-standin-server-" + name;
}

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(win::ToUtf8(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() : log_path_(TempFile(L"calls.log")), server_(ParseLevel(kLevel, "test level"), log_path_) {}

  void SetUp() override {
    ASSERT_TRUE(server_.OpenLog());
    ASSERT_EQ(S_OK, server_.NewApplication(IID_IDispatch, reinterpret_cast<void**>(app_.GetAddressOf())));
  }
  void TearDown() override {
    app_.Reset();
    EXPECT_EQ(0, server_.editor().LiveReferences());
    EXPECT_TRUE(server_.editor().ReferenceProblems().empty());
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(log_path_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  nlohmann::json State() const { return nlohmann::json::parse(ReadFile(log_path_ + L".state.json")); }

  const LevelModel& level() const { return server_.editor().level(); }

  std::wstring log_path_;
  ComServer server_;
  ComPtr<IDispatch> app_;
};

TEST_F(ServerTest, LooksNamesUpOneAtATime) {
  EXPECT_EQ(6, IdOf(app_.Get(), L"getselectedsf"));
  std::wstring unknown = L"Nope";
  LPOLESTR one[] = {unknown.data()};
  DISPID id = 0;
  EXPECT_EQ(DISP_E_UNKNOWNNAME, app_->GetIDsOfNames(IID_NULL, one, 1, LOCALE_USER_DEFAULT, &id));
  EXPECT_EQ(DISPID_UNKNOWN, id);
  // A name with argument names: the operation is found, its arguments have no names.
  std::wstring method = L"GetCurSF", argument = L"sector";
  LPOLESTR two[] = {method.data(), argument.data()};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(DISP_E_UNKNOWNNAME, app_->GetIDsOfNames(IID_NULL, two, 2, LOCALE_USER_DEFAULT, ids));
  EXPECT_EQ(5, ids[0]);
  EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
}

TEST_F(ServerTest, PassesArgumentsInTheCallersOrderAndWritesThroughTheirTargets) {
  LONG sc = -7, sf = -7;
  Outcome selected = Call(app_.Get(), L"GetSelectedSF", DISPATCH_METHOD, {I4(0), RefI4(&sc), RefI4(&sf)});
  ASSERT_EQ(S_OK, selected.hr);
  EXPECT_EQ(1, sc);
  EXPECT_EQ(0, sf);

  // A variant passed by reference is the argument it holds.
  LONG cur_sc = -7, cur_sf = -7;
  VARIANT inner_sc = RefI4(&cur_sc), inner_sf = RefI4(&cur_sf);
  ASSERT_EQ(
      S_OK,
      Call(app_.Get(), L"GetCurSF", DISPATCH_METHOD, {RefVariant(&inner_sc), RefVariant(&inner_sf)}).hr);
  EXPECT_EQ(0, cur_sc);
  EXPECT_EQ(1, cur_sf);
}

TEST_F(ServerTest, ReadsAndWritesDoublesByReferenceAndAnswersObjects) {
  Outcome level_answer = Call(app_.Get(), L"Level", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(S_OK, level_answer.hr);
  ComPtr<IDispatch> level_object = ObjectOf(level_answer);
  LONG sector_number = 1;
  Outcome sector_answer = Call(level_object.Get(), L"GetSector", DISPATCH_METHOD, {RefI4(&sector_number)});
  ASSERT_EQ(S_OK, sector_answer.hr);
  ComPtr<IDispatch> sector = ObjectOf(sector_answer);

  LONG vertex = 2;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(S_OK, Call(sector.Get(), L"GetVertex", DISPATCH_METHOD,
                       {RefI4(&vertex), RefR8(&x), RefR8(&y), RefR8(&z)})
                      .hr);
  EXPECT_EQ(1.0, x);
  EXPECT_EQ(1.0, y);
  EXPECT_EQ(1.0, z);

  double nx = 1.25, ny = -2.5, nz = 3.0;
  ASSERT_EQ(S_OK, Call(sector.Get(), L"SetVertex", DISPATCH_METHOD,
                       {RefI4(&vertex), RefR8(&nx), RefR8(&ny), RefR8(&nz)})
                      .hr);
  EXPECT_EQ(1.25, level().sectors[1].vertices[2].x);
  EXPECT_EQ(-2.5, level().sectors[1].vertices[2].y);
  EXPECT_EQ(3.0, level().sectors[1].vertices[2].z);
  EXPECT_EQ(nlohmann::json::array({1.25, -2.5, 3.0}), State()["sectors"][1]["vertices"][2]);
}

TEST_F(ServerTest, PutsAPropertyWithItsNamedValue) {
  ASSERT_EQ(S_OK, Call(app_.Get(), L"MapMode", DISPATCH_PROPERTYPUT, {I4(3)}).hr);
  EXPECT_EQ(3, level().map_mode);
  EXPECT_EQ(3, State()["map_mode"]);
  Outcome got = Call(app_.Get(), L"MapMode", DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(S_OK, got.hr);
  EXPECT_EQ(VT_I4, V_VT(&got.result.get()));
  EXPECT_EQ(3, V_I4(&got.result.get()));
}

TEST_F(ServerTest, RefusesNamedArgumentsOtherThanAPutsValue) {
  VARIANT value = I4(1);
  DISPID named = 7;
  DISPPARAMS params{&value, &named, 1, 1};
  const DISPID id = IdOf(app_.Get(), L"NMultiSelected");
  EXPECT_EQ(DISP_E_NONAMEDARGS, app_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                             nullptr, nullptr, nullptr));
  EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, app_->Invoke(id, IID_IDispatch, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                                  &params, nullptr, nullptr, nullptr));
}

// What a refused call may point at: a refusal writes through none of it.
struct Targets {
  LONG a = 0;
  LONG b = 0;
  BSTR text = SysAllocString(L"x");
  Targets() = default;
  Targets(const Targets&) = delete;
  Targets& operator=(const Targets&) = delete;
  ~Targets() { SysFreeString(text); }
};

struct RefusalCase {
  const char* what;
  std::function<Outcome(ComServer& server, IDispatch* app, Targets& targets)> call;
  HRESULT hr;
  UINT bad_argument;        // rgvarg index of the refused argument; 12345: not set
  const char* description;  // in EXCEPINFO; nullptr: none
  int log_lines;            // what the refused call adds to the log
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class RefusalTest : public ServerTest, public ::testing::WithParamInterface<RefusalCase> {};

// Every kind of refusal answers the HRESULT that says why; only DISP_E_EXCEPTION describes itself.
TEST_P(RefusalTest, AnswersTheHresultThatSaysWhy) {
  const RefusalCase& c = GetParam();
  Targets targets;
  const std::size_t lines_before = LogLines().size();
  const Outcome out = c.call(server_, app_.Get(), targets);
  EXPECT_EQ(c.hr, out.hr);
  EXPECT_EQ(c.bad_argument, out.bad_argument);
  if (c.description == nullptr) {
    EXPECT_EQ(nullptr, out.info.get().bstrDescription);
  } else {
    EXPECT_EQ(c.description, out.description());
    EXPECT_EQ("JED.App", out.source());
  }
  EXPECT_EQ(0, targets.a);
  EXPECT_EQ(0, targets.b);
  EXPECT_EQ(lines_before + static_cast<std::size_t>(c.log_lines), LogLines().size());
  EXPECT_EQ(0, g_thrower.count());
}

// The stand-in logs every call it sees: a lookup and an invoke, or the invoke alone for a DISPID called
// without one, and neither when the arguments cannot even be given to it. The thrower's own calls are
// not the stand-in's; the Level call that hands it out is, with its release.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"an unknown name",
                    [](ComServer&, IDispatch* app, Targets&) { return Lookup(app, L"Nope"); },
                    DISP_E_UNKNOWNNAME, 12345, nullptr, 1},
        RefusalCase{"a double by value",
                    [](ComServer&, IDispatch* app, Targets&) {
                      return Call(app, L"NMultiSelected", DISPATCH_METHOD, {R8(1.0)});
                    },
                    DISP_E_TYPEMISMATCH, 0, nullptr, 2},
        RefusalCase{"an integer by value for a reference",
                    [](ComServer&, IDispatch* app, Targets& targets) {
                      return Call(app, L"GetCurSF", DISPATCH_METHOD, {RefI4(&targets.a), I4(0)});
                    },
                    DISP_E_TYPEMISMATCH, 0, nullptr, 2},
        RefusalCase{
            "a reference to a string",
            [](ComServer&, IDispatch* app, Targets& targets) {
              return Call(app, L"GetCurSF", DISPATCH_METHOD, {RefBstr(&targets.text), RefI4(&targets.b)});
            },
            DISP_E_TYPEMISMATCH, 1, nullptr, 1},
        RefusalCase{"no arguments",
                    [](ComServer&, IDispatch* app, Targets&) {
                      return Call(app, L"NMultiSelected", DISPATCH_METHOD, {});
                    },
                    DISP_E_BADPARAMCOUNT, 12345, nullptr, 2},
        RefusalCase{"a put of a method",
                    [](ComServer&, IDispatch* app, Targets&) {
                      return Call(app, L"Version", DISPATCH_PROPERTYPUT, {I4(1)});
                    },
                    DISP_E_MEMBERNOTFOUND, 12345, nullptr, 2},
        RefusalCase{
            "an unknown DISPID",
            [](ComServer&, IDispatch* app, Targets&) { return InvokeId(app, 99, DISPATCH_METHOD, {}); },
            DISP_E_MEMBERNOTFOUND, 12345, nullptr, 1},
        RefusalCase{"a selection index that does not exist",
                    [](ComServer&, IDispatch* app, Targets& targets) {
                      return Call(app, L"GetSelectedSF", DISPATCH_METHOD,
                                  {I4(5), RefI4(&targets.a), RefI4(&targets.b)});
                    },
                    DISP_E_EXCEPTION, 12345, "Selection index 5 does not exist (1 surfaces are selected)", 2},
        RefusalCase{"the editor's own failure",
                    [](ComServer& server, IDispatch* app, Targets& targets) {
                      server.editor().FailAtInvoke(1, host::Fault::kException, "the level is locked");
                      return Call(app, L"GetCurSF", DISPATCH_METHOD, {RefI4(&targets.a), RefI4(&targets.b)});
                    },
                    DISP_E_EXCEPTION, 12345, "the level is locked", 2},
        RefusalCase{"a lookup in an editor that has gone away",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      server.editor().GoAway();
                      return Lookup(app, L"Version");
                    },
                    RPC_E_DISCONNECTED, 12345, nullptr, 1},
        RefusalCase{"a call into an editor that has gone away",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      const DISPID version = IdOf(app, L"Version");
                      server.editor().GoAway();
                      return InvokeId(app, version, DISPATCH_METHOD, {});
                    },
                    RPC_E_DISCONNECTED, 12345, nullptr, 2},
        RefusalCase{"memory running out in a lookup",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      return Lookup(ServeThrower(server, app, true).Get(), L"Version");
                    },
                    E_OUTOFMEMORY, 12345, nullptr, 3},
        RefusalCase{"a fault of the stand-in in a lookup",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      return Lookup(ServeThrower(server, app, false).Get(), L"Version");
                    },
                    E_UNEXPECTED, 12345, nullptr, 3},
        RefusalCase{"memory running out in a call",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      return InvokeId(ServeThrower(server, app, true).Get(), 1, DISPATCH_METHOD, {});
                    },
                    E_OUTOFMEMORY, 12345, nullptr, 3},
        RefusalCase{"a fault of the stand-in in a call",
                    [](ComServer& server, IDispatch* app, Targets&) {
                      return InvokeId(ServeThrower(server, app, false).Get(), 1, DISPATCH_METHOD, {});
                    },
                    DISP_E_EXCEPTION, 12345, "the stand-in lost track of sector 7", 3}));

TEST_F(ServerTest, ReportsTheEditorsOwnFailuresWithTheirText) {
  LONG sc = 0, sf = 0;
  Outcome out = Call(app_.Get(), L"GetSelectedSF", DISPATCH_METHOD, {I4(5), RefI4(&sc), RefI4(&sf)});
  EXPECT_EQ(DISP_E_EXCEPTION, out.hr);
  EXPECT_EQ("JED.App", out.source());
  EXPECT_EQ("Selection index 5 does not exist (1 surfaces are selected)", out.description());
  EXPECT_EQ(E_FAIL, out.info.get().scode);
  EXPECT_EQ(0, out.info.get().wCode);

  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, app_->Invoke(99, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                                                &result, nullptr, nullptr));
}

TEST_F(ServerTest, CountsOneReferencePerObjectHeld) {
  ComPtr<IUnknown> identity;
  ASSERT_EQ(S_OK, app_.As(&identity));
  EXPECT_EQ(static_cast<IUnknown*>(app_.Get()), identity.Get());
  ComPtr<IClassFactory> not_one;
  EXPECT_EQ(E_NOINTERFACE, app_.As(&not_one));
  UINT type_infos = 9;
  EXPECT_EQ(S_OK, app_->GetTypeInfoCount(&type_infos));
  EXPECT_EQ(0u, type_infos);
  EXPECT_EQ(1, server_.editor().LiveReferences());

  Outcome first = Call(app_.Get(), L"Level", DISPATCH_METHOD, {});
  Outcome second = Call(app_.Get(), L"Level", DISPATCH_METHOD, {});
  EXPECT_EQ(3, server_.editor().LiveReferences());
  first.result.Reset();
  EXPECT_EQ(2, server_.editor().LiveReferences());
  second.result.Reset();
  identity.Reset();
  EXPECT_EQ(1, server_.editor().LiveReferences());

  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  // Objects never called are named by the call that answered them.
  EXPECT_EQ("release answer of app.Level() refs=2", lines[lines.size() - 2]);
  EXPECT_EQ("release answer of app.Level() refs=1", lines.back());
}

TEST_F(ServerTest, LogsEveryCallWithItsAnswerAndTheReferencesHeld) {
  LONG sc = 0, sf = 0;
  ASSERT_EQ(S_OK, Call(app_.Get(), L"Version", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}).hr);
  ASSERT_EQ(S_OK, Call(app_.Get(), L"GetCurSF", DISPATCH_METHOD, {RefI4(&sc), RefI4(&sf)}).hr);
  const std::vector<std::string> expected = {
      "create app refs=1",
      "lookup app.GetIDsOfNames(\"Version\") -> DISPID 1 refs=1",
      "call app.Version() -> 64-bit float 0.95 refs=1",
      "lookup app.GetIDsOfNames(\"GetCurSF\") -> DISPID 5 refs=1",
      "call app.GetCurSF(&0, &0) -> Empty out(&0, &1) refs=1",
  };
  EXPECT_EQ(expected, LogLines());
}

// An exception that ended a handler of the server's windows is logged with its text; one that is not a
// std::exception, in the server's own words.
TEST_F(ServerTest, LogsAnEscapedExceptionWithItsText) {
  try {
    throw std::runtime_error("the map could not be drawn");
  } catch (...) {
    server_.ReportEscaped();
  }
  EXPECT_EQ("window error: the map could not be drawn", LogLines().back());
  try {
    throw 7;
  } catch (...) {
    server_.ReportEscaped();
  }
  EXPECT_EQ("window error: an exception that is not a std::exception", LogLines().back());
}

TEST_F(ServerTest, TheStateFileFollowsTheLevel) {
  nlohmann::json state = State();
  EXPECT_EQ("Two cubes, two sides each", state["name"]);
  EXPECT_EQ(nlohmann::json::array({0, 1}), state["current"]);
  EXPECT_EQ(nlohmann::json::parse("[[1, 0]]"), state["multiselected"]);
  EXPECT_TRUE(state["sectors"][0]["surfaces"][1]["adjoin"].is_null());

  LONG sc = 0, sf = 1;
  ASSERT_EQ(S_OK, Call(app_.Get(), L"SetCurSF", DISPATCH_METHOD, {RefI4(&sc), RefI4(&sf)}).hr);
  ASSERT_EQ(S_OK, Call(app_.Get(), L"SendKey", DISPATCH_METHOD, {I4(0), I4(65)}).hr);
  ASSERT_EQ(S_OK, Call(app_.Get(), L"ClearMultiselection", DISPATCH_METHOD, {I4(1)}).hr);
  state = State();
  EXPECT_EQ(nlohmann::json::array({1, 0}), state["sectors"][0]["surfaces"][1]["adjoin"]);
  EXPECT_EQ(nlohmann::json::array({0, 1}), state["sectors"][1]["surfaces"][0]["adjoin"]);
  EXPECT_EQ(nlohmann::json::array(), state["multiselected"]);
}

// standin-editor.exe paces its state file: a change soon after a write waits for the timer, which
// then writes the level as it is; every call is still logged at once.
TEST_F(ServerTest, PacedStateWritesHoldAChangeBackUntilTheTimerWritesIt) {
  server_.PaceStateWrites(1000);  // the state file was written by OpenLog a moment ago
  ASSERT_EQ(S_OK, Call(app_.Get(), L"MapMode", DISPATCH_PROPERTYPUT, {I4(3)}).hr);
  ASSERT_EQ(S_OK, Call(app_.Get(), L"MapMode", DISPATCH_PROPERTYPUT, {I4(4)}).hr);
  EXPECT_EQ(4, level().map_mode);
  EXPECT_NE(4, State()["map_mode"]);
  EXPECT_EQ("call app.MapMode=4 -> Empty refs=1", LogLines().back());

  const ULONGLONG give_up = GetTickCount64() + 10000;
  while (State()["map_mode"] != 4 && GetTickCount64() < give_up) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  EXPECT_EQ(4, State()["map_mode"]);
}

// The class the server registers is the one its text in the registry names.
TEST(StandinClass, IsTheClassItsTextNames) {
  CLSID read{};
  ASSERT_EQ(S_OK, CLSIDFromString(kStandinClsidText, &read));
  EXPECT_TRUE(IsEqualCLSID(read, kStandinClsid));
}

class RegistrationTest : public ::testing::TestWithParam<bool> {};

std::wstring ValueOf(HKEY root, const std::wstring& key) {
  wchar_t buffer[512] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return L"(none)";
  return buffer;
}

TEST_P(RegistrationTest, RegistersAndRemovesTheProgIdAndTheClass) {
  const bool machine = GetParam();
  const HKEY root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const std::wstring clsid_key = std::wstring(L"Software\\Classes\\CLSID\\") + kStandinClsidText;
  std::wstring error;
  ASSERT_EQ(RegistrationResult::kDone,
            RegisterServer(machine, false, L"C:\\some folder\\standin-editor.exe", error))
      << win::ToUtf8(error);
  EXPECT_EQ(kStandinClsidText, ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  EXPECT_EQ(L"JED.App", ValueOf(root, clsid_key + L"\\ProgID"));
  EXPECT_EQ(L"\"C:\\some folder\\standin-editor.exe\"", ValueOf(root, clsid_key + L"\\LocalServer32"));

  ASSERT_TRUE(UnregisterServer(machine, error)) << win::ToUtf8(error);
  EXPECT_EQ(L"(none)", ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  EXPECT_EQ(L"(none)", ValueOf(root, clsid_key + L"\\LocalServer32"));

  // A ProgID that names another class (the real editor's, say) stays.
  const std::wstring other = L"{00000000-1111-2222-3333-444444444444}";
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetKeyValueW(root, L"Software\\Classes\\JED.App\\CLSID", nullptr, REG_SZ, other.c_str(),
                            static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t))));
  ASSERT_TRUE(UnregisterServer(machine, error)) << win::ToUtf8(error);
  EXPECT_EQ(other, ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  RegDeleteTreeW(root, L"Software\\Classes\\JED.App");
}

INSTANTIATE_TEST_SUITE_P(PerUserAndMachine, RegistrationTest, ::testing::Bool());

// The registry as a registration finds and leaves it, in both classes roots.
class RegistryStateTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kProgIdKey[] = L"Software\\Classes\\JED.App";
  static constexpr wchar_t kClsidKey[] = L"Software\\Classes\\JED.App\\CLSID";
  static constexpr wchar_t kEditorClsid[] = L"{00000000-1111-2222-3333-444444444444}";
  static std::wstring ClassKey() { return std::wstring(L"Software\\Classes\\CLSID\\") + kStandinClsidText; }

  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegDeleteTreeW(root, kProgIdKey);
      RegDeleteKeyW(root, kProgIdKey);
      RegDeleteTreeW(root, ClassKey().c_str());
      RegDeleteKeyW(root, ClassKey().c_str());
    }
  }

  static bool Exists(HKEY root, const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
  }
  // "(none)" for no key or no value, else the type and the text: "1:JED Level Editor".
  static std::wstring Value(HKEY root, const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t buffer[512] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = REG_NONE;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &size) !=
        ERROR_SUCCESS)
      return L"(none)";
    return std::to_wstring(type) + L":" + (type == REG_SZ || type == REG_EXPAND_SZ ? buffer : L"?");
  }
  static void Set(HKEY root, const std::wstring& key, DWORD type, const std::wstring& text,
                  DWORD options = 0) {
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, options, KEY_SET_VALUE, nullptr,
                                             &handle, nullptr));
    if (type != REG_NONE) {
      EXPECT_EQ(ERROR_SUCCESS,
                RegSetValueExW(handle, nullptr, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
    }
    RegCloseKey(handle);
  }
};

// Forced over an editor whose JED.App has no default value of its own, a class text of another type
// and a subkey the stand-in never writes, then unregistered: every value is back as it was, the
// missing one missing again, and the subkey untouched.
TEST_F(RegistryStateTest, ForcedThenUnregisteredPutsBackTheEditorsJedAppValueForValue) {
  Set(HKEY_CURRENT_USER, kProgIdKey, REG_NONE, L"");
  Set(HKEY_CURRENT_USER, kClsidKey, REG_EXPAND_SZ, kEditorClsid);
  Set(HKEY_CURRENT_USER, std::wstring(kProgIdKey) + L"\\CurVer", REG_SZ, L"JED.App.1");
  std::wstring message;
  ASSERT_EQ(RegistrationResult::kRefused, RegisterServer(false, false, L"C:\\standin-editor.exe", message));
  EXPECT_NE(std::wstring::npos, message.find(L"/RegServer /Force")) << win::ToUtf8(message);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, ClassKey()));

  ASSERT_EQ(RegistrationResult::kDone, RegisterServer(false, true, L"C:\\standin-editor.exe", message))
      << win::ToUtf8(message);
  EXPECT_EQ(L"1:" + std::wstring(kStandinClsidText), Value(HKEY_CURRENT_USER, kClsidKey));
  ASSERT_TRUE(UnregisterServer(false, message)) << win::ToUtf8(message);
  EXPECT_EQ(L"(none)", Value(HKEY_CURRENT_USER, kProgIdKey));
  EXPECT_EQ(L"2:" + std::wstring(kEditorClsid), Value(HKEY_CURRENT_USER, kClsidKey));
  EXPECT_EQ(L"1:JED.App.1", Value(HKEY_CURRENT_USER, std::wstring(kProgIdKey) + L"\\CurVer"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, ClassKey()));
}

// A registration that fails part-way. A volatile key takes no lasting subkey, so one the stand-in
// would write under stops it at that write, after the writes before it.
struct PartWayCase {
  const char* what;
  bool force;
  bool editor_in_machine;           // another class in HKLM's JED.App\CLSID
  bool volatile_prog_id;            // JED.App is volatile; else the stand-in's class key
  const wchar_t* volatile_default;  // null: none
};

std::ostream& operator<<(std::ostream& out, const PartWayCase& c) { return out << c.what; }

class PartWayTest : public RegistryStateTest, public ::testing::WithParamInterface<PartWayCase> {};

TEST_P(PartWayTest, LeavesNothingOfItsOwnAndPutsBackWhatItOverwrote) {
  const PartWayCase& c = GetParam();
  if (c.editor_in_machine) Set(HKEY_LOCAL_MACHINE, kClsidKey, REG_SZ, kEditorClsid);
  const std::wstring volatile_key = c.volatile_prog_id ? std::wstring(kProgIdKey) : ClassKey();
  Set(HKEY_CURRENT_USER, volatile_key, c.volatile_default != nullptr ? REG_SZ : REG_NONE,
      c.volatile_default != nullptr ? c.volatile_default : L"", REG_OPTION_VOLATILE);
  const std::wstring volatile_before = Value(HKEY_CURRENT_USER, volatile_key);
  const bool class_root_before = Exists(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID");

  std::wstring message;
  EXPECT_EQ(RegistrationResult::kFailed, RegisterServer(false, c.force, L"C:\\standin-editor.exe", message));
  EXPECT_NE(std::wstring::npos, message.find(L"cannot write")) << win::ToUtf8(message);

  EXPECT_EQ(volatile_before, Value(HKEY_CURRENT_USER, volatile_key));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kClsidKey));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, ClassKey() + L"\\ProgID"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, ClassKey() + L"\\" + kSavedProgIdSubkey));
  EXPECT_EQ(!c.volatile_prog_id, Exists(HKEY_CURRENT_USER, ClassKey()));
  EXPECT_EQ(class_root_before, Exists(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID"));
  if (!c.volatile_prog_id) {
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kProgIdKey));
  }
  if (c.editor_in_machine) {
    EXPECT_EQ(L"1:" + std::wstring(kEditorClsid), Value(HKEY_LOCAL_MACHINE, kClsidKey));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registrations, PartWayTest,
    ::testing::Values(
        // The class is written, JED.App's description overwritten, then JED.App\CLSID refused.
        PartWayCase{"at JED.App's CLSID", false, false, true, L"JED Level Editor"},
        // The same after saving the user's JED.App, forced over the machine's editor.
        PartWayCase{"forced, at JED.App's CLSID", true, true, true, L"JED Level Editor"},
        // The class key's description is written, then its ProgID subkey refused.
        PartWayCase{"at the class's ProgID", false, false, false, nullptr}));

}  // namespace
}  // namespace quorvil::standin

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  CoInitialize(nullptr);
  const int status = RUN_ALL_TESTS();
  CoUninitialize();
  return status;
}
