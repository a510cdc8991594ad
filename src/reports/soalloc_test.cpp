// The inventory commitment report through the report menu on whole headless stations, over
// the demo company's orders 00801-00810 and its items' quantities at each location. The
// expected lines are worked out by hand from report_orders.txt and orders.txt.
#include "reports/soalloc.h"

#include <gtest/gtest.h>

#include "platform/text/text.h"
#include "report_fixture.h"

namespace so::reports {
namespace {

using namespace testing;

// A stored set of the commitment report: item bounds, the second level's bounds (order
// numbers, or dates MMDDYY for the date sequences), the location and the detail answer.
ReportCompanyOptions CommitmentSet(int choice, const std::string& location,
                                   const std::string& detail, const std::string& secondBegin = "",
                                   const std::string& secondEnd = "") {
  const bool dates = choice != 1 && choice != 4;
  const int second = dates ? 6 : 5;
  ReportCompanyOptions options;
  options.sets.push_back(ParameterSet(2, choice,
                                      Fields({{"", 18},
                                              {"", 18},
                                              {secondBegin, second},
                                              {secondEnd, second},
                                              {location, 5},
                                              {detail, 1}})));
  return options;
}

// The item line of the report: key and description, average cost, the five quantities, the
// order value and the committed value.
std::string ItemLine(const std::string& key, const std::string& description,
                     const std::string& cost, std::initializer_list<const char*> quantities,
                     const std::string& orderValue, const std::string& committedValue) {
  std::string line =
      text::Padded(key, 18) + " " + text::Padded(description, 30) + " " + Right(cost, 10) + " ";
  for (const char* quantity : quantities) line += Right(quantity, 9) + " ";
  return line + Right(orderValue, 10) + " " + Right(committedValue, 10);
}

std::string DetailLine(const std::string& order, const std::string& name, const std::string& po,
                       const std::string& orderDate, const std::string& secondDate,
                       const std::string& quantity, const std::string& price,
                       const std::string& extension) {
  return std::string(13, ' ') + order + " " + text::Padded(name, 30) + " " + text::Padded(po, 15) +
         " " + orderDate + "   " + secondDate + Right(quantity, 10) + " " + Right(price, 10) + " " +
         Right(extension, 10);
}

const std::string kRule = std::string(12, ' ') + std::string(105, '-');

TEST(CommitmentReport, TheItemsOfOneLocationWithTheOrdersThatCommitThem) {
  ReportCompany company(CommitmentSet(1, "MAIN", "Y"));
  auto station = company.Run(ToReportSet(2, 1) + kToDisk);
  EXPECT_TRUE(station->Showed("VIEW: REPORT.OUT")) << station->Dump();
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(TrimRight(lines[5]), "BEGINNING RANGE: <FIRST>" + std::string(20, ' ') +
                                     "FROM ORDER NO. <FIRST> TO ORDER NO. <LAST>" +
                                     std::string(26, ' ') + "ENDING RANGE: <LAST>");
  EXPECT_EQ(lines[7], "LOCATION: MAIN  - MAIN WAREHOUSE" + std::string(31, ' ') +
                          "--------- ACTUAL QUANTITY ----------   --------- REPORTED ----------");
  EXPECT_EQ(lines[8].substr(0, 40), "ITEM-KEY                     DESCRIPTION");

  // The numeric item: three orders of one each at 9.95; its cost of 0.333 a piece carried
  // in cents from order to order: 0.33, 0.66, 0.99. The quote (00803) and the order without
  // a location (00810) commit nothing here.
  EXPECT_EQ(LinesFrom(lines, "000000000000000123", 9),
            (std::vector<std::string>{
                ItemLine("000000000000000123", "GALVANIZED SHACKLE 3/8", ".333",
                         {"50", "3", "20", "47", "3"}, "29.85", "0.99"),
                "",
                std::string(13, ' ') +
                    "ORDER CUSTOMER                       PO No.         ORDER DATE REQ. DATE "
                    "COMMITTED UNIT PRICE   EXTENDED",
                kRule,
                DetailLine("00807", "SEACOAST CHANDLERY", "PO-4415", "03/15/05", "03/31/05", "1",
                           "9.95", "9.95"),
                DetailLine("00808", "NORTHWIND OUTFITTERS", "PO-4416", "04/01/05", "04/15/05", "1",
                           "9.95", "9.95"),
                DetailLine("00809", "GRANITE STATE HARDWARE", "PO-4417", "04/15/05", "05/01/05",
                           "1", "9.95", "9.95"),
                kRule,
                "",
            }));
  EXPECT_EQ(LinesFrom(lines, "BOLT-SS-025", 1)[0],
            ItemLine("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".21",
                     {"5000", "400", "0", "4600", "100"}, "45.00", "21.00"));
  // A cancelled order with quantities open commits them.
  EXPECT_EQ(LinesFrom(lines, "PAINT-AF-GAL", 1)[0],
            ItemLine("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "41", {"64", "0", "0", "64", "4"},
                     "319.80", "164.00"));
  // Items whose lines have nothing left, or are quotes only, are not listed.
  EXPECT_TRUE(LinesFrom(lines, "FENDER-M", 1).empty());
  EXPECT_TRUE(LinesFrom(lines, "WINCH-200", 1).empty());
  EXPECT_EQ(LinesFrom(lines, "Totals:", 5),
            (std::vector<std::string>{
                "Totals:", "    Items Committed:              " + Right("109.00", 11),
                "    Cost of Committed Items:      " + Right("208.79", 11),
                "    Sales Value of Listed Orders: " + Right("444.63", 11),
                "    Items Listed:                 " + Right("4", 11)}));
}

TEST(CommitmentReport, AnOrdersDiscountTakesItsShareOfTheLinesAboveIt) {
  // The north branch, here with quantities of the large fender too: the back order 00802
  // with its 10% discount line below the fenders and above the rope. 10 fenders at 25.00
  // extend to 225.00; the 5 ropes at 20.00 after the discount line to 100.00, as the order's
  // own total has them (250.00 - 25.00 + 100.00). And 00806's bolts. Without detail each item
  // is its line and an empty line.
  ReportCompanyOptions options = CommitmentSet(1, "NORTH", "N");
  options.moreData =
      "[IVLOC]\nItemKey = FENDER-L\nLocation = NORTH\nPriceCode = HW\nLedgerAccount = "
      "40000000\nItemTaxCode = NH\nListPrice = 26.00\nCostA = 10.10\nOnHandQty = 8\n";
  ReportCompany company(options);
  company.Run(ToReportSet(2, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  EXPECT_EQ(lines[7].substr(0, 32), "LOCATION: NORTH - NORTH BRANCH  ");
  EXPECT_EQ(LinesFrom(lines, "BOLT-SS-025", 5),
            (std::vector<std::string>{
                ItemLine("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".21",
                         {"800", "0", "0", "800", "200"}, "98.00", "42.00"),
                "",
                ItemLine("FENDER-L", "BOAT FENDER LARGE", "10.1", {"8", "0", "0", "8", "10"},
                         "225.00", "101.00"),
                "",
                ItemLine("ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "11.4",
                         {"40", "0", "0", "40", "5"}, "100.00", "57.00"),
            }));
  EXPECT_EQ(LinesFrom(lines, "    Items Listed:", 1)[0],
            "    Items Listed:                 " + Right("3", 11));
}

TEST(CommitmentReport, ASecondLevelOfDatesChoosesTheOrders) {
  // By request date from 01/01/05 to 04/30/05: 00807 and 00808, not 00809 (05/01/05).
  {
    ReportCompany company(CommitmentSet(2, "MAIN", "Y", "010105", "043005"));
    company.Run(ToReportSet(2, 2) + kToDisk);
    const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
    EXPECT_NE(lines[5].find("FROM 01/01/05 TO 04/30/05"), std::string::npos) << lines[5];
    const std::vector<std::string> item = LinesFrom(lines, "000000000000000123", 7);
    ASSERT_EQ(item.size(), 7u);
    EXPECT_EQ(item[4].substr(13, 5), "00807");
    EXPECT_EQ(item[5].substr(13, 5), "00808");
    EXPECT_EQ(item[6], kRule);
    EXPECT_TRUE(LinesFrom(lines, "BOLT-SS-025", 1).empty());  // 00801 was requested in 1999
  }
  // By cancel date: the heading and the second date are the cancel date's.
  {
    ReportCompany company(CommitmentSet(3, "MAIN", "Y"));
    company.Run(ToReportSet(2, 3) + kToDisk);
    const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
    const std::vector<std::string> item = LinesFrom(lines, "000000000000000123", 5);
    ASSERT_EQ(item.size(), 5u);
    EXPECT_NE(item[2].find("ORDER DATE CNCL DATE"), std::string::npos) << item[2];
    EXPECT_EQ(item[4], DetailLine("00807", "SEACOAST CHANDLERY", "PO-4415", "03/15/05", "06/30/05",
                                  "1", "9.95", "9.95"));
  }
}

TEST(CommitmentReport, ALocationWithoutCommitmentsSaysSo) {
  // (An Esc typed ahead would be taken by the look for an abort at each item.)
  ReportCompany company(CommitmentSet(1, "WEST", "Y"));
  auto station = company.Run(ToReportSet(2, 1) + kToDisk);
  EXPECT_TRUE(station->Showed("NO ITEMS WITHIN SPECIFIED RANGE")) << station->Dump();
  EXPECT_TRUE(station->Showed("<Esc> = Re-enter Selections"));
  EXPECT_EQ(company.Output("REPORT.OUT"), "");
}

}  // namespace
}  // namespace so::reports
