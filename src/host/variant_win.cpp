#include "host/variant_win.h"

#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "host/dispatch_win.h"
#include "win/text_win.h"

namespace quorvil::host {

namespace {

using win::ScopedVariant;

[[noreturn]] void Unreadable(VARTYPE type) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(type));
  throw EditorError(Fault::kBadAnswer, std::string("the editor answered a value of automation type ") + buf +
                                           ", which the program cannot read.");
}

// Changes `value` to `type` with the automation rules into `changed`; `value` stays as it is.
bool ChangeType(ScopedVariant& changed, const VARIANT& value, VARTYPE type) {
  // VariantChangeType only reads its source; the Windows headers declare it without const.
  return SUCCEEDED(VariantChangeType(changed.Receive(), const_cast<VARIANT*>(&value), 0, type));
}

// 2^53: every integer up to this magnitude is exact as a double.
constexpr std::int64_t kExactDoubleLimit = std::int64_t{1} << 53;

Variant FromWholeNumber(std::int64_t v) {
  if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
    return Variant::I4(static_cast<std::int32_t>(v));
  }
  return Variant::R8(static_cast<double>(v));
}

}  // namespace

Variant FromVariant(const VARIANT& value) {
  ScopedVariant copy;
  // VariantCopyInd only reads its source; the Windows headers declare it without const.
  const HRESULT hr = VariantCopyInd(copy.Receive(), const_cast<VARIANT*>(&value));
  if (FAILED(hr)) Unreadable(V_VT(&value));
  return TakeVariant(std::move(copy));
}

Variant TakeVariant(ScopedVariant owned) {
  VARIANT& value = owned.get();
  const VARTYPE type = V_VT(&value);
  if ((type & VT_BYREF) != 0) {
    ScopedVariant direct;
    if (FAILED(VariantCopyInd(direct.Receive(), &value)) || (V_VT(&direct.get()) & VT_BYREF) != 0) {
      Unreadable(type);
    }
    return TakeVariant(std::move(direct));
  }
  switch (type) {
    case VT_EMPTY:
      return Variant::Empty();
    case VT_NULL:
      return Variant::Null();
    case VT_BOOL:
      return Variant::Bool(V_BOOL(&value) != VARIANT_FALSE);
    case VT_I2:
      return Variant::I2(V_I2(&value));
    case VT_I4:
      return Variant::I4(static_cast<std::int32_t>(V_I4(&value)));
    case VT_R4:
      return Variant::R4(V_R4(&value));
    case VT_R8:
      return Variant::R8(V_R8(&value));
    case VT_CY:
      return Variant::Cy(V_CY(&value).int64);
    case VT_BSTR: {
      const BSTR text = V_BSTR(&value);
      return Variant::String(text != nullptr ? win::ToUtf8(std::wstring_view(text, SysStringLen(text))) : "");
    }
    case VT_DISPATCH: {
      if (V_DISPATCH(&value) == nullptr) return Variant::Object(DispatchPtr());
      // The reference the VARIANT held passes to the wrapper, once there is one.
      DispatchPtr wrapper = ComDispatch::Adopt(V_DISPATCH(&value));
      static_cast<void>(owned.Release());
      return Variant::Object(std::move(wrapper));
    }
    case VT_ERROR:
      return Variant::Error(static_cast<std::int32_t>(V_ERROR(&value)));

    case VT_I1:
    case VT_UI1: {
      ScopedVariant changed;
      if (!ChangeType(changed, value, VT_I2)) Unreadable(type);
      return TakeVariant(std::move(changed));
    }
    case VT_UI2:
    case VT_INT: {
      ScopedVariant changed;
      if (!ChangeType(changed, value, VT_I4)) Unreadable(type);
      return TakeVariant(std::move(changed));
    }
    case VT_UI4:
      return FromWholeNumber(V_UI4(&value));
    case VT_UINT:
      return FromWholeNumber(V_UINT(&value));
    case VT_I8: {
      const std::int64_t v = V_I8(&value);
      if (v < -kExactDoubleLimit || v > kExactDoubleLimit) Unreadable(type);
      return FromWholeNumber(v);
    }
    case VT_UI8: {
      const std::uint64_t v = V_UI8(&value);
      if (v > static_cast<std::uint64_t>(kExactDoubleLimit)) Unreadable(type);
      return FromWholeNumber(static_cast<std::int64_t>(v));
    }
    case VT_DATE: {
      // A date is a double counting days, and reads as that number.
      ScopedVariant changed;
      if (!ChangeType(changed, value, VT_R8)) Unreadable(type);
      return TakeVariant(std::move(changed));
    }
    case VT_DECIMAL: {
      // Currency when that holds the value exactly, else the nearest double.
      ScopedVariant as_currency;
      if (ChangeType(as_currency, value, VT_CY)) {
        ScopedVariant back;
        if (ChangeType(back, as_currency.get(), VT_DECIMAL) &&
            VarCmp(&back.get(), &value, LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ)) {
          return TakeVariant(std::move(as_currency));
        }
      }
      ScopedVariant changed;
      if (!ChangeType(changed, value, VT_R8)) Unreadable(type);
      return TakeVariant(std::move(changed));
    }
    case VT_UNKNOWN: {
      if (V_UNKNOWN(&value) == nullptr) return Variant::Object(DispatchPtr());
      ScopedVariant changed;  // asks the object for IDispatch
      if (!ChangeType(changed, value, VT_DISPATCH)) Unreadable(type);
      return TakeVariant(std::move(changed));
    }
    default:
      Unreadable(type);
  }
}

void ToVariant(const Variant& value, VARIANT& out) {
  switch (value.type()) {
    case VarType::kEmpty:
      V_VT(&out) = VT_EMPTY;
      return;
    case VarType::kNull:
      V_VT(&out) = VT_NULL;
      return;
    case VarType::kBool:
      V_VT(&out) = VT_BOOL;
      V_BOOL(&out) = value.as_bool() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case VarType::kI2:
      V_VT(&out) = VT_I2;
      V_I2(&out) = value.as_i2();
      return;
    case VarType::kI4:
      V_VT(&out) = VT_I4;
      V_I4(&out) = value.as_i4();
      return;
    case VarType::kR4:
      V_VT(&out) = VT_R4;
      V_R4(&out) = value.as_r4();
      return;
    case VarType::kR8:
      V_VT(&out) = VT_R8;
      V_R8(&out) = value.as_r8();
      return;
    case VarType::kCurrency:
      V_VT(&out) = VT_CY;
      V_CY(&out).int64 = value.as_cy();
      return;
    case VarType::kString: {
      const std::wstring wide = win::ToUtf16(value.as_string());
      BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (text == nullptr) throw ErrorFromHresult(E_OUTOFMEMORY, nullptr);
      V_VT(&out) = VT_BSTR;
      V_BSTR(&out) = text;
      return;
    }
    case VarType::kObject: {
      Dispatch* object = value.as_object().get();
      Microsoft::WRL::ComPtr<IDispatch> com;
      if (object != nullptr) {
        auto* wrapper = dynamic_cast<ComDispatch*>(object);
        if (wrapper == nullptr) {
          throw EditorError(Fault::kTypeMismatch, "an object of the program itself cannot be handed to COM.",
                            DISP_E_TYPEMISMATCH);
        }
        com = wrapper->object();
      }
      V_VT(&out) = VT_DISPATCH;
      V_DISPATCH(&out) = com.Detach();
      return;
    }
    case VarType::kError:
      V_VT(&out) = VT_ERROR;
      V_ERROR(&out) = value.as_error();
      return;
  }
}

}  // namespace quorvil::host
