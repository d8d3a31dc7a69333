#pragma once
// One stand-in object served over COM: the IDispatch through which a client calls it, holding the
// stand-in object through an owner while any client holds the IDispatch, and the server's log told of
// every call and of the last release.

#include <windows.h>  // with IDispatch and VARIANT (oaidl.h)

#include <string>

#include "host/dispatch_ptr.h"
#include "host/editor_error.h"
#include "host/variant.h"
#include "standin/server/server_object_win.h"

namespace quorvil::standin {

class ComServer;

// Lives as long as the server, as the stand-in object does. The stand-in object is held once while the
// wrapper has any holder: COM's marshaller takes several of its own for one object a client holds (as
// many as interfaces the client asked for), so the Editor's counts are the objects held, which is what
// a client can be judged by.
class ComObject final : public ServerObject<ComObject, IDispatch> {
 public:
  ComObject(ComServer& server, host::Dispatch* object) : server_(server), object_(object) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*lcid*/, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument) override;

 private:
  friend class ServerObject<ComObject, IDispatch>;

  void OnFirstHeld() { held_ = host::DispatchPtr::Share(object_); }
  void OnLastReleased();
  // A client's release more than it was given goes on to the stand-in object, which records it.
  void OnReleasedTooOften() { host::DispatchPtr::Adopt(object_).Reset(); }

  // Names the object in release lines by the receiver the stand-in logged for its first call, and
  // before that by the call whose answer it was.
  void Called(const std::string& outputs = "");
  void ToResult(const host::Variant& answer, VARIANT& out);
  // A call the stand-in refused: the HRESULT of its fault, the refused argument for a type mismatch
  // when the refusal names it, and the stand-in's text for its own failures.
  static HRESULT Refusal(const host::EditorError& error, UINT count, EXCEPINFO* exception,
                         UINT* bad_argument);
  // An exception the stand-in has no refusal for is a fault of its own, told with its text.
  static HRESULT Faulted(const std::exception& error, EXCEPINFO* exception) noexcept;

  ComServer& server_;
  host::Dispatch* object_;  // the stand-in object served, which outlives the wrapper
  host::DispatchPtr held_;  // its one reference while any client holds the wrapper
  std::string receiver_;    // as the stand-in names it in the log, once called
  std::string origin_;      // the call that answered it, until then
};

}  // namespace quorvil::standin
