/*
 * Pins the tables and texts of the two order-entry screens to literal values, so that an edit of
 * the definition text shows up as a named field or column. Beyond the literals, the tests tie the
 * pieces to one another: header fields to the stored order header, grid columns to the work line,
 * frame bars to the columns, and action words to their places in the bar. The header tests run
 * with and without the cost column, since that choice must leave the header screen as it is. The
 * last test covers definitions that cannot be read and a screen number that does not exist.
 */
#include "lib/order_screens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "records/order_records.h"

namespace so::lib {
namespace {

using ::testing::HasSubstr;

// One row of the header screen as the tables must hold it, with the header record position of
// its first character.
struct HeaderRow {
  int field;
  const char* label;
  // All but the last two values come straight from a definition row; entryColumn and bufferOffset
  // are worked out while the rows are read, and are the values most easily upset by an edit.
  int row, labelColumn, length, type, key, continuation, lookUp, entryColumn, bufferOffset;
  int recordPosition;
};

// The entry column is the label column plus the label's length plus 2: field 2 gives 2 + 6 + 2 =
// 10, and field 8, with no label, 32 + 0 + 2 = 34. The positions add up the lengths: field 7
// starts at record position 126 with 15 characters, so field 8 starts at 141.
constexpr HeaderRow kHeaderRows[] = {
    {2, "KEY   ", 6, 2, 5, 3, 1, 0, 1, 10, 2, 1},
    {3, "NAME  ", 7, 2, 30, 3, -1, 0, 1, 10, 7, 6},
    {4, "ADDR 1", 8, 2, 30, 3, -1, 0, 0, 10, 37, 36},
    {5, "     2", 9, 2, 30, 3, -1, 0, 0, 10, 67, 66},
    {6, "     3", 10, 2, 30, 3, -1, 0, 0, 10, 97, 96},
    {7, "CITY  ", 11, 2, 15, 3, -1, 0, 0, 10, 127, 126},
    {8, "", 11, 32, 2, 3, -1, 1, 0, 34, 142, 141},
    {9, "ZIP   ", 12, 2, 9, 3, -1, 0, 0, 10, 144, 143},
    {10, "", 12, 32, 3, 3, -1, 1, 0, 34, 153, 152},
    {11, "ATTN. ", 13, 2, 30, 3, -1, 0, 0, 10, 156, 155},
    {12, "KEY   ", 6, 42, 3, 3, -1, 0, 1, 50, 186, 185},
    {13, "NAME  ", 7, 42, 30, 3, -1, 0, 0, 50, 189, 188},
    {14, "ADDR 1", 8, 42, 30, 3, -1, 0, 0, 50, 219, 218},
    {15, "     2", 9, 42, 30, 3, -1, 0, 0, 50, 249, 248},
    {16, "     3", 10, 42, 30, 3, -1, 0, 0, 50, 279, 278},
    {17, "CITY  ", 11, 42, 15, 3, -1, 0, 0, 50, 309, 308},
    {18, "", 11, 74, 2, 3, -1, 1, 0, 76, 324, 323},
    {19, "ZIP   ", 12, 42, 9, 3, -1, 0, 0, 50, 326, 325},
    {20, "", 12, 74, 3, 3, -1, 1, 0, 76, 335, 334},
    {21, "ATTN. ", 13, 42, 30, 3, -1, 0, 0, 50, 338, 337},
    {22, "ORD NO.", 15, 2, 5, 3, 0, 0, 0, 11, 368, 367},
    {23, "SEL S/U  ", 16, 1, 1, 3, -1, 0, 0, 12, 373, 372},
    {24, "STATUS   ", 17, 1, 2, 3, -1, 0, 0, 12, 374, 373},
    {25, "ORD  DATE", 18, 1, 2, 5, -1, 0, 0, 12, 376, 375},
    {26, "", 18, 13, 2, 3, -1, 1, 0, 15, 378, 377},
    {27, "", 18, 16, 2, 3, -1, 1, 0, 18, 380, 379},
    {28, "REQ  DATE", 19, 1, 2, 5, -1, 0, 0, 12, 382, 381},
    {29, "", 19, 13, 2, 3, -1, 1, 0, 15, 384, 383},
    {30, "", 19, 16, 2, 3, -1, 1, 0, 18, 386, 385},
    {31, "CNCL DATE", 20, 1, 2, 5, -1, 0, 0, 12, 388, 387},
    {32, "", 20, 13, 2, 3, -1, 1, 0, 15, 390, 389},
    {33, "", 20, 16, 2, 3, -1, 1, 0, 18, 392, 391},
    {34, "B/O   NO.", 21, 1, 6, 3, -1, 0, 0, 12, 394, 393},
    {35, "RECUR KEY", 15, 22, 3, 1, -1, 0, 1, 33, 400, 399},
    {36, "BUYER    ", 16, 22, 15, 3, -1, 0, 0, 33, 403, 402},
    {37, "CUST P.O.", 17, 22, 15, 3, -1, 0, 0, 33, 418, 417},
    {38, "CHECK NO.", 18, 22, 5, 3, -1, 0, 0, 33, 433, 432},
    {39, "CHECK AMT", 19, 22, 11, 4, -1, 0, 0, 33, 438, 437},
    {40, "COMM OVRD", 20, 22, 11, 4, -1, 0, 0, 33, 449, 448},
    {41, "LOCATION ", 21, 22, 5, 3, -1, 0, 1, 33, 460, 459},
    {42, "TERRITORY   ", 15, 50, 5, 3, -1, 0, 1, 64, 465, 464},
    {43, "SALESPERSON ", 16, 50, 5, 3, -1, 0, 1, 64, 470, 469},
    {44, "TERMS       ", 17, 50, 1, 3, -1, 0, 1, 64, 475, 474},
    {45, "FOB         ", 18, 50, 1, 3, -1, 0, 1, 64, 476, 475},
    {46, "SHIP-VIA    ", 19, 50, 1, 3, -1, 0, 1, 64, 477, 476},
    {47, "COMMENTS KEY", 20, 50, 2, 3, -1, 0, 1, 64, 478, 477},
    {48, "CUST CLASS  ", 21, 50, 5, 3, -1, 0, 1, 64, 480, 479},
};

// The parameter is costColumn.
class OrderEntryScreensTest : public ::testing::TestWithParam<bool> {};

TEST_P(OrderEntryScreensTest, HeaderFieldsAsTheDefinitionRowsGiveThem) {
  // Binding the reference to a member of the temporary keeps the whole temporary alive to the end
  // of the test. Going through Screen(1) would not, and that call is deleted for temporaries.
  const lib::ScreenFieldTables& header = BuildOrderEntryScreens(GetParam()).header;
  for (const HeaderRow& r : kHeaderRows) {
    const lib::ScreenField& f = header.fields[static_cast<std::size_t>(r.field)];
    SCOPED_TRACE("field " + std::to_string(r.field));
    EXPECT_EQ(f.fieldLabel, r.label);
    EXPECT_EQ(f.fieldRow, r.row);
    EXPECT_EQ(f.labelColumn, r.labelColumn);
    EXPECT_EQ(f.fieldLength, r.length);
    EXPECT_EQ(f.fieldType, r.type);
    EXPECT_EQ(f.fieldKeyNumber, r.key);
    EXPECT_EQ(f.continuationFlag, r.continuation);
    EXPECT_EQ(f.lookUpFlag, r.lookUp);
    EXPECT_EQ(f.entryColumn, r.entryColumn);
    EXPECT_EQ(f.bufferOffset, r.bufferOffset);
    // The buffer holds the mode letter in front of the record, so a buffer position is one higher
    // than the record position.
    EXPECT_EQ(f.bufferOffset, r.recordPosition + 1);
  }
}

TEST_P(OrderEntryScreensTest, ModeLetterGroupsAndBufferOfTheHeaderScreen) {
  // Kept in a named object because Screen() cannot be called on a temporary.
  const OrderEntryScreens screens = BuildOrderEntryScreens(GetParam());
  const lib::ScreenFieldTables& header = screens.Screen(1);
  const lib::ScreenField& mode = header.fields[1];
  EXPECT_EQ(mode.fieldLabel, kActionBar);
  EXPECT_EQ(mode.fieldRow, 3);
  EXPECT_EQ(mode.labelColumn, 12);
  EXPECT_EQ(mode.entryColumn, 71);
  EXPECT_EQ(mode.fieldLength, 1);
  EXPECT_EQ(mode.fieldType, 3);
  EXPECT_EQ(mode.fieldKeyNumber, -1);
  // The mode letter takes the first buffer position, which is what moves the header record up by
  // one.
  EXPECT_EQ(mode.bufferOffset, 1);

  EXPECT_EQ(header.lastField, 48);
  // Entry starts at field 2: field 1 is the mode letter, which the program sets itself.
  EXPECT_EQ(header.firstField, 2);
  EXPECT_EQ(header.bufferLength, kHeaderBufferLength);
  EXPECT_EQ(header.groupCount, 5);
  // The groups join without a gap, 2-11, 12-21 and so on to 48, so each field after the mode
  // letter belongs to exactly one of them.
  const std::pair<int, int> groups[] = {{2, 11}, {12, 21}, {22, 34}, {35, 41}, {42, 48}};
  // ASSERT stops the test here when the size is wrong, since the loop below would otherwise read
  // past the end of the vector.
  ASSERT_EQ(header.groups.size(), 5u);
  for (std::size_t g = 0; g < 5; ++g) {
    EXPECT_EQ(header.groups[g].first, groups[g].first) << g;
    EXPECT_EQ(header.groups[g].last, groups[g].second) << g;
  }
}

// The header screen's fields 2-48 fill the header record's positions 1-483 end to end, and each
// screen field (at its buffer position less 1) lies on the record layout's fields: inside one of
// them (a part of a date) or made of whole ones (the two status letters).
TEST_P(OrderEntryScreensTest, HeaderFieldsCoverRecordPositionsOneTo483) {
  const lib::ScreenFieldTables& header = BuildOrderEntryScreens(GetParam()).header;
  // The record position at which the next screen field has to start; a gap or an overlap between
  // two fields shows as a difference from it.
  int next = 1;
  for (int n = 2; n <= header.lastField; ++n) {
    const lib::ScreenField& f = header.fields[static_cast<std::size_t>(n)];
    EXPECT_EQ(f.bufferOffset - 1, next) << "field " << n;
    const int first = f.bufferOffset - 1;
    const int last = first + f.fieldLength - 1;
    next = last + 1;

    // Two ways to pass: one layout field holds the whole screen field, or whole layout fields add
    // up to its length. The month of a date passes the first way; the status at 373-374 passes the
    // second, as 1 + 1 = 2. A screen field that matches a layout field exactly satisfies both.
    int inside = 0;
    int wholeLength = 0;
    for (const frame::FieldSpec& field : records::OrderHeader::kLayout.fields) {
      // Layout fields that do not touch the screen field are passed over; End() is the last
      // position of a field, itself included.
      if (field.End() < first || field.position > last) continue;
      if (field.position <= first && field.End() >= last) ++inside;
      if (field.position >= first && field.End() <= last) {
        wholeLength += field.length;
      } else if (!(field.position <= first && field.End() >= last)) {
        // Reached when a layout field overlaps the screen field but neither contains the other, so
        // that typing into the screen field would change just a part of a stored field.
        ADD_FAILURE() << "screen field " << n << " cuts " << field.name;
      }
    }
    EXPECT_TRUE(inside == 1 || wholeLength == f.fieldLength) << "screen field " << n;
  }
  // next stands one past the last field: field 48 starts at 479 with 5 characters and ends at 483.
  EXPECT_EQ(next - 1, records::OrderHeader::kScreenPartLength);
}

INSTANTIATE_TEST_SUITE_P(CostColumn, OrderEntryScreensTest, ::testing::Bool());

struct ColumnRow {
  // visibleEnd and hidden are 0 for a column shown in full. For the description visibleEnd is the
  // screen column right after the visible part: 20 + 40 - 20 = 40 without the cost column, 20 + 40
  // - 30 = 30 with it.
  int entryColumn, length, type, visibleEnd, hidden, bufferOffset;
};

TEST(OrderEntryLineScreen, ColumnsWithoutAndWithTheCostColumn) {
  const ColumnRow withoutCost[] = {
      {1, 18, 3, 0, 0, 1},  {20, 40, 3, 40, 20, 19}, {41, 9, 4, 0, 0, 59}, {51, 7, 4, 0, 0, 68},
      {59, 7, 4, 0, 0, 75}, {67, 4, 3, 0, 0, 82},    {72, 4, 6, 0, 0, 86}, {77, 4, 3, 0, 0, 90},
  };
  // The cost is the last column of the buffer although the screen columns before it move left, so
  // the first eight columns keep the same buffer offsets in both tables.
  const ColumnRow withCost[] = {
      {1, 18, 3, 0, 0, 1},  {20, 40, 3, 30, 30, 19}, {31, 9, 4, 0, 0, 59},
      {41, 7, 4, 0, 0, 68}, {49, 7, 4, 0, 0, 75},    {57, 4, 3, 0, 0, 82},
      {62, 4, 6, 0, 0, 86}, {67, 4, 3, 0, 0, 90},    {72, 9, 4, 0, 0, 94},
  };
  struct Case {
    bool cost;
    // A view of one of the two arrays above, which have to outlive the cases.
    std::span<const ColumnRow> columns;
    int bufferLength;
    int descriptionShown;
  };
  // The column lengths add up to 18 + 40 + 9 + 7 + 7 + 4 + 4 + 4 = 93, and the cost adds 9 for
  // 102. The description counts with its full 40 characters, shown or not.
  const Case cases[] = {{false, withoutCost, 93, 20}, {true, withCost, 102, 10}};
  for (const Case& c : cases) {
    const OrderEntryScreens screens = BuildOrderEntryScreens(c.cost);
    const lib::ScreenFieldTables& lines = screens.Screen(2);
    SCOPED_TRACE(c.cost ? "with cost" : "without cost");
    EXPECT_EQ(lines.lastField, static_cast<int>(c.columns.size()));
    EXPECT_EQ(lines.firstField, 1);
    EXPECT_EQ(lines.bufferLength, c.bufferLength);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      // Columns are numbered from 1, so element 0 of the table is passed over.
      const lib::ScreenField& f = lines.fields[i + 1];
      const ColumnRow& e = c.columns[i];
      EXPECT_EQ(f.fieldRow, 5) << "column " << i + 1;
      EXPECT_EQ(f.entryColumn, e.entryColumn) << "column " << i + 1;
      EXPECT_EQ(f.fieldLength, e.length) << "column " << i + 1;
      EXPECT_EQ(f.fieldType, e.type) << "column " << i + 1;
      EXPECT_EQ(f.visibleEndColumn, e.visibleEnd) << "column " << i + 1;
      EXPECT_EQ(f.hiddenChars, e.hidden) << "column " << i + 1;
      EXPECT_EQ(f.bufferOffset, e.bufferOffset) << "column " << i + 1;
    }
    EXPECT_EQ(lines.fields[2].fieldLength - lines.fields[2].hiddenChars, c.descriptionShown);
  }
}

// The line buffer is the work line's first 93 (102) characters: every column lies on the work
// line field of the same contents.
TEST(OrderEntryLineScreen, ColumnsLieOnTheWorkLineFields) {
  // In the order of the columns on the screen; the loop pairs them by number, so a column added to
  // the definition needs its field added here at the same place.
  const frame::FieldSpec* workFields[] = {
      &records::EntryWorkLine::kItemKey,      &records::EntryWorkLine::kDescription,
      &records::EntryWorkLine::kUnitPrice,    &records::EntryWorkLine::kQtyOrdered,
      &records::EntryWorkLine::kQtyRemaining, &records::EntryWorkLine::kTaxCode,
      &records::EntryWorkLine::kAccountPart1, &records::EntryWorkLine::kAccountPart2,
      &records::EntryWorkLine::kUnitCost,
  };
  // The form with the cost column is used because it has all nine columns.
  const lib::ScreenFieldTables& lines = BuildOrderEntryScreens(true).lines;
  for (int n = 1; n <= lines.lastField; ++n) {
    const lib::ScreenField& f = lines.fields[static_cast<std::size_t>(n)];
    // No shift by one here, unlike the header: the line buffer has no mode letter in front.
    EXPECT_EQ(f.bufferOffset, workFields[n - 1]->position) << workFields[n - 1]->name;
    EXPECT_EQ(f.fieldLength, workFields[n - 1]->length) << workFields[n - 1]->name;
  }
}

// A frame line written as runs: "18H T 20H" = 18 horizontals, a down-tee, 20 horizontals.
std::string Runs(const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t j = i;
    while (j < line.size() && line[j] == line[i]) ++j;
    const char c = line[i];
    const char* name = c == kBoxHorizontal ? "H"
                       : c == kBoxVertical ? "V"
                       : c == kBoxDownTee  ? "T"
                       : c == kBoxUpTee    ? "U"
                       : c == ' '          ? "_"
                                           : nullptr;
    if (!text.empty()) text += " ";
    if (j - i > 1) text += std::to_string(j - i);
    // A character that is not part of the box set appears as itself, so a stray one shows up in
    // the comparison.
    text += name != nullptr ? std::string(name) : std::string(1, c);
    i = j;
  }
  return text;
}

TEST(OrderEntryLineFrame, LinesWithoutAndWithTheCostColumn) {
  struct Case {
    int line;
    const char* withoutCost;
    const char* withCost;
  };
  const Case cases[] = {
      {1, "8_ V 30_ V 8_ V", "8_ V 30_ V 8_ V"},
      {2, "9_ V 10_ V 9_ V 17_ V 12_ V", "9_ V 10_ V 9_ V 17_ V 12_ V"},
      {3, "18H T 20H T 9H T 7H T 7H T 4H T 8H", "18H T 10H T 9H T 7H T 7H T 4H T 9H T 8H"},
      {4, "38H T 40H", "38H T 40H"},
      {5, "18_ V 20_ V 9_ V 7_ V 7_ V 4_ V 4_ -", "18_ V 10_ V 9_ V 7_ V 7_ V 4_ V 4_ - 4_ V"},
      {6, "38_ V", "38_ V"},
      // Without the cost column the boxes below the grid join line 7 at characters 32 and 56.
      {7, "18H U 12H T 7H U 9H U 5H T H U 7H U 4H U 8H", "18H U 10H U 9H U 7H U 7H U 4H U 9H U 8H"},
      {8, "31H T 6H U 16H T 23H", "31H T 6H U 16H T 23H"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Runs(LineFrameText(c.line, false)), c.withoutCost) << "line " << c.line;
    EXPECT_EQ(Runs(LineFrameText(c.line, true)), c.withCost) << "line " << c.line << " with cost";
  }
  EXPECT_THROW(LineFrameText(0, false), std::out_of_range);
  EXPECT_THROW(LineFrameText(9, true), std::out_of_range);
}

// The vertical bars of line 5 stand right after the visible part of each column, and the "-"
// between the two account parts.
TEST(OrderEntryLineFrame, BarsOfTheGridLineFollowTheColumns) {
  for (bool cost : {false, true}) {
    const lib::ScreenFieldTables& lines = BuildOrderEntryScreens(cost).lines;
    const std::string frame = LineFrameText(5, cost);
    for (int n = 1; n < lines.lastField; ++n) {
      const lib::ScreenField& f = lines.fields[static_cast<std::size_t>(n)];
      // Without the cost column, column 2 gives 20 + 40 - 20 = 40, which is index 39 of the frame
      // text.
      const int after = f.entryColumn + f.fieldLength - f.hiddenChars;  // 1-based column
      // Column 7 is the first part of the account, which a dash joins to the second.
      const char expected = n == 7 ? '-' : kBoxVertical;
      EXPECT_EQ(frame[static_cast<std::size_t>(after - 1)], expected)
          << (cost ? "with cost, " : "") << "after column " << n;
    }
  }
}

TEST(OrderEntryTexts, ActionBarIsTheWordsAtTheirColumns) {
  // Grows word by word, so before each word its size is the distance of that word from the start
  // of the bar: " Add " has 5 characters, and the next word starts at 12 + 5 = 17.
  std::string bar;
  for (int w = 1; w <= kActionWordCount; ++w) {
    EXPECT_EQ(kActionWordColumn[static_cast<std::size_t>(w)],
              kModeLetterLabelColumn + static_cast<int>(bar.size()))
        << kActionWord[static_cast<std::size_t>(w)];
    bar += kActionWord[static_cast<std::size_t>(w)];
  }
  EXPECT_EQ(bar, kActionBar);
  // The bar has 56 characters, so the first column after it is 12 + 56 = 68, short of the mode
  // letter's entry at 71.
  EXPECT_LT(kModeLetterLabelColumn + static_cast<int>(kActionBar.size()), kModeLetterEntryColumn);
}

TEST(OrderEntryTexts, HeadingsAndDividerAreAsWideAsTheFrame) {
  // As wide as the frame lines over and under them.
  EXPECT_EQ(ColumnHeading(false).size(), LineFrameText(3, false).size());
  EXPECT_EQ(ColumnHeading(true).size(), LineFrameText(3, true).size());
  EXPECT_THAT(std::string(ColumnHeading(true)), HasSubstr("COST"));
  EXPECT_EQ(DividerText(), std::string(79, kBoxHorizontal));
}

TEST(OrderEntryScreensBuild, AFaultyDefinitionIsReportedNotRead) {
  // The row announces five groups but gives the bounds of just one.
  EXPECT_THROW(BuildOrderEntryScreens("48, 5, 2, 11", false), lib::ScreenDefinitionError);
  // Without the block of the cost column the build with cost cannot choose it.
  const std::string withoutCostBlock(
      kOrderEntryDefinition.substr(0, kOrderEntryDefinition.find("[LinesWithCost]")));
  // The cut text still ends with the block without the cost column, so that build has all it
  // reads.
  EXPECT_NO_THROW(BuildOrderEntryScreens(withoutCostBlock, false));
  // Caught by hand because the message is checked too: it has to name the block that was not
  // found.
  try {
    BuildOrderEntryScreens(withoutCostBlock, true);
    // Reached when the build does not throw; without it such a build would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const lib::ScreenDefinitionError& error) {
    EXPECT_THAT(error.what(), HasSubstr("no block [LinesWithCost]"));
  }
  const OrderEntryScreens screens = BuildOrderEntryScreens(false);
  EXPECT_THROW(screens.Screen(3), std::out_of_range);
}

}  // namespace
}  // namespace so::lib
