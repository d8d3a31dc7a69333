// The system menu's rows: each item's WM_SYSCOMMAND id keeps clear of the system's own commands and of
// the low four bits the system uses, no two items share one, and only the adjoin key's item goes
// without a fixed text.

#include "menu/system_menu_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvil {
namespace {

struct Row {
  std::string row;
  unsigned command;
  const wchar_t* text;
};

const Row kRows[] = {
#define QUORVIL_MENU_ITEM(row, command, text, ...) {#row, command, text},
#include "menu/system_menu_items.def"
#undef QUORVIL_MENU_ITEM
};

TEST(SystemMenuItemsTest, EachCommandIsOursAloneAndLeavesTheSystemsBitsFree) {
  std::set<unsigned> seen;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.row);
    EXPECT_LT(row.command, 0xF000u);  // the system's commands start there
    EXPECT_NE(row.command, 0u);
    EXPECT_EQ(row.command & 0xFu, 0u);
    EXPECT_TRUE(seen.insert(row.command).second) << "a second item with the same command";
    EXPECT_EQ(row.text == nullptr, row.row == "AdjoinKey");
  }
}

}  // namespace
}  // namespace quorvil
