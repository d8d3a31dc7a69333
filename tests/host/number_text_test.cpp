#include "host/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "host/variant.h"

namespace quorvil::host {
namespace {

// Each number reads back as itself from its text, and the text is no longer than it must be.
TEST(ShortestTextTest, DoublesReadBackExactlyInTheFewestDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.5, "0.5"},
      {-3.0, "-3"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases) {
    const std::string text = ShortestText(c.value);
    EXPECT_EQ(text, c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    }
  }
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// A float is written as a float: its nearest double would show digits the float never had.
TEST(ShortestTextTest, FloatsInTheirOwnPrecision) {
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  EXPECT_EQ(ShortestText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(ShortestText(-2.5f), "-2.5");
  EXPECT_EQ(ShortestText(std::numeric_limits<float>::max()), "3.4028235e+38");
}

TEST(ShortestTextTest, DescribeUsesItForBothFloatKinds) {
  EXPECT_EQ(Variant::R8(0.95).Describe(), "64-bit float 0.95");
  EXPECT_EQ(Variant::R4(0.95f).Describe(), "32-bit float 0.95");
  EXPECT_EQ(Variant::R8(-1e-7).Describe(), "64-bit float -1e-07");
}

}  // namespace
}  // namespace quorvil::host
