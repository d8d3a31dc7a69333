#pragma once
// The editor's objects over COM: host::Dispatch on a real IDispatch, the error a failing call raises,
// and the conversions between VARIANT and host::Variant that a COM server of ours can reuse. Text to
// and from UTF-16 is text_win.h's.

#include <windows.h>
#include <oaidl.h>
#include <wrl/client.h>

#include <string>
#include <string_view>

#include "host/dispatch_ptr.h"
#include "host/editor_error.h"
#include "host/variant.h"
#include "win/com_owners.h"

namespace quorvil::host {

// The error a failed GetIDsOfNames or Invoke raises. `info` (may be null) is read for DISP_E_EXCEPTION,
// after its deferred fill-in; its owner frees its strings.
EditorError ErrorFromHresult(HRESULT hr, win::ScopedExcepInfo* info);

// One editor object: holds exactly one IDispatch reference, released when the wrapper's own count
// reaches zero.
class ComDispatch final : public Dispatch {
 public:
  // Takes over the caller's reference on `object`, which must not be null.
  static DispatchPtr Adopt(IDispatch* object);

  void AddRef() override;
  void Release() override;
  DispId GetIDsOfNames(std::string_view name) override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Arg> args) override;

  IDispatch* object() const { return object_.Get(); }

 private:
  explicit ComDispatch(IDispatch* object);
  ~ComDispatch() = default;

  Microsoft::WRL::ComPtr<IDispatch> object_;
  ULONG count_ = 1;
};

// Reads a VARIANT as one of our values. Objects gain a reference of their own (the VARIANT keeps
// its one); types we do not have are changed to the nearest of ours, or refused with kBadAnswer.
Variant FromVariant(const VARIANT& value);

// Moves a VARIANT into one of our values: an object's reference passes to the result, and the rest
// is cleared in every case, also when the conversion is refused.
Variant TakeVariant(win::ScopedVariant value);

// Writes one of our values into `out`, which must hold nothing (VariantInit). Objects must be
// ComDispatch objects; their IDispatch gains a reference that `out` then owns.
void ToVariant(const Variant& value, VARIANT& out);

// Connects to an automation server by its ProgID, in process or as a local server. Empty when the
// ProgID is not registered or the object cannot be created.
DispatchPtr CreateDispatchFromProgId(const std::wstring& prog_id);

}  // namespace quorvil::host
