#pragma once
// An automation value as the editor answers it: the portable image of a VARIANT.

#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "host/dispatch_ptr.h"

namespace quorvil::host {

enum class VarType {
  kEmpty,     // VT_EMPTY: no value
  kNull,      // VT_NULL
  kBool,      // VT_BOOL
  kI2,        // VT_I2
  kI4,        // VT_I4
  kR4,        // VT_R4
  kR8,        // VT_R8
  kCurrency,  // VT_CY: a 64-bit integer of ten-thousandths
  kString,    // VT_BSTR, held here as UTF-8
  kObject,    // VT_DISPATCH
  kError,     // VT_ERROR: an SCODE
};

const char* VarTypeName(VarType type);

struct Currency {
  std::int64_t ten_thousandths = 0;
  auto operator<=>(const Currency&) const = default;
};

struct ErrorCode {
  std::int32_t scode = 0;
  auto operator<=>(const ErrorCode&) const = default;
};

// Value semantics; an object value holds one counted reference, so copying adds one and destroying
// releases one, as VariantCopy and VariantClear do.
class Variant {
 public:
  Variant() = default;

  static Variant Empty() { return {}; }
  static Variant Null() { return Variant(VarType::kNull, std::monostate{}); }
  static Variant Bool(bool v) { return Variant(VarType::kBool, v); }
  static Variant I2(std::int16_t v) { return Variant(VarType::kI2, v); }
  static Variant I4(std::int32_t v) { return Variant(VarType::kI4, v); }
  static Variant R4(float v) { return Variant(VarType::kR4, v); }
  static Variant R8(double v) { return Variant(VarType::kR8, v); }
  static Variant Cy(std::int64_t ten_thousandths) {
    return Variant(VarType::kCurrency, Currency{ten_thousandths});
  }
  static Variant String(std::string v) { return Variant(VarType::kString, std::move(v)); }
  static Variant Object(DispatchPtr v) { return Variant(VarType::kObject, std::move(v)); }
  static Variant Error(std::int32_t scode) { return Variant(VarType::kError, ErrorCode{scode}); }

  VarType type() const { return type_; }
  bool is_empty() const { return type_ == VarType::kEmpty; }

  bool as_bool() const { return std::get<bool>(value_); }
  std::int16_t as_i2() const { return std::get<std::int16_t>(value_); }
  std::int32_t as_i4() const { return std::get<std::int32_t>(value_); }
  float as_r4() const { return std::get<float>(value_); }
  double as_r8() const { return std::get<double>(value_); }
  std::int64_t as_cy() const { return std::get<Currency>(value_).ten_thousandths; }
  const std::string& as_string() const { return std::get<std::string>(value_); }
  const DispatchPtr& as_object() const { return std::get<DispatchPtr>(value_); }
  std::int32_t as_error() const { return std::get<ErrorCode>(value_).scode; }

  // A short text for logs and error messages, such as "I4 3" or "String \"abc\"".
  std::string Describe() const;

 private:
  using Storage = std::variant<std::monostate, bool, std::int16_t, std::int32_t, float, double, Currency,
                               std::string, DispatchPtr, ErrorCode>;
  Variant(VarType type, Storage value) : type_(type), value_(std::move(value)) {}

  VarType type_ = VarType::kEmpty;
  Storage value_;
};

}  // namespace quorvil::host
