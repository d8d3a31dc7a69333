#pragma once
// The late-bound editor object, and the counted pointer that owns one reference on it.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace quorvil::host {

class Variant;
class Arg;

using DispId = std::int32_t;

// How a call is made: the wFlags of IDispatch::Invoke.
enum class InvokeKind : unsigned {
  kMethod = 1,       // DISPATCH_METHOD
  kPropertyGet = 2,  // DISPATCH_PROPERTYGET
  kMethodOrGet = 3,  // DISPATCH_METHOD | DISPATCH_PROPERTYGET
  kPropertyPut = 4,  // DISPATCH_PROPERTYPUT
};

// An object of the editor, reached only by name: COM's IDispatch, or an in-process stand-in.
// Reference counted like IUnknown; DispatchPtr is the only code that calls AddRef and Release.
class Dispatch {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  // Resolves an operation's name; throws EditorError (kUnknownName) for a name the object lacks.
  virtual DispId GetIDsOfNames(std::string_view name) = 0;
  // Runs the operation. `args` are in the caller's order (first argument first); by-reference
  // arguments may be written. Throws EditorError when the editor reports a failure.
  virtual Variant Invoke(DispId id, InvokeKind kind, std::span<Arg> args) = 0;

 protected:
  ~Dispatch() = default;
};

// Owns one counted reference. Copying adds a reference, destroying or resetting releases one.
class DispatchPtr {
 public:
  DispatchPtr() = default;
  // Adopts a reference the caller already holds (as a COM out-parameter hands one over).
  static DispatchPtr Adopt(Dispatch* raw) {
    DispatchPtr p;
    p.raw_ = raw;
    return p;
  }
  // Takes a new reference of its own on `raw`.
  static DispatchPtr Share(Dispatch* raw) {
    if (raw != nullptr) raw->AddRef();
    return Adopt(raw);
  }
  DispatchPtr(const DispatchPtr& other) : raw_(other.raw_) {
    if (raw_ != nullptr) raw_->AddRef();
  }
  DispatchPtr(DispatchPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  DispatchPtr& operator=(DispatchPtr other) noexcept {
    std::swap(raw_, other.raw_);
    return *this;
  }
  ~DispatchPtr() { Reset(); }

  void Reset() {
    if (Dispatch* old = std::exchange(raw_, nullptr); old != nullptr) old->Release();
  }
  Dispatch* get() const { return raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  Dispatch* operator->() const { return raw_; }
  friend bool operator==(const DispatchPtr& a, const DispatchPtr& b) { return a.raw_ == b.raw_; }

 private:
  Dispatch* raw_ = nullptr;
};

}  // namespace quorvil::host
