#pragma once
// The stand-in's class object: every instance it makes is a new application object of the one editor.

#include <windows.h>  // with IClassFactory (unknwn.h)

#include "standin/server/server_object_win.h"
#include "standin/server/server_win.h"

namespace quorvil::standin {

class ClassFactory final : public ServerObject<ClassFactory, IClassFactory> {
 public:
  explicit ClassFactory(ComServer& server) : server_(server) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return server_.NewApplication(riid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL /*lock*/) override { return S_OK; }

 private:
  ComServer& server_;
};

}  // namespace quorvil::standin
