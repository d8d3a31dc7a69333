// The system's message text trimmed for a sentence of ours.

#include "win/system_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvil::win {
namespace {

TEST(TrimmedSystemTextTest, DropsTheTrailingBreakSpacesAndFullStop) {
  EXPECT_EQ(TrimmedSystemText(L"The RPC server is unavailable.\r\n"), L"The RPC server is unavailable");
  // Breaks, spaces and the full stop come off in any mix at the end, so " . \r\n \n" all goes and
  // only the words stay.
  EXPECT_EQ(TrimmedSystemText(L"Not enough memory . \r\n \n"), L"Not enough memory");
}

TEST(TrimmedSystemTextTest, KeepsWhatComesBeforeTheEndAndLeavesOtherTextAlone) {
  // Only the end is trimmed: the full stops inside "v1.2 failed." stay, and so do breaks and
  // spaces at the start.
  EXPECT_EQ(TrimmedSystemText(L"v1.2 failed. Try again"), L"v1.2 failed. Try again");
  EXPECT_EQ(TrimmedSystemText(L"\r\n Unspecified error"), L"\r\n Unspecified error");
}

TEST(TrimmedSystemTextTest, EmptyAndAllTrimmedTextIsEmpty) {
  EXPECT_EQ(TrimmedSystemText(L""), L"");
  // Text made only of what is trimmed leaves nothing.
  EXPECT_EQ(TrimmedSystemText(L". \r\n"), L"");
}

}  // namespace
}  // namespace quorvil::win
