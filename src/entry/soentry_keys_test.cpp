// Order entry's keys through its real screens: browsing the look-up columns with F7 and F8,
// the colours of the header's look-up fields, and the keys of the line screen.
#include <gtest/gtest.h>

#include "entry/soentry_fixture.h"
#include "frame/codec.h"
#include "platform/console/screen.h"
#include "records/order_records.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::EntryCompany;
using testing::EntryStation;
using testing::KeyStep;
using testing::StoredText;

// From the menu: customer 00100 with its ship-to, the proposed number and the default dates.
constexpr char kHeader[] = "{Enter}100{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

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
      {nullptr, std::string(kHeader) + "{Alt+2}FENDER{F8}"},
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
      {nullptr, std::string(kHeader) + "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}M{F8}"},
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
       std::string(kHeader) + "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{F8}"},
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
      {nullptr, std::string(kHeader)},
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
      {nullptr, std::string(kHeader) +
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

}  // namespace
}  // namespace so::entry
