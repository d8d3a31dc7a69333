#include "host/variant.h"

#include "host/number_text.h"

namespace quorvil::host {

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::kEmpty:
      return "Empty";
    case VarType::kNull:
      return "Null";
    case VarType::kBool:
      return "Boolean";
    case VarType::kI2:
      return "16-bit integer";
    case VarType::kI4:
      return "32-bit integer";
    case VarType::kR4:
      return "32-bit float";
    case VarType::kR8:
      return "64-bit float";
    case VarType::kCurrency:
      return "Currency";
    case VarType::kString:
      return "String";
    case VarType::kObject:
      return "Object";
    case VarType::kError:
      return "Error";
  }
  return "?";
}

std::string Variant::Describe() const {
  std::string name = VarTypeName(type_);
  switch (type_) {
    case VarType::kEmpty:
    case VarType::kNull:
      return name;
    case VarType::kBool:
      return name + (as_bool() ? " True" : " False");
    case VarType::kI2:
      return name + " " + std::to_string(as_i2());
    case VarType::kI4:
      return name + " " + std::to_string(as_i4());
    case VarType::kR4:
      return name + " " + ShortestText(as_r4());
    case VarType::kR8:
      return name + " " + ShortestText(as_r8());
    case VarType::kCurrency: {
      // Currency is shown in its decimal form, four places.
      const std::int64_t v = as_cy();
      const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      std::string frac = std::to_string(mag % 10000);
      frac.insert(0, 4 - frac.size(), '0');
      return name + " " + (v < 0 ? "-" : "") + std::to_string(mag / 10000) + "." + frac;
    }
    case VarType::kString:
      return name + " \"" + as_string() + "\"";
    case VarType::kObject:
      return as_object() ? name : name + " (none)";
    case VarType::kError:
      return name + " " + std::to_string(as_error());
  }
  return name;
}

}  // namespace quorvil::host
