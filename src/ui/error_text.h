#pragma once
// The text the error report shows for an error that ended a handler.

#include <exception>
#include <string>

namespace quorvil {

// The text of the exception being handled: what() of a std::exception, a sentence of its own for any
// other. Only inside a catch block.
inline std::string HandledErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unexpected error ended the operation.";
  }
}

}  // namespace quorvil
