// Order selection through its real screens: the demo company with its orders, the menu's
// ORDER SELECTION item, and key scripts typed into the order, line and serial screens.
// Amounts are worked by hand from the demo's orders (demo/data/selection.txt).
#include <gtest/gtest.h>

#include <span>

#include "selection/selection_common.h"
#include "sopick_fixture.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using testing::At;
using testing::Inquire;
using testing::kToSelection;
using testing::SelectionCompany;
using testing::Text;

// A screen row of `width` columns with texts at their columns.
std::string Row(std::initializer_list<std::pair<int, std::string>> texts, int width = 80) {
  std::string row(static_cast<std::size_t>(width), ' ');
  for (const auto& [column, text] : texts) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return row;
}

std::string StatusLine(const std::string& status, const std::string& freight) {
  std::string line = " STATUS : " + status;
  line.resize(10 + 23 + 11, ' ');
  return line + "FREIGHT         : " + std::string(13 - freight.size(), ' ') + freight + "  ";
}

std::string TotalLine(const std::string& selection, const std::string& total) {
  std::string line = std::string(10, ' ') + selection;
  line.resize(10 + 23 + 11, ' ');
  return line + "FULL ORDER TOTAL: " + std::string(13 - total.size(), ' ') + total + "  ";
}

TEST(SelectionCommands, InquireOnAnEmptyScreenShowsTheFirstOrderWithItsMoneyAndPayment) {
  // Order 00501: ten fenders at 25.00, taxed 5.5% at 90% (the discount's fraction is 0.10):
  // 250 x 0.055 x 0.9 = 12.375, 12.38. The discount line: -10% of 250.00 = -25.00, no tax.
  // The dock lines after it: the two stored as shipped at 20.00 = 40.00, taxed in full 2.20.
  // Order total 250 - 25 + 40 + 12.38 + 2.20 = 279.58; with the freight of 12.50, 292.08.
  // The first of its customer's two on-account payments for it: 04410 of 100.00.
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + "{F1}");
  station->Run();
  EXPECT_EQ(At(*station, 7, 18, 5), "00501") << station->Dump();
  EXPECT_EQ(At(*station, 8, 18, 5), "00100");
  EXPECT_EQ(At(*station, 9, 18, 22), "HARBOUR MARINE SUPPLY ");
  EXPECT_EQ(At(*station, 13, 18, 17), "1     UPS GROUND ");
  EXPECT_EQ(At(*station, 14, 18, 5), "12.5 ");
  EXPECT_EQ(At(*station, 12, 18, 8), "  /  /  ");  // no ship date yet
  EXPECT_EQ(At(*station, 9, 66, 2), "1 ");         // one label, back order: the defaults
  EXPECT_EQ(At(*station, 10, 66, 1), "Y");
  EXPECT_EQ(At(*station, 11, 66, 5), "04410");
  EXPECT_EQ(At(*station, 12, 66, 4), "100 ");
  EXPECT_EQ(At(*station, 22, 2, 77), StatusLine("NN", "12.50"));
  EXPECT_EQ(At(*station, 23, 2, 77), TotalLine("UNSELECTED", "292.08"));
}

// A command script: the order on screen at its end, and a message shown on the way.
struct CommandCase {
  std::string keys;
  std::string order;
  std::string message;
};

void ExpectCommands(SelectionCompany& company, std::span<const CommandCase> cases) {
  for (const CommandCase& c : cases) {
    auto station = company.Station(std::string(kToSelection) + c.keys);
    station->Run();
    EXPECT_EQ(At(*station, 7, 18, 5), c.order) << c.keys << "\n" << station->Dump();
    if (!c.message.empty()) {
      EXPECT_TRUE(station->Showed(c.message)) << c.keys;
    }
  }
}

TEST(SelectionCommands, NextAndPriorStepThroughTheKeyOfTheLastInquiry) {
  // By customer (key 1): 00100 has 00501 and 00506, 00200 has 00502 and 00505, 00300 has
  // 00503 and 00504. By number (key 0) 00501 to 00506.
  SelectionCompany company;
  const std::string byCustomer200 = "{F2}{Enter}200{Enter}{F1}";
  const CommandCase cases[] = {
      {byCustomer200, "00502", ""},
      {byCustomer200 + "{Alt+N}{F1}", "00505", ""},
      // On past the customer's orders, in the customer key.
      {byCustomer200 + "{Alt+N}{F1}{Alt+N}{F1}", "00503", ""},
      {byCustomer200 + "{Alt+N}{F1}{Alt+P}{F1}", "00502", ""},
      {byCustomer200 + "{Alt+P}{F1}", "00506", ""},
      {"{F2}{Enter}300{Enter}{F1}{Alt+N}{F1}{Alt+N}{F1}{Enter}", "00504",
       "   END OF KEY - 'CUSTOMER'"},
      {"{F2}{Enter}100{Enter}{F1}{Alt+P}{F1}{Enter}", "00501", "   START OF KEY - 'CUSTOMER'"},
      // By the name: the first customer whose name begins with what is typed (Down reaches
      // the name without the check of the blank number).
      {"{F2}{Enter}{Down}NORTH{Enter}{F1}", "00502", ""},
      {Inquire("00505") + "{Alt+P}{F1}", "00504", ""},
      {Inquire("00506") + "{Alt+N}{F1}{Enter}", "00506", "   END OF KEY - 'ORDER NO.'"},
  };
  ExpectCommands(company, cases);
}

TEST(SelectionCommands, FirstLastAndTheMessagesOfAKeyThatFindsNothing) {
  SelectionCompany company;
  const CommandCase cases[] = {
      {Inquire("00503") + "{Alt+L}{F1}", "00506", ""},
      {Inquire("00503") + "{Alt+F}{F1}", "00501", ""},
      {Inquire("00999") + "{Enter}", "00999", "RECORD NOT FOUND"},
      // A customer typed that has no order.
      {"{F2}{Enter}400{Enter}{F1}{Enter}", "     ", "RECORD NOT FOUND"},
      {"{Alt+N}{F1}{Enter}", "     ", "NO KEY GIVEN"},
  };
  ExpectCommands(company, cases);
}

TEST(SelectionCommands, TheStatusLinesNameEveryStatusAndTheSelection) {
  SelectionCompany company;
  std::string unknown = company.Header("00504");
  frame::PutText(unknown, OrderHeader::kOrderNumber, "00599");
  frame::PutText(unknown, OrderHeader::kOrderStatus, "X");
  frame::PutText(unknown, OrderHeader::kPrintStatus, "Y");
  company.Insert("SOHDR", unknown);
  struct Case {
    const char* order;
    const char* status;
    const char* selection;
    const char* total;
  };
  // 00506: a winch at 389.00 and two gallons of paint at 79.95, tax exempt: 548.90.
  const Case cases[] = {{"00505", "C - CANCELED", "UNSELECTED", "0.00"},
                        {"00506", "Np", "SELECTED", "548.90"},
                        {"00599", "UNKNOWN  ", "UNSELECTED", "0.00"}};
  for (const Case& c : cases) {
    auto station = company.Station(std::string(kToSelection) + Inquire(c.order));
    station->Run();
    EXPECT_EQ(At(*station, 22, 2, 77), StatusLine(c.status, "0.00")) << c.order << station->Dump();
    EXPECT_EQ(At(*station, 23, 2, 77), TotalLine(c.selection, c.total)) << c.order;
  }
}

TEST(SelectionCommands, AfterSelectOrUnselectTheTotalsAreThoseOfTheOrderAsWritten) {
  // Order 00501 loads with the dock lines' stored two shipped (292.08, above); the line screen
  // offers all five. Selected so: the fenders 250.00 and their tax 12.38 as before, the
  // discount -10% of the 250.00 written as its base, -25.00, five dock lines 100.00 taxed in
  // full 5.50; with the freight 12.50: 250 - 25 + 100 + 12.38 + 5.50 + 12.50 = 355.38.
  // Unselected after three dock lines are typed: 60.00 taxed 3.30, so 313.18.
  struct Case {
    std::string keys;
    const char* selection;
    const char* total;
  };
  const Case cases[] = {
      {Inquire("00501") + testing::kSelectSignOnDate, "SELECTED", "355.38"},
      {Inquire("00501") + testing::kSelectSignOnDate + "{Alt+2}{Down}{Down}3{Alt+1}{Alt+U}{F1}",
       "UNSELECTED", "313.18"},
  };
  for (const Case& c : cases) {
    SelectionCompany company;
    auto station = company.Station(std::string(kToSelection) + c.keys);
    station->Run();
    EXPECT_EQ(At(*station, 23, 2, 77), TotalLine(c.selection, c.total)) << c.keys << "\n"
                                                                        << station->Dump();
    // The same order read again shows the same money.
    auto again = company.Station(std::string(kToSelection) + Inquire("00501"));
    again->Run();
    EXPECT_EQ(At(*again, 23, 2, 77), TotalLine(c.selection, c.total)) << c.keys;
  }
}

TEST(SelectionCommands, AnOrderEnteredInOrderEntryShowsTheSameMoneyThere) {
  // Customer 00100, tax code NH: 5% with the bracket table on the cents, then 1% on the line
  // and that tax. 200 bolts at the break price .41 = 82.00 and 3 fenders at 18.50 = 55.50,
  // taxed at 90% for the discount line of 10% under them: bolts 3.69 + (0.77 + 0.01) = 4.47,
  // fenders (2.48 + 0.02) + 0.52 = 3.02; the discount -13.75 of 137.50; then 4 dock lines at
  // 19.99 = 79.96 taxed in full (3.95 + 0.04) + (0.83 + 0.01) = 4.83. 203.71 + 12.32 = 216.03.
  // Selected with 150 bolts shipped (61.50: (2.75 + 0.02) + 0.58 = 3.35), the discount
  // -11.70 of 117.00: 185.26 + 11.20 = 196.46.
  SelectionCompany company;
  const std::string lines =
      "{Alt+2}BOLT-SS-025{Enter}200{Enter}{Enter}{Enter}{Enter}{Enter}{Down}"
      "FENDER-M{Enter}3{Enter}{Enter}{Enter}{Enter}{Enter}{F6}10{Enter}{Down}"
      "ROPE-NYL-50{Enter}4{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}";
  std::string entered;
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(entry::testing::kOrderFor100) + lines},
      {[&] { entered = entry::testing::BoxFigure(*station, 23, "ORDER TOTAL: "); },
       "{F1}{Esc}" + std::string(kToSelection) + Inquire("00101")},
      {[&] {
         EXPECT_EQ(At(*station, 23, 2, 77), TotalLine("UNSELECTED", "216.03")) << station->Dump();
       },
       "{Alt+2}150{Alt+1}" + std::string(testing::kSelectSignOnDate)},
  });
  station->Run();
  EXPECT_EQ(entered, "216.03");
  EXPECT_EQ(At(*station, 23, 2, 77), TotalLine("SELECTED", "196.46")) << station->Dump();
}

TEST(SelectionScreens, TheLineScreenOffersTheRemainingQuantityAndOnlyTheShippedColumn) {
  // The dock lines ship 2 as stored (the totals above) but the fill-shipped option offers all
  // five; the cursor visits the shipped column only: typed characters land there.
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + "{F1}{Alt+2}{Down}{Down}4{Left}{Up}");
  station->Run();
  EXPECT_EQ(At(*station, 1, 72, 7), "PAGE 01") << station->Dump();
  EXPECT_EQ(At(*station, 5, 1, 80),
            Row({{1, "FENDER-L"}, {20, "BOAT FENDER LARGE"}, {56, "25"}, {66, "10"}, {74, "10"}}));
  EXPECT_EQ(At(*station, 6, 1, 80), Row({{1, "DISCOUNT      LESS"}, {20, "10.00% ON     250.00"}}));
  EXPECT_EQ(
      At(*station, 7, 1, 80),
      Row({{1, "ROPE-NYL-50"}, {20, "NYLON DOCK LINE 50 FT"}, {56, "20"}, {66, "5"}, {74, "4"}}));
  EXPECT_EQ(At(*station, 21, 2, 31), "CUST: HARBOUR MARINE SUPPLY    ");
  EXPECT_EQ(At(*station, 22, 2, 12), "ORDER: 00501");
  EXPECT_EQ(At(*station, 21, 57, 23), "FREIGHT:          12.50");
}

TEST(SelectionScreens, TheShipViaCodeBrowsesTheShipViaRecordsOnly) {
  // The defaults file holds terms, FOB codes and bracket tables too; F7 and F8 pass them over.
  SelectionCompany company;
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {{"{F8}", "2     OUR TRUCK   "},
                        {"{F8}{F8}{F8}", "4     PICK-UP     "},
                        {"{F8}{F8}{F8}{F8}", "1     UPS GROUND  "},
                        {"{F7}", "4     PICK-UP     "},
                        {"3{Enter}", "3     FREIGHT     "}};
  for (const Case& c : cases) {
    // Down moves on without the checks: from the order number to the ship-via code.
    auto station =
        company.Station(std::string(kToSelection) + Inquire("00501") + "{Down*6}" + c.keys);
    station->Run();
    EXPECT_EQ(At(*station, 13, 18, 18), c.shown) << c.keys << "\n" << station->Dump();
  }
}

TEST(SelectionScreens, AnActionChosenOnAGridShowsOnTheOrderScreenAndLeavesTheRowsAlone) {
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + "{F1}{Alt+2}{Alt+U}{Alt+1}");
  station->Run();
  const SelectionCommon& block = station->Station().Block<SelectionCommon>();
  EXPECT_EQ(block.Rows[1][0], 'U') << station->Dump();
  EXPECT_EQ(block.ActionChoice, 2);
  auto grid = company.Station(std::string(kToSelection) + "{F1}{Alt+2}{Alt+U}");
  grid->Run();
  EXPECT_EQ(At(*grid, 5, 1, 18), "FENDER-L          ") << grid->Dump();
}

TEST(SelectionScreens, ThirtyOneLinesMakeThreePagesAndPgDnOpensABlankOne) {
  SelectionCompany company;
  auto station =
      company.Station(std::string(kToSelection) + Inquire("00503") + "{Alt+2}{PgDn}{PgDn}");
  station->Run();
  EXPECT_EQ(At(*station, 1, 72, 7), "PAGE 03") << station->Dump();
  EXPECT_EQ(At(*station, 5, 20, 28), "BOAT FENDER MEDIUM - LINE 31");
  for (int row = 6; row <= 19; ++row) EXPECT_EQ(At(*station, row, 1, 80), std::string(80, ' '));

  auto more = company.Station(std::string(kToSelection) + Inquire("00503") +
                              "{Alt+2}{PgDn}{PgDn}{PgDn}7{Home}");
  more->Run();
  EXPECT_EQ(At(*more, 1, 72, 7), "PAGE 04") << more->Dump();
  EXPECT_EQ(At(*more, 5, 74, 7), "7      ");
}

TEST(SelectionScreens, TheSerialScreenFollowsTheShippedQuantities) {
  SelectionCompany company;
  struct Case {
    std::string lines;  // keys on the line screen
    std::vector<std::string> rows;
  };
  const std::string winch = Row({{5, "WINCH-200"}, {49, "1"}}, 55);
  const std::string paint3 = Row({{5, "PAINT-AF-GAL"}, {49, "3"}}, 55);
  const std::string blank(55, ' ');
  const Case cases[] = {
      // Two winches sold by serial number, three gallons of paint as one lot.
      {"", {winch, winch, paint3, blank}},
      // No winch shipped: no entry for it.
      {"0{Enter}", {paint3, blank}},
      {"1{Enter}5{Enter}", {winch, Row({{5, "PAINT-AF-GAL"}, {49, "5"}}, 55), blank}},
  };
  for (const Case& c : cases) {
    auto station = company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+2}" +
                                   c.lines + "{Alt+3}");
    station->Run();
    for (std::size_t n = 0; n < c.rows.size(); ++n) {
      EXPECT_EQ(At(*station, 5 + static_cast<int>(n), 1, 55), c.rows[n])
          << c.lines << " row " << n + 1 << "\n"
          << station->Dump();
    }
  }
}

TEST(SelectionScreens, SixteenEntriesMakeTwoPages) {
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") +
                                 "{Alt+2}15{Enter}{Alt+3}{PgDn}");
  station->Run();
  EXPECT_EQ(At(*station, 1, 72, 7), "PAGE 02") << station->Dump();
  EXPECT_EQ(At(*station, 5, 5, 18), "PAINT-AF-GAL      ");
  for (int row = 6; row <= 19; ++row) EXPECT_EQ(At(*station, row, 1, 79), std::string(79, ' '));
}

TEST(SelectionScreens, AnOrderWithoutLinesShowsOneBlankSerialPage) {
  // After an order with serial lines: nothing of its lines reaches the serial list.
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+3}{Alt+1}" +
                                 Inquire("00504") + "{Alt+3}");
  station->Run();
  EXPECT_EQ(At(*station, 1, 72, 7), "PAGE 01") << station->Dump();
  for (int row = 5; row <= 19; ++row) EXPECT_EQ(At(*station, row, 1, 79), std::string(79, ' '));
}

TEST(SelectionSerials, BrowsingWrapsWithinTheItemAndEnterLooksTheNumberUp) {
  // The winch's numbers are W200-1001 to W200-1006; the mooring kit holds W200-1003 too, and
  // its record comes first under that number.
  SelectionCompany company;
  struct Case {
    std::string keys;  // on the serial screen, the cursor on row 1's serial column
    std::string row1, row2, quantity;
  };
  const Case cases[] = {
      {"{F8}", "W200-1006", "", "SERIAL/LOT QTY:  1     "},
      {"{F8}{F8}", "W200-1001", "", ""},
      {"{F8}{F8}{F8}", "W200-1002", "", ""},
      {"{F7}", "W200-1001", "", ""},
      {"{F7}{F7}", "W200-1006", "", ""},
      {"W200-1003{Enter}", "W200-1003", "", ""},
      // Not a winch number: refused, the cursor stays and the next characters go there.
      {"LOT-2207{Enter}X", "X", "", ""},
      // F3 takes the number of the row above.
      {"W200-1004{Enter}{Enter}{F3}", "W200-1004", "W200-1004", ""},
  };
  for (const Case& c : cases) {
    auto station =
        company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+3}" + c.keys);
    station->Run();
    EXPECT_EQ(At(*station, 5, 26, 20), c.row1 + std::string(20 - c.row1.size(), ' '))
        << c.keys << "\n"
        << station->Dump();
    EXPECT_EQ(At(*station, 6, 26, 20), c.row2 + std::string(20 - c.row2.size(), ' ')) << c.keys;
    if (!c.quantity.empty()) {
      EXPECT_EQ(At(*station, 23, 1, 23), c.quantity) << c.keys;
    }
  }
}

TEST(SelectionSerials, SelectRefusesAnOrderWhoseSerialNumbersAreNotAllFilledIn) {
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") +
                                 "{Alt+3}{F8}{Alt+1}{Alt+S}{Enter}{Enter}{Enter}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("SERIAL #'S NOT FILLED IN")) << station->Dump();
  EXPECT_EQ(Text(company.Header("00502"), OrderHeader::kSelectFlag), "");
  EXPECT_TRUE(company.Serials("00502").empty());
}

TEST(SelectionSerials, ShippedQuantitiesNeedingMoreEntriesThanTheSerialScreenHoldsAreRefused) {
  // The serial screen numbers its pages in two digits: 99 pages of 15 rows, 1485 entries.
  // 00502's paint is one lot entry, so 1484 winches fill the screen and 1485 are one too many.
  constexpr char kTooMany[] = "MORE THAN 1485 SERIAL #'S - LOWER QTY SHP";
  const std::string lineScreen = "ORDER SELECTION - SHIPPED QUANTITIES";
  struct Case {
    std::string keys;  // on the line screen of 00502, the cursor on the winches' row
    bool refused;
    std::string title;  // row 1 at the end
  };
  const Case cases[] = {
      // Refused at once, the cursor left on the quantity: what is typed next replaces it.
      {"1485{Enter}{Enter}1{Alt+3}", true, "ORDER SELECTION - SERIAL / LOT NUMBERS"},
      {"9999999{Down}{Enter}", true, lineScreen},
      {"9999999{Alt+3}{Enter}", true, lineScreen},
      {"1484{Alt+3}{End}{End}", false, "ORDER SELECTION - SERIAL / LOT NUMBERS"},
  };
  SelectionCompany company;
  for (const Case& c : cases) {
    auto station =
        company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+2}" + c.keys);
    station->Run();
    EXPECT_EQ(station->Showed(kTooMany), c.refused) << c.keys << "\n" << station->Dump();
    EXPECT_EQ(At(*station, 1, 1, 79).find(c.title) != std::string::npos, true) << c.keys;
  }
  // The last of the 1485 entries: the paint's, on row 15 of page 99.
  auto full = company.Station(std::string(kToSelection) + Inquire("00502") +
                              "{Alt+2}1484{Alt+3}{End}{End}");
  full->Run();
  EXPECT_EQ(At(*full, 1, 72, 7), "PAGE 99") << full->Dump();
  EXPECT_EQ(At(*full, 19, 5, 18), "PAINT-AF-GAL      ");

  // A quantity that was never typed: the remaining quantity the fill-shipped option offers.
  std::string header = company.Header("00502");
  frame::PutText(header, OrderHeader::kOrderNumber, "00598");
  company.Insert("SOHDR", header);
  std::string winches = company.Lines("00502")[0];
  frame::PutText(winches, records::OrderLine::kOrderNumber, "00598");
  frame::PutText(winches, records::OrderLine::kQtyRemaining, "9999999");
  company.Insert("SOLIN", winches);
  for (const std::string& keys :
       {std::string("{Alt+3}{Enter}"), std::string(testing::kSelectSignOnDate) + "{Enter}"}) {
    auto station = company.Station(std::string(kToSelection) + Inquire("00598") + keys);
    station->Run();
    EXPECT_TRUE(station->Showed(kTooMany)) << keys << "\n" << station->Dump();
    EXPECT_EQ(At(*station, 2, 1, 79).find("ORDER SELECTION") != std::string::npos, true) << keys;
    EXPECT_EQ(Text(company.Header("00598"), OrderHeader::kSelectFlag), "") << keys;
    EXPECT_TRUE(company.Serials("00598").empty()) << keys;
  }
}

TEST(SelectionDates, TheDatesDefaultFromTheSignOnTheShipDateAndTheTerms) {
  // Signed on 12/31/26. Terms 1 of order 00501: 30 days; terms 4 of 00502: 400 days, over the
  // leap day of 2028; terms 3 of 00504: none.
  SelectionCompany company;
  struct Case {
    const char* order;
    const char* due;
  };
  const Case cases[] = {{"00501", "01/30/27"}, {"00502", "02/04/28"}, {"00504", "12/31/26"}};
  for (const Case& c : cases) {
    // Walk from the order number to the close flag with Enter; the last key lands there.
    auto station = company.Station(std::string(kToSelection) + Inquire(c.order) + "{Alt+S}" +
                                   "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}N");
    station->Run();
    EXPECT_EQ(At(*station, 12, 18, 8), "12/31/26") << c.order << "\n" << station->Dump();
    EXPECT_EQ(At(*station, 7, 66, 8), "12/31/26") << c.order;
    EXPECT_EQ(At(*station, 8, 66, 8), c.due) << c.order;
    EXPECT_EQ(At(*station, 10, 66, 1), "N") << c.order;
  }
}

TEST(SelectionDates, SelectRefusesAMissingOrWrongShipDate) {
  SelectionCompany company;
  // Blank: refused and the cursor on its month part, where a date is then typed.
  auto station =
      company.Station(std::string(kToSelection) + Inquire("00501") + "{Alt+S}{F1}123026{F1}");
  station->Run();
  EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kShipDate), "123026") << station->Dump();
  EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "S");

  // 02/30: refused; nothing written.
  auto wrong = company.Station(std::string(kToSelection) + Inquire("00504") +
                               "{Alt+S}{Enter}{Enter}023026{F1}");
  wrong->Run();
  EXPECT_EQ(Text(company.Header("00504"), OrderHeader::kSelectFlag), "") << wrong->Dump();
}

}  // namespace
}  // namespace so::selection
