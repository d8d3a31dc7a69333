#pragma once
// The text the error report shows for an error that ended a handler.

#include <string>

#include "common/handled_exception.h"

namespace quorvil {

// The text of the exception being handled: what() of a std::exception, a sentence of its own for any
// other. Only inside a catch block.
inline std::string HandledErrorText() {
  return HandledExceptionText("An unexpected error ended the operation.");
}

}  // namespace quorvil
