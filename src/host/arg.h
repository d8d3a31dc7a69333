#pragma once
// One argument of an editor call: a value, or a reference to the caller's own 32-bit integer or
// 64-bit float that the editor reads and may write (VT_BYREF | VT_I4, VT_BYREF | VT_R8).

#include <cstdint>
#include <variant>

#include "host/variant.h"

namespace quorvil::host {

class Arg {
 public:
  static Arg Value(Variant v) { return Arg(std::move(v)); }
  static Arg Int(std::int32_t v) { return Arg(Variant::I4(v)); }
  static Arg IntRef(std::int32_t& v) { return Arg(&v); }
  static Arg DoubleRef(double& v) { return Arg(&v); }

  bool by_ref() const { return !std::holds_alternative<Variant>(slot_); }
  // The type of the value, or of the variable a reference points at.
  VarType type() const;
  bool is_int_ref() const { return std::holds_alternative<std::int32_t*>(slot_); }
  bool is_double_ref() const { return std::holds_alternative<double*>(slot_); }

  const Variant& value() const { return std::get<Variant>(slot_); }
  std::int32_t& int_ref() const { return *std::get<std::int32_t*>(slot_); }
  double& double_ref() const { return *std::get<double*>(slot_); }

 private:
  explicit Arg(Variant v) : slot_(std::move(v)) {}
  explicit Arg(std::int32_t* p) : slot_(p) {}
  explicit Arg(double* p) : slot_(p) {}

  std::variant<Variant, std::int32_t*, double*> slot_;
};

inline VarType Arg::type() const {
  if (is_int_ref()) return VarType::kI4;
  if (is_double_ref()) return VarType::kR8;
  return value().type();
}

}  // namespace quorvil::host
