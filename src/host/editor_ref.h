#pragma once
// The counted reference to one editor object, and the one way to call an operation through it.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "host/arg.h"
#include "host/dispatch_ptr.h"
#include "host/editor_error.h"
#include "host/variant.h"

namespace quorvil::host {

// Holds at most one object of the editor and exactly one counted reference on it. Storing an object
// releases the one held before; a call through an empty reference fails like a failing editor call.
class EditorRef {
 public:
  EditorRef() = default;
  explicit EditorRef(DispatchPtr object) : object_(std::move(object)) {}
  EditorRef(const EditorRef&) = delete;
  EditorRef& operator=(const EditorRef&) = delete;
  EditorRef(EditorRef&& other) noexcept = default;
  EditorRef& operator=(EditorRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::move(other.object_);
    }
    return *this;
  }
  ~EditorRef() = default;

  // Takes an editor's answer that must be an object. Anything else raises an error naming `operation`.
  static EditorRef FromAnswer(const Variant& answer, std::string_view operation);

  void Reset() { object_.Reset(); }
  bool holds_object() const { return static_cast<bool>(object_); }
  Dispatch* get() const { return object_.get(); }

  // Resolves `name` (GetIDsOfNames) and then runs it (Invoke). A failure raises EditorError whose
  // text names the operation.
  Variant Call(std::string_view name, InvokeKind kind, std::initializer_list<Arg> args = {}) const;

 private:
  DispatchPtr object_;
};

}  // namespace quorvil::host
