#include "reportout/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "station_fixture.h"

namespace so::reportout {
namespace {

using so::testing::TestStation;

// The station fixture's colours: normal 7 on 1, further colour 3, look-up colour 11.
const uint8_t kFrame = console::MakeAttribute(1, 7);       // ColourSelectB
const uint8_t kAlternate = console::MakeAttribute(15, 4);  // ColourSelectD
const uint8_t kBar = console::MakeAttribute(1, 3);         // ColourSelectE
const uint8_t kMarks = console::MakeAttribute(11, 1);      // ColourSelectF
const uint8_t kThumb = console::MakeAttribute(7, 1);       // ColourSelectA

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i)
    items.push_back("ITEM " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return items;
}

// `count` cells of a row of the screen from `column`, as UTF-8.
std::string Cells(TestStation& t, int row, int column, int count) {
  return console::Cp437ToUtf8(
      t.Row(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(count)));
}

uint8_t AttributeAt(TestStation& t, int row, int column) {
  return t.Station().Screen().AttributeAt(row, column);
}

int Pick(TestStation& t, const PickListSpec& spec, std::string& state) {
  return PickList(t.Station(), spec, state);
}

// A list spec; the list stays on the screen after Enter (negative style) unless asked.
PickListSpec Spec(std::vector<std::string> items, int rows = 10, std::string title = "",
                  int style = -kPickListNormal) {
  PickListSpec spec;
  spec.items = std::move(items);
  spec.rows = rows;
  spec.title = std::move(title);
  spec.style = style;
  return spec;
}

TEST(PickListGeometry, WidthCentringTitleAndBar) {
  struct Case {
    const char* name;
    PickListSpec spec;
    int top, left, width;  // the box: top row, left column, columns
    int firstItemRow;
    int firstItemColumn;  // where item 1 starts
  };
  const Case cases[] = {
      // Width 24 from the title, box 30 wide; 3 rows + 2 borders + title and divider = 7 high:
      // row 13 - 7/2 = 10, column 41 - 30/2 = 26; "PRINTER" at (30 - 7)/2 = 11 cells in.
      {"the title sets the width",
       Spec({"PRINTER", "SCREEN", "DISK"}, 10, "OUTPUT SELECTION (Wide):"), 10, 26, 30, 13, 37},
      // Width 10 (at least), box 16; 2 rows + 2 = 4 high: row 13 - 2 = 11, column 41 - 8 = 33;
      // "AB" at (16 - 2)/2 = 7 cells in.
      {"short items give the least width", Spec({"AB", "C"}), 11, 33, 16, 12, 40},
      // "ITEM" of 4 in 16: (16 - 4)/2 = 6; "ODD" of 3: 13/2 = 6 (half rounded down).
      {"row and column as given",
       [] {
         PickListSpec s = Spec({"ITEM", "ODD"});
         s.row = 4;
         s.column = 7;
         return s;
       }(),
       4, 7, 16, 5, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStation t("{Enter}");
    std::string state;
    EXPECT_EQ(Pick(t, c.spec, state), 1);
    int right = c.left + c.width - 1;
    EXPECT_EQ(Cells(t, c.top, c.left, 1), "╔");
    EXPECT_EQ(Cells(t, c.top, right, 1), "╗");
    if (!c.spec.title.empty()) {
      EXPECT_EQ(Cells(t, c.top + 1, c.left, c.width), "║  " + c.spec.title + "  ║");
      EXPECT_EQ(Cells(t, c.top + 2, c.left, 1), "╠");
    }
    int bottom = c.firstItemRow + static_cast<int>(c.spec.items.size());
    EXPECT_EQ(
        Cells(t, bottom, c.left, c.width), "╚" + [&] {
          std::string line;
          for (int i = 0; i < c.width - 2; ++i) line += "═";
          return line;
        }() + "╝");
    const std::string& first = c.spec.items[0];
    EXPECT_EQ(Cells(t, c.firstItemRow, c.firstItemColumn, static_cast<int>(first.size())), first);
    // The bar on item 1: its colours over the inside, the marks at both ends.
    EXPECT_EQ(Cells(t, c.firstItemRow, c.left + 1, 1), "►");
    EXPECT_EQ(Cells(t, c.firstItemRow, right - 1, 1), "◄");
    EXPECT_EQ(AttributeAt(t, c.firstItemRow, c.left + 1), kMarks);
    EXPECT_EQ(AttributeAt(t, c.firstItemRow, c.left + 2), kBar);
    EXPECT_EQ(AttributeAt(t, c.firstItemRow, right - 2), kBar);
    EXPECT_EQ(AttributeAt(t, c.firstItemRow + 1, c.left + 2), kFrame);
    EXPECT_EQ(AttributeAt(t, c.top, c.left), kFrame);
  }
}

TEST(PickListGeometry, ALongListShowsMoreMarkerDirectionMarkAndThumb) {
  // 15 items in a window of 5: box 16 wide at row 10, column 33 (bottom border row 16, right
  // border column 48); "More" from column 10 + 33 - 5 = 38, the direction mark at 44.
  struct Case {
    const char* keys;
    int bar;
    const char* mark;
    int thumbRow;  // 10 + (bar - 1) * 5 / 15 + 1
  };
  const Case cases[] = {
      {"{Enter}", 1, "↓", 11},
      {"{PgDn}{Enter}", 6, "↕", 12},             // top 5: (5 * 5) / 15 = 1
      {"{End}{End}{Enter}", 15, "↑", 15},        // top 10: 14 * 5 / 15 = 4
      {"{End}{End}{Up*4}{Enter}", 11, "↑", 14},  // still the last window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestStation t(c.keys);
    std::string state;
    EXPECT_EQ(Pick(t, Spec(Numbered(15), 5), state), c.bar);
    // The screen as it was when the last key was read (the thumb goes when a key comes).
    const console::Screen& shown = t.Driver().Shown();
    auto cells = [&](int row, int column, int count) {
      return console::Cp437ToUtf8(
          shown.RowText(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(count)));
    };
    EXPECT_EQ(cells(16, 38, 8), std::string("╡More ") + c.mark + "╞");
    EXPECT_EQ(cells(c.thumbRow, 48, 1), "▓");
    EXPECT_EQ(shown.AttributeAt(c.thumbRow, 48), kThumb);
    for (int row = 11; row <= 15; ++row) {
      if (row != c.thumbRow) {
        EXPECT_EQ(cells(row, 48, 1), "║") << row;
      }
    }
  }
}

TEST(PickListGeometry, AWindowLargerThanTheListHasNoMoreMarkerAndRefusesPgDn) {
  TestStation t("{PgDn}{Enter}");
  std::string state;
  EXPECT_EQ(Pick(t, Spec({"ONE", "TWO", "THREE"}), state), 1);
  EXPECT_EQ(t.Driver().BellCount(), 1);
  // 3 rows: the box of 16 at row 13 - 5/2 = 11, bottom border row 15.
  EXPECT_EQ(Cells(t, 15, 33, 16), "╚══════════════╝");
}

TEST(PickListGeometry, AlternateColoursAndTheScreenRestoredForAPositiveStyle) {
  TestStation t("{Down}{Enter}");
  t.Station().PrintAtRowCol(12, 36, "UNDER THE LIST");
  std::string state;
  PickListSpec spec = Spec({"AB", "C"}, 10, "", kPickListAlternate);
  EXPECT_EQ(Pick(t, spec, state), 2);
  // While it was shown, in the alternate colours; afterwards the screen is as before.
  EXPECT_EQ(t.Driver().Shown().AttributeAt(11, 33), kAlternate);
  EXPECT_EQ(Cells(t, 12, 36, 14), "UNDER THE LIST");
  EXPECT_EQ(Cells(t, 11, 33, 1), " ");
}

TEST(PickListGeometry, ANegativeStyleLeavesTheListWithItsBar) {
  TestStation t("{Down}{Enter}");
  std::string state;
  EXPECT_EQ(Pick(t, Spec({"AB", "C"}), state), 2);
  EXPECT_EQ(Cells(t, 13, 33, 16), "║►     C      ◄║");
  EXPECT_EQ(AttributeAt(t, 13, 36), kBar);
}

TEST(PickListKeys, MovingTheBar) {
  struct Case {
    const char* keys;
    int count, rows;
    int result;
    int bells;
  };
  const Case cases[] = {
      {"{Enter}", 15, 5, 1, 0},
      {"{Down}{Enter}", 15, 5, 2, 0},
      {"{Up}{Enter}", 15, 5, 1, 1},
      {"{Down*5}{Enter}", 15, 5, 6, 0},  // scrolls one
      {"{Down*15}{Enter}", 15, 5, 15, 1},
      {"{End}{Enter}", 15, 5, 5, 0},              // the window's last row first
      {"{End}{End}{Enter}", 15, 5, 15, 0},        // then the last item
      {"{End}{End}{End}{Enter}", 15, 5, 15, 1},   // already there
      {"{End}{End}{Home}{Enter}", 15, 5, 11, 0},  // the window's first row first
      {"{End}{End}{Home}{Home}{Enter}", 15, 5, 1, 0},
      {"{Home}{Enter}", 15, 5, 1, 1},
      {"{PgDn}{Enter}", 15, 5, 6, 0},
      {"{PgDn}{PgDn}{Enter}", 15, 5, 11, 0},        // 2 x 5 + 5 = 15: a whole window
      {"{PgDn}{PgDn}{PgDn}{Enter}", 15, 5, 11, 0},  // 15 - 5 - 10 = 0: nothing moves
      {"{Down*2}{PgDn}{PgDn}{Enter}", 15, 5, 13, 0},
      {"{PgDn}{Down}{PgUp}{Enter}", 15, 5, 2, 0},  // PgUp by the top offset, 5
      {"{Down}{PgUp}{Enter}", 15, 5, 2, 0},        // at the top nothing moves
      {"{PgDn}{PgDn}{Enter}", 12, 5, 8, 0},        // 2 x 5 + 5 > 12: by 12 - 5 - 5 = 2
      {"{F3}{Enter}", 15, 5, 1, 1},                // not an exit key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestStation t(c.keys);
    std::string state;
    EXPECT_EQ(Pick(t, Spec(Numbered(c.count), c.rows), state), c.result);
    EXPECT_EQ(t.Driver().BellCount(), c.bells);
  }
}

TEST(PickListKeys, FirstLetterAndTypedPrefix) {
  const std::vector<std::string> fruit = {"APPLE", "banana", "Cherry", "avocado", "  blue"};
  const std::vector<std::string> berries = {"BANANA", "BLUEBERRY", "BLACKBERRY", "CHERRY"};
  struct Case {
    const char* keys;
    const std::vector<std::string>& items;
    int result;
    int bells;
  };
  const Case cases[] = {
      {"b{Enter}", fruit, 2, 0},     // lower case finds "banana"
      {"bb{Enter}", fruit, 5, 0},    // leading blanks are passed over
      {"bbb{Enter}", fruit, 2, 0},   // wraps round to item 1 and on
      {"A{Enter}", fruit, 4, 0},     // after the bar first: "avocado"
      {"AA{Enter}", fruit, 1, 0},    // then round to "APPLE"
      {"p{Enter}", fruit, 1, 1},     // no item begins with P
      {"c{Enter}", berries, 4, 0},   //
      {"cc{Enter}", berries, 4, 1},  // only the item under the bar begins with C
      {"{Alt+B}{Enter}", berries, 1, 0},
      {"{Alt+B}L{Enter}", berries, 2, 0},       // letters extend the Alt prefix
      {"{Alt+B}la{Enter}", berries, 3, 0},      // in either case
      {"{Alt+B}LX{Enter}", berries, 2, 1},      // no "BLX": refused, the bar stays
      {"{Alt+B}L{Up}B{Enter}", berries, 2, 0},  // a cursor key ends it: B is a first letter
      {"{Alt+C}{Enter}", berries, 4, 0},
      {"{Alt+Z}{Enter}", berries, 1, 1},
      {"{Alt+C}{Alt+H}{Enter}", berries, 4, 0},  // "CH"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestStation t(c.keys);
    std::string state;
    EXPECT_EQ(Pick(t, Spec(c.items), state), c.result);
    EXPECT_EQ(t.Driver().BellCount(), c.bells);
  }
}

TEST(PickListKeys, APrefixSearchPutsTheMatchOnTheWindowsLastRow) {
  std::vector<std::string> items = Numbered(15);
  items[11] = "ZEBRA";  // item 12
  TestStation t("{Alt+Z}{Enter}");
  std::string state;
  EXPECT_EQ(Pick(t, Spec(items, 5), state), 12);
  // Top offset 12 - 5 = 7: items 8 to 12 are shown, ZEBRA on the last row (row 15).
  EXPECT_EQ(Cells(t, 11, 37, 7), "ITEM 08");
  EXPECT_EQ(Cells(t, 15, 38, 5), "ZEBRA");
}

TEST(PickListKeys, AnExitKeyEndsWithItsCode) {
  ExitKeyList exits;
  ExitKeyAdd(exits, std::string{'\0', static_cast<char>(console::kScanF1 + 1)});  // F2
  ExitKeyAdd(exits, std::string{'\0', static_cast<char>(console::kScanF1 + 4)});  // F5
  TestStation t("{Down}{F5}");
  PickListSpec spec = Spec({"ONE", "TWO"});
  spec.exitKeys = &exits;
  std::string state;
  EXPECT_EQ(Pick(t, spec, state), -102);
  EXPECT_EQ(state.size(), kPickListStateLength);
}

TEST(PickListState, TwelveBytesStoredAndReadBack) {
  TestStation t("{End}{End}{Enter}{Enter}");
  std::string state;
  EXPECT_EQ(Pick(t, Spec(Numbered(15), 5), state), 15);
  // Bar 15, top 10, width 10, count 15, visible 5, more -1: 2-byte integers, low byte first.
  EXPECT_EQ(state, std::string("\x0f\x00\x0a\x00\x0a\x00\x0f\x00\x05\x00\xff\xff", 12));
  // The next call opens where the bar was.
  EXPECT_EQ(Pick(t, Spec(Numbered(15), 5), state), 15);
}

TEST(PickListState, ADefaultItemOverridesTheStateAndEndsTheFirstWindow) {
  TestStation t("{End}{End}{Enter}{Enter}");
  std::string state;
  Pick(t, Spec(Numbered(15), 5), state);
  PickListSpec spec = Spec(Numbered(15), 5);
  spec.defaultItem = "ITEM 08";
  EXPECT_EQ(Pick(t, spec, state), 8);
  // Top offset 8 - 5 = 3: items 4 to 8, item 8 on the window's last row.
  EXPECT_EQ(Cells(t, 11, 37, 7), "ITEM 04");
  EXPECT_EQ(Cells(t, 15, 37, 7), "ITEM 08");
  EXPECT_EQ(Cells(t, 15, 34, 1), "►");
}

TEST(PickListState, EscAndTheNoStateMarkLeaveTheStateAlone) {
  struct Case {
    const char* keys;
    const char* state;
    int result;
  };
  const Case cases[] = {{"{Down}{Esc}", "kept", 0}, {"{Down}{Enter}", "!", 2}};
  for (const Case& c : cases) {
    TestStation t(c.keys);
    std::string state = c.state;
    EXPECT_EQ(Pick(t, Spec({"ONE", "TWO"}), state), c.result);
    EXPECT_EQ(state, c.state);
  }
}

TEST(PickListState, AStateOfAnotherListIsBroughtInsideThisOne) {
  TestStation t("{Enter}");
  std::string state;
  for (int v : {9, 7, 10, 9, 5, -1}) {  // bar 9 and top 7 of a longer list
    state.push_back(static_cast<char>(v & 0xff));
    state.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  EXPECT_EQ(Pick(t, Spec({"ONE", "TWO", "THREE"}), state), 3);
}

TEST(PickListState, AListWithoutItemsDrawsNothingAndReturnsAtOnce) {
  TestStation t;  // no keys: a key read would end the test
  std::string state = "kept";
  EXPECT_EQ(Pick(t, Spec({"", ""}), state), 0);
  EXPECT_EQ(state, "kept");
  EXPECT_EQ(t.Row(11), std::string(80, ' '));
}

TEST(PickListRedraw, DrawsTheListAgainFromItsState) {
  TestStation t("{Down}{Enter}");
  std::string state;
  std::vector<std::string> items = {"PRINTER", "SCREEN", "DISK"};
  PickListSpec spec = Spec(items, 10, "OUTPUT SELECTION (Narrow):", kPickListNormal);
  EXPECT_EQ(Pick(t, spec, state), 2);
  PickListRedraw(t.Station(), 8, 10, spec.title, items, state);
  // Width 26, box 32 from column 10: title row 9, items from row 11, "SCREEN" under the bar.
  EXPECT_EQ(Cells(t, 8, 10, 1), "╔");
  EXPECT_EQ(Cells(t, 9, 10, 32), "║  OUTPUT SELECTION (Narrow):  ║");
  EXPECT_EQ(Cells(t, 12, 10, 32), "║            SCREEN            ║");
  EXPECT_EQ(AttributeAt(t, 12, 11), kBar);
  EXPECT_EQ(AttributeAt(t, 12, 40), kBar);
  EXPECT_EQ(AttributeAt(t, 11, 11), kFrame);
  EXPECT_EQ(Cells(t, 14, 10, 1), "╚");

  TestStation none;
  PickListRedraw(none.Station(), 8, 10, spec.title, items, "short");
  EXPECT_EQ(none.Row(8), std::string(80, ' '));
}

TEST(PickListRedraw, ALongListShowsItsDirectionByTheBar) {
  struct Case {
    const char* keys;
    const char* mark;
  };
  for (const Case& c :
       {Case{"{Enter}", "↓"}, Case{"{Down}{Enter}", "↕"}, Case{"{End}{End}{Enter}", "↑"}}) {
    TestStation t(c.keys);
    std::string state;
    Pick(t, Spec(Numbered(15), 5), state);
    PickListRedraw(t.Station(), 2, 2, "", Numbered(15), state);
    // Box 16 from column 2, 5 rows: the bottom border on row 8, the mark at 2 + 10 + 1.
    EXPECT_EQ(Cells(t, 8, 7, 8), std::string("╡More ") + c.mark + "╞") << c.keys;
  }
}

TEST(AltKeyToChar, LettersAndDigitsOfTheKeyboardRows) {
  struct Case {
    int scan;
    const char* result;  // empty: not translated
  };
  const Case cases[] = {{16, "Q"},  {25, "P"},  {30, "A"}, {38, "L"}, {44, "Z"}, {50, "M"},
                        {120, "1"}, {129, "0"}, {59, ""},  {26, ""},  {43, ""},  {51, ""}};
  for (const Case& c : cases) {
    std::string key = {'\0', static_cast<char>(c.scan)};
    const std::string before = key;
    bool translated = AltKeyToChar(key);
    EXPECT_EQ(translated, *c.result != '\0') << c.scan;
    EXPECT_EQ(key, translated ? std::string(c.result) : before) << c.scan;
  }
  std::string plain = "Q";
  EXPECT_FALSE(AltKeyToChar(plain));
  EXPECT_EQ(plain, "Q");
  std::string anyFirst = {'x', static_cast<char>(16)};  // the first character is not looked at
  EXPECT_TRUE(AltKeyToChar(anyFirst));
  EXPECT_EQ(anyFirst, "Q");
}

TEST(ExitKeyList, AddDropAndFind) {
  const std::string f1 = {'\0', static_cast<char>(59)};
  const std::string f2 = {'\0', static_cast<char>(60)};
  ExitKeyList list;
  EXPECT_EQ(ExitKeyFind(list, f1), 0);
  ExitKeyAdd(list, f1);
  ExitKeyAdd(list, f2);
  EXPECT_EQ(list.entries, std::string("\0;\xff\0<\xff", 6));
  EXPECT_EQ(ExitKeyFind(list, f2), 2);
  EXPECT_EQ(ExitKeyFind(list, "X"), 0);
  ExitKeyAdd(list, "ABCD");  // cut to 3 bytes
  EXPECT_EQ(ExitKeyFind(list, "ABC"), 3);
  ExitKeyDrop(list, 1);
  EXPECT_EQ(ExitKeyFind(list, "ABC"), 0);
  EXPECT_EQ(ExitKeyFind(list, f1), 1);
  ExitKeyDrop(list, 5);
  EXPECT_EQ(list.entries, "");
  ExitKeyAdd(list, f1);
  ExitKeyAdd(list, "");
  EXPECT_EQ(list.entries, "");
}

}  // namespace
}  // namespace so::reportout
