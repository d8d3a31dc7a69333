// The stand-in's COM server (standin/server_win) called through IDispatch in process, as the
// marshaller calls it for a client: argument order and types, by-reference targets, property puts,
// the HRESULTs and EXCEPINFO of refusals, object answers and reference counts, the call log, the
// state file and the registration. Cross-built and run under Wine by test_standin_server.sh.

#include <windows.h>
// The other Windows headers build on the types of windows.h.
#include <oleauto.h>
#include <wrl/client.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "host/dispatch_win.h"
#include "standin/server_win.h"

namespace quorvil::standin {
namespace {

using Microsoft::WRL::ComPtr;

// Two unit cubes side by side; sector 0's surface 1 (x = 1) and sector 1's surface 0 (x = 1) face
// each other, so the adjoin key joins them.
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

VARIANT I4(LONG v) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_I4;
  V_I4(&out) = v;
  return out;
}

VARIANT R8(double v) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_R8;
  V_R8(&out) = v;
  return out;
}

VARIANT RefI4(LONG* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_I4;
  V_I4REF(&out) = target;
  return out;
}

VARIANT RefR8(double* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_R8;
  V_R8REF(&out) = target;
  return out;
}

VARIANT RefVariant(VARIANT* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&out) = target;
  return out;
}

VARIANT RefBstr(BSTR* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&out) = target;
  return out;
}

// What one Invoke gave back.
struct Outcome {
  HRESULT hr = E_FAIL;
  VARIANT result;
  EXCEPINFO info{};
  UINT bad_argument = 12345;
  Outcome() { VariantInit(&result); }
  Outcome(const Outcome&) = delete;
  Outcome& operator=(const Outcome&) = delete;
  Outcome(Outcome&& other) noexcept
      : hr(other.hr), result(other.result), info(other.info), bad_argument(other.bad_argument) {
    VariantInit(&other.result);
    other.info = EXCEPINFO{};
  }
  ~Outcome() {
    VariantClear(&result);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  std::string description() const {
    return info.bstrDescription != nullptr ? host::ToUtf8(info.bstrDescription) : "";
  }
  std::string source() const { return info.bstrSource != nullptr ? host::ToUtf8(info.bstrSource) : ""; }
};

DISPID IdOf(IDispatch* object, const wchar_t* name) {
  std::wstring text = name;
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(S_OK, object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) << host::ToUtf8(name);
  return id;
}

// Calls `name` with `args` in the caller's order (first argument first), as automation clients pass
// them: reversed in rgvarg, a put's value named DISPID_PROPERTYPUT.
Outcome Call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args) {
  std::vector<VARIANT> slots(args.rbegin(), args.rend());
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = slots.empty() ? nullptr : slots.data();
  params.cArgs = static_cast<UINT>(slots.size());
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put_id;
    params.cNamedArgs = 1;
  }
  Outcome out;
  out.hr =
      object->Invoke(IdOf(object, name), IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                     flags == DISPATCH_PROPERTYPUT ? nullptr : &out.result, &out.info, &out.bad_argument);
  for (VARIANT& v : args) VariantClear(&v);  // by-reference slots leave their targets alone
  return out;
}

ComPtr<IDispatch> ObjectOf(Outcome& outcome) {
  EXPECT_EQ(VT_DISPATCH, V_VT(&outcome.result));
  ComPtr<IDispatch> object;
  if (V_VT(&outcome.result) == VT_DISPATCH) object = V_DISPATCH(&outcome.result);
  return object;
}

std::wstring TempFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"quorvil-standin-server-" + name;
}

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(host::ToUtf8(path), std::ios::binary);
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
  EXPECT_EQ(VT_I4, V_VT(&got.result));
  EXPECT_EQ(3, V_I4(&got.result));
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

struct RefusalCase {
  const char* what;
  const wchar_t* name;
  WORD flags;
  int arguments;  // which argument list below
  HRESULT hr;
  UINT bad_argument;  // rgvarg index of the refused argument; 12345: not set
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class RefusalTest : public ServerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AnswersTheHresultOfTheStandinsRefusal) {
  const RefusalCase& c = GetParam();
  LONG a = 0, b = 0;
  BSTR text = SysAllocString(L"x");
  std::vector<VARIANT> args;
  switch (c.arguments) {
    case 0:
      break;
    case 1:  // a double where a 32-bit integer by value is wanted
      args = {R8(1.0)};
      break;
    case 2:  // GetCurSF's second argument by value
      args = {RefI4(&a), I4(0)};
      break;
    case 3:  // GetCurSF's first argument a reference to a string: nothing the stand-in takes
      args = {RefBstr(&text), RefI4(&b)};
      break;
  }
  const std::size_t calls_before = LogLines().size();
  Outcome out = Call(app_.Get(), c.name, c.flags, std::move(args));
  EXPECT_EQ(c.hr, out.hr) << c.what;
  EXPECT_EQ(c.bad_argument, out.bad_argument) << c.what;
  EXPECT_EQ(nullptr, out.info.bstrDescription) << c.what;
  EXPECT_EQ(0, a);
  EXPECT_EQ(0, b);
  SysFreeString(text);
  // The stand-in saw and logged every refusal but the one its arguments cannot even be given.
  EXPECT_EQ(calls_before + (c.arguments == 3 ? 1 : 2), LogLines().size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"a double by value", L"NMultiSelected", DISPATCH_METHOD, 1, DISP_E_TYPEMISMATCH, 0},
        RefusalCase{"an integer by value for a reference", L"GetCurSF", DISPATCH_METHOD, 2,
                    DISP_E_TYPEMISMATCH, 0},
        RefusalCase{"a reference to a string", L"GetCurSF", DISPATCH_METHOD, 3, DISP_E_TYPEMISMATCH, 1},
        RefusalCase{"no arguments", L"NMultiSelected", DISPATCH_METHOD, 0, DISP_E_BADPARAMCOUNT, 12345},
        RefusalCase{"a put of a method", L"Version", DISPATCH_PROPERTYPUT, 1, DISP_E_MEMBERNOTFOUND, 12345}));

TEST_F(ServerTest, ReportsTheEditorsOwnFailuresWithTheirText) {
  LONG sc = 0, sf = 0;
  Outcome out = Call(app_.Get(), L"GetSelectedSF", DISPATCH_METHOD, {I4(5), RefI4(&sc), RefI4(&sf)});
  EXPECT_EQ(DISP_E_EXCEPTION, out.hr);
  EXPECT_EQ("JED.App", out.source());
  EXPECT_EQ("Selection index 5 does not exist (1 surfaces are selected)", out.description());
  EXPECT_EQ(E_FAIL, out.info.scode);
  EXPECT_EQ(0, out.info.wCode);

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
  VariantClear(&first.result);
  EXPECT_EQ(2, server_.editor().LiveReferences());
  VariantClear(&second.result);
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
  ASSERT_TRUE(RegisterServer(machine, L"C:\\some folder\\standin-editor.exe", error)) << host::ToUtf8(error);
  EXPECT_EQ(kStandinClsidText, ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  EXPECT_EQ(L"JED.App", ValueOf(root, clsid_key + L"\\ProgID"));
  EXPECT_EQ(L"\"C:\\some folder\\standin-editor.exe\"", ValueOf(root, clsid_key + L"\\LocalServer32"));

  ASSERT_TRUE(UnregisterServer(machine, error)) << host::ToUtf8(error);
  EXPECT_EQ(L"(none)", ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  EXPECT_EQ(L"(none)", ValueOf(root, clsid_key + L"\\LocalServer32"));

  // A ProgID that names another class (the real editor's, say) stays.
  const std::wstring other = L"{00000000-1111-2222-3333-444444444444}";
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetKeyValueW(root, L"Software\\Classes\\JED.App\\CLSID", nullptr, REG_SZ, other.c_str(),
                            static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t))));
  ASSERT_TRUE(UnregisterServer(machine, error)) << host::ToUtf8(error);
  EXPECT_EQ(other, ValueOf(root, L"Software\\Classes\\JED.App\\CLSID"));
  RegDeleteTreeW(root, L"Software\\Classes\\JED.App");
}

INSTANTIATE_TEST_SUITE_P(PerUserAndMachine, RegistrationTest, ::testing::Bool());

}  // namespace
}  // namespace quorvil::standin

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  CoInitialize(nullptr);
  const int status = RUN_ALL_TESTS();
  CoUninitialize();
  return status;
}
