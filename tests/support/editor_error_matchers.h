#pragma once
// One matcher for "this call raises the editor error with this text":
//   EXPECT_THAT([&] { JedUpdate(app, objects, reach); }, RaisesEditorError(Fault::kNoObject,
//   HasSubstr("UpdateSector")));

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "host/editor_error.h"

namespace quorvil::testing {

// A callable that raises host::EditorError with `fault` and a text that `text` matches.
template <typename TextMatcher>
auto RaisesEditorError(host::Fault fault, TextMatcher text) {
  return ::testing::Throws<host::EditorError>(::testing::AllOf(
      ::testing::Property(&host::EditorError::fault, fault),
      ::testing::ResultOf([](const host::EditorError& e) { return std::string(e.what()); }, text)));
}

// The same, with the HRESULT the error carries.
template <typename TextMatcher>
auto RaisesEditorError(host::Fault fault, std::int32_t hresult, TextMatcher text) {
  return ::testing::Throws<host::EditorError>(::testing::AllOf(
      ::testing::Property(&host::EditorError::fault, fault),
      ::testing::Property(&host::EditorError::hresult, hresult),
      ::testing::ResultOf([](const host::EditorError& e) { return std::string(e.what()); }, text)));
}

}  // namespace quorvil::testing
