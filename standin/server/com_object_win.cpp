#include "standin/server/com_object_win.h"

#include <oleauto.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arg.h"
#include "host/variant_win.h"
#include "standin/server/registration.h"
#include "standin/server/server_win.h"
#include "standin/server/variant_arg_win.h"
#include "win/com_owners.h"
#include "win/text_win.h"

namespace quorvil::standin {

namespace {

using host::Arg;
using host::EditorError;
using host::Fault;

// A BSTR of UTF-8 text; the caller owns it.
BSTR NewBstr(std::string_view text) {
  const std::wstring wide = win::ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The HRESULT that says why the stand-in refused a call: the one the refusal carries, else its fault's.
HRESULT RefusalCode(const EditorError& error) {
  return error.hresult() != 0 ? static_cast<HRESULT>(error.hresult())
                              : static_cast<HRESULT>(HResultOf(error.fault()));
}

// Fills in the caller's EXCEPINFO, when it gave one, for an answer of DISP_E_EXCEPTION.
void Describe(EXCEPINFO* exception, std::string_view description, HRESULT code) {
  if (exception == nullptr) return;
  win::ScopedExcepInfo info;
  EXCEPINFO& fields = *info.Receive();
  fields.bstrSource = SysAllocString(kProgId);
  fields.bstrDescription = NewBstr(description);
  fields.scode = code;
  *exception = info.Release();
}

// The caller's position of the argument a stand-in refusal names ("argument 2 of GetCurSF ...").
std::optional<UINT> RefusedArgument(std::string_view text, UINT count) {
  constexpr std::string_view kPrefix = "argument ";
  if (text.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  UINT number = 0;
  const char* begin = text.data() + kPrefix.size();
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), number);
  if (ec != std::errc{} || number == 0 || number > count) return std::nullopt;
  return number - 1;
}

}  // namespace

HRESULT STDMETHODCALLTYPE ComObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID /*lcid*/,
                                                   DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (names == nullptr || ids == nullptr || names[0] == nullptr) return E_POINTER;
  // The operations take no named arguments: every name after the first is unknown, and the first
  // until it is found.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  try {
    HRESULT hr = count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
    try {
      ids[0] = static_cast<DISPID>(object_->GetIDsOfNames(win::ToUtf8(names[0])));
    } catch (const EditorError& error) {
      hr = RefusalCode(error);  // DISP_E_UNKNOWNNAME for a name the object lacks
    }
    Called();
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return E_UNEXPECTED;  // a fault of the stand-in itself; a lookup has no EXCEPINFO to tell it in
  }
}

HRESULT STDMETHODCALLTYPE ComObject::Invoke(DISPID id, REFIID riid, LCID /*lcid*/, WORD flags,
                                            DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                            UINT* bad_argument) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none{};
  if (params == nullptr) params = &none;
  const UINT count = params->cArgs;
  if (count > 0 && params->rgvarg == nullptr) return E_POINTER;
  if (params->cNamedArgs > 0) {
    const bool put_value = (flags & DISPATCH_PROPERTYPUT) != 0 && params->cNamedArgs == 1 &&
                           params->rgdispidNamedArgs != nullptr &&
                           params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    if (!put_value) return DISP_E_NONAMEDARGS;
  }
  try {
    // Automation passes the arguments last first; a put's value, named DISPID_PROPERTYPUT, comes
    // first and so ends up last, where the stand-in wants it.
    std::vector<Arg> args;
    args.reserve(count);
    for (UINT i = 0; i < count; ++i) {
      const UINT slot = count - 1 - i;
      std::optional<Arg> arg = ArgOf(params->rgvarg[slot]);
      if (!arg) {
        if (bad_argument != nullptr) *bad_argument = slot;
        return DISP_E_TYPEMISMATCH;
      }
      args.push_back(std::move(*arg));
    }
    try {
      host::Variant answer =
          object_->Invoke(static_cast<host::DispId>(id), static_cast<host::InvokeKind>(flags), args);
      win::ScopedVariant out;  // the caller's only once the call has succeeded
      if (result != nullptr) ToResult(answer, *out.Receive());
      answer = host::Variant();  // the log counts the references the caller holds, not ours
      Called(OutputsText(args));
      if (result != nullptr) *result = out.Release();
      return S_OK;
    } catch (const EditorError& error) {
      Called();
      return Refusal(error, count, exception, bad_argument);
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception& error) {
    return Faulted(error, exception);
  }
}

void ComObject::OnLastReleased() {
  held_.Reset();
  server_.AfterRelease(!receiver_.empty() ? receiver_ : !origin_.empty() ? origin_ : "an object");
}

void ComObject::Called(const std::string& outputs) {
  if (receiver_.empty() && !server_.editor().log().empty())
    receiver_ = server_.editor().log().back().receiver;
  server_.AfterCall(outputs);
}

void ComObject::ToResult(const host::Variant& answer, VARIANT& out) {
  if (answer.type() != host::VarType::kObject) {
    host::ToVariant(answer, out);
    return;
  }
  V_VT(&out) = VT_DISPATCH;
  V_DISPATCH(&out) = nullptr;
  if (host::Dispatch* object = answer.as_object().get(); object != nullptr) {
    ComObject& wrapper = server_.WrapperFor(object);
    if (wrapper.origin_.empty() && !server_.editor().log().empty()) {
      wrapper.origin_ = "answer of " + server_.editor().log().back().text;
    }
    wrapper.AddRef();  // the reference `out` hands to the caller
    V_DISPATCH(&out) = &wrapper;
  }
}

HRESULT ComObject::Refusal(const EditorError& error, UINT count, EXCEPINFO* exception, UINT* bad_argument) {
  const HRESULT hr = RefusalCode(error);
  if (hr == DISP_E_TYPEMISMATCH && bad_argument != nullptr) {
    if (std::optional<UINT> position = RefusedArgument(error.what(), count)) {
      *bad_argument = count - 1 - *position;
    }
  }
  // The editor's own failures carry no code of their own.
  if (hr == DISP_E_EXCEPTION) Describe(exception, error.what(), E_FAIL);
  return hr;
}

HRESULT ComObject::Faulted(const std::exception& error, EXCEPINFO* exception) noexcept {
  try {
    Describe(exception, error.what(), E_UNEXPECTED);
    return DISP_E_EXCEPTION;
  } catch (const std::exception&) {
    return E_UNEXPECTED;
  }
}

}  // namespace quorvil::standin
