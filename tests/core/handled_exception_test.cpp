#include "common/handled_exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "ui/error_text.h"

namespace quorvil {
namespace {

struct NotAStdException {};

struct Thrown {
  const char* label;
  std::function<void()> toss;
  const char* what;  // nullptr: not a std::exception
};

// The text of what `toss` throws, read inside the catch block by `read`.
std::string TextOf(const std::function<void()>& toss, const std::function<std::string()>& read) {
  try {
    toss();
  } catch (...) {
    return read();
  }
  return "nothing was thrown";
}

class HandledExceptionTest : public ::testing::TestWithParam<Thrown> {};

// The program's error report and the stand-in's log read the same text of a std::exception, and each
// its own words for anything else.
TEST_P(HandledExceptionTest, WhatOfAStdExceptionElseTheCallersWords) {
  const Thrown& thrown = GetParam();
  const std::string own = TextOf(thrown.toss, [] { return HandledExceptionText("words of its own"); });
  const std::string report = TextOf(thrown.toss, [] { return HandledErrorText(); });
  if (thrown.what != nullptr) {
    EXPECT_EQ(own, thrown.what);
    EXPECT_EQ(report, thrown.what);
  } else {
    EXPECT_EQ(own, "words of its own");
    EXPECT_EQ(report, "An unexpected error ended the operation.");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachKindThrown, HandledExceptionTest,
    ::testing::Values(Thrown{"runtime_error", [] { throw std::runtime_error("the level is locked"); },
                             "the level is locked"},
                      Thrown{"bad_alloc", [] { throw std::bad_alloc(); }, std::bad_alloc().what()},
                      Thrown{"an_int", [] { throw 7; }, nullptr},
                      Thrown{"a_class_of_its_own", [] { throw NotAStdException{}; }, nullptr}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

}  // namespace
}  // namespace quorvil
