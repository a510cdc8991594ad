// The line change program on a headless station over the demo company with three orders.
#include <gtest/gtest.h>

#include "linechanges/soamend.h"
#include "linechanges_fixture.h"
#include "records/receivables.h"

namespace so::linechanges {
namespace {

using records::Company;
using records::LineChange;
using testing::ChangeText;
using testing::kToAmend;
using testing::LineChangeCompany;
using testing::Text;

// The eight columns and the item type of a recorded change, "|" between them.
std::string Columns(const std::string& change) {
  std::string text;
  for (const frame::FieldSpec& field : LineChange::kFields) {
    if (!text.empty()) text += "|";
    text += Text(change, field);
  }
  return text;
}

std::vector<std::string> AllColumns(const std::vector<std::string>& changes) {
  std::vector<std::string> columns;
  for (const std::string& change : changes) columns.push_back(Columns(change));
  return columns;
}

TEST(LineChangeEntry, RowsOfTwoPagesAreRecordedInScreenOrderWithoutTheEmptyOnes) {
  LineChangeCompany company;
  auto station = company.Station(
      std::string(kToAmend) +
      // Row 1: the retail special price of the dock line; the tax code of the customer and
      // the account of the item at the location by default, then the next row.
      "101{Enter}ROPE-NYL-50{Enter}3{Enter}{Enter}{Enter}"
      // Row 2 stays empty; row 3 takes the list price of the fender.
      "{Down}101{Enter}FENDER-M{Enter}-2{Enter}{Enter}{Enter}"
      // Row 4 is typed, then blanked.
      "102{Enter}{F2}"
      // Page 2: the wholesale table's 8 percent off the north branch's winch.
      "{PgDn}102{Enter}WINCH-200{Enter}1{Enter}{Enter}{Enter}"
      "{Home}{Home}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("PAGE  2")) << station->Dump();
  EXPECT_TRUE(station->Showed("RECORDING SESSION"));
  const std::vector<std::string> expected = {
      "00101|ROPE-NYL-50|NYLON DOCK LINE 50 FT|19.99|3|NH|4000|0000|S",
      "00101|FENDER-M|BOAT FENDER MEDIUM|18.5|-2|NH|4000|0000|S",
      "00102|WINCH-200|ANCHOR WINCH 200 LB|367.08|1|NH|4010|0000|Y",
  };
  EXPECT_EQ(AllColumns(company.Changes()), expected) << station->Dump();
}

TEST(LineChangeEntry, TheOrderOfARowIsShownAndAnOrderNotOnFileIsSaidSo) {
  LineChangeCompany company;
  auto station = company.Station(std::string(kToAmend) + "102{Enter}");
  station->Run();
  EXPECT_NE(station->Line(23).find("CUST: NORTHWIND/OUTFITTERS"), std::string::npos)
      << station->Dump();
  EXPECT_NE(station->Line(23).find("ORDER DATE: 07/01/26"), std::string::npos);
  EXPECT_NE(station->Line(23).find("P.O.#:NW-2"), std::string::npos);
  station.reset();  // its option lock ends with it

  auto missing = company.Station(std::string(kToAmend) + "7{Enter}");
  missing->Run();
  EXPECT_NE(missing->Line(23).find("CUST: ***** ORDER NOT FOUND *****"), std::string::npos)
      << missing->Dump();
  // The number is kept as a key, and the cursor stays on it.
  EXPECT_EQ(missing->Line(5).substr(0, 5), "00007");
  EXPECT_EQ(missing->Station().Screen().CursorColumn(), 1);
}

TEST(LineChangeEntry, TheItemCheckFillsTheRowAndTheQuantityPricesItAgain) {
  LineChangeCompany company;
  auto station = company.Station(
      std::string(kToAmend) +
      // 100 bolts reach the retail break of 10 percent off: .405, not rounded to cents. The
      // alternate description goes to the next row with the order number.
      "101{Enter}BOLT-SS-025{Enter}100{Enter}{Enter}{Enter}"
      // A price typed over the list price is kept when the quantity comes.
      "{Down}101{Enter}FENDER-M{Enter}{Left}20{Enter}5{Enter}{Enter}{Enter}"
      "{F1}");
  station->Run();
  const std::vector<std::string> expected = {
      "00101|BOLT-SS-025|STAINLESS BOLT 1/4 INCH|.405|100|NH|4000|0000|S",
      // The empty account parts of the description row are recorded as zeros.
      "00101||SOLD IN BOXES OF 100||||0000|0000|",
      "00101|FENDER-M|BOAT FENDER MEDIUM|20|5|NH|4000|0000|S",
  };
  EXPECT_EQ(AllColumns(company.Changes()), expected) << station->Dump();
}

TEST(LineChangeEntry, PriceAndQuantityTakeOnlyWhatANumberIsWrittenWith) {
  // A letter O typed for a zero would be stored and read as another number ("2O" reads 2)
  // and, in a new order line, stored in it as typed: it is refused with the signal.
  LineChangeCompany company;
  int bellsBefore = 0;
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(kToAmend) + "101{Enter}FENDER-M{Enter}{Left}"},
      {[&] { bellsBefore = station->Driver().BellCount(); }, "1O.50{Enter}2O{Enter}{Enter}{Enter}"},
      {[&] { EXPECT_EQ(station->Driver().BellCount(), bellsBefore + 2) << station->Dump(); },
       "{F1}"},
  });
  station->Run();
  EXPECT_EQ(AllColumns(company.Changes()),
            std::vector<std::string>{"00101|FENDER-M|BOAT FENDER MEDIUM|1.50|2|NH|4000|0000|S"})
      << station->Dump();
}

TEST(LineChangeEntry, TaxCodeAndAccountDefaultsFollowTheTaxRuleAndTheAccountSource) {
  struct Case {
    const char* taxRule;
    const char* accountSource;
    const char* order;
    const char* expected;
  };
  const Case cases[] = {
      // The customer's tax code; the account of the item at the north branch.
      {"C", "I", "102", "00102|PAINT-AF-GAL|ANTIFOULING PAINT GALLON|79.95|1|NH|4000|0000|L"},
      // The item's tax code; the wholesale class's sales account.
      {"I", "C", "102", "00102|PAINT-AF-GAL|ANTIFOULING PAINT GALLON|79.95|1|ENV|4010|0000|L"},
      // A class that is not on file gives the account of zeros.
      {"I", "C", "103", "00103|PAINT-AF-GAL|ANTIFOULING PAINT GALLON|79.95|1|ENV|0000|0000|L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.taxRule) + c.accountSource + c.order);
    LineChangeCompany company;
    company.SetControl("ARONE", "R8", Company::kTaxRule, c.taxRule);
    company.SetControl("ARONE", "R8", Company::kGLAccountSource, c.accountSource);
    std::unique_ptr<testing::EntryStation> station;
    station = company.Station(std::vector<testing::KeyStep>{
        {nullptr,
         std::string(kToAmend) + c.order + "{Enter}PAINT-AF-GAL{Enter}1{Enter}{Enter}{Enter}"},
        // The default account is taken as it is: on to the next row.
        {[&] {
           EXPECT_EQ(station->Station().Screen().CursorRow(), 6);
           EXPECT_EQ(station->Station().Screen().CursorColumn(), 1);
         },
         "{F1}"},
    });
    station->Run();
    EXPECT_EQ(AllColumns(company.Changes()), std::vector<std::string>{c.expected})
        << station->Dump();
  }
}

TEST(LineChangeEntry, TheSecondAccountPartIsCheckedInTheChart) {
  LineChangeCompany company;
  auto station =
      company.Station(std::string(kToAmend) +
                      // No item: no account by default. 9999-0000 is not on file: the cursor stays.
                      "{Alt+Z}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}9999{Enter}0000"
                      "{Left}4000"
                      "0000{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("G/L ACCT: NOT FOUND")) << station->Dump();
  EXPECT_TRUE(station->Showed("G/L ACCT: SALES - RETAIL"));
  // The look-up window chose the first order.
  EXPECT_EQ(AllColumns(company.Changes()), std::vector<std::string>{"00101|||||NH|4000|0000|"})
      << station->Dump();
}

// 18 changes: two pages, the second with one row.
std::string EighteenChanges() {
  std::string text;
  for (int n = 1; n <= 18; ++n) {
    text += ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", std::to_string(n),
                       "NH", "4000", "0000", "S");
  }
  return text;
}

TEST(LineChangeEntry, EscLeavesFromPageOneAndAsksFirstOnlyWhenSomethingWasTyped) {
  LineChangeCompany company(EighteenChanges());
  const std::vector<std::string> before = company.Changes();
  ASSERT_EQ(before.size(), 18u);
  // Esc on page 3 goes back to page 1; there, with nothing typed, it leaves.
  auto looking = company.Station(std::string(kToAmend) + "{PgDn}{PgDn}{Esc}{Esc}");
  looking->Run();
  EXPECT_TRUE(looking->Showed("PAGE  3")) << looking->Dump();
  EXPECT_FALSE(looking->Showed("Abort without processing entries"));
  EXPECT_TRUE(looking->Showed("RETURNING TO MENU"));
  EXPECT_EQ(company.Changes(), before);
  looking.reset();

  // Page 2 holds the 18th change and 16 empty rows.
  auto second = company.Station(std::string(kToAmend) + "{PgDn}");
  second->Run();
  EXPECT_NE(second->Line(5).find("18"), std::string::npos) << second->Dump();
  EXPECT_EQ(second->Line(6).substr(0, 5), "     ");
  second.reset();

  auto typing = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(kToAmend) + "{Down}{Down}9{Esc}"},
      // Process is refused away from page 1: nothing is stored.
      {nullptr, "N{Enter}{PgDn}{F1}"},
      {nullptr, "{Esc}{Esc}Y{Enter}"},
  });
  typing->Run();
  EXPECT_TRUE(typing->Showed("Abort without processing entries (Y/N)? ")) << typing->Dump();
  EXPECT_FALSE(typing->Showed("RECORDING SESSION"));
  EXPECT_TRUE(typing->Showed("RETURNING TO MENU"));
  EXPECT_EQ(company.Changes(), before);
}

TEST(LineChangeEntry, F4ShowsTheWholeDescriptionOfEveryRow) {
  LineChangeCompany company(
      ChangeText("00101", "", "A DESCRIPTION OF FORTY CHARACTERS IN ALL", "", "1", "", "", "", "") +
      ChangeText("00101", "", "ANOTHER ONE", "", "2", "", "", "", ""));
  int bellsBefore = 0;
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(kToAmend) + "{F4}"},
      {[&] {
         EXPECT_NE(station->Line(5).find("A DESCRIPTION OF FORTY CHARACTERS IN ALL"),
                   std::string::npos)
             << station->Dump();
         EXPECT_NE(station->Line(6).find("ANOTHER ONE"), std::string::npos);
         bellsBefore = station->Driver().BellCount();
       },
       "x"},
      {[&] { EXPECT_EQ(station->Driver().BellCount(), bellsBefore + 1); }, "{F4}"},
  });
  station->Run();
  // Back to the grid: 20 characters and the columns after them.
  EXPECT_NE(station->Line(5).find("A DESCRIPTION OF FOR\xE2\x94\x82"), std::string::npos)
      << station->Dump();
}

}  // namespace
}  // namespace so::linechanges
