// Order entry's keys through its real screens: browsing the look-up columns with F7 and F8,
// the colours of the header's look-up fields, and the keys of the line screen.
#include <gtest/gtest.h>

#include "frame/codec.h"
#include "platform/console/screen.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::BoxFigure;
using testing::EntryCompany;
using testing::EntryStation;
using testing::KeyStep;
using testing::kOrderFor100;
using testing::LineColumns;
using testing::StoredLineColumns;
using testing::StoredText;

// Columns of a line row as the screen shows it (CP437 bytes, 1-based columns).
std::string ScreenText(EntryStation& station, int row, int column, int length) {
  return station.Driver().Line(row).substr(static_cast<std::size_t>(column - 1),
                                           static_cast<std::size_t>(length));
}

std::vector<std::string> StoredLines(const EntryCompany& company) {
  return company.Records("SOLIN", 0, OrderLine::kLength);
}

// ----- Browsing the look-up columns.

TEST(OrderEntryBrowseColumns, F8OnTheItemColumnStaysThereAndStepsOnToTheNextItem) {
  // "FENDER" typed: the first item at or after it; then the next one, and the next.
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kOrderFor100) + "{Alt+2}FENDER{F8}"},
      {[&] { EXPECT_EQ(ScreenText(*station, 5, 1, 18), "FENDER-L          "); }, "{F8}"},
      {[&] { EXPECT_EQ(ScreenText(*station, 5, 1, 18), "FENDER-M          "); }, "{F8}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 1, 18), "KIT-MOORING       ") << station->Dump();
         EXPECT_EQ(ScreenText(*station, 5, 20, 20), "MOORING KIT COMPLETE");
       },
       // Enter takes the item as browsed to and goes on to the quantity.
       "{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}{F1}"},
  });
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kItemKey), "KIT-MOORING");
  EXPECT_EQ(StoredText(lines[0], OrderLine::kUnitPrice), "149");
  EXPECT_EQ(StoredText(lines[0], OrderLine::kQtyRemaining), "1");
}

TEST(OrderEntryBrowseColumns, F8OnTheTaxCodeColumnBrowsesTheTaxCodesAndRetaxesTheLine) {
  // The rigging service, 85.00. "M" then F8: the first code at or after it, ME: 5.5% = 4.68.
  // F8 again: the next code, NH: 5% = 4.25, then 1% of 89.25 = .89: 5.14.
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  auto taxTotal = [&] {
    const std::string row = station->Line(23);
    return row.substr(row.find("TAX TOTAL:") + 10, 13);
  };
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kOrderFor100) + "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}M{F8}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 67, 4), "ME  ") << station->Dump();
         EXPECT_EQ(taxTotal(), "         4.68");
         EXPECT_NE(station->Line(22).find("MAINE SALES TAX"), std::string::npos);
       },
       "{F8}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 67, 4), "NH  ") << station->Dump();
         EXPECT_EQ(taxTotal(), "         5.14");
       },
       "{Enter}{Enter}{Enter}{Alt+1}{F1}"},
  });
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kTaxCode), "NH");
}

TEST(OrderEntryBrowseColumns, F8OnTheAccountColumnsBrowsesTheChart) {
  // The service's account 40000000 by default; F8 steps on to the next account of the chart.
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr,
       std::string(kOrderFor100) + "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{F8}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 72, 4), "4010") << station->Dump();
         EXPECT_EQ(ScreenText(*station, 5, 77, 4), "0000");
         EXPECT_NE(station->Line(23).find("G/L ACCT: SALES - WHOLESALE"), std::string::npos);
       },
       "{Enter}{Alt+1}{F1}"},
  });
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kAccountPart1) +
                StoredText(lines[0], OrderLine::kAccountPart2),
            "40100000");
}

// ----- The header screen.

TEST(OrderEntryHeader, LookUpFieldsShowTheirValuesInTheLookUpColour) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kOrderFor100)},
      {[&] {
         const frame::SessionCommon& c = station->Station().Block<frame::SessionCommon>();
         const std::uint8_t lookUp = console::MakeAttribute(c.ColourLookup, c.ColourNormalBack);
         const std::uint8_t normal = console::MakeAttribute(c.ColourNormalFore, c.ColourNormalBack);
         ASSERT_NE(lookUp, normal);
         // The customer number (row 6, column 10) and the class (row 21, column 64) are
         // looked up; the bill-to address line (row 8, column 10) is not.
         EXPECT_EQ(station->Driver().Attributes(6)[9], lookUp) << station->Dump();
         EXPECT_EQ(station->Driver().Attributes(21)[63], lookUp);
         EXPECT_EQ(station->Driver().Attributes(8)[9], normal);
       },
       ""},
  });
  station->Run();
}

// ----- F10.

TEST(OrderEntryLineKeys, F10FromTheDescriptionShowsTheNewPriceAtOnce) {
  // The medium fender (18.50) gives way to its second item, the large one (26.00).
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kOrderFor100) +
                    "{Alt+2}FENDER-M{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}{Up}{Right}{F10}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 1, 18), "FENDER-L          ") << station->Dump();
         EXPECT_EQ(ScreenText(*station, 5, 41, 9), "26       ");
         EXPECT_EQ(ScreenText(*station, 5, 20, 20), "BOAT FENDER LARGE   ");
       },
       "{Alt+1}{F1}"},
  });
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kItemKey), "FENDER-L");
  EXPECT_EQ(StoredText(lines[0], OrderLine::kUnitPrice), "26");
  EXPECT_EQ(StoredText(lines[0], OrderLine::kQtyRemaining), "2");
}

// ----- F3, F5, F9 and the pages of the line screen.

TEST(OrderEntryLineKeys, F3CopiesEachColumnFromTheLineAboveAndAddsItsMoney) {
  // Row 1: two medium fenders, 37.00, NH tax 1.85 then 1% of 38.85 = .38 + .01: 2.24. Row 2
  // copies column by column, F3 on the item column bringing the description along: the same
  // money again. Merchandise 74.00, tax 4.48, order 78.48. F3 on row 1 has nothing to copy.
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr,
       std::string(kOrderFor100) + "{Alt+2}{F3}" +
           "FENDER-M{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}"
           "{F3}{Right}{Right}{F3}{Right}{F3}{Right}{F3}{Right}{F3}{Right}{F3}{Right}{F3}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 6, 20, 18), "BOAT FENDER MEDIUM") << station->Dump();
         EXPECT_EQ(BoxFigure(*station, 21, "SUB TOTAL:"), "74.00");
         EXPECT_EQ(BoxFigure(*station, 23, "TAX TOTAL:"), "4.48");
         EXPECT_EQ(BoxFigure(*station, 23, "ORD TOTAL:"), "78.48");
       },
       "{Alt+1}{F1}"},
  });
  station->Run();
  EXPECT_GE(station->Driver().BellCount(), 1);  // the F3 on row 1
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 2u) << station->Dump();
  // Every column the same: item key (6) to the account's second part (98).
  EXPECT_EQ(lines[1].substr(5, 93), lines[0].substr(5, 93));
}

TEST(OrderEntryLineKeys, F5TakesTheFreightIntoTheOrderTotalAndTheHeader) {
  // The service 85.00 with NH tax 5.14, and freight 12.50: order total 102.64.
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr,
       std::string(kOrderFor100) +
           "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{F5}12.50{Enter}"},
      {[&] {
         EXPECT_EQ(BoxFigure(*station, 22, "FREIGHT:  "), "12.50") << station->Dump();
         EXPECT_EQ(BoxFigure(*station, 23, "ORD TOTAL:"), "102.64");
         EXPECT_EQ(BoxFigure(*station, 21, "SUB TOTAL:"), "85.00");
       },
       "{Alt+1}"},
      {[&] {
         EXPECT_NE(
             station->Line(23).find(
                 "FREIGHT:     12.50       TAX TOTAL:      5.14      ORDER TOTAL:        102.64"),
             std::string::npos)
             << station->Dump();
       },
       "{F1}"},
  });
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_DOUBLE_EQ(frame::GetNumber(headers[0], records::OrderHeader::kFreight), 12.50);
}

TEST(OrderEntryLineKeys, F9InsertsABlankLineAtTheCursor) {
  // Fenders on row 1 and the service on row 2; F9 on row 2 moves the service to row 3 and the
  // dock line typed into the new row is stored between them.
  EntryCompany company;
  auto station =
      company.Station(std::string(kOrderFor100) +
                      "{Alt+2}FENDER-M{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}"
                      "SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Up}{F9}"
                      "ROPE-NYL-50{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}{F1}");
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 3u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kItemKey), "FENDER-M");
  EXPECT_EQ(StoredText(lines[1], OrderLine::kItemKey), "ROPE-NYL-50");
  EXPECT_EQ(StoredText(lines[2], OrderLine::kItemKey), "SVC-RIGGING");
}

TEST(OrderEntryLineKeys, PagesOfFifteenLinesByPgDnPgUpHomeAndEnd) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  auto onPage = [&](const char* page) {
    return [&station, page] {
      EXPECT_NE(station->Line(1).find(std::string("PAGE ") + page), std::string::npos)
          << station->Dump();
    };
  };
  station = company.Station(std::vector<KeyStep>{
      // Enter on the last cell of page 1 does not open page 2.
      {nullptr, std::string(kOrderFor100) +
                    "{Alt+2}FENDER-M{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{End}{Enter}"},
      {onPage("01"), "{PgDn}"},
      // PgDn beyond the last page: a new blank page, on the same row (15).
      {[&] {
         onPage("02")();
         EXPECT_EQ(ScreenText(*station, 5, 1, 18), std::string(18, ' '));
       },
       "{Home}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{PgUp}"},
      {[&] {
         onPage("01")();
         EXPECT_EQ(ScreenText(*station, 5, 1, 8), "FENDER-M");
       },
       // End twice: the last cell, then the last page; Home twice: row 1, then page 1.
       "{End}{End}"},
      {onPage("02"), "{Home}{Home}"},
      {onPage("01"), "{Alt+1}{F1}"},
  });
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 2u) << station->Dump();
  EXPECT_EQ(StoredText(lines[0], OrderLine::kItemKey), "FENDER-M");
  EXPECT_EQ(StoredText(lines[1], OrderLine::kItemKey), "SVC-RIGGING");
}

TEST(OrderEntryLineKeys, F10OnTheItemColumnPutsTheSecondItemInItsPlace) {
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) +
                                 "{Alt+2}FENDER-M{Enter}3{Enter}{Enter}{Enter}{Enter}{Enter}{Up}"
                                 "{F10}{Alt+1}{F1}");
  station->Run();
  const std::vector<std::string> lines = StoredLines(company);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(StoredLineColumns(lines[0]), (LineColumns{"FENDER-L", "BOAT FENDER LARGE", "26", "3"}));
}

// ----- The standard comment lines.

TEST(OrderEntryComments, AnOrderWithoutLinesOfAClassWithACommentFileStartsWithItsLines) {
  // Class WHSL (customer 00200) has ARCWHSL with two lines. They open the line screen of a
  // new order; an order read again with its lines gets no more of them.
  EntryCompany company;
  auto lines = [&] { return StoredLines(company); };
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + std::string(testing::kHeaderFor200) + "{Alt+2}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 20, 20), "WHOLESALE TERMS APPL") << station->Dump();
         EXPECT_EQ(ScreenText(*station, 6, 20, 20), "CALL 603-555-0142 FO");
       },
       "{Down}{Down}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}{F1}"},
      {[&] { EXPECT_EQ(lines().size(), 3u); }, "{F2}{Alt+I}{F1}{Alt+2}"},
      {[&] {
         EXPECT_EQ(ScreenText(*station, 5, 20, 20), "WHOLESALE TERMS APPL") << station->Dump();
         EXPECT_EQ(ScreenText(*station, 7, 1, 11), "SVC-RIGGING");
         EXPECT_EQ(ScreenText(*station, 8, 1, 18), std::string(18, ' '));
       },
       "{Alt+1}{Alt+C}{F1}"},
  });
  station->Run();
  ASSERT_EQ(lines().size(), 3u) << station->Dump();
  EXPECT_EQ(StoredText(lines()[0], OrderLine::kDescription),
            "WHOLESALE TERMS APPLY - SEE CONTRACT");
  EXPECT_EQ(StoredText(lines()[2], OrderLine::kItemKey), "SVC-RIGGING");
}

}  // namespace
}  // namespace so::entry
