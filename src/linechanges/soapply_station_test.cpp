// The line adjustment update on a headless station over the demo company with three orders
// and pending changes: the posting into the order lines and the commitments, and the
// listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "linechanges/soapply.h"
#include "linechanges_fixture.h"
#include "open_orders_check.h"
#include "records/inventory.h"

namespace so::linechanges {
namespace {

using records::ItemLocation;
using records::LineChange;
using records::OrderLine;
using testing::ChangeText;
using testing::kToApply;
using testing::LineChangeCompany;
using testing::Text;

constexpr char kPost[] = "{Down}{Enter}";

// The committed quantity of an item at a location; -1 when it has no record there.
double Committed(const LineChangeCompany& company, const std::string& item,
                 const std::string& location) {
  for (const std::string& record : company.Records("IVLOC", 0, ItemLocation::kLength)) {
    if (Text(record, ItemLocation::kItemKey) == item &&
        Text(record, ItemLocation::kLocation) == location) {
      return frame::GetNumber(record, ItemLocation::kCommittedQty);
    }
  }
  return -1;
}

// The order lines as "order|item|description|price|ordered|remaining|shipped".
std::vector<std::string> LineTexts(const LineChangeCompany& company) {
  std::vector<std::string> lines;
  for (const std::string& line : company.Lines()) {
    lines.push_back(Text(line, OrderLine::kOrderNumber) + "|" + Text(line, OrderLine::kItemKey) +
                    "|" + Text(line, OrderLine::kDescription) + "|" +
                    Text(line, OrderLine::kUnitPrice) + "|" + Text(line, OrderLine::kQtyOrdered) +
                    "|" + Text(line, OrderLine::kQtyRemaining) + "|" +
                    Text(line, OrderLine::kQtyShipped));
  }
  return lines;
}

TEST(LineAdjustmentPosting, ChangesGoIntoTheirLinesAndTheCommitmentsOfTheirLocation) {
  for (const char* fillShipped : {"N", "Y"}) {
    SCOPED_TRACE(std::string("fill shipped ") + fillShipped);
    LineChangeCompany company(
        // -5 on the bolts' line: ordered 10 and remaining 3 become 5 and -2.
        ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "-5", "NH", "4000",
                   "0000", "S") +
        // One character of the description differs: a new line.
        ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH.", ".45", "4", "NH", "4000",
                   "0000", "S") +
        // A kit: its components' commitments move, not its own.
        ChangeText("00101", "KIT-MOORING", "MOORING KIT COMPLETE", "149", "1", "NH", "4010", "0000",
                   "K") +
        // The order is not on file: the change stays.
        ChangeText("00099", "ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "24.99", "1", "NH", "4000",
                   "0000", "S"));
    company.SetControl("SOONE", "R0", records::OrderOptions::kFillShipped, fillShipped);
    auto station = company.Station(std::string(kToApply) + kPost);
    station->Run();
    EXPECT_TRUE(station->Showed("ADJUSTING ORDER: ")) << station->Dump();
    const bool fill = std::string(fillShipped) == "Y";
    const std::vector<std::string> expected = {
        std::string("00101|BOLT-SS-025|STAINLESS BOLT 1/4 INCH|.45|5|-2|") + (fill ? "-2" : "3"),
        std::string("00101|KIT-MOORING|MOORING KIT COMPLETE|149|3|3|") + (fill ? "3" : "2"),
        std::string("00101|BOLT-SS-025|STAINLESS BOLT 1/4 INCH.|.45|4|4|") + (fill ? "4" : ""),
    };
    EXPECT_EQ(LineTexts(company), expected) << station->Dump();
    const std::vector<std::string> left = company.Changes();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Text(left[0], LineChange::kOrderNumber), "00099");
    // Bolts 400 - 5 + 4 + 12 a kit; lines 15 + 2; fenders 0 + 4; the kit's own stays 0.
    EXPECT_EQ(Committed(company, "BOLT-SS-025", "MAIN"), 411);
    EXPECT_EQ(Committed(company, "ROPE-NYL-50", "MAIN"), 17);
    EXPECT_EQ(Committed(company, "FENDER-M", "MAIN"), 4);
    EXPECT_EQ(Committed(company, "KIT-MOORING", "MAIN"), 0);
    EXPECT_EQ(Committed(company, "BOLT-SS-025", "NORTH"), 0);
    EXPECT_EQ(so::testing::OpenOrderMismatches(company.DataFile("").parent_path()),
              std::vector<std::string>{});
  }
}

TEST(LineAdjustmentPosting, ItemsNotOnFileAreCreatedWhenTheOptionsAskForIt) {
  for (const char* create : {"Y", "N"}) {
    SCOPED_TRACE(std::string("create missing items ") + create);
    LineChangeCompany company(
        // A new item, and an item kept at the main warehouse only, on a north branch order.
        ChangeText("00102", "ANCHOR-NEW", "NEW ANCHOR", "12.5", "3", "NH", "4010", "0000", "") +
        ChangeText("00102", "FENDER-M", "BOAT FENDER MEDIUM", "18.5", "2", "NH", "4000", "0000",
                   "S"));
    company.SetControl("ARONE", "R0", records::ArOptions::kCreateMissingItems, create);
    company.SetControl("ARONE", "R0", records::ArOptions::kNewItemPriceCode, "NEWPC");
    auto station = company.Station(std::string(kToApply) + kPost);
    station->Run();
    // The lines are added either way.
    ASSERT_EQ(company.Lines().size(), 4u) << station->Dump();
    EXPECT_TRUE(company.Changes().empty());
    std::vector<std::string> items;
    for (const std::string& item : company.Records("IVMAST", 0, records::Item::kLength)) {
      if (Text(item, records::Item::kItemKey) == "ANCHOR-NEW") items.push_back(item);
    }
    if (std::string(create) == "N") {
      EXPECT_TRUE(items.empty());
      EXPECT_EQ(Committed(company, "ANCHOR-NEW", "NORTH"), -1);
      EXPECT_EQ(Committed(company, "FENDER-M", "NORTH"), -1);
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].substr(0, 58), "ANCHOR-NEW        NEW ANCHOR" + std::string(30, ' '));
    EXPECT_EQ(items[0].substr(118, 2), "NF");
    // The demo's account source "I" gives the change's account; its tax rule "C" no code.
    std::string location;
    for (const std::string& record : company.Records("IVLOC", 0, ItemLocation::kLength)) {
      if (Text(record, ItemLocation::kItemKey) == "ANCHOR-NEW") location = record;
    }
    ASSERT_FALSE(location.empty());
    EXPECT_EQ(location.substr(0, 28), "ANCHOR-NEW        NORTHNEWPC");
    EXPECT_EQ(Text(location, ItemLocation::kLedgerAccount), "40100000");
    EXPECT_EQ(Text(location, ItemLocation::kItemTaxCode), "");
    EXPECT_EQ(frame::GetNumber(location, ItemLocation::kListPrice), 12.5);
    EXPECT_EQ(Committed(company, "ANCHOR-NEW", "NORTH"), 3);
    EXPECT_EQ(Committed(company, "FENDER-M", "NORTH"), 2);
    // The fender's item record was there already: one of it.
    int fenders = 0;
    for (const std::string& item : company.Records("IVMAST", 0, records::Item::kLength)) {
      if (Text(item, records::Item::kItemKey) == "FENDER-M") ++fenders;
    }
    EXPECT_EQ(fenders, 1);
  }
}

TEST(LineAdjustmentPosting, AChangeItsLineCannotHoldStaysAndIsCounted) {
  LineChangeCompany company(
      // 9999999 + 1 needs eight places.
      ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "9999999", "NH", "4000",
                 "0000", "S") +
      ChangeText("00101", "KIT-MOORING", "MOORING KIT COMPLETE", "149", "1", "NH", "4010", "0000",
                 "K"));
  auto station = company.Station(std::string(kToApply) + kPost);
  station->Run();
  EXPECT_TRUE(station->Showed("1 LINE CHANGE WAS NOT APPLIED: LEFT ON FILE")) << station->Dump();
  const std::vector<std::string> left = company.Changes();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Text(left[0], LineChange::kItemKey), "BOLT-SS-025");
  const std::vector<std::string> lines = LineTexts(company);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "00101|BOLT-SS-025|STAINLESS BOLT 1/4 INCH|.45|10|3|3");
  EXPECT_EQ(lines[1], "00101|KIT-MOORING|MOORING KIT COMPLETE|149|3|3|3");
  // Nothing of the change that stayed was committed: only the kit's components moved.
  EXPECT_EQ(Committed(company, "BOLT-SS-025", "MAIN"), 412);
}

TEST(LineAdjustmentUpdate, WithNoChangesTheListingSaysSoAndThePostingReturnsAtOnce) {
  LineChangeCompany company;
  auto listing = company.Station(std::string(kToApply) + "{Enter}");
  listing->Run();
  EXPECT_TRUE(listing->Showed("NO ADJUSTMENT TRANSACTIONS ON FILE")) << listing->Dump();
  EXPECT_TRUE(listing->Showed("<Esc> = Return to  Menu"));
  listing.reset();
  auto posting = company.Station(std::string(kToApply) + kPost);
  posting->Run();
  EXPECT_FALSE(posting->Showed("NO ADJUSTMENT TRANSACTIONS ON FILE"));
  EXPECT_TRUE(posting->Showed("RETURNING TO MENU")) << posting->Dump();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LineAdjustmentListing, TheListingOfThePendingChanges) {
  LineChangeCompany company(
      ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", "12.5", "-5", "NH", "4000",
                 "0000", "S") +
      ChangeText("00101", "WINCH-200", "ANCHOR WINCH 200 LB", "12500", ".25", "NH", "4010", "0000",
                 "Y") +
      ChangeText("00099", "ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "", "1", "", "4000", "0000",
                 "S") +
      ChangeText("00102", "FENDER-L", "BOAT FENDER LARGE", ".405", "2", "ME", "4000", "0001", "S"));
  // DISK, to ADJUST.OUT; the viewer shows it.
  auto station = company.Station(std::string(kToApply) + "{Enter}{Down}{Down}{Enter}adjust{Enter}");
  station->Run();
  EXPECT_TRUE(station->Showed("OUTPUT SELECTION (Wide):")) << station->Dump();
  EXPECT_TRUE(station->Showed("VIEW: ADJUST.OUT")) << station->Dump();
  std::string text = ReadFile(company.Root() / "C" / "KESTROVA" / "STN001" / "ADJUST.OUT");
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  ASSERT_GE(lines.size(), 17u);
  // The second line holds the time of day.
  lines[1] = "HH:MM:SS";
  const std::string rule(132, '=');
  const std::vector<std::string> expected = {
      // The title centred from column |132 - 29| / 2 = 51, the page number ending at 132.
      "12/31/26" + std::string(42, ' ') + "ORDER LINE ADJUSTMENT LISTING" + std::string(45, ' ') +
          "PAGE   1",
      "HH:MM:SS",
      std::string(54, ' ') + "KESTROVA DEMO COMPANY",
      std::string(57, ' ') + "120 HARBOUR ROAD",
      std::string(52, ' ') + "PORTSMOUTH, NH 03801-4411",
      rule,
      "ORDER NO. CUSTOMER",
      std::string(kListingHeading2),
      rule,
      // In the order of the orders: a missing order's change is listed all the same.
      "00099    ORDER HEADER NOT ON FILE",
      "          ROPE-NYL-50        NYLON DOCK LINE 50 FT                              "
      "             1         4000-0000",
      "00101    HARBOUR MARINE SUPPLY",
      // 12.5 to two decimals; 12500 as its plain text.
      "          BOLT-SS-025        STAINLESS BOLT 1/4 INCH                       12.50"
      "            -5   NH    4000-0000",
      "          WINCH-200          ANCHOR WINCH 200 LB                           12500"
      "           .25   NH    4010-0000",
      // The customer's name turned around its "/".
      "00102    OUTFITTERS NORTHWIND",
      "          FENDER-L           BOAT FENDER LARGE                              .405"
      "             2   ME    4000-0001",
  };
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(lines[n], expected[n]) << n + 1;
  // The rest of the page is fed out; the listing changed nothing.
  EXPECT_EQ(company.Changes().size(), 4u);
}

}  // namespace
}  // namespace so::linechanges
