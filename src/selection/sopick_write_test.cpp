// What Select and Unselect write, through the screens of the demo company's orders: the
// header's selection fields, each line's shipped quantity, the discount line's base and the
// order's serial records - and that nothing is written for another order than the one loaded.
#include <gtest/gtest.h>

#include "open_orders_check.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "sopick_fixture.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using records::OrderLine;
using records::OrderSerial;
using testing::At;
using testing::Inquire;
using testing::KeyStep;
using testing::kSelectSignOnDate;
using testing::kToSelection;
using testing::SelectionCompany;
using testing::Text;

// The serial numbers of order 00502 filled in: the winches' last number by F8, W200-1003
// typed (the mooring kit holds it too), the paint's lot typed; back on the order screen.
constexpr char kSerialsOf502[] = "{Alt+3}{F8}{Down}W200-1003{Enter}{Enter}LOT-2207{Enter}{Alt+1}";

std::string SerialRecord(const char* order, const char* item, const char* serial,
                         const char* quantity) {
  std::string record = OrderSerial::kLayout.BlankRecord();
  frame::PutText(record, OrderSerial::kOrderNumber, order);
  frame::PutText(record, OrderSerial::kItemKey, item);
  frame::PutText(record, OrderSerial::kSerialNumber, serial);
  frame::PutText(record, OrderSerial::kQuantity, quantity);
  return record;
}

struct HeaderField {
  const frame::FieldSpec& field;
  std::string text;  // the text, or for a number field the number's text
};

void ExpectHeader(const std::string& header, const std::vector<HeaderField>& expected) {
  for (const HeaderField& e : expected) {
    if (e.field.form == frame::FieldForm::kReal8 || e.field.form == frame::FieldForm::kInt2) {
      EXPECT_DOUBLE_EQ(frame::GetNumber(header, e.field), std::stod(e.text)) << e.field.name;
    } else {
      EXPECT_EQ(Text(header, e.field), e.text) << e.field.name;
    }
  }
}

TEST(SelectWrites, TheSelectionFieldsTheShippedQuantitiesAndTheSerialRecords) {
  // Ship date typed 12/30/26; ship via 3; freight 15.75; invoice number 00000 (stored blank,
  // so that invoicing numbers it); the invoice date from the ship date; the due date 400 days
  // on (the order's terms 4): 02/03/28; not to be back-ordered; a payment P0099 of 75.50.
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") + kSerialsOf502 +
                                 "{Alt+S}{Enter}{Enter}123026" + "3" + "15.75{Enter}" + "00000" +
                                 "{Enter}{Enter}" + "N" + "P0099" + "75.5" + "{F1}");
  station->Run();
  ExpectHeader(company.Header("00502"), {{OrderHeader::kSelectFlag, "S"},
                                         {OrderHeader::kOrderStatus, "N"},
                                         {OrderHeader::kPrintStatus, "N"},
                                         {OrderHeader::kShipViaCode, "3"},
                                         {OrderHeader::kFreight, "15.75"},
                                         {OrderHeader::kShipDate, "123026"},
                                         {OrderHeader::kInvoiceNumber, ""},
                                         {OrderHeader::kInvoiceDate, "123026"},
                                         {OrderHeader::kDueDate, "020328"},
                                         {OrderHeader::kPaymentReference, "P0099"},
                                         {OrderHeader::kPaymentAmount, "75.5"},
                                         {OrderHeader::kLabelCount, "1"},
                                         {OrderHeader::kCompleteFlag, "N"},
                                         {OrderHeader::kTermsCode, "4"},
                                         {OrderHeader::kCustomerKey, "00200"}});
  const std::vector<std::string> lines = company.Lines("00502");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), "2");
  EXPECT_EQ(Text(lines[1], OrderLine::kQtyShipped), "3");
  EXPECT_EQ(Text(lines[2], OrderLine::kQtyShipped), "100");
  EXPECT_EQ(company.Serials("00502"),
            (std::vector<std::string>{SerialRecord("00502", "WINCH-200", "W200-1006", "1"),
                                      SerialRecord("00502", "WINCH-200", "W200-1003", "1"),
                                      SerialRecord("00502", "PAINT-AF-GAL", "LOT-2207", "3")}))
      << station->Dump();
  EXPECT_EQ(At(*station, 23, 2, 20), "          SELECTED  ");

  // Selected again as it stands: its serial records are replaced, not doubled.
  auto again = company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+S}{F1}");
  again->Run();
  EXPECT_EQ(company.Serials("00502").size(), 3u) << again->Dump();
  // Shipped quantities and selection leave the open orders' kept quantities as they were.
  EXPECT_TRUE(so::testing::OpenOrderMismatches(company.DataFile("SOOPEN").parent_path()).empty());
}

TEST(SelectWrites, UnselectClearsTheInvoiceFieldsAndTheSerialRecords) {
  // 00506 was selected and its invoice printed ("p"): it goes back to printed work order "P".
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00506") + "{Alt+U}{F1}");
  station->Run();
  ExpectHeader(company.Header("00506"), {{OrderHeader::kSelectFlag, "U"},
                                         {OrderHeader::kOrderStatus, "N"},
                                         {OrderHeader::kPrintStatus, "P"},
                                         {OrderHeader::kCancelDate, ""},
                                         {OrderHeader::kInvoiceNumber, ""},
                                         {OrderHeader::kInvoiceDate, ""},
                                         {OrderHeader::kDueDate, ""},
                                         {OrderHeader::kPaymentReference, ""},
                                         {OrderHeader::kPaymentAmount, "0"},
                                         // Kept as they were.
                                         {OrderHeader::kShipDate, "122826"},
                                         {OrderHeader::kShipViaCode, "1"},
                                         {OrderHeader::kLabelCount, "2"},
                                         {OrderHeader::kCompleteFlag, "Y"}});
  EXPECT_TRUE(company.Serials("00506").empty());
  const std::vector<std::string> lines = company.Lines("00506");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), "1");
  EXPECT_EQ(Text(lines[1], OrderLine::kQtyShipped), "2");
  EXPECT_EQ(At(*station, 22, 2, 14), " STATUS : NP  ") << station->Dump();
  EXPECT_EQ(At(*station, 23, 2, 20), "          UNSELECTED");

  // A print status other than "p" stays as it is.
  auto other = company.Station(std::string(kToSelection) + Inquire("00501") + kSelectSignOnDate +
                               "{Alt+U}{F1}");
  other->Run();
  ExpectHeader(company.Header("00501"),
               {{OrderHeader::kSelectFlag, "U"}, {OrderHeader::kPrintStatus, "N"}});
  EXPECT_TRUE(so::testing::OpenOrderMismatches(company.DataFile("SOOPEN").parent_path()).empty());
}

TEST(SelectWrites, TheDiscountLineTakesTheBaseOfTheShippedLinesAboveIt) {
  // The fenders above the discount line ship 10 or 4 at 25.00; the base is written from
  // description character 11 with its sign position and two decimals.
  SelectionCompany company;
  struct Case {
    const char* shipped;
    const char* description;
  };
  const Case cases[] = {{"10", "10.00% ON  250.00"}, {"4", "10.00% ON  100.00"}};
  for (const Case& c : cases) {
    auto station = company.Station(std::string(kToSelection) + Inquire("00501") + "{Alt+2}" +
                                   c.shipped + "{Enter}{Alt+1}" + kSelectSignOnDate);
    station->Run();
    const std::vector<std::string> lines = company.Lines("00501");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), c.shipped) << station->Dump();
    EXPECT_EQ(Text(lines[1], OrderLine::kDescription), c.description);
    EXPECT_EQ(Text(lines[2], OrderLine::kQtyShipped), "5");  // the fill-shipped offer
  }
}

TEST(SelectWrites, QuantitiesTypedOnABlankPageAreNeverWritten) {
  SelectionCompany company;
  const std::vector<std::string> before = company.Lines("00501");
  auto station = company.Station(std::string(kToSelection) + Inquire("00501") +
                                 "{Alt+2}{PgDn}7{Enter}7{Alt+1}" + kSelectSignOnDate);
  station->Run();
  EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "S") << station->Dump();
  const std::vector<std::string> lines = company.Lines("00501");
  ASSERT_EQ(lines.size(), before.size());
  EXPECT_EQ(Text(lines[0], OrderLine::kItemKey), "FENDER-L");
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), "10");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 3u + 3u + 31u + 1u + 2u);
}

TEST(SelectWrites, SelectLeavesAnUnchangedLineAloneAndUnselectRewritesEveryLine) {
  // Another station holds the fenders' line. Select with its quantity unchanged does not
  // write it (nor does it wait for it); Unselect rewrites every line and so waits.
  SelectionCompany company;
  auto lines = company.Other("SOLIN");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToSelection) + Inquire("00501")},
      {[&] { ASSERT_EQ(lines->Read("00501", true), 0); }, kSelectSignOnDate},
      {[&] {
         EXPECT_FALSE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "S");
       },
       "{Alt+U}{F1}"},
      {[&] {
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "S");
         lines->Unlock();
       },
       "{Enter}"},
  });
  station->Run();
  EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "U") << station->Dump();
}

TEST(SelectWrites, OnlyTheOrderLoadedIsWritten) {
  SelectionCompany company;
  const std::string before501 = company.Header("00501");
  const std::string before506 = company.Header("00506");
  const std::string cases[] = {
      // Nothing loaded yet.
      "{Alt+U}{F1}{Enter}",
      // Cleared with F2 after the load.
      Inquire("00506") + "{F2}{Alt+U}{F1}{Enter}",
      // Another number typed over the loaded one.
      Inquire("00506") + "00501{Alt+U}{F1}{Enter}",
  };
  for (const std::string& keys : cases) {
    auto station = company.Station(std::string(kToSelection) + keys);
    station->Run();
    EXPECT_TRUE(station->Showed("RECORD NOT FOUND")) << keys << "\n" << station->Dump();
    EXPECT_EQ(company.Header("00501"), before501) << keys;
    EXPECT_EQ(company.Header("00506"), before506) << keys;
    EXPECT_EQ(company.Serials("00506").size(), 2u) << keys;
  }
}

TEST(SelectWrites, AUserWhoMayOnlyLookFindsOrdersButSelectsNone) {
  SelectionCompany company("", "CLERK", [](demo::Definitions& definitions) {
    definitions.data.emplace_back("sopick.txt",
                                  "[UTSEC. @CLERK]\nProgram = SOPICK\nFunctionCode = 1\n"
                                  "Rights = R\n");
  });
  const std::string before = company.Header("00506");
  auto station = company.Station(std::string(kToSelection) + Inquire("00506") +
                                 "{Alt+U}{F1}{Enter}" + kSelectSignOnDate + "{Enter}");
  station->Run();
  EXPECT_TRUE(station->Showed("Access Denied  -  Press <Enter> to continue")) << station->Dump();
  EXPECT_EQ(At(*station, 7, 18, 5), "00506");
  EXPECT_EQ(company.Header("00506"), before);
  EXPECT_EQ(company.Serials("00506").size(), 2u);
}

TEST(SelectWrites, ADiscountBaseThatDoesNotFitItsPlaceIsRefused) {
  // A million's worth above the discount line: eleven characters, more than the ten of
  // description characters 11-20.
  SelectionCompany company;
  std::string header = company.Header("00504");
  frame::PutText(header, OrderHeader::kOrderNumber, "00597");
  company.Insert("SOHDR", header);
  std::string line = company.Lines("00501")[0];
  frame::PutText(line, OrderLine::kOrderNumber, "00597");
  frame::PutText(line, OrderLine::kUnitPrice, "1000000");
  frame::PutText(line, OrderLine::kQtyShipped, "1");
  frame::PutText(line, OrderLine::kQtyRemaining, "1");
  company.Insert("SOLIN", line);
  std::string discount = company.Lines("00501")[1];
  frame::PutText(discount, OrderLine::kOrderNumber, "00597");
  company.Insert("SOLIN", discount);
  const std::string before = company.Header("00597");

  auto station = company.Station(std::string(kToSelection) + Inquire("00597") + "{Alt+U}{F1}");
  station->Run();
  // The message and the text that waits for Enter, a blank between them.
  EXPECT_TRUE(station->Showed(
      "DISCOUNT BASE 1,000,000.00 OR MORE - NOTHING WRITTEN Press <ENTER> to continue"))
      << station->Dump();
  EXPECT_EQ(company.Header("00597"), before);
  EXPECT_EQ(Text(company.Lines("00597")[1], OrderLine::kDescription), "10.00% ON     250.00");
}

TEST(SelectWrites, TheSerialListRebuiltForSelectDropsWhatNoLongerShips) {
  // Every number filled in, then no paint shipped: Select's check builds the list again and
  // blanks what followed it, so that only the winches' numbers are stored.
  SelectionCompany company;
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") + kSerialsOf502 +
                                 "{Alt+2}{Down}0{Enter}{Alt+1}" + kSelectSignOnDate);
  station->Run();
  EXPECT_EQ(company.Serials("00502"),
            (std::vector<std::string>{SerialRecord("00502", "WINCH-200", "W200-1006", "1"),
                                      SerialRecord("00502", "WINCH-200", "W200-1003", "1")}))
      << station->Dump();
}

TEST(SelectWrites, TheOrdersSerialRecordsGoByItsNumberWhateverWasLoaded) {
  // A serial record of the order that came after the load goes too.
  SelectionCompany company;
  auto station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToSelection) + Inquire("00506")},
      {[&] { company.Insert("SOSER", SerialRecord("00506", "WINCH-200", "W200-1002", "1")); },
       "{Alt+U}{F1}"},
  });
  station->Run();
  EXPECT_TRUE(company.Serials("00506").empty()) << station->Dump();
  EXPECT_EQ(company.Serials("00502").size(), 0u);
}

TEST(SelectWrites, TheSerialRecordsStoredAreExactlyTheEntriesOfTheLines) {
  // 00502 ships two winches (an entry of one unit each) and three gallons of paint (one lot
  // entry of 3). Its numbers are filled in; then something is typed beside those three
  // entries: on a row below them, on a page beyond them, or over a winch's one unit. Every
  // such key is refused, and the records stored are the three entries and nothing else.
  SelectionCompany company;
  struct Case {
    const char* name;
    std::string keys;  // from the paint's quantity column (row 3)
  };
  const Case cases[] = {
      {"a winch number on the empty fourth row", "{Down}{Left}W200-1004{Enter}"},
      {"an item key and its number on the empty fourth row",
       "{Down}{Left}{Left}WINCH-200{Enter}W200-1004{Enter}"},
      {"a number on a page opened beyond the entries", "{PgDn}{Left}W200-1004{Enter}"},
      {"F3 on the empty fourth row", "{Down}{Left}{F3}"},
      {"a number typed over the second winch's quantity", "{Up}{Del}W200-1002{Enter}"},
  };
  for (const Case& c : cases) {
    auto station = company.Station(std::string(kToSelection) + Inquire("00502") +
                                   "{Alt+3}{F8}{Down}W200-1003{Enter}{Enter}LOT-2207{Enter}" +
                                   c.keys + "{Alt+1}" + kSelectSignOnDate);
    station->Run();
    EXPECT_EQ(Text(company.Header("00502"), OrderHeader::kSelectFlag), "S") << c.name;
    EXPECT_EQ(company.Serials("00502"),
              (std::vector<std::string>{SerialRecord("00502", "WINCH-200", "W200-1006", "1"),
                                        SerialRecord("00502", "WINCH-200", "W200-1003", "1"),
                                        SerialRecord("00502", "PAINT-AF-GAL", "LOT-2207", "3")}))
        << c.name << "\n"
        << station->Dump();
  }
}

TEST(SelectWrites, ALotEntryFollowsItsShippedQuantityOrSelectRefuses) {
  // 00502 selected with the paint's lot LOT-2207 for the 3 gallons shipped, then read again.
  // The lot record holds what posting takes off the purchased lot: it must be what ships.
  struct Case {
    const char* name;
    std::string keys;         // on the order read again, ending back on the order screen
    const char* lotQuantity;  // of the paint's record after Select
    bool refused;
  };
  const Case cases[] = {
      {"2 shipped without a visit to the serial screen", "{Alt+2}{Down}2{Enter}{Alt+1}", "2",
       false},
      {"2 shipped, then the serial screen", "{Alt+2}{Down}2{Enter}{Alt+3}{Alt+1}", "2", false},
      // The lot's quantity typed as 2 while 3 ship: Select refuses, the record stays at 3.
      {"2 typed over the lot's quantity", "{Alt+3}{Down}{Down}{Right}2{Alt+1}", "3", true},
      {"2 typed over the lot's quantity and 2 shipped",
       "{Alt+3}{Down}{Down}{Right}2{Alt+1}{Alt+2}{Down}2{Enter}{Alt+1}", "2", false},
  };
  for (const Case& c : cases) {
    SelectionCompany company;
    auto first = company.Station(std::string(kToSelection) + Inquire("00502") + kSerialsOf502 +
                                 kSelectSignOnDate);
    first->Run();
    ASSERT_EQ(company.Serials("00502").size(), 3u) << first->Dump();
    auto station =
        company.Station(std::string(kToSelection) + Inquire("00502") + c.keys + "{Alt+S}{F1}");
    station->Run();
    EXPECT_EQ(station->Showed("SERIAL #'S NOT FILLED IN"), c.refused) << c.name << "\n"
                                                                      << station->Dump();
    EXPECT_EQ(company.Serials("00502"),
              (std::vector<std::string>{
                  SerialRecord("00502", "WINCH-200", "W200-1006", "1"),
                  SerialRecord("00502", "WINCH-200", "W200-1003", "1"),
                  SerialRecord("00502", "PAINT-AF-GAL", "LOT-2207", c.lotQuantity)}))
        << c.name;
    const std::vector<std::string> lines = company.Lines("00502");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Text(lines[1], OrderLine::kQtyShipped), c.refused ? "3" : c.lotQuantity) << c.name;
  }
}

}  // namespace
}  // namespace so::selection
