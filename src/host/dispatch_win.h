#pragma once
// The editor's objects over COM: host::Dispatch on a real IDispatch, the error a failing call raises,
// and the connection by ProgID. The values it passes are converted by variant_win.h.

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

// Connects to an automation server by its ProgID, in process or as a local server. Empty when the
// ProgID is not registered or the object cannot be created.
DispatchPtr CreateDispatchFromProgId(const std::wstring& prog_id);

}  // namespace quorvil::host
