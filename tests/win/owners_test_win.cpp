// The owners of src/win: the handle template with its traits (GDI objects, DCs, selections, registry
// keys) and the automation owners (VARIANT, argument row, EXCEPINFO). Built into
// quorvil-dispatch-tests and run under Wine by tests/e2e/test_dispatch.sh.

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "win/com_owners.h"
#include "win/unique_handle.h"

namespace quorvil::win {
namespace {

// A handle that is a number, and traits that write down what they freed.
struct RecordingTraits {
  using Handle = int;
  std::vector<int>* freed = nullptr;
  static Handle Invalid() noexcept { return 0; }
  void Free(Handle handle) const { freed->push_back(handle); }
};
using Recorded = UniqueHandle<RecordingTraits>;

TEST(UniqueHandleTest, FreesItsHandleOnceWhicheverWayItGoes) {
  std::vector<int> freed;
  const RecordingTraits traits{&freed};
  { const Recorded scoped(1, traits); }
  EXPECT_EQ(std::vector<int>({1}), freed);

  Recorded held(2, traits);
  held.Reset(3);  // frees 2, holds 3
  held.Reset(3);  // the handle it already holds: nothing to free
  EXPECT_EQ(std::vector<int>({1, 2}), freed);
  EXPECT_EQ(3, held.get());

  int* out = held.Receive();  // frees 3 before lending its place
  EXPECT_EQ(std::vector<int>({1, 2, 3}), freed);
  EXPECT_FALSE(held);
  *out = 4;
  EXPECT_EQ(4, held.get());

  EXPECT_EQ(4, held.Release());  // given up, never freed
  EXPECT_FALSE(held);
  held.Reset();
  EXPECT_EQ(std::vector<int>({1, 2, 3}), freed);
}

TEST(UniqueHandleTest, MovingPassesTheHandleAndItsTraitsOn) {
  std::vector<int> freed_a;
  std::vector<int> freed_b;
  Recorded a(5, RecordingTraits{&freed_a});
  Recorded b(std::move(a));
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): the moved-from owner holds nothing
  EXPECT_EQ(5, b.get());

  Recorded c(6, RecordingTraits{&freed_b});
  c = std::move(b);  // frees 6 with its own traits, then holds 5 with b's
  EXPECT_EQ(std::vector<int>({6}), freed_b);
  c = std::move(c);
  EXPECT_EQ(5, c.get());
  c.Reset();
  EXPECT_EQ(std::vector<int>({5}), freed_a);
  EXPECT_EQ(std::vector<int>({6}), freed_b);
}

TEST(UniqueHandleTest, ASelectionPutsTheDcsObjectBackBeforeTheObjectGoes) {
  const UniqueWindowDc screen = GetClientDc(nullptr);
  ASSERT_TRUE(screen);
  const UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
  ASSERT_TRUE(dc);
  const HGDIOBJ first = GetCurrentObject(dc.get(), OBJ_BITMAP);
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), 4, 4));
  ASSERT_TRUE(bitmap);
  {
    const UniqueSelection selected = SelectInto(dc.get(), bitmap.get());
    EXPECT_EQ(first, selected.get());
    EXPECT_EQ(bitmap.get(), GetCurrentObject(dc.get(), OBJ_BITMAP));
  }
  EXPECT_EQ(first, GetCurrentObject(dc.get(), OBJ_BITMAP));
  const HBITMAP raw = bitmap.get();
  EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(raw));
  bitmap.Reset();
  EXPECT_EQ(0u, GetObjectType(raw));  // deleted: no longer a GDI object
}

TEST(UniqueHandleTest, ARegistryKeyIsClosedWhenItsOwnerGoes) {
  HKEY raw = nullptr;
  {
    UniqueRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Receive()));
    raw = key.get();
    DWORD subkeys = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  DWORD subkeys = 0;
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryInfoKeyW(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr));
}

// An object that counts its references, to see what the automation owners release.
class Counted final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override { return --count_; }
  ULONG count() const { return count_; }

  // A VARIANT holding a new reference on this object.
  VARIANT Reference() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_UNKNOWN;
    V_UNKNOWN(&v) = this;
    AddRef();
    return v;
  }

 private:
  ULONG count_ = 0;
};

TEST(ScopedVariantTest, ClearsWhatItHoldsUnlessItIsGivenUp) {
  Counted object;
  {
    ScopedVariant held;
    held.Reset(object.Reference());
    EXPECT_EQ(1u, object.count());
    held.Reset(object.Reference());  // the first reference goes
    EXPECT_EQ(1u, object.count());
    *held.Receive() = object.Reference();  // Receive clears first
    EXPECT_EQ(1u, object.count());

    ScopedVariant moved(std::move(held));
    EXPECT_EQ(VT_EMPTY, V_VT(&held.get()));  // NOLINT(bugprone-use-after-move): moved-from holds nothing
    EXPECT_EQ(1u, object.count());

    VARIANT given = moved.Release();
    EXPECT_EQ(VT_EMPTY, V_VT(&moved.get()));
    EXPECT_EQ(1u, object.count());
    VariantClear(&given);
    EXPECT_EQ(0u, object.count());
    moved.Reset(object.Reference());
  }
  EXPECT_EQ(0u, object.count());
}

TEST(VariantArrayTest, ClearsEverySlotAndLeavesByReferenceTargetsAlone) {
  Counted object;
  LONG target = 7;
  {
    VariantArray slots(3);
    EXPECT_EQ(3u, slots.size());
    EXPECT_EQ(VT_EMPTY, V_VT(&slots[1]));
    slots[0] = object.Reference();
    slots[2] = object.Reference();
    V_VT(&slots[1]) = VT_BYREF | VT_I4;
    V_I4REF(&slots[1]) = &target;
    EXPECT_EQ(2u, object.count());
    EXPECT_EQ(&slots[0], slots.data());
  }
  EXPECT_EQ(0u, object.count());
  EXPECT_EQ(7, target);
  EXPECT_EQ(nullptr, VariantArray(0).data());
}

int g_fill_ins = 0;

HRESULT STDMETHODCALLTYPE FillIn(EXCEPINFO* info) {
  ++g_fill_ins;
  info->bstrDescription = SysAllocString(L"filled in");
  return S_OK;
}

TEST(ScopedExcepInfoTest, RunsTheDeferredFillInOnceAndGivesItsStringsUp) {
  g_fill_ins = 0;
  ScopedExcepInfo info;
  EXCEPINFO* out = info.Receive();
  out->bstrSource = SysAllocString(L"JED");
  out->pfnDeferredFillIn = &FillIn;
  EXPECT_EQ(std::wstring(L"filled in"), info.Complete().bstrDescription);
  EXPECT_EQ(std::wstring(L"filled in"), info.Complete().bstrDescription);
  EXPECT_EQ(1, g_fill_ins);
  EXPECT_EQ(std::wstring(L"JED"), info.get().bstrSource);

  ScopedExcepInfo moved(std::move(info));
  EXPECT_EQ(nullptr, info.get().bstrSource);  // NOLINT(bugprone-use-after-move): moved-from holds nothing
  EXCEPINFO given = moved.Release();
  EXPECT_EQ(nullptr, moved.get().bstrDescription);
  EXPECT_EQ(std::wstring(L"JED"), given.bstrSource);
  SysFreeString(given.bstrSource);
  SysFreeString(given.bstrDescription);
  EXPECT_EQ(nullptr, moved.Receive()->bstrSource);
}

}  // namespace
}  // namespace quorvil::win
