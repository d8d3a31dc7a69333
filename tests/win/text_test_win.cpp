// UTF-8 to and from UTF-16 as the program converts for the W APIs, and the system's text for an error
// code: empty text, text beyond ASCII, and input that is not valid in its encoding.

#include <gtest/gtest.h>

#include <string>

#include "win/text_win.h"

namespace quorvil::win {
namespace {

TEST(TextTest, EmptyTextStaysEmptyBothWays) {
  EXPECT_EQ(ToUtf16(""), L"");
  EXPECT_EQ(ToUtf8(L""), "");
}

TEST(TextTest, TextBeyondAsciiGoesBothWaysUnchanged) {
  // e with acute (two UTF-8 bytes), the euro sign (three) and G clef (four: a surrogate pair).
  const std::string utf8 = "SURFACE \xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E";
  const std::wstring utf16 = L"SURFACE \u00E9 \u20AC \xD834\xDD1E";
  EXPECT_EQ(ToUtf16(utf8), utf16);
  EXPECT_EQ(ToUtf8(utf16), utf8);
  EXPECT_EQ(ToUtf8(ToUtf16(utf8)), utf8);
}

TEST(TextTest, ANulInsideTheTextIsKept) {
  const std::string with_nul("A\0B", 3);
  EXPECT_EQ(ToUtf16(with_nul), std::wstring(L"A\0B", 3));
  EXPECT_EQ(ToUtf8(std::wstring(L"A\0B", 3)), with_nul);
}

TEST(TextTest, InvalidInputBecomesTheReplacementCharacterAndTheRestIsKept) {
  // A lone continuation byte, and a lead byte cut off at the end.
  EXPECT_EQ(ToUtf16("A\x80Z"), L"A\uFFFDZ");
  EXPECT_EQ(ToUtf16("A\xC3"), L"A\uFFFD");
  // A lone high surrogate, and a lone low one.
  EXPECT_EQ(ToUtf8(std::wstring(L"A") + wchar_t{0xD834} + L"Z"), "A\xEF\xBF\xBDZ");
  EXPECT_EQ(ToUtf8(std::wstring(L"A") + wchar_t{0xDD1E}), "A\xEF\xBF\xBD");
}

TEST(TextTest, TheSystemsTextForACodeHasNoTrailingBreakOrFullStop) {
  const std::string text = SystemText(E_OUTOFMEMORY);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '\r');
  EXPECT_NE(text.back(), '.');
  // An RPC failure wrapped as an HRESULT is known by its Win32 code.
  EXPECT_EQ(SystemText(HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)), SystemText(RPC_S_SERVER_UNAVAILABLE));
}

}  // namespace
}  // namespace quorvil::win
