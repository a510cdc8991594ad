// Order entry through its real screens: the demo company, the menu's ORDER ENTRY item, and
// key scripts typed into the header and line screens.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/codec.h"
#include "lib/error_window.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::EntryCompany;
using testing::kHeaderFor200;
using testing::kOrderFor100;
using testing::kServiceLine;

// Three priced lines: 150 bolts (the retail break at 100 takes 10% off 0.45: 0.41), the
// alternate description of the bolts on line 2, 4 dock lines at their special price of 19.99,
// and 10 fenders at the 9.00 the clerk typed over the list price of 18.50.
constexpr char kLines[] =
    "{Alt+2}"
    "BOLT-SS-025{Enter}150{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Down}"
    "ROPE-NYL-50{Enter}4{Enter}{Enter}{Enter}{Enter}{Enter}"
    "FENDER-M{Enter}{Left}9{Enter}10{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Alt+1}";

double Number(const std::string& record, const frame::FieldSpec& field) {
  return frame::GetNumber(record, field);
}

std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

TEST(OrderEntryAdd, StoresTheHeaderAndEveryLineWithPricesFromTheRulesAndTheNextNumber) {
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) + kLines + "{F1}");
  station->Run();

  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  const std::string& header = headers[0];
  EXPECT_EQ(Text(header, OrderHeader::kOrderNumber), "00101");
  EXPECT_EQ(Text(header, OrderHeader::kCustomerKey), "00100");
  EXPECT_EQ(Text(header, OrderHeader::kShipToKey), "001");
  EXPECT_EQ(Text(header, OrderHeader::kShipName), "HARBOUR MARINE - DOCK 3");
  EXPECT_EQ(Text(header, OrderHeader::kOrderStatus) + Text(header, OrderHeader::kPrintStatus),
            "NN");
  EXPECT_EQ(Text(header, OrderHeader::kOrderDate), "123126");
  EXPECT_EQ(Text(header, OrderHeader::kRequestDate), "123126");
  EXPECT_EQ(Text(header, OrderHeader::kLocation), "MAIN");
  EXPECT_EQ(Text(header, OrderHeader::kCustomerClass), "RETL");
  EXPECT_EQ(Number(header, OrderHeader::kSecondAmount), 1);
  EXPECT_EQ(Number(header, OrderHeader::kLabelCount), 1);
  EXPECT_EQ(Text(header, OrderHeader::kCompleteFlag), "Y");

  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 4u);
  struct Expected {
    const char* item;
    const char* price;
    const char* remaining;
    const char* description;
  };
  const Expected expected[] = {
      {"BOLT-SS-025", ".41", "150", "STAINLESS BOLT 1/4 INCH"},
      {"", "", "", "SOLD IN BOXES OF 100"},
      {"ROPE-NYL-50", "19.99", "4", "NYLON DOCK LINE 50 FT"},
      {"FENDER-M", "9", "10", "BOAT FENDER MEDIUM"},
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Text(lines[n], OrderLine::kOrderNumber), "00101");
    EXPECT_EQ(Text(lines[n], OrderLine::kItemKey), expected[n].item);
    EXPECT_EQ(Text(lines[n], OrderLine::kDescription), expected[n].description);
    EXPECT_EQ(Text(lines[n], OrderLine::kUnitPrice), expected[n].price);
    EXPECT_EQ(Text(lines[n], OrderLine::kQtyRemaining), expected[n].remaining);
  }
  // Shipped is filled with the remaining quantity (the demo's fill-shipped option is Y); the
  // defaults came from the customer's tax code and the item's account.
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), "150");
  EXPECT_EQ(Text(lines[0], OrderLine::kTaxCode), "NH");
  EXPECT_EQ(Text(lines[0], OrderLine::kAccountPart1) + Text(lines[0], OrderLine::kAccountPart2),
            "40000000");
  EXPECT_EQ(Text(lines[0], OrderLine::kItemType), "S");

  // The counter moved on.
  const std::vector<std::string> control = company.Records("ARONE", 0, 255);
  bool found = false;
  for (const std::string& record : control) {
    if (record.compare(0, 2, "R9") != 0) continue;
    found = true;
    EXPECT_EQ(Number(record, records::NextNumbers::kNextOrderNumber), 102);
  }
  EXPECT_TRUE(found);
}

TEST(OrderEntryAdd, ShowsTotalsAndTaxAsComputedByHand) {
  // Bolts 150 x 0.41 = 61.50: state 5% of 61 = 3.05 and the bracket of .50 = .02; the levy
  // 1% of 64.57 = .64 + .01 for the fraction: 3.72. Dock lines 4 x 19.99 = 79.96: 3.95 + .04
  // and .83 + .01: 4.83. Fenders 10 x 9.00 = 90.00: 4.50 and .94 + .01: 5.45.
  // Merchandise 231.46, tax 14.00, order 245.46.
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) + kLines + "{Alt+2}");
  station->Run();
  EXPECT_TRUE(station->Showed("SUB TOTAL:       231.46")) << station->Dump();
  EXPECT_TRUE(station->Showed("TAX TOTAL:        14.00")) << station->Dump();
  EXPECT_TRUE(station->Showed("ORD TOTAL:       245.46")) << station->Dump();
  EXPECT_TRUE(station->Showed(
      "FREIGHT:      0.00       TAX TOTAL:     14.00      ORDER TOTAL:        245.46"))
      << station->Dump();
}

// The order number field: two groups on from the customer number.
constexpr char kToOrderNumber[] = "{PgDn}{PgDn}";

TEST(OrderEntryMaintenance, ReloadsChangesAndDeletesAnOrderWithItsLines) {
  EntryCompany company;
  auto lines = [&] { return company.Records("SOLIN", 0, OrderLine::kLength); };
  auto headers = [&] { return company.Records("SOHDR"); };
  auto station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(kOrderFor100) + kLines + "{F1}"},
      // Cleared, then an inquiry on the empty header reads the first order.
      {nullptr, "{F2}{Alt+I}{F1}"},
      // A change of the buyer keeps every line.
      {nullptr, "{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}JOHN{F1}"},
      {[&] {
         ASSERT_EQ(headers().size(), 1u);
         EXPECT_EQ(Text(headers()[0], OrderHeader::kBuyer), "JOHN");
         EXPECT_EQ(lines().size(), 4u);
       },
       // A second change without a new read: still every line once. Then the fenders go.
       "{F1}"},
      {[&] { EXPECT_EQ(lines().size(), 4u); }, "{Alt+2}{Down}{Down}{Down}{F2}{Alt+1}{F1}"},
      {[&] {
         ASSERT_EQ(lines().size(), 3u);
         EXPECT_EQ(Text(lines()[2], OrderLine::kItemKey), "ROPE-NYL-50");
       },
       "{Alt+D}{F1}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("ORDER TOTAL:        245.46")) << station->Dump();
  EXPECT_TRUE(headers().empty()) << station->Dump();
  EXPECT_TRUE(lines().empty());
}

TEST(OrderEntryMaintenance, AChangedOrderNumberThatExistsIsRefusedWithItsStatusText) {
  EntryCompany company;
  auto station = company.Station(
      std::string(kOrderFor100) + kServiceLine + "{F1}{F2}" + kHeaderFor200 + "{F1}" +
      // Order 00102 read by its number, then renumbered to 00101.
      "{F2}" + kToOrderNumber + "00102{Alt+I}{F1}{Alt+C}" + kToOrderNumber + "00101{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed(lib::BtrieveErrorText(5))) << station->Dump();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(Text(headers[0], OrderHeader::kCustomerKey), "00100");
  EXPECT_EQ(Text(headers[1], OrderHeader::kOrderNumber), "00102");
  EXPECT_EQ(Text(headers[1], OrderHeader::kShipName), "NORTHWIND OUTFITTERS");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 1u);
}

TEST(OrderEntryMaintenance, ARenumberedOrderTakesAllItsLinesAlong) {
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) + kLines + "{F1}{F2}{Alt+I}{F1}{Alt+C}" +
                                 kToOrderNumber + "00777{F1}");
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kOrderNumber), "00777");
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) EXPECT_EQ(Text(line, OrderLine::kOrderNumber), "00777");
}

TEST(OrderEntryMaintenance, DeleteActsOnlyOnTheOrderTheScreenNames) {
  // Order 00102 read, then the number of order 00101 typed over its own: Delete would remove
  // 00102, which the screen no longer names. Typed back, the order read is deleted.
  EntryCompany company;
  const std::string twoOrdersAndRead = std::string(kOrderFor100) + kServiceLine + "{F1}{F2}" +
                                       kHeaderFor200 + "{F1}{F2}" + kToOrderNumber +
                                       "00102{Alt+I}{F1}";
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, twoOrdersAndRead + "{Alt+D}" + kToOrderNumber + "00101{F1}"},
      {[&] {
         EXPECT_NE(station->Line(25).find("NO ORDER READ - INQUIRE THE ORDER FIRST"),
                   std::string::npos)
             << station->Dump();
         EXPECT_EQ(company.Records("SOHDR").size(), 2u);
       },
       "{Enter}" + std::string(kToOrderNumber) + "00102{F1}"}});
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kOrderNumber), "00101");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 1u);
}

TEST(OrderEntryMaintenance, ChangeOrDeleteWithoutAnOrderReadAsksForAnInquiry) {
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) + kServiceLine + "{F1}{F2}{Alt+D}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("NO ORDER READ - INQUIRE THE ORDER FIRST")) << station->Dump();
  EXPECT_EQ(company.Records("SOHDR").size(), 1u);
}

TEST(OrderEntryMaintenance, AChangeRightAfterAnAddKeepsTheOrdersLines) {
  // The Add clears the lines from the screen; changing the order before it is read again
  // would store it without them.
  EntryCompany company;
  auto station = company.Station(std::string(kOrderFor100) + kLines + "{F1}{Alt+C}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("NO ORDER READ - INQUIRE THE ORDER FIRST")) << station->Dump();
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
}

// ----- What a save writes besides the screen's values.

TEST(OrderEntrySave, WithArblankTheBlankLinesBetweenLinesAreStored) {
  // Lines on rows 1, 2 and 5: with the company's ARBLANK file five lines are stored, the two
  // blank ones between included (none after the last); without it three.
  for (bool arblank : {true, false}) {
    SCOPED_TRACE(arblank ? "ARBLANK" : "no ARBLANK");
    EntryCompany company;
    if (arblank) std::ofstream(company.DataFile("ARBLANK")) << "";
    const std::string line = "SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}";
    auto station = company.Station(std::string(kOrderFor100) + "{Alt+2}" + line + line +
                                   "{Down}{Down}" + line + "{Alt+1}{F1}");
    station->Run();
    const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
    ASSERT_EQ(lines.size(), arblank ? 5u : 3u) << station->Dump();
    if (arblank) {
      EXPECT_EQ(Text(lines[2], OrderLine::kItemKey), "");
      EXPECT_EQ(Text(lines[2], OrderLine::kDescription), "");
      EXPECT_EQ(Text(lines[4], OrderLine::kItemKey), "SVC-RIGGING");
    }
  }
}

TEST(OrderEntrySave, AChangeClearsTheShipDateAndMarksAnOrderPrintedSinceAsToPrintAgain) {
  // Another program marked the order printed since its last change ("p") and gave it a ship
  // date. Changed in order entry, it is to be printed again ("P"), and its ship date goes.
  EntryCompany company;
  auto headers = company.Other("SOHDR");
  auto station = company.Station(std::vector<testing::KeyStep>{
      {nullptr, std::string(kOrderFor100) + kServiceLine + "{F1}"},
      {[&] {
         ASSERT_EQ(headers->Read("00101"), 0);
         frame::PutText(headers->Record(), OrderHeader::kPrintStatus, "p");
         frame::PutText(headers->Record(), OrderHeader::kShipDate, "123126");
         ASSERT_EQ(headers->Update(), 0);
       },
       "{F2}{Alt+I}{F1}{Alt+C}{F1}"},
  });
  station->Run();
  const std::vector<std::string> stored = company.Records("SOHDR");
  ASSERT_EQ(stored.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(stored[0], OrderHeader::kPrintStatus), "P") << station->Dump();
  EXPECT_EQ(frame::GetText(stored[0], OrderHeader::kShipDate), "      ");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 1u);
}

}  // namespace
}  // namespace so::entry
