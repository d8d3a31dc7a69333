#include "standin/server/variant_arg_win.h"

#include <cstdint>

#include "host/editor_error.h"
#include "host/variant_win.h"

namespace quorvil::standin {

namespace {

using host::Arg;
using host::EditorError;

// `unwrapped`: `value` is what a VT_BYREF | VT_VARIANT pointed at, which may not point on again.
std::optional<Arg> ArgOf(VARIANT& value, bool unwrapped) {
  const VARTYPE type = V_VT(&value);
  if (type == (VT_BYREF | VT_I4)) {
    if (V_I4REF(&value) == nullptr) return std::nullopt;
    return Arg::IntRef(*reinterpret_cast<std::int32_t*>(V_I4REF(&value)));
  }
  if (type == (VT_BYREF | VT_R8)) {
    if (V_R8REF(&value) == nullptr) return std::nullopt;
    return Arg::DoubleRef(*V_R8REF(&value));
  }
  if (type == (VT_BYREF | VT_VARIANT)) {
    if (unwrapped || V_VARIANTREF(&value) == nullptr) return std::nullopt;
    return ArgOf(*V_VARIANTREF(&value), true);
  }
  if ((type & VT_BYREF) != 0) return std::nullopt;
  if (type == VT_I4) return Arg::Int(static_cast<std::int32_t>(V_I4(&value)));
  try {
    return Arg::Value(host::FromVariant(value));
  } catch (const EditorError&) {
    return std::nullopt;  // arrays, records and the like: nothing of ours to hand on
  }
}

}  // namespace

std::optional<Arg> ArgOf(VARIANT& value) { return ArgOf(value, false); }

}  // namespace quorvil::standin
