/*
 * Pins the recap's text to the exact column: the customer name, the detail line laid into its
 * mask, and the totals. Expected strings are written out with their blanks, since a shifted column
 * would still look plausible on paper.
 */
#include "purge/recap.h"

#include <gtest/gtest.h>

#include "frame/record_layout.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::OrderHeader;

TEST(PurgeRecap, ALastSlashFirstNameIsPrintedFirstNameFirst) {
  struct Case {
    const char* billName;
    const char* shown;
  };
  // The last name turns into 31 characters, one more than the width, and so loses its final "E".
  const Case cases[] = {
      {"HARBOUR MARINE SUPPLY", "HARBOUR MARINE SUPPLY"},
      {"SMITH/JOHN", "JOHN SMITH"},
      {"SMITH/JOHN Q.", "JOHN Q. SMITH"},
      {"VAN DER BERG/ANNA MARIA", "ANNA MARIA VAN DER BERG"},
      {"/CHER", "CHER "},
      {"WORTHINGTON-SMYTHE/ALEXANDRA JO", "ALEXANDRA JO WORTHINGTON-SMYTH"},
  };
  for (const Case& c : cases) {
    std::string expected = c.shown;
    // Padding the expected name makes the comparison check the fixed width too.
    expected.resize(30, ' ');
    EXPECT_EQ(RecapCustomerName(c.billName), expected) << c.billName;
  }
}

TEST(PurgeRecap, TheDetailLineLaysTheOrderIntoTheMask) {
  std::string header = OrderHeader::kLayout.BlankRecord();
  frame::PutText(header, OrderHeader::kOrderNumber, "00901");
  frame::PutText(header, OrderHeader::kOrderDate, "123199");
  frame::PutText(header, OrderHeader::kBillName, "SMITH/JOHN");
  const std::string line = RecapDetailLine(header, PurgeReason::kCancelled);
  // Columns 8-12 the order, 14-44 the name, 46-53 the date, 58-71 the reason.
  EXPECT_EQ(line, std::string(7, ' ') + "00901 " + "JOHN SMITH" + std::string(21, ' ') + " " +
                      "12/31/99    " + "CANCELLED     ");
  // The name field is 31 wide and the reason field 14, each one more than its text, so both end in
  // a blank.
  EXPECT_EQ(line.size(), 71u);
  frame::PutText(header, OrderHeader::kBillName, "HARBOUR MARINE SUPPLY");
  EXPECT_EQ(RecapDetailLine(header, PurgeReason::kFullyShipped).substr(7),
            "00901 HARBOUR MARINE SUPPLY           12/31/99    FULLY SHIPPED ");
}

TEST(PurgeRecap, TheTotalsCountTheOrdersPurged) {
  EXPECT_EQ(RecapTotalLines(3),
            (std::vector<std::string>{"", "Totals:", "    Orders Purged:      3"}));
  // Five digits fill the count mask, leaving its leading blank.
  EXPECT_EQ(RecapTotalLines(12345).back(), "    Orders Purged:  12345");
}

}  // namespace
}  // namespace so::purge
