#pragma once
// The text of the exception being handled, as the program's error report and the stand-in's log
// show it; each keeps its own words for an exception that is not a std::exception.

#include <exception>
#include <string>
#include <string_view>

namespace quorvil {

// what() of a std::exception, else `otherwise`. Only inside a catch block.
inline std::string HandledExceptionText(std::string_view otherwise) {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(otherwise);
  }
}

}  // namespace quorvil
