#pragma once
// VARIANT to and from host::Variant, as the COM client (dispatch_win.h) and a COM server of ours
// (the stand-in's) convert the values they pass: the automation types the program reads, the nearest
// of ours for the rest, and who owns an object's reference on each side.

#include <windows.h>
#include <oaidl.h>

#include "host/variant.h"
#include "win/com_owners.h"

namespace quorvil::host {

// Reads a VARIANT as one of our values. Objects gain a reference of their own (the VARIANT keeps
// its one); types we do not have are changed to the nearest of ours, or refused with kBadAnswer.
Variant FromVariant(const VARIANT& value);

// Moves a VARIANT into one of our values: an object's reference passes to the result, and the rest
// is cleared in every case, also when the conversion is refused.
Variant TakeVariant(win::ScopedVariant value);

// Writes one of our values into `out`, which must hold nothing (VariantInit). Objects must be
// ComDispatch objects; their IDispatch gains a reference that `out` then owns.
void ToVariant(const Variant& value, VARIANT& out);

}  // namespace quorvil::host
