#pragma once
// IUnknown for the stand-in server's objects: IUnknown and the one interface each serves, and a count
// of the references clients hold. The server owns its objects until it ends, so no count deletes one;
// `Self` is told when the object is first held (OnFirstHeld), when its last holder lets go
// (OnLastReleased), and of a release more than it was given (OnReleasedTooOften), by hiding the
// hooks it needs.

#include <windows.h>
#include <unknwn.h>

namespace quorvil::standin {

template <typename Self, typename Interface>
class ServerObject : public Interface {
 public:
  ServerObject() = default;
  ServerObject(const ServerObject&) = delete;
  ServerObject& operator=(const ServerObject&) = delete;
  virtual ~ServerObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) final {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(Interface))) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() final {
    if (count_++ == 0) static_cast<Self*>(this)->OnFirstHeld();
    return count_;
  }
  ULONG STDMETHODCALLTYPE Release() final {
    if (count_ == 0) {
      static_cast<Self*>(this)->OnReleasedTooOften();
      return 0;
    }
    if (--count_ == 0) static_cast<Self*>(this)->OnLastReleased();
    return count_;
  }

 protected:
  void OnFirstHeld() {}
  void OnLastReleased() {}
  void OnReleasedTooOften() {}

 private:
  ULONG count_ = 0;
};

}  // namespace quorvil::standin
