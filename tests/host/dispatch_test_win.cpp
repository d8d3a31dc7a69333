// The COM layer (host/dispatch_win) against an in-process IDispatch that records what it is given
// and answers what a test tells it to. Cross-built and run under Wine by tests/e2e/test_dispatch.sh.

#include <windows.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "host/arg.h"
#include "host/dispatch_win.h"
#include "host/editor_ref.h"
#include "support/editor_error_matchers.h"
#include "win/com_owners.h"

namespace quorvil::host {
namespace {

using Microsoft::WRL::ComPtr;

// One argument as the object saw it in rgvarg.
struct SeenArg {
  VARTYPE type = VT_EMPTY;
  std::wstring text;       // the value, for by-value arguments
  void* target = nullptr;  // where a by-reference argument points
};

struct SeenCall {
  DISPID id = 0;
  LCID lcid = 0;
  WORD flags = 0;
  std::vector<SeenArg> args;  // in rgvarg order: last argument first
  std::vector<DISPID> named;
  bool result_wanted = false;
};

std::wstring ValueText(VARIANT& v) {
  win::ScopedVariant text;
  if (FAILED(VariantChangeType(text.Receive(), &v, 0, VT_BSTR))) return L"?";
  return std::wstring(V_BSTR(&text.get()), SysStringLen(V_BSTR(&text.get())));
}

class FakeObject final : public IDispatch {
 public:
  using Behaviour = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*)>;

  explicit FakeObject(std::shared_ptr<int> alive = nullptr) : alive_(std::move(alive)) {
    if (alive_) ++*alive_;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      ++count_;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    names_lcid = lcid;
    for (UINT i = 0; i < count; ++i) {
      const auto found = ids_.find(names[i]);
      if (found == ids_.end()) return DISP_E_UNKNOWNNAME;
      ids[i] = found->second;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT*) override {
    SeenCall call{id, lcid, flags, {}, {}, result != nullptr};
    for (UINT i = 0; i < params->cArgs; ++i) {
      VARIANT& arg = params->rgvarg[i];
      SeenArg seen{V_VT(&arg), {}, nullptr};
      if ((V_VT(&arg) & VT_BYREF) != 0) {
        seen.target = V_BYREF(&arg);
      } else {
        seen.text = ValueText(arg);
      }
      call.args.push_back(seen);
    }
    for (UINT i = 0; i < params->cNamedArgs; ++i) call.named.push_back(params->rgdispidNamedArgs[i]);
    calls.push_back(call);
    return behaviour ? behaviour(params, result, info) : S_OK;
  }

  ULONG count() const { return count_; }

  Behaviour behaviour;
  std::vector<SeenCall> calls;
  LCID names_lcid = 0;

 private:
  ~FakeObject() {
    if (alive_) --*alive_;
  }

  ULONG count_ = 1;
  std::shared_ptr<int> alive_;
  std::map<std::wstring, DISPID> ids_{{L"Version", 1}, {L"GetCurSF", 2}, {L"MapMode", 3}, {L"Answer", 4}};
};

// An object that is not an automation object at all.
class PlainUnknown final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown) {
      *out = this;
      ++count_;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  ULONG count() const { return count_; }

 private:
  ~PlainUnknown() = default;
  ULONG count_ = 1;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A locale other than the default, so passing the thread's locale can be told from passing 0.
    previous_locale_ = GetThreadLocale();
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    fake_ = new FakeObject(alive_);
    object_ = ComDispatch::Adopt(fake_);
  }
  void TearDown() override { SetThreadLocale(previous_locale_); }

  Variant Call(DispId id, InvokeKind kind, std::vector<Arg> args = {}) {
    return object_->Invoke(id, kind, std::span<Arg>(args));
  }

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  FakeObject* fake_ = nullptr;  // owned by object_
  DispatchPtr object_;
  LCID previous_locale_ = 0;
};

TEST_F(DispatchTest, ResolvesNamesInTheThreadLocale) {
  EXPECT_EQ(object_->GetIDsOfNames("GetCurSF"), 2);
  EXPECT_EQ(fake_->names_lcid, GetThreadLocale());
  EXPECT_THAT([&] { object_->GetIDsOfNames("NoSuchOperation"); },
              quorvil::testing::RaisesEditorError(
                  Fault::kUnknownName, static_cast<std::int32_t>(DISP_E_UNKNOWNNAME), ::testing::_));
}

TEST_F(DispatchTest, PassesArgumentsLastFirstWithTheirTypes) {
  Call(7, InvokeKind::kMethod,
       {Arg::Int(1), Arg::Value(Variant::String("zwei \xC3\xA9")), Arg::Value(Variant::R8(3.5)),
        Arg::Value(Variant::Bool(true))});
  ASSERT_EQ(fake_->calls.size(), 1u);
  const SeenCall& call = fake_->calls[0];
  EXPECT_EQ(call.id, 7);
  EXPECT_EQ(call.lcid, GetThreadLocale());
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  EXPECT_TRUE(call.named.empty());
  EXPECT_TRUE(call.result_wanted);
  ASSERT_EQ(call.args.size(), 4u);
  EXPECT_EQ(call.args[0].type, VT_BOOL);
  EXPECT_EQ(call.args[1].type, VT_R8);
  EXPECT_EQ(call.args[2].type, VT_BSTR);
  EXPECT_EQ(call.args[2].text, L"zwei \u00E9");
  EXPECT_EQ(call.args[3].type, VT_I4);
  EXPECT_EQ(call.args[3].text, L"1");
}

TEST_F(DispatchTest, ByReferenceArgumentsAreTheCallersOwnVariables) {
  std::int32_t sector = 5;
  double x = 1.25;
  fake_->behaviour = [](DISPPARAMS* params, VARIANT*, EXCEPINFO*) {
    *V_R8REF(&params->rgvarg[0]) = -2.5;
    *V_I4REF(&params->rgvarg[1]) = 42;
    return S_OK;
  };
  Call(2, InvokeKind::kMethod, {Arg::IntRef(sector), Arg::DoubleRef(x)});
  const SeenCall& call = fake_->calls.at(0);
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.args[0].type, VT_BYREF | VT_R8);
  EXPECT_EQ(call.args[0].target, &x);
  EXPECT_EQ(call.args[1].type, VT_BYREF | VT_I4);
  EXPECT_EQ(call.args[1].target, &sector);
  EXPECT_EQ(sector, 42);
  EXPECT_EQ(x, -2.5);
}

// An object of the program itself, which COM cannot carry.
class LocalObject final : public Dispatch {
 public:
  void AddRef() override { ++count_; }
  void Release() override {
    if (--count_ == 0) delete this;
  }
  DispId GetIDsOfNames(std::string_view) override { return 0; }
  Variant Invoke(DispId, InvokeKind, std::span<Arg>) override { return {}; }

 private:
  ~LocalObject() = default;
  int count_ = 1;
};

TEST_F(DispatchTest, OnlyComObjectsCanBeArguments) {
  ComPtr<FakeObject> other;
  *other.ReleaseAndGetAddressOf() = new FakeObject();
  DispatchPtr wrapped = ComDispatch::Adopt(ComPtr<IDispatch>(other.Get()).Detach());
  Call(4, InvokeKind::kMethod, {Arg::Value(Variant::Object(wrapped))});
  ASSERT_EQ(fake_->calls.at(0).args.size(), 1u);
  EXPECT_EQ(fake_->calls[0].args[0].type, VT_DISPATCH);
  EXPECT_EQ(other->count(), 2u);  // ours and the wrapper's; the call's own one is gone

  EXPECT_THAT(
      [&] {
        Call(4, InvokeKind::kMethod, {Arg::Value(Variant::Object(DispatchPtr::Adopt(new LocalObject())))});
      },
      quorvil::testing::RaisesEditorError(Fault::kTypeMismatch, ::testing::_));
}

TEST_F(DispatchTest, ArgumentsMadeBeforeARefusedOneAreReleased) {
  ComPtr<FakeObject> other;
  *other.ReleaseAndGetAddressOf() = new FakeObject();
  DispatchPtr wrapped = ComDispatch::Adopt(ComPtr<IDispatch>(other.Get()).Detach());
  // The first argument's slot holds a reference of its own by the time the second is refused.
  EXPECT_THROW(Call(4, InvokeKind::kMethod,
                    {Arg::Value(Variant::Object(wrapped)),
                     Arg::Value(Variant::Object(DispatchPtr::Adopt(new LocalObject())))}),
               EditorError);
  EXPECT_TRUE(fake_->calls.empty());
  EXPECT_EQ(other->count(), 2u);  // ours and the wrapper's
}

TEST_F(DispatchTest, AnAnswerLeftByAFailingCallIsReleased) {
  ComPtr<FakeObject> child;
  *child.ReleaseAndGetAddressOf() = new FakeObject();
  fake_->behaviour = [&child](DISPPARAMS*, VARIANT* result, EXCEPINFO* info) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = ComPtr<IDispatch>(child.Get()).Detach();
    info->bstrDescription = SysAllocString(L"not read: the failure is not DISP_E_EXCEPTION");
    return E_FAIL;
  };
  EXPECT_THAT(
      [&] { Call(4, InvokeKind::kMethodOrGet); },
      quorvil::testing::RaisesEditorError(Fault::kOther, ::testing::Not(::testing::HasSubstr("not read"))));
  EXPECT_EQ(child->count(), 1u);
}

TEST_F(DispatchTest, KindsOfCallBecomeTheirFlags) {
  const std::pair<InvokeKind, WORD> kinds[] = {
      {InvokeKind::kMethod, DISPATCH_METHOD},
      {InvokeKind::kPropertyGet, DISPATCH_PROPERTYGET},
      {InvokeKind::kMethodOrGet, DISPATCH_METHOD | DISPATCH_PROPERTYGET}};
  for (const auto& [kind, flags] : kinds) {
    fake_->calls.clear();
    Call(1, kind);
    ASSERT_EQ(fake_->calls.size(), 1u);
    EXPECT_EQ(fake_->calls[0].flags, flags);
    EXPECT_TRUE(fake_->calls[0].named.empty());
    EXPECT_TRUE(fake_->calls[0].result_wanted);
  }
}

TEST_F(DispatchTest, PropertyPutNamesItsValue) {
  const Variant answer = Call(3, InvokeKind::kPropertyPut, {Arg::Int(1)});
  const SeenCall& call = fake_->calls.at(0);
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(call.named.size(), 1u);
  EXPECT_EQ(call.named[0], DISPID_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].type, VT_I4);
  EXPECT_FALSE(call.result_wanted);
  EXPECT_TRUE(answer.is_empty());
}

// --- answers ----------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  std::function<void(VARIANT&)> make;
  VarType type;
  std::string described;  // Variant::Describe() of the value it must become
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerTest : public DispatchTest, public ::testing::WithParamInterface<AnswerCase> {};

LONG g_by_ref_answer = 77;

const AnswerCase kAnswers[] = {
    {"Empty", [](VARIANT&) {}, VarType::kEmpty, "Empty"},
    {"Null", [](VARIANT& v) { V_VT(&v) = VT_NULL; }, VarType::kNull, "Null"},
    {"True",
     [](VARIANT& v) {
       V_VT(&v) = VT_BOOL;
       V_BOOL(&v) = VARIANT_TRUE;
     },
     VarType::kBool, "Boolean True"},
    {"False",
     [](VARIANT& v) {
       V_VT(&v) = VT_BOOL;
       V_BOOL(&v) = VARIANT_FALSE;
     },
     VarType::kBool, "Boolean False"},
    {"I2",
     [](VARIANT& v) {
       V_VT(&v) = VT_I2;
       V_I2(&v) = -12;
     },
     VarType::kI2, "16-bit integer -12"},
    {"I4",
     [](VARIANT& v) {
       V_VT(&v) = VT_I4;
       V_I4(&v) = 123456;
     },
     VarType::kI4, "32-bit integer 123456"},
    {"R4",
     [](VARIANT& v) {
       V_VT(&v) = VT_R4;
       V_R4(&v) = 0.5f;
     },
     VarType::kR4, "32-bit float 0.5"},
    {"R8",
     [](VARIANT& v) {
       V_VT(&v) = VT_R8;
       V_R8(&v) = 0.9;
     },
     VarType::kR8, "64-bit float 0.9"},
    {"Currency",
     [](VARIANT& v) {
       V_VT(&v) = VT_CY;
       V_CY(&v).int64 = 9000;
     },
     VarType::kCurrency, "Currency 0.9000"},
    {"String",
     [](VARIANT& v) {
       V_VT(&v) = VT_BSTR;
       V_BSTR(&v) = SysAllocString(L"Caf\u00E9");
     },
     VarType::kString, "String \"Caf\xC3\xA9\""},
    {"NullString",
     [](VARIANT& v) {
       V_VT(&v) = VT_BSTR;
       V_BSTR(&v) = nullptr;
     },
     VarType::kString, "String \"\""},
    {"Error",
     [](VARIANT& v) {
       V_VT(&v) = VT_ERROR;
       V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
     },
     VarType::kError, "Error " + std::to_string(static_cast<std::int32_t>(DISP_E_PARAMNOTFOUND))},
    {"NoObject",
     [](VARIANT& v) {
       V_VT(&v) = VT_DISPATCH;
       V_DISPATCH(&v) = nullptr;
     },
     VarType::kObject, "Object (none)"},
    {"I1",
     [](VARIANT& v) {
       V_VT(&v) = VT_I1;
       V_I1(&v) = -5;
     },
     VarType::kI2, "16-bit integer -5"},
    {"UI1",
     [](VARIANT& v) {
       V_VT(&v) = VT_UI1;
       V_UI1(&v) = 200;
     },
     VarType::kI2, "16-bit integer 200"},
    {"UI2",
     [](VARIANT& v) {
       V_VT(&v) = VT_UI2;
       V_UI2(&v) = 65000;
     },
     VarType::kI4, "32-bit integer 65000"},
    {"INT",
     [](VARIANT& v) {
       V_VT(&v) = VT_INT;
       V_INT(&v) = -70000;
     },
     VarType::kI4, "32-bit integer -70000"},
    {"UI4Small",
     [](VARIANT& v) {
       V_VT(&v) = VT_UI4;
       V_UI4(&v) = 9;
     },
     VarType::kI4, "32-bit integer 9"},
    {"UI4Large",
     [](VARIANT& v) {
       V_VT(&v) = VT_UI4;
       V_UI4(&v) = 4000000000u;
     },
     VarType::kR8, "64-bit float 4e+09"},
    {"UINT",
     [](VARIANT& v) {
       V_VT(&v) = VT_UINT;
       V_UINT(&v) = 3;
     },
     VarType::kI4, "32-bit integer 3"},
    {"I8Small",
     [](VARIANT& v) {
       V_VT(&v) = VT_I8;
       V_I8(&v) = -9;
     },
     VarType::kI4, "32-bit integer -9"},
    {"I8Large",
     [](VARIANT& v) {
       V_VT(&v) = VT_I8;
       V_I8(&v) = std::int64_t{1} << 40;
     },
     VarType::kR8, "64-bit float 1099511627776"},
    {"UI8",
     [](VARIANT& v) {
       V_VT(&v) = VT_UI8;
       V_UI8(&v) = 12;
     },
     VarType::kI4, "32-bit integer 12"},
    {"Date",
     [](VARIANT& v) {
       V_VT(&v) = VT_DATE;
       V_DATE(&v) = 45000.5;
     },
     VarType::kR8, "64-bit float 45000.5"},
    {"DecimalExactInCurrency",
     [](VARIANT& v) {
       DECIMAL d{};
       d.scale = 1;
       d.Lo64 = 9;  // 0.9
       V_DECIMAL(&v) = d;
       V_VT(&v) = VT_DECIMAL;
     },
     VarType::kCurrency, "Currency 0.9000"},
    {"DecimalFinerThanCurrency",
     [](VARIANT& v) {
       DECIMAL d{};
       d.scale = 5;
       d.Lo64 = 90001;  // 0.90001
       V_DECIMAL(&v) = d;
       V_VT(&v) = VT_DECIMAL;
     },
     VarType::kR8, "64-bit float 0.90001"},
    {"ByReference",
     [](VARIANT& v) {
       V_VT(&v) = VT_BYREF | VT_I4;
       V_I4REF(&v) = &g_by_ref_answer;
     },
     VarType::kI4, "32-bit integer 77"},
};

TEST_P(AnswerTest, BecomesTheNearestOfOurValues) {
  const AnswerCase& c = GetParam();
  fake_->behaviour = [&c](DISPPARAMS*, VARIANT* result, EXCEPINFO*) {
    c.make(*result);
    return S_OK;
  };
  const Variant answer = Call(4, InvokeKind::kMethodOrGet);
  EXPECT_EQ(answer.type(), c.type);
  EXPECT_EQ(answer.Describe(), c.described);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.name; });

TEST_F(DispatchTest, AnswersOfOtherKindsAreRefused) {
  const std::function<void(VARIANT&)> unreadable[] = {
      [](VARIANT& v) {
        V_VT(&v) = VT_ARRAY | VT_I4;
        V_ARRAY(&v) = SafeArrayCreateVector(VT_I4, 0, 3);
      },
      [](VARIANT& v) {
        V_VT(&v) = VT_I8;
        V_I8(&v) = std::int64_t{1} << 60;  // not exact as a double
      },
  };
  for (const auto& make : unreadable) {
    fake_->behaviour = [&make](DISPPARAMS*, VARIANT* result, EXCEPINFO*) {
      make(*result);
      return S_OK;
    };
    EXPECT_THAT([&] { Call(4, InvokeKind::kMethodOrGet); },
                quorvil::testing::RaisesEditorError(Fault::kBadAnswer, ::testing::_));
  }
}

TEST_F(DispatchTest, AnObjectAnswerKeepsTheReferenceItCameWith) {
  auto alive = std::make_shared<int>(0);
  ComPtr<FakeObject> child;
  *child.ReleaseAndGetAddressOf() = new FakeObject(alive);
  fake_->behaviour = [&child](DISPPARAMS*, VARIANT* result, EXCEPINFO*) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = ComPtr<IDispatch>(child.Get()).Detach();  // the reference the answer gives
    return S_OK;
  };
  {
    const Variant answer = Call(4, InvokeKind::kMethodOrGet);
    ASSERT_EQ(answer.type(), VarType::kObject);
    ASSERT_TRUE(answer.as_object());
    EXPECT_EQ(child->count(), 2u);  // ours and the wrapper's one
    {
      const Variant copy = answer;  // counts the wrapper, not the editor's object
      EXPECT_EQ(child->count(), 2u);
    }
    // The wrapper calls through to the object it wraps.
    EXPECT_EQ(answer.as_object()->GetIDsOfNames("MapMode"), 3);
  }
  EXPECT_EQ(child->count(), 1u);
  child.Reset();
  EXPECT_EQ(*alive, 0);
}

TEST_F(DispatchTest, AnUnknownAnswerIsAskedForAutomation) {
  auto alive = std::make_shared<int>(0);
  ComPtr<FakeObject> child;
  *child.ReleaseAndGetAddressOf() = new FakeObject(alive);
  fake_->behaviour = [&child](DISPPARAMS*, VARIANT* result, EXCEPINFO*) {
    V_VT(result) = VT_UNKNOWN;
    V_UNKNOWN(result) = ComPtr<IUnknown>(child.Get()).Detach();
    return S_OK;
  };
  {
    const Variant answer = Call(4, InvokeKind::kMethodOrGet);
    ASSERT_EQ(answer.type(), VarType::kObject);
    EXPECT_EQ(child->count(), 2u);
  }
  EXPECT_EQ(child->count(), 1u);
}

TEST_F(DispatchTest, ARefusedObjectAnswerIsReleased) {
  ComPtr<PlainUnknown> plain;
  *plain.ReleaseAndGetAddressOf() = new PlainUnknown();
  fake_->behaviour = [&plain](DISPPARAMS*, VARIANT* result, EXCEPINFO*) {
    V_VT(result) = VT_UNKNOWN;
    V_UNKNOWN(result) = ComPtr<IUnknown>(plain.Get()).Detach();
    return S_OK;
  };
  EXPECT_THROW(Call(4, InvokeKind::kMethodOrGet), EditorError);
  EXPECT_EQ(plain->count(), 1u);
}

TEST_F(DispatchTest, TheWrapperHoldsOneReferenceAndDropsItAtZero) {
  EXPECT_EQ(fake_->count(), 1u);
  DispatchPtr second = object_;
  EXPECT_EQ(fake_->count(), 1u);
  object_.Reset();
  EXPECT_EQ(*alive_, 1);
  second.Reset();
  EXPECT_EQ(*alive_, 0);
}

// --- failures ---------------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  HRESULT hr;
  Fault fault;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureTest : public DispatchTest, public ::testing::WithParamInterface<FailureCase> {};

const FailureCase kFailures[] = {
    {"MemberNotFound", DISP_E_MEMBERNOTFOUND, Fault::kMemberNotFound},
    {"BadParamCount", DISP_E_BADPARAMCOUNT, Fault::kBadParamCount},
    {"TypeMismatch", DISP_E_TYPEMISMATCH, Fault::kTypeMismatch},
    {"Disconnected", RPC_E_DISCONNECTED, Fault::kDisconnected},
    {"ServerUnavailable", static_cast<HRESULT>(0x800706BA), Fault::kDisconnected},
    {"CallFailed", static_cast<HRESULT>(0x800706BE), Fault::kDisconnected},
    {"ObjectNotConnected", CO_E_OBJNOTCONNECTED, Fault::kDisconnected},
    {"Other", E_FAIL, Fault::kOther},
};

TEST_P(FailureTest, MapsToItsFault) {
  const FailureCase& c = GetParam();
  fake_->behaviour = [&c](DISPPARAMS*, VARIANT*, EXCEPINFO*) { return c.hr; };
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(c.hr));
  EXPECT_THAT([&] { Call(4, InvokeKind::kMethod); },
              quorvil::testing::RaisesEditorError(c.fault, static_cast<std::int32_t>(c.hr),
                                                  ::testing::HasSubstr(code)));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(DispatchTest, TheEditorsOwnFailureIsItsDescription) {
  fake_->behaviour = [](DISPPARAMS*, VARIANT*, EXCEPINFO* info) {
    info->bstrSource = SysAllocString(L"JED");
    info->bstrDescription = SysAllocString(L"Sector 3 is not convex");
    info->scode = E_FAIL;
    return DISP_E_EXCEPTION;
  };
  EXPECT_THAT([&] { Call(4, InvokeKind::kMethod); },
              quorvil::testing::RaisesEditorError(Fault::kException, "Sector 3 is not convex"));
}

bool g_filled_in = false;

HRESULT STDMETHODCALLTYPE FillInLater(EXCEPINFO* info) {
  g_filled_in = true;
  info->bstrDescription = SysAllocString(L"Filled in later");
  return S_OK;
}

TEST_F(DispatchTest, ADeferredDescriptionIsFilledInFirst) {
  g_filled_in = false;
  fake_->behaviour = [](DISPPARAMS*, VARIANT*, EXCEPINFO* info) {
    info->pfnDeferredFillIn = &FillInLater;
    return DISP_E_EXCEPTION;
  };
  EditorRef ref(object_);
  // The reference's layer names the operation in front of the editor's text.
  EXPECT_THAT([&] { ref.Call("Answer", InvokeKind::kMethod); },
              quorvil::testing::RaisesEditorError(Fault::kException, "Answer: Filled in later"));
  EXPECT_TRUE(g_filled_in);
}

TEST(CreateDispatchFromProgIdTest, AnUnregisteredProgIdGivesNoObject) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  EXPECT_FALSE(CreateDispatchFromProgId(L"Quorvil.NotRegistered"));
  CoUninitialize();
}

}  // namespace
}  // namespace quorvil::host
