/*
 * Checks how menu definition files become menu tables and how the installation's text menu is
 * added to them. The file tests write a definition built from readable text to the station's disk,
 * then run it through the reader and loader in program order: open, copy the header, load the
 * menus. The text menu test needs no file and fills small tables by hand. Expected values are
 * mostly numbers and texts at the table limits, where one record too many or too few would shift
 * everything after it.
 */
#include "menu/menu_tables.h"

#include <gtest/gtest.h>

#include <fstream>

#include "demo_text.h"
#include "records/menu_definition.h"
#include "station_fixture.h"

namespace so::menu {
namespace {

using so::testing::TestStation;

// Writes a menu definition file made from menu text at a DOS path of the station.
void WriteMenu(TestStation& t, const std::string& dosPath, const std::string& text) {
  // Binary mode keeps the record bytes from newline translation. The temporary stream closes at
  // the end of the statement, so the file is complete before a reader opens it.
  std::ofstream(t.Host(dosPath), std::ios::binary) << demo::BuildMenuFile(text, "menu.txt");
}

// The header goes into the tables first because LoadMenus expects it there. The closed-reader
// check also covers a file that was never found.
MenuTables Load(TestStation& t, bool locations = true, const std::string& name = "SOMENU.MDF") {
  MenuFileReader reader(t.Station());
  MenuFileReader::Header header = reader.Open(name);
  MenuTables tables;
  tables.title = header.title;
  tables.menuCount = header.menuCount;
  tables.linkFunctionCode = header.linkFunctionCode;
  LoadMenus(reader, tables, locations);
  EXPECT_FALSE(reader.IsOpen());
  return tables;
}

std::string Items(const MenuEntry& menu) {
  std::string texts;
  for (int j = 1; j <= menu.itemCount; ++j) texts += (j > 1 ? "," : "") + menu.items[j].text;
  return texts;
}

// Menu 5 names 4, 1 as its parent although item 2 of menu 2 links to it, menu 3 links upward, and
// STOCK carries function code 2 on menu 3.
const char kFiveMenus[] = R"(title = APP
[menu 1]
title = ONE
item = TO TWO | *2 | 0
[menu 2]
title = TWO
item = A | SOA | 1
item = TO FIVE | *5 | 0
[menu 3]
title = THREE
item = UP TO ONE | *1 | 0
item = STOCK | SOB | 2
item = AFTER | SOC | 3
[menu 4]
title = FOUR
parent = 1, 1
item = BLANK | "" | 1
[menu 5]
title = FIVE
parent = 4, 1
item = X | SOX | 1
)";

TEST(MenuFile, LinksGiveParentsAndMenuThreeDropsTheStockItemWithoutLocations) {
  TestStation t;
  WriteMenu(t, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF", kFiveMenus);
  MenuTables tables = Load(t, false);
  ASSERT_EQ(tables.menuCount, 5);
  EXPECT_EQ(tables.title, "APP");
  // Menu 2's item 2 links to menu 5: that wins over menu 5's own record.
  EXPECT_EQ(tables.menus[5].parentMenu, 2);
  EXPECT_EQ(tables.menus[5].parentItem, 2);
  // An upward link changes no parent.
  EXPECT_EQ(tables.menus[1].parentMenu, 0);
  // No item links to menu 4, so the parent from its own record stands.
  EXPECT_EQ(tables.menus[4].parentMenu, 1);
  // AFTER moves up from item 3 to item 2, leaving no gap where STOCK was.
  EXPECT_EQ(Items(tables.menus[3]), "UP TO ONE,AFTER");
  EXPECT_EQ(Load(t, true).menus[3].itemCount, 3);
}

TEST(MenuFile, TheUsersOwnFileComesFirstAndANameWithADriveOnlyWhereItSays) {
  TestStation t;
  WriteMenu(t, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF",
            "title = SHARED\n[menu 1]\nitem = A | SOA | 1\n");
  WriteMenu(t, "C:\\KESTROVA\\MGR\\SOMENU.MDF", "title = MINE\n[menu 1]\nitem = A | SOA | 1\n");
  EXPECT_EQ(Load(t).title, "MINE");
  EXPECT_EQ(Load(t, true, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF").title, "SHARED");
  // Both directories searched for a bare name hold the file here, so a count of 0 shows that the
  // search was skipped.
  EXPECT_EQ(Load(t, true, "C:\\KESTROVA\\SOMENU.MDF").menuCount, 0);  // nothing else is tried
}

TEST(MenuFile, AMissingFileGivesNoMenusAndABlankTextOneBlank) {
  TestStation t;
  EXPECT_EQ(Load(t).menuCount, 0);
  WriteMenu(t, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF", kFiveMenus);
  EXPECT_EQ(Load(t).menus[4].items[1].text, "BLANK");
  WriteMenu(t, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF",
            "title = APP\n[menu 1]\nitem = \"\" | SOA | 1\n");
  EXPECT_EQ(Load(t).menus[1].items[1].text, " ");
}

TEST(MenuFile, CountsBeyondTheTablesAreReadPastAndIgnored) {
  TestStation t;
  std::string text = "title = BIG\n[menu 1]\n";
  for (int i = 1; i <= 30; ++i) text += "item = I" + std::to_string(i) + " | SOA | 1\n";
  // This is item 31 of menu 1: 25 are kept and 6 read past, this link among them.
  text += "item = TO TWELVE | *12 | 0\n";
  for (int m = 2; m <= 12; ++m) {
    text += "[menu " + std::to_string(m) + "]\ntitle = M" + std::to_string(m) + "\nitem = ONLY" +
            std::to_string(m) + " | SOA | 1\n";
  }
  WriteMenu(t, "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF", text);
  MenuTables tables = Load(t);
  EXPECT_EQ(tables.menuCount, 11);
  EXPECT_EQ(tables.menus[1].itemCount, 25);
  EXPECT_EQ(tables.menus[1].items[25].text, "I25");
  // The records after the excess items still belong to the right menus.
  EXPECT_EQ(tables.menus[2].items[1].text, "ONLY2");
  EXPECT_EQ(tables.menus[11].items[1].text, "ONLY11");
  EXPECT_FALSE(tables.LinkTarget("*12").has_value());
  EXPECT_EQ(tables.LinkTarget("*11"), 11);
}

TEST(TextMenu, TheInstallationsMenuIsAddedUnderTheTopMenu) {
  auto base = [] {
    MenuTables tables;
    tables.menuCount = 1;
    tables.menus[1].itemCount = 1;
    tables.menus[1].items[1].text = "FIRST";
    // With help numbers 7 here and 1 on the menu, the added item is expected to get 9 and the
    // added menu 3.
    tables.menus[1].items[1].helpNumber = 7;
    tables.menus[1].helpNumber = 1;
    return tables;
  };
  std::vector<std::pair<std::string, std::string>> twenty;
  for (int i = 1; i <= 15; ++i)
    twenty.emplace_back("T" + std::to_string(i), "P" + std::to_string(i));

  MenuTables full = base();
  // The 30-character title is cut twice: to 25 between the line characters of the menu title, and
  // to 29 as item text.
  AddTextMenu(full, {std::string(30, 'A'), twenty, std::nullopt});
  ASSERT_EQ(full.menuCount, 2);
  EXPECT_EQ(full.menus[2].itemCount, 15);
  EXPECT_EQ(full.menus[2].items[15].program, "P15");
  EXPECT_EQ(full.menus[2].items[15].functionCode, 600);
  EXPECT_EQ(full.menus[2].firstRow, 9);
  EXPECT_EQ(full.menus[2].parentMenu, 1);
  EXPECT_EQ(full.menus[2].parentItem, 2);
  EXPECT_EQ(full.menus[2].helpNumber, 3);
  const std::string line(1, static_cast<char>(196));
  EXPECT_EQ(full.menus[2].title, line + " " + std::string(25, 'A') + " " + line);
  EXPECT_EQ(full.menus[1].items[2].text, std::string(29, 'A'));
  EXPECT_EQ(full.menus[1].items[2].program, "*2");
  EXPECT_EQ(full.menus[1].items[2].helpNumber, 9);

  MenuTables single = base();
  // Without pairs the title becomes the item's text and the lone text its program, so no second
  // menu is needed.
  AddTextMenu(single, {"MY PROGRAM", {}, std::string("MYPROG")});
  EXPECT_EQ(single.menuCount, 1);
  EXPECT_EQ(single.menus[1].itemCount, 2);
  EXPECT_EQ(single.menus[1].items[2].text, "MY PROGRAM");
  EXPECT_EQ(single.menus[1].items[2].program, "MYPROG");

  MenuTables titleOnly = base();
  AddTextMenu(titleOnly, {"ONLY A TITLE", {}, std::nullopt});
  EXPECT_EQ(titleOnly.menus[1].itemCount, 1);
  AddTextMenu(titleOnly, {std::nullopt, twenty, std::nullopt});
  EXPECT_EQ(titleOnly.menuCount, 1);

  MenuTables two = base();
  // Once a complete pair exists, the lone text is ignored.
  AddTextMenu(two, {"T", {{"A", "PA"}, {"B", "PB"}}, std::string("DANGLING")});
  EXPECT_EQ(two.menus[2].itemCount, 2);
  EXPECT_EQ(two.menus[2].firstRow, 14);

  // No room for a twelfth menu.
  MenuTables crowded = base();
  // Raising the count alone fills the tables. Menu 1 must then stay at one item, or it would link
  // to a menu that was not added.
  crowded.menuCount = kMaxMenus;
  AddTextMenu(crowded, {"T", {{"A", "PA"}}, std::nullopt});
  EXPECT_EQ(crowded.menuCount, kMaxMenus);
  EXPECT_EQ(crowded.menus[1].itemCount, 1);
}

}  // namespace
}  // namespace so::menu
