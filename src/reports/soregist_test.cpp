// The order report through the report menu on whole headless stations: the demo company's
// orders 00801-00810 printed to a disk file by order number (a record manager key) and by
// order date (the index the index builder sorts), the filters, an empty range and aborts.
// The expected lines are worked out by hand from the orders of report_orders.txt and the
// demo's tax codes (NH: 5% with the bracket table on the cents, then 1% on the line and that
// tax; ENV: 1.50 a line; EX: none).
#include "reports/soregist.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/text/text.h"
#include "report_fixture.h"

namespace so::reports {
namespace {

using namespace testing;

struct OrderReportSet {
  std::string title;
  std::string begin, end;  // order numbers, or MMDDYY for the date sequences
  std::string recurring = "N", address = "Y", detail = "Y", shipped = "Y";
  std::string location, which, statuses, selected = "N";
};

// The length of a range bound of the order report's sort choice: a date's six characters
// MMDDYY, the P.O.'s 15, five for the others.
int BoundLength(int choice) {
  if (choice >= 3 && choice <= 5) return 6;
  return choice == 6 ? 15 : 5;
}

std::string OrderReportParameters(const OrderReportSet& s, int bound) {
  return Fields({{s.title, 30},
                 {s.begin, bound},
                 {s.end, bound},
                 {s.recurring, 1},
                 {s.address, 1},
                 {s.detail, 1},
                 {s.shipped, 1},
                 {s.location, 5},
                 {s.which, 5},
                 {s.statuses, 3},
                 {s.selected, 1}});
}

// The company with one stored set of the order report for sort choice `choice` (1 ORDER
// NO., 2 CUSTOMER KEY, 3 ORDER DATE, 4 REQUEST DATE, 5 CANCEL DATE, 6 CUST P.O., 7
// SALESPERSON).
ReportCompanyOptions WithSet(const OrderReportSet& set, int choice = 1) {
  ReportCompanyOptions options;
  options.sets.push_back(ParameterSet(3, choice, OrderReportParameters(set, BoundLength(choice))));
  return options;
}

OrderReportSet AllOrders() {
  OrderReportSet set;
  set.begin = "00801";
  set.end = "00899";
  return set;
}

std::vector<std::string> OrdersListed(const std::vector<std::string>& lines) {
  std::vector<std::string> orders;
  for (const std::string& line : LinesStarting(lines, "ORDER NO: ")) {
    orders.push_back(line.substr(10, 5));
  }
  return orders;
}

TEST(OrderReport, EveryOrderByOrderNumberWithItsBlockLinesAndTotals) {
  OrderReportSet set = AllOrders();
  set.title = "MY ORDERS";
  ReportCompany company(WithSet(set));
  auto station = company.Run(ToReportSet(3, 1) + kToDisk);
  EXPECT_TRUE(station->Showed("VIEW: REPORT.OUT")) << station->Dump();
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  ASSERT_GT(lines.size(), 10u);

  // The heading: the typed title with the sequence's part of the report title, centred; the
  // company and (on disk) its address; the range.
  EXPECT_EQ(lines[0],
            Columns({{1, "12/31/26"}, {54, "MY ORDERS BY: ORDER NO. "}, {125, "PAGE   1"}}));
  EXPECT_EQ(TrimRight(lines[2]), Columns({{55, "KESTROVA DEMO COMPANY"}}));
  EXPECT_EQ(TrimRight(lines[3]), Columns({{58, "120 HARBOUR ROAD"}}));
  EXPECT_EQ(lines[5], Columns({{1, "BEGINNING RANGE: 00801"}, {114, "ENDING RANGE: 00899"}}));
  EXPECT_EQ(lines[6], std::string(132, '='));

  EXPECT_EQ(OrdersListed(lines),
            (std::vector<std::string>{"00801", "00802", "00803", "00804", "00805", "00806", "00807",
                                      "00808", "00809", "00810"}));

  // Order 00807: selected, its invoice printed, paid by check; a line of the numeric item
  // (9.95 taxed 0.49 and 0.10) and a line of text.
  EXPECT_EQ(
      LinesFrom(lines, "SOLD TO:  00400", 18),
      (std::vector<std::string>{
          Columns({{1, "SOLD TO:  00400"}, {71, "SHIP TO: SEACOAST CHANDLERY"}}),
          Columns({{11, "SEACOAST CHANDLERY"}, {80, "77 OCEAN BOULEVARD"}}),
          Columns({{11, "77 OCEAN BOULEVARD"}, {80, "HAMPTON, NH 03842 USA"}}),
          Columns({{11, "HAMPTON, NH 03842 USA"}}),
          Columns({{56, "- N E W   O R D E R -"}}),
          "",
          "ORDER NO: 00807  ORDERED  : 03/15/05 BUYER : R. ALVES        LOC  : MAIN WAREHOUSE  "
          "TERMS   : NET 10 DAYS     FREIGHT  :       5.00",
          "INVOICE : 00998  REQUESTED: 03/31/05 P.O.  : PO-4415         TERR : EASTERN TERRITO "
          "FOB     : FOB ORIGIN      TAX      :       0.59",
          "B/O NO. :        CANCELLED: 06/30/05 CHK NO: 12345           SALES: MARCUS KELLER   "
          "SHIP VIA: OUR TRUCK       DISCOUNT :       0.00",
          "SELECTED: S      INVOICE  : 03/15/05 CHK AMT:      100.00    CLASS: RETAIL CUSTOMER "
          "COMMENT : 02              ORD TOTAL:      15.54",
          "STAT: Np-INVOICE PRNTD AGE: 03/25/05 COM OVRD:      25.50 " + std::string(62, ' ') +
              "===========",
          "",
          Columns({{3,
                    "ITEM-KEY            DESCRIPTION                              ORDERED "
                    "REMAINING UNIT PRICE    EXTENDED TAX  ACCOUNT"}}),
          std::string(132, '-'),
          Right("123", 18) + " " + text::Padded("GALVANIZED SHACKLE 3/8", 40) + "  " +
              Right("1", 9) + " " + Right("1", 9) + " " + Right("9.95", 10) + " " +
              Right("9.95", 11) + " NH   SALES - RETAIL",
          std::string(19, ' ') + "DELIVER AFTER 3 PM",
          std::string(132, '-'),
          "",
      }));

  // Order 00802: the name turned around its "/", three address lines of the ship-to and a
  // nine-digit ZIP code; the discount of 10% on 250.00 with blank number columns; the
  // fenders taxed at 90%, the dock lines after the discount in full: 13.60 and 6.05.
  EXPECT_EQ(LinesFrom(lines, "SOLD TO:  00300", 5),
            (std::vector<std::string>{
                Columns({{1, "SOLD TO:  00300"}, {71, "SHIP TO: PAUL LAMBERT"}}),
                Columns({{11, "PAUL LAMBERT"}, {80, "88 LAKE ROAD"}}),
                Columns({{11, "5 ELM STREET"}, {80, "BOATHOUSE"}}),
                Columns({{11, "SUITE 200"}, {80, "NORTH SHORE"}}),
                Columns({{11, "MANCHESTER, NH 03101 USA"}, {80, "MEREDITH, NH 03253-1234 USA"}}),
            }));
  const std::vector<std::string> order802 = LinesFrom(lines, "ORDER NO: 00802", 11);
  ASSERT_EQ(order802.size(), 11u);
  EXPECT_EQ(order802[0].substr(0, 44), "ORDER NO: 00802  ORDERED  : 06/15/99 BUYER :");
  EXPECT_EQ(order802[0].substr(61),
            "LOC  : NORTH BRANCH    TERMS   : NET 10 DAYS     FREIGHT  :       0.00");
  EXPECT_EQ(order802[1].substr(110), "TAX      :      19.65");
  EXPECT_EQ(order802[2].substr(0, 37), "B/O NO. : 0078   CANCELLED: 12/31/00 ");
  EXPECT_EQ(order802[2].substr(110), "DISCOUNT :     -25.00");
  EXPECT_EQ(order802[3].substr(110), "ORD TOTAL:     344.65");
  EXPECT_EQ(order802[4].substr(0, 22), "STAT: BP-ORDER PRNTD  ");
  EXPECT_EQ(order802[8], text::Padded("FENDER-L", 18) + " " +
                             text::Padded("BOAT FENDER LARGE", 40) + "  " + Right("10", 9) + " " +
                             Right("10", 9) + " " + Right("25", 10) + " " + Right("250", 11) +
                             " NH   SALES - RETAIL");
  EXPECT_EQ(order802[9], "DISCOUNT      LESS " + text::Padded("10.00% ON     250.00", 40) + "  " +
                             std::string(31, ' ') + Right("-25", 11) + "      " +
                             "    -     NOT FOUND");

  // The Canadian ship-to keeps its postal code as it is.
  EXPECT_EQ(LinesFrom(lines, "SOLD TO:  00100" + std::string(55, ' ') + "SHIP TO: 003", 4),
            (std::vector<std::string>{
                Columns({{1, "SOLD TO:  00100"}, {71, "SHIP TO: 003"}}),
                Columns({{11, "HARBOUR MARINE SUPPLY"}, {80, "HARBOUR MARINE - OTTAWA"}}),
                Columns({{11, "14 WHARF STREET"}, {80, "40 RIDEAU STREET"}}),
                Columns({{11, "PORTSMOUTH, NH 03801 USA"}, {80, "OTTAWA, ON K1N5W8 CAN"}}),
            }));

  // Grand totals: the freight of 00801 and 00807; every order's tax; the discount; the
  // orders' values with their freight.
  EXPECT_EQ(
      LinesFrom(lines, "Totals:", 6),
      (std::vector<std::string>{
          "Totals:", "    Freight:      " + Right("17.50", 11),
          "    Tax:          " + Right("55.18", 11), "    Discounts:    " + Right("-25.00", 11),
          "    Order Value:  " + Right("1379.06", 11), "    Items Listed: " + Right("10", 11)}));
}

TEST(OrderReport, AmountsOfTenMillionAndMoreKeepTheirFigures) {
  // Order 00811 of 17,900,000.00 freight and no lines, besides the ten: its block shows the
  // freight and the order total with the place of the sign; the grand totals add it to the
  // ten orders' 17.50 of freight and 1,379.06 of order value.
  ReportCompanyOptions options = WithSet(AllOrders());
  options.moreData =
      "[SOHDR]\nCustomerKey = 00200\nBillName = NORTHWIND OUTFITTERS\nOrderNumber = 00811\n"
      "OrderStatus = N\nPrintStatus = N\nOrderDate = 050105\nFreight = 17900000\n"
      "SecondAmount = 1\n";
  ReportCompany company(options);
  auto station = company.Run(ToReportSet(3, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  const std::vector<std::string> block = LinesFrom(lines, "ORDER NO: 00811", 4);
  ASSERT_EQ(block.size(), 4u) << station->Dump();
  EXPECT_EQ(block[0].substr(110), "FREIGHT  :17900000.00");
  EXPECT_EQ(block[3].substr(110), "ORD TOTAL:17900000.00");
  EXPECT_EQ(LinesFrom(lines, "    Freight:", 4),
            (std::vector<std::string>{
                "    Freight:      17900017.50", "    Tax:          " + Right("55.18", 11),
                "    Discounts:    " + Right("-25.00", 11), "    Order Value:  17901379.06"}));
}

TEST(OrderReport, FiltersChooseTheOrders) {
  struct Case {
    const char* name;
    void (*set)(OrderReportSet&);
    std::vector<std::string> orders;
  };
  const Case cases[] = {
      {"back orders", [](OrderReportSet& s) { s.which = "B"; }, {"00802", "00809"}},
      {"quotes and cancelled", [](OrderReportSet& s) { s.which = "QC"; }, {"00803", "00804"}},
      {"work order printed", [](OrderReportSet& s) { s.statuses = "P"; }, {"00802", "00806"}},
      {"invoice printed", [](OrderReportSet& s) { s.statuses = "p"; }, {"00807"}},
      {"recurring only", [](OrderReportSet& s) { s.recurring = "Y"; }, {"00807"}},
      {"selected only", [](OrderReportSet& s) { s.selected = "y"; }, {"00807"}},
      {"one location", [](OrderReportSet& s) { s.location = "NORTH"; }, {"00802", "00806"}},
      {"a range",
       [](OrderReportSet& s) {
         s.begin = "00803";
         s.end = "00805";
       },
       {"00803", "00804", "00805"}},
      {"wildcards",
       [](OrderReportSet& s) {
         s.begin = "0080?";
         s.end = "0080*";
       },
       {"00801", "00802", "00803", "00804", "00805", "00806", "00807", "00808", "00809"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrderReportSet set = AllOrders();
    c.set(set);
    ReportCompany company(WithSet(set));
    auto station = company.Run(ToReportSet(3, 1) + kToDisk);
    EXPECT_EQ(OrdersListed(company.OutputLines("REPORT.OUT")), c.orders) << station->Dump();
  }
}

// A "?" in a bound matches any character there, whether the sequence is read by a record
// manager key (ORDER NO., CUSTOMER KEY) or through the index the index builder sorts (the
// others): the index search may start before the first order that matches. The orders of
// report_orders.txt, worked out by hand from the range test: a beginning passes a field
// from the first place where the field is greater, fails it where it is less; dates compare
// as year (in its century), month, day, a bound MMDDYY with "?" in it as well.
TEST(OrderReport, APatternInABoundPicksItsOrdersWhateverTheSequence) {
  struct Case {
    int choice;
    const char* name;
    std::string begin, end;
    std::vector<std::string> orders;  // in the sequence's order
  };
  const Case cases[] = {
      // 00801-00804 have less than 5 in the last place; 00810 lies past the ending.
      {1, "ORDER NO.", "00?05", "00809", {"00805", "00806", "00807", "00808", "00809"}},
      // Customers 00100 and 00200 fall below 3 in the third place, 00500 past the ending;
      // 00300's orders in the order they were stored, then 00400's.
      {2, "CUSTOMER KEY", "?0300", "00400", {"00802", "00809", "00807"}},
      // From March 1st of any year: 01/05/00 and 02/01/00 fall before it in their year.
      {3,
       "ORDER DATE",
       "0301??",
       "123105",
       {"00801", "00802", "00805", "00806", "00807", "00808", "00809", "00810"}},
      // From the 15th of any month: 01/15/99, 03/31/05, then 04/15/05 twice by order number;
      // the 1st of a month and the blank dates of 00805 and 00810 fall before.
      {4, "REQUEST DATE", "??15??", "", {"00801", "00807", "00806", "00808"}},
      // From June of any year: 03/31/00 and the blank dates fall before; 12/31/00, then
      // 06/30/05 twice.
      {5, "CANCEL DATE", "06????", "", {"00802", "00806", "00807"}},
      // PO-4410 to PO-4412 have less than 3 in the last place; PO-4416 on lie past the
      // ending.
      {6, "CUST P.O.", "P?-4413", "PO-4415", {"00805", "00806", "00807"}},
      // JD falls below K in the second place; the MK orders by order number.
      {7, "SALESPERSON", "?K", "", {"00802", "00803", "00804", "00807", "00808", "00810"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrderReportSet set;
    set.begin = c.begin;
    set.end = c.end;
    set.detail = "N";
    ReportCompany company(WithSet(set, c.choice));
    auto station = company.Run(ToReportSet(3, c.choice) + kToDisk);
    EXPECT_EQ(OrdersListed(company.OutputLines("REPORT.OUT")), c.orders) << station->Dump();
  }
}

TEST(OrderReport, WithoutShippedItemsAnOrderShowsNoLineThatHasNothingLeft) {
  OrderReportSet set = AllOrders();
  set.shipped = "N";
  set.begin = "00805";
  set.end = "00807";
  ReportCompany company(WithSet(set));
  company.Run(ToReportSet(3, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  // The shipped order: its block, no line heading, a line total of 0.
  const std::vector<std::string> shipped = LinesFrom(lines, "ORDER NO: 00805", 7);
  EXPECT_EQ(shipped[3].substr(110), "ORD TOTAL:       0.00");
  EXPECT_EQ(shipped[5], std::string(132, '-'));
  // The text line of 00807 has no quantity left: it is left out.
  const std::vector<std::string> order807 = LinesFrom(lines, "ORDER NO: 00807", 10);
  EXPECT_EQ(order807[8].substr(0, 22), Right("123", 18) + " GAL");
  EXPECT_EQ(order807[9], std::string(132, '-'));
}

TEST(OrderReport, WithoutLineDetailOrAddressesOnlyTheBlocksPrint) {
  OrderReportSet set = AllOrders();
  set.detail = "N";
  set.address = "N";
  set.begin = "00802";
  set.end = "00802";
  ReportCompany company(WithSet(set));
  company.Run(ToReportSet(3, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  const std::vector<std::string> block = LinesFrom(lines, "SOLD TO:  00300", 12);
  EXPECT_EQ(block[2], std::string(55, ' ') + "- B A C K O R D E R -");
  EXPECT_EQ(block[9], std::string(132, '-'));
  EXPECT_EQ(block[10], "");
  EXPECT_EQ(block[11], "");
  EXPECT_EQ(block[7].substr(110), "ORD TOTAL:     344.65");  // the money all the same
}

TEST(OrderReport, ByOrderDateThroughTheIndexAcrossTheTurnOfTheCentury) {
  OrderReportSet set;
  set.begin = "010199";
  set.end = "123105";
  set.detail = "N";
  ReportCompany company(WithSet(set, 3));
  auto station = company.Run(ToReportSet(3, 3) + kToDisk);
  // The index of the ten orders: each entry the header's position, then the year, the month
  // and day and the order number.
  const std::string index = company.Output("TIM.TMP");
  ASSERT_EQ(index.size(), 10u * (4u + 11u));
  EXPECT_EQ(index.substr(4, 11), "98121500801");
  EXPECT_EQ(index.substr(9 * 15 + 4, 11), "05050100810");
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  ASSERT_GT(lines.size(), 6u) << station->Dump();
  EXPECT_EQ(lines[0],
            Columns({{1, "12/31/26"}, {52, "ORDER REPORT BY: ORDER DATE"}, {125, "PAGE   1"}}));
  EXPECT_EQ(lines[5], Columns({{1, "BEGINNING RANGE: 01/01/99"}, {111, "ENDING RANGE: 12/31/05"}}));
  // By date: 1999, then 2000 and 2005; 00801 of 1998 lies before the range. Of one date the
  // order numbers follow one another.
  EXPECT_EQ(OrdersListed(lines),
            (std::vector<std::string>{"00802", "00803", "00804", "00805", "00806", "00807", "00808",
                                      "00809", "00810"}));
  EXPECT_EQ(LinesStarting(lines, "    Tax:")[0], "    Tax:                49.45");
}

TEST(OrderReport, AnOrderAnotherStationChangedAfterTheIndexWasBuiltEndsNothingButItself) {
  // Between the index builder and the report another station changes order 00803 (01/05/00,
  // the third entry): the index still has it where its old date sorted it.
  struct Case {
    const char* change;
    std::function<void(entry::testing::OtherStation&)> apply;
  };
  const std::vector<Case> cases = {
      // Removed (a purge there): its entry leads to no record.
      {"removed", [](auto& other) { EXPECT_EQ(other.Delete(), 0); }},
      // Dated 12/31/26, past the range's end: no longer in range, but the orders after it
      // still are.
      {"redated",
       [](auto& other) {
         other.Record().replace(records::OrderHeader::kOrderDate.position - 1, 6, "123126");
         EXPECT_EQ(other.Update(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    OrderReportSet set;
    set.begin = "010198";
    set.end = "123105";
    set.detail = "N";
    ReportCompany company(WithSet(set, 3));
    company.Company().Programs().Add("SOREGIST", [&company, &c](rt::Station& s) {
      auto other = company.Company().Other("SOHDR");
      EXPECT_EQ(other->Read("00803", true), 0);
      c.apply(*other);
      other.reset();
      OrderReport(s).Run();
    });
    auto station = company.Run(ToReportSet(3, 3) + kToDisk);
    EXPECT_TRUE(station->Showed("VIEW: REPORT.OUT")) << station->Dump();
    EXPECT_EQ(OrdersListed(company.OutputLines("REPORT.OUT")),
              (std::vector<std::string>{"00801", "00802", "00804", "00805", "00806", "00807",
                                        "00808", "00809", "00810"}));
  }
}

TEST(OrderReport, AnEmptyRangeSaysSoAndGoesBackToTheReportMenu) {
  OrderReportSet set = AllOrders();
  set.which = "b";  // the letters as typed: a lower-case one matches no order
  ReportCompany company(WithSet(set));
  auto station = company.Run(ToReportSet(3, 1) + kToDisk + "{Esc}");
  EXPECT_TRUE(station->Showed("NO ITEMS WITHIN SPECIFIED RANGE")) << station->Dump();
  EXPECT_TRUE(station->Showed("<Esc> = Re-enter Selections"));
  // Esc: the report menu's sequence list again.
  EXPECT_NE(station->Dump().find("SEQUENCE BY:"), std::string::npos) << station->Dump();
  EXPECT_EQ(company.Output("REPORT.OUT"), "");
}

TEST(OrderReport, AnAbortOnThePrinterGoesBackToTheReportMenuOnTheScreenToTheViewer) {
  {
    ReportCompany company(WithSet(AllOrders()));
    // Esc at once: the check after the first heading asks; Enter takes the default Y.
    auto station = company.Run(ToReportSet(3, 1) + kToPrinter + "{Esc}{Enter}");
    EXPECT_TRUE(station->Showed("Abort Print? (Y/N) Y")) << station->Dump();
    EXPECT_NE(station->Dump().find("SEQUENCE BY:"), std::string::npos) << station->Dump();
    const std::vector<std::string> lines = company.OutputLines("PRINTER.OUT");
    // The heading of 7 lines, then no order: the closing codes and the page fed out once,
    // 66 - 7 empty lines.
    ASSERT_EQ(lines.size(), 7u + (66u - 7u) + 1u);
    EXPECT_EQ(lines[7].substr(0, 6), std::string("\x1b@\0\0\0\0", 6));
    EXPECT_TRUE(LinesStarting(lines, "SOLD TO:").empty());
  }
  {
    ReportCompany company(WithSet(AllOrders()));
    auto station = company.Run(ToReportSet(3, 1) + kToScreen + "{Esc}{Enter}");
    EXPECT_TRUE(station->Showed("VIEW: SCRN.TMP")) << station->Dump();
  }
}

}  // namespace
}  // namespace so::reports
