#pragma once
// Automation arguments built by hand, for the test tools that call IDispatch raw: a value, or a
// reference to the caller's variable. The VARIANT holds no resource of its own; the caller keeps the
// referenced variable alive for the call.

#include <windows.h>
#include <oleauto.h>

namespace quorvil::testing {

inline VARIANT I4(LONG v) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_I4;
  V_I4(&out) = v;
  return out;
}

inline VARIANT R8(double v) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_R8;
  V_R8(&out) = v;
  return out;
}

inline VARIANT RefI4(LONG* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_I4;
  V_I4REF(&out) = target;
  return out;
}

inline VARIANT RefR8(double* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_R8;
  V_R8REF(&out) = target;
  return out;
}

inline VARIANT RefVariant(VARIANT* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&out) = target;
  return out;
}

inline VARIANT RefBstr(BSTR* target) {
  VARIANT out;
  VariantInit(&out);
  V_VT(&out) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&out) = target;
  return out;
}

}  // namespace quorvil::testing
