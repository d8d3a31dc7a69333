#pragma once
// The argument a client's VARIANT passes to the stand-in: by reference for VT_BYREF | VT_I4 and
// VT_BYREF | VT_R8 (also behind one VT_BYREF | VT_VARIANT), by value for the rest that host::FromVariant
// reads.

#include <windows.h>  // with IDispatch and VARIANT (oaidl.h)

#include <optional>

#include "host/arg.h"

namespace quorvil::standin {

// The argument `value` passes, as the stand-in takes it; empty for a type it cannot be given. A
// by-reference argument refers to the caller's variable, which the call may write.
std::optional<host::Arg> ArgOf(VARIANT& value);

}  // namespace quorvil::standin
