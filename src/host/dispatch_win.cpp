#include "host/dispatch_win.h"

#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "host/arg.h"
#include "host/text_win.h"

namespace quorvil::host {

namespace {

static_assert(sizeof(LONG) == sizeof(std::int32_t), "VT_I4 is the program's 32-bit integer");

using win::ScopedExcepInfo;
using win::ScopedVariant;

std::string Hex(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// The system's text and the code, for a failure the editor did not describe itself.
std::string TextWithCode(HRESULT hr) {
  const std::string text = SystemText(hr);
  return text.empty() ? "error " + Hex(hr) : text + " (" + Hex(hr) + ")";
}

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

EditorError ErrorFromHresult(HRESULT hr, ScopedExcepInfo* info) {
  std::string description;
  HRESULT editor_code = S_OK;
  if (info != nullptr && hr == DISP_E_EXCEPTION) {
    const EXCEPINFO& fields = info->Complete();
    if (fields.bstrDescription != nullptr) {
      description = ToUtf8(std::wstring_view(fields.bstrDescription, SysStringLen(fields.bstrDescription)));
    }
    editor_code = fields.scode != 0 ? fields.scode : static_cast<HRESULT>(fields.wCode);
  }
  const auto code = static_cast<std::int32_t>(hr);
  switch (hr) {
    case DISP_E_UNKNOWNNAME:
      return EditorError(Fault::kUnknownName, TextWithCode(hr), code);
    case DISP_E_MEMBERNOTFOUND:
      return EditorError(Fault::kMemberNotFound, TextWithCode(hr), code);
    case DISP_E_BADPARAMCOUNT:
      return EditorError(Fault::kBadParamCount, TextWithCode(hr), code);
    case DISP_E_TYPEMISMATCH:
      return EditorError(Fault::kTypeMismatch, TextWithCode(hr), code);
    case DISP_E_EXCEPTION:
      if (description.empty() && FAILED(editor_code)) description = TextWithCode(editor_code);
      return EditorError(Fault::kException, description, code);
    case RPC_E_DISCONNECTED:
    case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
    case CO_E_OBJNOTCONNECTED:
      return EditorError(Fault::kDisconnected, TextWithCode(hr), code);
    default:
      return EditorError(Fault::kOther, TextWithCode(hr), code);
  }
}

DispatchPtr ComDispatch::Adopt(IDispatch* object) { return DispatchPtr::Adopt(new ComDispatch(object)); }

// The mingw-w64 ComPtr::Attach adds a reference of its own; this adopts the caller's.
ComDispatch::ComDispatch(IDispatch* object) { *object_.ReleaseAndGetAddressOf() = object; }

void ComDispatch::AddRef() { ++count_; }

void ComDispatch::Release() {
  if (--count_ == 0) delete this;
}

DispId ComDispatch::GetIDsOfNames(std::string_view name) {
  std::wstring wide = ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &id);
  if (FAILED(hr)) throw ErrorFromHresult(hr, nullptr);
  return static_cast<DispId>(id);
}

Variant ComDispatch::Invoke(DispId id, InvokeKind kind, std::span<Arg> args) {
  const std::size_t count = args.size();
  // Automation takes the arguments last first. A by-reference slot points at the caller's own
  // variable, which clearing the slots leaves alone.
  win::VariantArray slots(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Arg& arg = args[i];
    VARIANT& slot = slots[count - 1 - i];
    if (arg.is_int_ref()) {
      V_VT(&slot) = VT_BYREF | VT_I4;
      V_I4REF(&slot) = reinterpret_cast<LONG*>(&arg.int_ref());
    } else if (arg.is_double_ref()) {
      V_VT(&slot) = VT_BYREF | VT_R8;
      V_R8REF(&slot) = &arg.double_ref();
    } else {
      ToVariant(arg.value(), slot);
    }
  }

  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = slots.data();
  params.cArgs = static_cast<UINT>(count);
  const bool put = kind == InvokeKind::kPropertyPut;
  if (put && count > 0) {
    params.rgdispidNamedArgs = &put_id;
    params.cNamedArgs = 1;
  }

  // A succeeding call may still leave strings in `info`, and a failing one a value in `result`.
  ScopedExcepInfo info;
  UINT bad_argument = 0;
  ScopedVariant result;
  const HRESULT hr =
      object_->Invoke(static_cast<DISPID>(id), IID_NULL, GetThreadLocale(), static_cast<WORD>(kind), &params,
                      put ? nullptr : result.Receive(), info.Receive(), &bad_argument);
  if (FAILED(hr)) throw ErrorFromHresult(hr, &info);
  return TakeVariant(std::move(result));
}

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
      return Variant::String(text != nullptr ? ToUtf8(std::wstring_view(text, SysStringLen(text))) : "");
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
      const std::wstring wide = ToUtf16(value.as_string());
      BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (text == nullptr) throw EditorError(Fault::kOther, TextWithCode(E_OUTOFMEMORY), E_OUTOFMEMORY);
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

DispatchPtr CreateDispatchFromProgId(const std::wstring& prog_id) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(prog_id.c_str(), &clsid))) return {};
  Microsoft::WRL::ComPtr<IDispatch> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(object.GetAddressOf()))) ||
      object == nullptr) {
    return {};
  }
  return ComDispatch::Adopt(object.Detach());
}

}  // namespace quorvil::host
