// The rules of order selection that need no screen: the day count, the serial list, the
// discount base text, the status text and the status line masks.
#include "selection/selection_rules.h"

#include <gtest/gtest.h>

#include <array>

#include "frame/codec.h"
#include "selection/selection_records.h"

namespace so::selection {
namespace {

// The cases cover month and year ends, leap years (92 and 00 have a 29 February, 91 has none), the
// step between 99 and 00 in both directions, and a fraction of a day, which is dropped.
TEST(DaysFromDate, CountsTheCalendarEitherWay) {
  struct Case {
    const char* date;
    double days;
    const char* expected;
  };
  // The long counts cross a leap year: 123191 plus 366 days is 123192, and the other 34 lead to
  // 020393. Backwards, 011593 less 366 is 011592, and 34 more days back is 121291.
  const Case cases[] = {
      {"013191", 1, "020191"},
      {"022892", 1, "022992"},
      {"022891", 1, "030191"},
      {"030192", 0, "030192"},
      {"120191", 30, "123191"},
      {"120192", 30, "123192"},
      {"123199", 1, "010100"},
      {"010100", -1, "123199"},
      {"022800", 1, "022900"},
      {"123191", 400, "020393"},
      {"011593", -400, "121291"},
      {"011591", 30.9, "021491"},
      // Not a calendar date: the text comes back as it is.
      {"023092", 5, "023092"},
      {"      ", 30, "      "},
      {"130192", 1, "130192"},
  };
  for (const Case& c : cases) {
    // The date and day count are added to the message because a failure in the loop would not
    // otherwise tell which case it was.
    EXPECT_EQ(DaysFromDate(c.date, c.days), c.expected) << c.date << " + " << c.days;
  }
}

// A line work record: item key, item type and shipped quantity text.
std::string Line(const char* item, char type, const char* shipped) {
  // The description, price and remaining quantity stay blank, as the serial list rules do not read
  // them.
  std::string line = SelectionLine::kLayout.BlankRecord();
  frame::PutText(line, SelectionLine::kItemKey, item);
  frame::PutText(line, SelectionLine::kQtyShipped, shipped);
  // Field positions count from 1 and string indexes from 0, hence the subtraction.
  line[SelectionLine::kItemType.position - 1] = type;
  return line;
}

// Builds a full 45 byte record, so the comparisons below also cover the padding: "1" written here
// must equal the padded unit quantity that BuildSerialEntries writes.
std::string Entry(const char* item, const char* serial, const char* quantity) {
  std::string entry = SerialWorkRecord::kLayout.BlankRecord();
  frame::PutText(entry, SerialWorkRecord::kItemKey, item);
  frame::PutText(entry, SerialWorkRecord::kSerialNumber, serial);
  frame::PutText(entry, SerialWorkRecord::kQuantity, quantity);
  return entry;
}

// Each case gives the lines and the list before, and compares the whole new list, so order, item
// keys, serial numbers and quantities are all checked together.
TEST(SerialList, FollowsTheShippedQuantitiesOfSerialAndLotLines) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> previous;
    std::vector<std::string> expected;
  };
  // Stands for the unused records that fill up a page; its blank item key matches no real item, so
  // nothing is taken over from it.
  const std::string blank = SerialWorkRecord::kLayout.BlankRecord();
  // In the lowering case the new list is one winch and two anchors. Entry 1, an anchor, finds W2
  // of another item at its place and stays blank; entry 2 finds A1 and keeps it; A2 at place 3 is
  // no longer reached. In the raising case entry 2, a winch, finds A1 and stays blank, entry 3
  // finds A2, and entry 4 lies past the end of the old list.
  const Case cases[] = {
      {"three units of a serial item give three entries of one each",
       {Line("WINCH-200", 'Y', "3")},
       {},
       {Entry("WINCH-200", "", "1"), Entry("WINCH-200", "", "1"), Entry("WINCH-200", "", "1")}},
      {"a lot line gives one entry with its shipped quantity as shown",
       {Line("PAINT-AF-GAL", 'L', "3")},
       {},
       {Entry("PAINT-AF-GAL", "", "3")}},
      {"nothing shipped, or an item without serials, gives no entry",
       {Line("WINCH-200", 'Y', "0"), Line("PAINT-AF-GAL", 'L', ""), Line("BOLT", 'S', "5"),
        Line("", ' ', "")},
       {},
       {}},
      {"a part of a unit is no unit",
       {Line("WINCH-200", 'Y', "2.5")},
       {},
       {Entry("WINCH-200", "", "1"), Entry("WINCH-200", "", "1")}},
      // The quantities are what the lines ship: one unit for a serial number whatever stood
      // there, and the lot's shipped 3 over the 2.5 of before.
      {"entries keep the serial numbers at their places, the quantities follow the lines",
       {Line("WINCH-200", 'Y', "2"), Line("PAINT-AF-GAL", 'L', "3")},
       {Entry("WINCH-200", "W1", "1"), Entry("WINCH-200", "W2", "2001002"),
        Entry("PAINT-AF-GAL", "LOT7", "2.5")},
       {Entry("WINCH-200", "W1", "1"), Entry("WINCH-200", "W2", "1"),
        Entry("PAINT-AF-GAL", "LOT7", "3")}},
      {"lowering an earlier line shifts the later entries, within their item only",
       {Line("WINCH-200", 'Y', "1"), Line("ANCHOR", 'Y', "2")},
       {Entry("WINCH-200", "W1", "1"), Entry("WINCH-200", "W2", "1"), Entry("ANCHOR", "A1", "1"),
        Entry("ANCHOR", "A2", "1")},
       {Entry("WINCH-200", "W1", "1"), Entry("ANCHOR", "", "1"), Entry("ANCHOR", "A1", "1")}},
      {"raising an earlier line gives its new units blank numbers",
       {Line("WINCH-200", 'Y', "3"), Line("ANCHOR", 'Y', "2")},
       {Entry("WINCH-200", "W1", "1"), Entry("WINCH-200", "W2", "1"), Entry("ANCHOR", "A1", "1"),
        Entry("ANCHOR", "A2", "1")},
       {Entry("WINCH-200", "W1", "1"), Entry("WINCH-200", "W2", "1"), Entry("WINCH-200", "", "1"),
        Entry("ANCHOR", "A2", "1"), Entry("ANCHOR", "", "1")}},
      {"a blank record of a padded page gives the default quantity",
       {Line("WINCH-200", 'Y', "1"), Line("PAINT-AF-GAL", 'L', "4")},
       {blank, blank},
       {Entry("WINCH-200", "", "1"), Entry("PAINT-AF-GAL", "", "4")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildSerialEntries(c.lines, c.previous), c.expected) << c.name;
  }
}

// A page holds 15 records, so the sixteenth entry is the first of a second page.
TEST(SerialList, SixteenUnitsFillMoreThanOnePage) {
  const std::vector<std::string> lines = {Line("WINCH-200", 'Y', "16")};
  const std::vector<std::string> entries = BuildSerialEntries(lines, {});
  // An assertion that ends the test, because the next line reads element 15 and needs it to exist.
  ASSERT_EQ(entries.size(), 16u);
  EXPECT_EQ(entries[15], Entry("WINCH-200", "", "1"));
}

TEST(SerialList, TheEntriesNeededAreCountedWithoutMakingThem) {
  // Millions of winches, a lot, an item without serials, a negative and a part quantity:
  // 9999999 + 1 + 0 + 0 + 2 = 10000002 entries, counted at once.
  const std::vector<std::string> lines = {Line("WINCH-200", 'Y', "9999999"),
                                          Line("PAINT-AF-GAL", 'L', "3"), Line("BOLT", 'S', "5"),
                                          Line("WINCH-200", 'Y', "-2"), Line("ANCHOR", 'Y', "2.5")};
  EXPECT_EQ(SerialEntriesNeeded(lines), 10000002);
  // The same lines without the millions: the entries made and the item type of each.
  std::vector<char> types;
  // Leaves out the first line only, so that the list is small enough to build: 1 lot entry, none
  // for the bolt or the negative quantity, and 2 anchors make 3.
  const std::vector<std::string> fewer(lines.begin() + 1, lines.end());
  // Ties the two functions together: the count must equal the number of entries really made.
  EXPECT_EQ(BuildSerialEntries(fewer, {}, &types).size(), SerialEntriesNeeded(fewer));
  // One type per entry, not per line: the anchor line appears twice, and the lines without entries
  // leave no gap.
  EXPECT_EQ(types, (std::vector<char>{'L', 'Y', 'Y'}));
}

TEST(DiscountBase, TenCharactersWithTheSignPositionAndTwoDecimals) {
  // A blank in the sign position and seven characters of amount make eight, so two blanks follow.
  EXPECT_EQ(DiscountBaseText(1234.5), " 1234.50  ");
  EXPECT_EQ(DiscountBaseText(150), " 150.00   ");
  EXPECT_EQ(DiscountBaseText(0), " 0.00     ");
  // A negative amount puts its minus where the others have a blank, so the digits start in the
  // same column.
  EXPECT_EQ(DiscountBaseText(-25.004), "-25.00    ");
  EXPECT_EQ(DiscountBaseText(12.345), " 12.35    ");
  // The largest amount that fits: sign position, six digits, point and two decimals are exactly
  // ten characters, with no padding left.
  EXPECT_EQ(DiscountBaseText(999999.99), " 999999.99");
  EXPECT_EQ(DiscountBaseText(-999999.99), "-999999.99");
  // Eleven characters do not fit positions 34-43.
  EXPECT_EQ(DiscountBaseText(1000000), std::nullopt);
  EXPECT_EQ(DiscountBaseText(-1000000), std::nullopt);
  // Below a million as given, but rounded to cents first it becomes 1000000.00, which needs eleven
  // characters with the sign position.
  EXPECT_EQ(DiscountBaseText(999999.995), std::nullopt);
}

TEST(OrderStatus, TheTextOfEachPair) {
  // The list holds "S " on purpose, so the test shows that the fixed text wins over the list.
  const std::array<std::string, 7> codes = {"BN", "BP", "NN", "NP", "QN", "QP", "S "};
  struct Case {
    const char* pair;
    const char* text;
  };
  // "Np" and "Bp" are not in the list and still come back as they are, through the second letter
  // alone. "XY" and the blank pair match nothing.
  const Case cases[] = {{"NN", "NN"},        {"QP", "QP"},           {"Np", "Np"},
                        {"Bp", "Bp"},        {"C ", "C - CANCELED"}, {"S ", "S - FULLY SHIPPED"},
                        {"XY", "UNKNOWN  "}, {"  ", "UNKNOWN  "}};
  for (const Case& c : cases) EXPECT_EQ(OrderStatusText(c.pair, codes), c.text) << c.pair;
}

// The expected lines are put together from the widths of the mask: "NN" leaves 21 blanks of its 23
// character place, and 11 more stand before the label.
TEST(StatusLines, TheTextAndTheNumberInTheirPlaces) {
  // The text place runs from one backslash to the other: 23 characters.
  EXPECT_EQ(FillStatusMask(kStatusMask, "NN", 12.5),
            " STATUS : NN" + std::string(21 + 11, ' ') + "FREIGHT         :         12.50  ");
  // The number takes 12 of the picture's 13 characters, so one blank of padding follows the blank
  // of the mask. The third decimal is rounded away.
  EXPECT_EQ(FillStatusMask(kTotalMask, "UNSELECTED", 1234567.891),
            std::string(10, ' ') + "UNSELECTED" + std::string(13 + 11, ' ') +
                "FULL ORDER TOTAL:  1,234,567.89  ");
  // The text has 28 characters and is cut to the 23 of its place; an unchanged total length shows
  // that nothing was pushed to the right.
  EXPECT_EQ(FillStatusMask(kStatusMask, "A TEXT LONGER THAN ITS PLACE", 0).size(),
            kStatusMask.size());
}

}  // namespace
}  // namespace so::selection
