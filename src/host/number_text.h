#pragma once
// Numbers as text for logs and messages: the shortest text that reads back as the same number.

#include <string>

namespace quorvil::host {

// "0.5", "-3", "1e+300", "inf", "nan"; a float as a float, so 0.1f is "0.1".
std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace quorvil::host
