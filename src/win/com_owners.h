#pragma once
// Owners for what automation calls hand around besides object references: a VARIANT, the argument
// row of DISPPARAMS, and the strings of an EXCEPINFO. Modelled on Chromium's base/win/scoped_variant.

#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace quorvil::win {

// Owns what one VARIANT holds and clears it (VariantClear) when it goes or is reset; copying is
// forbidden, moving passes the contents on.
class ScopedVariant {
 public:
  ScopedVariant() noexcept { VariantInit(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  ScopedVariant(ScopedVariant&& other) noexcept : value_(other.Release()) {}
  ScopedVariant& operator=(ScopedVariant&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~ScopedVariant() { VariantClear(&value_); }

  // Clears what is held.
  void Reset() noexcept { VariantClear(&value_); }
  // Takes over the contents of `value`, clearing what was held; the caller must not clear `value`.
  void Reset(const VARIANT& value) noexcept {
    if (&value == &value_) return;
    VariantClear(&value_);
    value_ = value;
  }
  // For a function that writes a VARIANT out: clears what is held, then lends the empty VARIANT.
  VARIANT* Receive() noexcept {
    VariantClear(&value_);
    return &value_;
  }
  // Gives the contents up: the caller owns them from then on, and this holds VT_EMPTY.
  [[nodiscard]] VARIANT Release() noexcept {
    const VARIANT out = value_;
    VariantInit(&value_);
    return out;
  }

  VARIANT& get() noexcept { return value_; }
  const VARIANT& get() const noexcept { return value_; }

 private:
  VARIANT value_;
};

// Owns a row of VARIANTs, as DISPPARAMS::rgvarg takes them, each VT_EMPTY at first, and clears every
// one when it goes, whichever way its scope is left; a by-reference VARIANT leaves what it points at
// alone. Copying is forbidden.
class VariantArray {
 public:
  explicit VariantArray(std::size_t count) : slots_(count) {
    for (VARIANT& slot : slots_) VariantInit(&slot);
  }
  VariantArray(const VariantArray&) = delete;
  VariantArray& operator=(const VariantArray&) = delete;
  ~VariantArray() {
    for (VARIANT& slot : slots_) VariantClear(&slot);
  }

  VARIANT& operator[](std::size_t index) { return slots_[index]; }
  std::size_t size() const noexcept { return slots_.size(); }
  // For DISPPARAMS::rgvarg: null when there are none.
  VARIANT* data() noexcept { return slots_.empty() ? nullptr : slots_.data(); }

 private:
  std::vector<VARIANT> slots_;
};

// Owns the strings of one EXCEPINFO and frees them (SysFreeString) when it goes or receives anew;
// copying is forbidden, moving passes them on.
class ScopedExcepInfo {
 public:
  ScopedExcepInfo() = default;
  ScopedExcepInfo(const ScopedExcepInfo&) = delete;
  ScopedExcepInfo& operator=(const ScopedExcepInfo&) = delete;
  ScopedExcepInfo(ScopedExcepInfo&& other) noexcept : info_(other.Release()) {}
  ScopedExcepInfo& operator=(ScopedExcepInfo&& other) noexcept {
    if (this != &other) {
      Free();
      info_ = other.Release();
    }
    return *this;
  }
  ~ScopedExcepInfo() { Free(); }

  // For a call that fills an EXCEPINFO in (IDispatch::Invoke), or a server filling one: frees what
  // is held, then lends the emptied structure.
  EXCEPINFO* Receive() noexcept {
    Free();
    return &info_;
  }
  // The fields, after the deferred fill-in the filler may have left (it runs once).
  const EXCEPINFO& Complete() {
    if (const auto fill_in = std::exchange(info_.pfnDeferredFillIn, nullptr); fill_in != nullptr) {
      fill_in(&info_);
    }
    return info_;
  }
  // Gives the strings up: the caller frees them from then on, and this holds nothing.
  [[nodiscard]] EXCEPINFO Release() noexcept { return std::exchange(info_, EXCEPINFO{}); }

  const EXCEPINFO& get() const noexcept { return info_; }

 private:
  void Free() noexcept {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
    info_ = EXCEPINFO{};
  }

  EXCEPINFO info_{};
};

}  // namespace quorvil::win
