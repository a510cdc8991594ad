/*
 * Checks the line change rules against exact texts and byte positions, using records built in
 * memory. Change() and Line() describe the same item, price, tax code and account, so they match
 * by default and a test alters only what it is about. Changes pass through DecodeAdjustment before
 * they reach the rules, which puts the decoding under test as well. In the layout checks substr
 * counts from 0, while the frame functions count positions from 1.
 */
#include "linechanges/line_change_rules.h"

#include <gtest/gtest.h>

#include "frame/codec.h"
#include "records/inventory.h"
#include "records/order_records.h"

namespace so::linechanges {
namespace {

using records::Item;
using records::ItemLocation;
using records::LineChange;
using records::OrderLine;

TEST(LineChangePages, PageAndRowToRecordAndThePagesOfTheChanges) {
  struct Place {
    int page, row;
    long record;
  };
  // The cases sit on both sides of a page end: row 17 of page 1 is record 17 and row 1 of page 2
  // is (2 - 1) * 17 + 1 = 18. Page 3, row 5 is 34 + 5 = 39.
  for (const Place& p : {Place{1, 1, 1}, Place{1, 17, 17}, Place{2, 1, 18}, Place{3, 5, 39}}) {
    EXPECT_EQ(WorkRecordOf(p.page, p.row), p.record) << p.page << "/" << p.row;
  }
  struct Count {
    long changes;
    int pages;
  };
  // No changes at all give (0 + 16) / 17 = 0 pages, which is raised to 1. 17 changes still fill
  // one page, and 18 give 34 / 17 = 2.
  for (const Count& c : {Count{0, 1}, Count{1, 1}, Count{17, 1}, Count{18, 2}, Count{35, 3}}) {
    EXPECT_EQ(PageCountFor(c.changes), c.pages) << c.changes;
  }
}

TEST(LineChangeRecording, AccountPartsAreRecordedAsFourDigits) {
  struct Case {
    const char* typed;
    const char* recorded;
  };
  // "12.7" shows that the fraction is cut off, not rounded, and "-12 " that the sign is dropped.
  // "123456" is longer than the four-character field and can only be tried by calling the function
  // directly.
  const Case cases[] = {
      {"12  ", "0012"}, {"AB  ", "0000"}, {"    ", "0000"}, {"123456", "3456"},
      {"4000", "4000"}, {" 7  ", "0007"}, {"12.7", "0012"}, {"-12 ", "0012"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordedAccountPart(c.typed), c.recorded) << c.typed;

  std::string row = LineChange::kLayout.BlankRecord();
  frame::PutText(row, LineChange::kOrderNumber, "00101");
  frame::PutText(row, LineChange::kAccountPart1, "12");
  frame::PutText(row, LineChange::kAccountPart2, "3");
  const std::string recorded = RecordedChange(row);
  // kAccount spans both parts, so one read shows that they are adjacent and each padded
  // separately.
  EXPECT_EQ(frame::GetText(recorded, LineChange::kAccount), "00120003");
  EXPECT_EQ(recorded.size(), 92u);
}

TEST(LineChangeRecording, ARowWithEmptyColumnsIsEmptyWhateverItsItemType) {
  std::string row = LineChange::kLayout.BlankRecord();
  EXPECT_TRUE(IsEmptyRow(row));
  frame::PutText(row, LineChange::kItemType, "S");
  EXPECT_TRUE(IsEmptyRow(row));
  // One character in an account part is enough to make the row count as filled.
  frame::PutText(row, LineChange::kAccountPart2, "1");
  EXPECT_FALSE(IsEmptyRow(row));
}

// A change as SOTRAN holds it.
std::string Change(const char* quantity, const char* price = "12.5") {
  std::string record = LineChange::kLayout.BlankRecord();
  frame::PutText(record, LineChange::kOrderNumber, "00101");
  frame::PutText(record, LineChange::kItemKey, "BOLT-SS-025");
  frame::PutText(record, LineChange::kDescription, "STAINLESS BOLT 1/4 INCH");
  // The price goes in as text. The default "12.5" has to stay spelled as in Line(), or the two no
  // longer match.
  frame::PutText(record, LineChange::kUnitPrice, price);
  frame::PutText(record, LineChange::kQtyChange, quantity);
  frame::PutText(record, LineChange::kTaxCode, "NH");
  frame::PutText(record, LineChange::kAccountPart1, "4000");
  frame::PutText(record, LineChange::kAccountPart2, "0000");
  frame::PutText(record, LineChange::kItemType, "S");
  return record;
}

std::string Line(const char* ordered, const char* remaining, const char* shipped) {
  std::string line = OrderLine::kLayout.BlankRecord();
  frame::PutText(line, OrderLine::kOrderNumber, "00101");
  frame::PutText(line, OrderLine::kItemKey, "BOLT-SS-025");
  frame::PutText(line, OrderLine::kDescription, "STAINLESS BOLT 1/4 INCH");
  frame::PutText(line, OrderLine::kUnitPrice, "12.5");
  frame::PutText(line, OrderLine::kQtyOrdered, ordered);
  frame::PutText(line, OrderLine::kQtyRemaining, remaining);
  frame::PutText(line, OrderLine::kTaxCode, "NH");
  frame::PutText(line, OrderLine::kAccountPart1, "4000");
  frame::PutText(line, OrderLine::kAccountPart2, "0000");
  frame::PutText(line, OrderLine::kQtyShipped, shipped);
  // A change carries no unit cost, so this value shows whether the rest of an order line survives
  // an update.
  frame::PutText(line, OrderLine::kUnitCost, "4.1");
  return line;
}

// The expected texts are full seven-character fields, so they also show that a shorter number
// overwrites the old one to its last character.
TEST(ApplyingAChange, TheChangeGoesIntoOrderedAndRemainingAndShippedFollowsOnlyWhenAsked) {
  struct Case {
    const char* change;
    const char* ordered;
    const char* remaining;
    bool fillShipped;
    const char* newOrdered;
    const char* newRemaining;
    const char* newShipped;
  };
  // In the first two cases 10 - 5 = 5 and 3 - 5 = -2, and shipped stays 7 or becomes -2 with the
  // option. In the third the blank remaining quantity counts as 0, giving 2.5. In the last,
  // 99999.90001 is cut to "99999.9", while 1.00001 just fits.
  const Case cases[] = {
      {"-5", "10", "3", false, "5      ", "-2     ", "7      "},
      {"-5", "10", "3", true, "5      ", "-2     ", "-2     "},
      {"2.5", "1.25", "", false, "3.75   ", "2.5    ", "7      "},
      // Fewer decimals when the sum needs more than seven places.
      {".00001", "99999.9", "1", false, "99999.9", "1.00001", "7      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " on " + c.ordered);
    const Adjustment change = DecodeAdjustment(Change(c.change), c.fillShipped);
    const std::optional<std::string> line =
        ChangedOrderLine(Line(c.ordered, c.remaining, "7"), change, c.fillShipped);
    ASSERT_TRUE(line);
    EXPECT_EQ(frame::GetText(*line, OrderLine::kQtyOrdered), c.newOrdered);
    EXPECT_EQ(frame::GetText(*line, OrderLine::kQtyRemaining), c.newRemaining);
    EXPECT_EQ(frame::GetText(*line, OrderLine::kQtyShipped), c.newShipped);
    EXPECT_EQ(frame::GetText(*line, OrderLine::kUnitCost), "4.1      ");
  }
  // A whole part that no longer fits: the line is not changed into another number.
  EXPECT_FALSE(
      ChangedOrderLine(Line("9999999", "1", ""), DecodeAdjustment(Change("1"), false), false));
}

TEST(ApplyingAChange, ALineMatchesOnDescriptionPriceTextTaxCodeAndAccount) {
  const Adjustment change = DecodeAdjustment(Change("1"), false);
  EXPECT_TRUE(LineMatches(Line("1", "1", ""), change));
  struct Case {
    const char* what;
    frame::FieldSpec field;
    const char* value;
  };
  // Each case differs from the matching line in a single field, so a comparison dropped from
  // LineMatches fails under its own name. "12.50" equals "12.5" as a number and must still not
  // match.
  const Case cases[] = {
      {"one character of the description", OrderLine::kDescription, "STAINLESS BOLT 1/4 INCH."},
      {"the same price written otherwise", OrderLine::kUnitPrice, "12.50"},
      {"another tax code", OrderLine::kTaxCode, "ME"},
      {"another account", OrderLine::kAccountPart2, "0001"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that differences do not pile up.
    std::string line = Line("1", "1", "");
    frame::PutText(line, c.field, c.value);
    EXPECT_FALSE(LineMatches(line, change)) << c.what;
  }
}

TEST(ApplyingAChange, ANewLineHoldsTheChangeInItsPlaces) {
  const std::string line = NewOrderLine(DecodeAdjustment(Change("-3"), true));
  ASSERT_EQ(line.size(), 130u);
  // The 106 characters are order number 5, item key 18, description 40, price 9, two quantities of
  // 7, tax code 4, account 8, shipped 7 and item type 1.
  EXPECT_EQ(line.substr(0, 106),
            "00101BOLT-SS-025       STAINLESS BOLT 1/4 INCH                 12.5     -3     -3     "
            "NH  40000000-3     S");
  // The rest, up to 130, holds fields a change does not supply, the unit cost among them; they
  // stay blank.
  EXPECT_EQ(line.substr(106), std::string(24, ' '));
  // Without the option shipped is blank, not "0".
  const std::string unshipped = NewOrderLine(DecodeAdjustment(Change("-3"), false));
  EXPECT_EQ(frame::GetText(unshipped, OrderLine::kQtyShipped), "       ");
}

TEST(ApplyingAChange, AnItemKeyOfDigitsIsPreparedAsAKey) {
  std::string record = Change("1");
  frame::PutText(record, LineChange::kItemKey, "123");
  // A key of digits alone is filled with zeros on the left to 18 characters, whereas "BOLT-SS-025"
  // in the other tests stays on the left with blanks after it.
  EXPECT_EQ(DecodeAdjustment(record, false).itemKey, "000000000000000123");
}

TEST(MissingInventory, TheItemAndItsLocationAreMadeWithTheirExactLayouts) {
  const Adjustment change = DecodeAdjustment(Change("4", "12.5"), false);
  const std::string item = NewItemRecord(change);
  ASSERT_EQ(item.size(), 150u);
  // Item key 18 and description 40 make 58 characters.
  EXPECT_EQ(item.substr(0, 58), "BOLT-SS-025       STAINLESS BOLT 1/4 INCH                 ");
  EXPECT_EQ(item.substr(58, 46), std::string(46, ' '));
  // Offset 104 is position 105. The three numbers follow one another without a gap: 105 to 108,
  // 109 to 116 and 117 to 118.
  EXPECT_EQ(item.substr(104, 14), std::string(14, '\0'));  // 4-byte 0, 8-byte 0, 2-byte 0
  EXPECT_EQ(item.substr(118, 2), "NF");
  EXPECT_EQ(item.substr(120), std::string(30, ' '));

  struct Case {
    char accountSource, taxRule;
    const char* account;
    const char* tax;
  };
  // With 'I' the account and tax code come from the change; 'C' takes the other path, which leaves
  // both fields blank.
  for (const Case& c : {Case{'I', 'I', "40000000", "NH  "}, Case{'C', 'C', "        ", "    "}}) {
    const std::string location =
        NewItemLocationRecord(change, {"NORTH", "A    ", c.accountSource, c.taxRule, 240});
    ASSERT_EQ(location.size(), 240u);
    EXPECT_EQ(location.substr(0, 28), "BOLT-SS-025       NORTHA    ");
    EXPECT_EQ(location.substr(28, 66), std::string(66, ' '));
    EXPECT_EQ(location.substr(94, 8), c.account);
    EXPECT_EQ(location.substr(102, 10), std::string(10, ' '));
    EXPECT_EQ(location.substr(112, 4), c.tax);
    EXPECT_EQ(frame::GetInt2(location, 117), 0);
    // The price text "12.5" is stored as a binary real in positions 119 to 126, right before the
    // quantities.
    EXPECT_EQ(frame::GetReal8(location, 119), 12.5);
    // Offset 126 is position 127, and 12 * 8 = 96 bytes end at position 222. A loop that ran one
    // step too far would also spoil the blanks checked last.
    EXPECT_EQ(location.substr(126, 96), std::string(96, '\0'));  // twelve 8-byte zeros
    // Read through its own field as well, to show that the committed quantity lies within the
    // zeroed stretch.
    EXPECT_EQ(frame::GetNumber(location, ItemLocation::kCommittedQty), 0);
    EXPECT_EQ(location.substr(222), std::string(18, ' '));
  }
}

TEST(AdjustmentListing, TheAmountFieldAndItsDecimalRule) {
  struct Case {
    double value;
    int width;
    bool decimalRule;
    const char* text;
  };
  // 9999.5 is just under the limit of the decimal rule and gains a second decimal. The sign of
  // -12.5 takes one of the mask's places, so the width stays 10. At width 7 the mask is "####.##".
  const Case cases[] = {
      {12.5, 10, true, "     12.50"},
      {12500, 10, true, "     12500"},  // from 10000 on: the plain text
      {9999.5, 10, true, "   9999.50"},
      {0.0004, 10, true, "          "},  // below 0.0005: blanks
      {-0.0004, 10, false, "          "},
      {-5, 10, false, "        -5"},
      {3, 10, false, "         3"},
      {.405, 10, true, "      .405"},  // three decimals: the text as it is
      {-12.5, 10, true, "    -12.50"},
      {1.5, 7, true, "   1.50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AmountField(c.value, c.width, c.decimalRule), c.text) << c.value << " in " << c.width;
  }
}

TEST(AdjustmentListing, TheLinesOfAnOrderAndOfAChange) {
  EXPECT_EQ(ListingOrderLine("00101", "JANE DOYLE"), "00101    JANE DOYLE");
  // The price stored as "12.5" is printed as "12.50": the decimal rule affects the listing only,
  // not the text that LineMatches compares.
  EXPECT_EQ(ListingChangeLine(DecodeAdjustment(Change("-5"), false)),
            "          BOLT-SS-025        STAINLESS BOLT 1/4 INCH                       12.50"
            "            -5   NH    4000-0000");
}

}  // namespace
}  // namespace so::linechanges
