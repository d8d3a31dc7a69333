#include "host/dispatch_win.h"

#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "host/arg.h"
#include "host/variant_win.h"
#include "win/text_win.h"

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
  const std::string text = win::SystemText(hr);
  return text.empty() ? "error " + Hex(hr) : text + " (" + Hex(hr) + ")";
}

}  // namespace

EditorError ErrorFromHresult(HRESULT hr, ScopedExcepInfo* info) {
  std::string description;
  HRESULT editor_code = S_OK;
  if (info != nullptr && hr == DISP_E_EXCEPTION) {
    const EXCEPINFO& fields = info->Complete();
    if (fields.bstrDescription != nullptr) {
      description =
          win::ToUtf8(std::wstring_view(fields.bstrDescription, SysStringLen(fields.bstrDescription)));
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
  std::wstring wide = win::ToUtf16(name);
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
