// Order entry's checks and rulings through its real screens: the credit check, the user's
// rights, the order number counter, the discount line, browsing, the standard comment lines
// and the defaults a ship-to look-up starts from.
#include <gtest/gtest.h>

#include "entry/order_number.h"
#include "entry/soentry.h"
#include "frame/codec.h"
#include "lib/line_amounts.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::EntryCompany;
using testing::KeyStep;
using testing::kServiceLine;

std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

// Customer, its ship-to (or the bill-to address copied), the proposed number, default dates.
std::string Header(const std::string& customer, bool shipToOnFile) {
  return customer + (shipToOnFile ? "{Enter}" : "{Enter}{Enter}{Enter}") +
         "{Enter}{Enter}{Enter}{Enter}{Enter}";
}
constexpr char kToOrderNumber[] = "{PgDn}{PgDn}";

// ----- The credit check.

TEST(OrderEntryCredit, AnOrderOverTheLimitAsksAndYAbortsWhileNGoesOn) {
  // Customer 00400: limit 1,000 with 1,250 in use, code Y.
  EntryCompany company;
  auto station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("400", false) + kServiceLine + "{F1}Y{Enter}"},
      {[&] { EXPECT_TRUE(company.Records("SOHDR").empty()); }, "{F1}N{Enter}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("CREDIT LIMIT EXCEEDED! - ABORT (Y/N)")) << station->Dump();
  EXPECT_EQ(company.Records("SOHDR").size(), 1u) << station->Dump();
}

TEST(OrderEntryCredit, AnOverdueAgingBucketAsksWithItsDays) {
  // Customer 00500: code 2, a 60-day balance in bucket 3; the limit is far away.
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("500", true) + kServiceLine + "{F1}N{Enter}");
  station->Run();
  EXPECT_TRUE(station->Showed("BALANCE OVER  60 DAYS! - ABORT (Y/N)")) << station->Dump();
  EXPECT_FALSE(station->Showed("CREDIT LIMIT EXCEEDED!"));
  EXPECT_EQ(company.Records("SOHDR").size(), 1u);
}

TEST(OrderEntryCredit, ACustomerWithinItsLimitIsNotAsked) {
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) + kServiceLine + "{F1}");
  station->Run();
  EXPECT_FALSE(station->Showed("ABORT (Y/N)")) << station->Dump();
  EXPECT_EQ(company.Records("SOHDR").size(), 1u);
}

// ----- The order's status.

TEST(OrderEntryStatus, OnlyTheStatusCodesOfTheTableAreTaken) {
  // The menu's table at sign-on: BN BP NN NP QN QP "S ". The demo's 00501 is "NN"; 00506
  // is "Np" (its invoice printed), which the Change stores as "NP" (printed again).
  struct Case {
    const char* order;
    const char* typed;  // over the status, before F1
    const char* stored;
  };
  const Case cases[] = {
      // Refused as the cursor leaves it; what is typed next replaces it.
      {"00501", "N{Enter}QP{Enter}", "QP"},
      {"00501", "S{Enter}", "S "},
      // Refused, and nothing is written: on leaving the field, or at F1 without leaving it.
      {"00501", "N", "NN"},
      {"00501", "XY{Enter}", "NN"},
      {"00501", "nn{Enter}", "NN"},
      {"00501", "{Del}{Del}", "NN"},
      // The status the order was read with stands, though it is none of the table's.
      {"00506", "{Enter}", "NP"},
  };
  for (const Case& c : cases) {
    EntryCompany company("MANAGER", "", {}, true);
    auto station =
        company.Station("{Enter}{F2}{PgDn}{PgDn}" + std::string(c.order) +
                        "{Alt+I}{F1}{Alt+C}{PgDn}{PgDn}{Enter}{Enter}" + c.typed + "{F1}");
    station->Run();
    const std::vector<std::string> headers = company.Records("SOHDR");
    std::string status;
    for (const std::string& header : headers) {
      if (Text(header, OrderHeader::kOrderNumber) == c.order) {
        status = frame::GetText(header, OrderHeader::kOrderStatus) +
                 frame::GetText(header, OrderHeader::kPrintStatus);
      }
    }
    EXPECT_EQ(status, c.stored) << c.order << " " << c.typed << "\n" << station->Dump();
  }

  // A new order: "N" refused at F1, the cursor on the status, where "NP" is then typed.
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) + kServiceLine +
                                 "{Home}{PgDn}{PgDn}{Enter}{Enter}N{F1}NP{F1}");
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(
      Text(headers[0], OrderHeader::kOrderStatus) + Text(headers[0], OrderHeader::kPrintStatus),
      "NP");
}

// ----- Rights and the order number.

TEST(OrderEntryRights, AnInquiryOnlyUserIsDeniedBeforeANumberIsTaken) {
  EntryCompany company("CLERK");
  auto station = company.Station("{Enter}" + Header("100", true) + kServiceLine + "{F1}{Enter}");
  station->Run();
  EXPECT_TRUE(station->Showed("Access Denied  -  Press <Enter> to continue")) << station->Dump();
  EXPECT_TRUE(company.Records("SOHDR").empty());
  EXPECT_EQ(company.NextOrderNumber(), 101);
}

TEST(OrderEntryNumbers, ANumberTypedOverTheProposalIsKeptAndTheCounterStays) {
  EntryCompany company;
  auto station = company.Station("{Enter}100{Enter}00555{Enter}{Enter}{Enter}{Enter}{Enter}" +
                                 std::string(kServiceLine) + "{F1}");
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kOrderNumber), "00555");
  EXPECT_EQ(company.NextOrderNumber(), 101);
}

TEST(OrderEntryNumbers, AMissingR9ProposesNoNumberAndRefusesTheAddWithAMessage) {
  EntryCompany company;
  auto control = company.Other("ARONE");
  ASSERT_EQ(control->Read("R9"), 0);
  ASSERT_EQ(control->Delete(), 0);
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("100", true) + kServiceLine},
      // The order number was passed on the way: it stays blank.
      {[&] { EXPECT_EQ(station->Driver().Line(15).substr(10, 5), "     ") << station->Dump(); },
       "{F1}"},
      {[&] { EXPECT_TRUE(station->Showed(std::string(kNoNextNumbersRecord))) << station->Dump(); },
       "{Enter}"},
  });
  station->Run();
  EXPECT_TRUE(company.Records("SOHDR").empty());
}

TEST(OrderEntryNumbers, ACounterBeyondFiveDigitsRefusesTheAddAndStaysAsItIs) {
  EntryCompany company;
  auto control = company.Other("ARONE");
  auto station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("100", true) + kServiceLine},
      // Another station took the counter beyond 99999 since this one started.
      {[&] {
         ASSERT_EQ(control->Read("R9"), 0);
         frame::PutNumber(control->Record(), records::NextNumbers::kNextOrderNumber, 100000);
         ASSERT_EQ(control->Update(), 0);
       },
       "{F1}{Enter}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed(std::string(kNextNumberAbove99999))) << station->Dump();
  EXPECT_TRUE(company.Records("SOHDR").empty());
  EXPECT_EQ(company.NextOrderNumber(), 100000);
}

// ----- The discount line.

// The rigging service with tax code ME (5.5%): 85.00 and tax 4.68.
constexpr char kServiceLineMaine[] =
    "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}ME{Enter}{Enter}{Enter}";

// The rigging service and its discount line of 10% on screen: 85.00 - 8.50 + 4.21 = 80.71.
void ExpectRiggingTotalShown(testing::EntryStation& station) {
  EXPECT_NE(station.Line(23).find("ORD TOTAL:        80.71"), std::string::npos) << station.Dump();
}

// The order of the rigging service and its discount line of 10%, stored as typed.
void ExpectRiggingWithItsDiscountStored(const EntryCompany& company,
                                        const testing::EntryStation& station) {
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 2u) << station.Dump();
  EXPECT_EQ(Text(lines[0], OrderLine::kItemKey), "SVC-RIGGING");
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyRemaining), "1");
  EXPECT_EQ(Text(lines[1], OrderLine::kItemKey), "DISCOUNT      LESS");
  EXPECT_EQ(Text(lines[1], OrderLine::kDescription), "   10% ON      85.00");
  EXPECT_DOUBLE_EQ(frame::GetNumber(company.Records("SOHDR")[0], OrderHeader::kSecondAmount), 0.1);
}

TEST(OrderEntryDiscount, TakesItsPercentageOffTheLinesAboveAndTheirTaxAndIsStored) {
  // 10% of 85.00 is 8.50; the tax above loses 10%: 4.68 - RoundTo(0.055 x 85 x 0.1) = 4.21;
  // order total 85.00 - 8.50 + 4.21 = 80.71. Loaded again, the line is taxed at factor 0.9:
  // RoundTo(0.055 x 85 x 0.9) = 4.21, the same.
  EntryCompany company;
  auto station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("100", true) + kServiceLineMaine + "{F6}10{Enter}"},
      {nullptr, "{Alt+1}{F1}{F2}{Alt+I}{F1}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("TAX TOTAL:         4.21")) << station->Dump();
  EXPECT_TRUE(station->Showed("ORD TOTAL:        80.71")) << station->Dump();
  EXPECT_TRUE(station->Showed("TAX TOTAL:      4.21      ORDER TOTAL:         80.71"))
      << station->Dump();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_DOUBLE_EQ(frame::GetNumber(headers[0], OrderHeader::kSecondAmount), 0.1);
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[1], OrderLine::kItemKey), "DISCOUNT      LESS");
  EXPECT_EQ(Text(lines[1], OrderLine::kDescription), "   10% ON      85.00");
}

TEST(OrderEntryDiscount, ClearingTheDiscountLineGivesTheTaxBack) {
  EntryCompany company;
  auto station =
      company.Station("{Enter}" + Header("100", true) + kServiceLineMaine + "{F6}10{Enter}{F2}");
  station->Run();
  // 85.00 + 4.68.
  EXPECT_TRUE(station->Showed("TAX TOTAL:         4.68")) << station->Dump();
  EXPECT_TRUE(station->Showed("ORD TOTAL:        89.68")) << station->Dump();
  EXPECT_TRUE(station->Line(22).find("ORD TOTAL:        89.68") != std::string::npos ||
              station->Line(23).find("ORD TOTAL:        89.68") != std::string::npos)
      << station->Dump();
}

TEST(OrderEntryDiscount, EveryLineAboveADiscountLineOnPageTwoRefusesChanges) {
  // The discount line on page 2, row 1: the lines of page 1 are all above it. Typing in the
  // item key and remaining quantity of line 1, F2 and F10 on it are refused.
  EntryCompany company;
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("100", true) + kServiceLineMaine +
                    "{PgDn}{Home}{F6}10{Enter}{PgUp}X{Right}{Right}{Right}{Right}5{F2}{F10}"},
      // 85.00 - 8.50 + RoundTo(0.055 x 85 x 0.9) = 80.71, as before the refused keys.
      {[&] { ExpectRiggingTotalShown(*station); }, "{Alt+1}{F1}"},
  });
  station->Run();
  ExpectRiggingWithItsDiscountStored(company, *station);
}

TEST(OrderEntryDiscount, OneHundredPercentOrMoreIsRefusedAndNoDiscountLineIsMade) {
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) + kServiceLineMaine +
                                 "{F6}100{Enter}{Enter}{Alt+1}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed(std::string(lib::kDiscountNotBelow100))) << station->Dump();
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 1u) << station->Dump();
  EXPECT_EQ(frame::GetNumber(company.Records("SOHDR")[0], OrderHeader::kSecondAmount), 1);
}

TEST(OrderEntryDiscount, AnOrderWithStandardCommentsKeepsItsDiscountLine) {
  // Customer 00200 is of class WHSL: the line screen opens with the lines of ARCWHSL.
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("200", false) +
                                 "{Alt+2}{Down}{Down}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}"
                                 "{Enter}{Enter}{F6}5{Enter}{Alt+1}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("│WHOLESALE TERMS APPL│")) << station->Dump();
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 4u) << station->Dump();
  EXPECT_EQ(Text(lines[0], OrderLine::kDescription), "WHOLESALE TERMS APPLY - SEE CONTRACT");
  EXPECT_EQ(Text(lines[2], OrderLine::kItemKey), "SVC-RIGGING");
  EXPECT_EQ(Text(lines[3], OrderLine::kItemKey), "DISCOUNT      LESS");
  EXPECT_DOUBLE_EQ(frame::GetNumber(company.Records("SOHDR")[0], OrderHeader::kSecondAmount), 0.05);
}

TEST(OrderEntryDiscount, TheDiscountLineGoesByF2AloneAndIsNeverCopied) {
  // The rigging service at 85.00 (ME, 4.68) and 10% off on row 2: 85.00 - 8.50 + 4.21 =
  // 80.71, as in the tests above. Every other change of the discount line is refused with the
  // signal - it would leave the order's discount without its line - and F3 below it does not
  // copy it: the order keeps one discount line, its fraction and its money.
  struct Case {
    const char* keys;  // from row 2's item key
    const char* what;
  };
  const Case cases[] = {
      {"ROPE-NYL-50{Enter}", "another item key typed over it"},
      {"{Del}{Del}{Del}{Enter}", "its key deleted"},
      {"{Right}25{Enter}", "its description typed over"},
      {"{F8}{Enter}", "an item browsed to in its key column"},
      {"{Down}{F3}", "F3 on the line below it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryCompany company;
    std::unique_ptr<testing::EntryStation> station;
    int bells = 0;
    station = company.Station(std::vector<KeyStep>{
        {nullptr,
         "{Enter}" + Header("100", true) + kServiceLineMaine + "{F6}10{Enter}{Home}{Down}"},
        {[&] { bells = station->Driver().BellCount(); }, c.keys},
        {[&] {
           EXPECT_GT(station->Driver().BellCount(), bells) << "refused with the signal";
           ExpectRiggingTotalShown(*station);
         },
         "{Alt+1}{F1}"},
    });
    station->Run();
    ExpectRiggingWithItsDiscountStored(company, *station);
  }
}

TEST(OrderEntryDiscount, AnOrderWithTwoDiscountLinesIsNotStoredUntilOneGoes) {
  // An order stored with a second discount line (copied by F3 before F3 refused it): a change
  // of it is refused, and nothing is written, until F2 takes one of them away.
  EntryCompany company("MANAGER", "", [](demo::Definitions& definitions) {
    definitions.data.emplace_back("two discount lines", R"(
[SOHDR]
CustomerKey = 00100
BillName = HARBOUR MARINE SUPPLY
ShipToKey = 001
ShipName = HARBOUR MARINE - DOCK 3
OrderNumber = 00701
OrderStatus = N
PrintStatus = N
OrderDate = 121826
Location = MAIN
Territory = EAST
Salesperson = JD
TermsCode = 1
FobCode = 1
ShipViaCode = 1
CustomerClass = RETL
SecondAmount = 0.10
LabelCount = 1
CompleteFlag = Y

[SOLIN]
OrderNumber = 00701
ItemKey = SVC-RIGGING
Description = RIGGING INSPECTION SERVICE
UnitPrice = 85
QtyOrdered = 1
QtyRemaining = 1
TaxCode = ME
AccountPart1 = 4000
AccountPart2 = 0000
ItemType = N

[SOLIN]
OrderNumber = 00701
ItemKey = DISCOUNT      LESS
Description = "   10% ON      85.00"

[SOLIN]
OrderNumber = 00701
ItemKey = DISCOUNT      LESS
Description = "   10% ON      85.00"
)");
  });
  const std::vector<std::string> before = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(before.size(), 3u);
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}{Alt+I}{F1}{Alt+C}{F1}"},
      {[&] {
         EXPECT_TRUE(station->Showed(std::string(lib::kDiscountLineTwice))) << station->Dump();
         EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength), before);
       },
       // Enter; the third line cleared with F2: the order is one of a single discount line of
       // 10%; stored.
       "{Enter}{Alt+2}{Down}{Down}{F2}"},
      {[&] { ExpectRiggingTotalShown(*station); }, "{Alt+1}{F1}"},
  });
  station->Run();
  ExpectRiggingWithItsDiscountStored(company, *station);
}

// ----- Browsing.

TEST(OrderEntryBrowse, FirstNextPriorAndLastAlongTheOrderNumber) {
  EntryCompany company;
  auto orderShown = [](testing::EntryStation& s) {
    const std::string row = s.Line(15);
    const std::size_t at = row.find("ORD NO.");
    const std::size_t digits = row.find_first_of("0123456789", at);
    return digits == std::string::npos ? std::string() : row.substr(digits, 5);
  };
  std::unique_ptr<testing::EntryStation> station;
  auto expect = [&](const char* number) {
    return [&station, &orderShown, number] { EXPECT_EQ(orderShown(*station), number); };
  };
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("100", true) + kServiceLine + "{F1}{F2}" + Header("200", false) +
                    "{F1}{F2}" + Header("100", true) + kServiceLine + "{F1}{F2}{Alt+F}{F1}"},
      {expect("00101"), "{Alt+N}{F1}"},
      {expect("00102"), "{Alt+N}{F1}"},
      {expect("00103"), "{Alt+N}{F1}"},
      {[&] { EXPECT_TRUE(station->Showed("   END OF KEY - 'ORD NO.'")) << station->Dump(); },
       "{Enter}{Alt+P}{F1}"},
      {expect("00102"), "{Alt+L}{F1}"},
      {expect("00103"), "{Alt+P}{F1}"},
      {expect("00102"), ""},
  });
  station->Run();
}

TEST(OrderEntryBrowse, AnInquiryByCustomerBrowsesThatKey) {
  EntryCompany company;
  std::unique_ptr<testing::EntryStation> station;
  auto shows = [&](const char* text) {
    return [&station, text] {
      EXPECT_NE(station->Line(15).find(text), std::string::npos) << station->Dump();
    };
  };
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + Header("200", false) + "{F1}{F2}" + Header("100", true) + kServiceLine +
                    "{F1}{F2}100{Alt+I}{F1}"},
      {shows("00102"), "{Alt+N}{F1}"},
      {shows("00101"), "{Alt+N}{F1}"},
      {[&] { EXPECT_TRUE(station->Showed("   END OF KEY - 'KEY   '")) << station->Dump(); }, ""},
  });
  station->Run();
}

TEST(OrderEntryBrowse, AnInquiryThatMatchesNothingSaysRecordNotFound) {
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) + kServiceLine + "{F1}{F2}" +
                                 kToOrderNumber + "00999{Alt+I}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("RECORD NOT FOUND")) << station->Dump();
}

// ----- Defaults.

TEST(OrderEntryShipTo, AShipToLookUpAfterALoadStartsFromTheLoadedCustomersCodes) {
  // The last customer looked up in full is 00400 (terms 2, comments 02); the order read
  // is 00100's (terms 1, comments 01). Its ship-to 002 overrides location and salesperson.
  EntryCompany company;
  auto station = company.Station(
      "{Enter}" + Header("100", true) + kServiceLine + "{F1}{F2}" + Header("400", false) +
      "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}{F1}N{Enter}{F2}" +
      kToOrderNumber + "00101{Alt+I}{F1}{Alt+C}{PgDn}002{Enter}{F1}");
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 2u) << station->Dump();
  const std::string& header = headers[0];
  EXPECT_EQ(Text(header, OrderHeader::kShipToKey), "002");
  EXPECT_EQ(Text(header, OrderHeader::kShipName), "HARBOUR MARINE - KITTERY YARD");
  EXPECT_EQ(Text(header, OrderHeader::kLocation), "NORTH");
  EXPECT_EQ(Text(header, OrderHeader::kSalesperson), "MK");
  EXPECT_EQ(Text(header, OrderHeader::kTermsCode), "1");
  EXPECT_EQ(Text(header, OrderHeader::kShipViaCode), "1");
  EXPECT_EQ(Text(header, OrderHeader::kCommentsKey), "01");
}

TEST(OrderEntryItems, TheAlternateDescriptionGoesOnlyIntoABlankNextLine) {
  EntryCompany company;
  auto station = company.Station(
      "{Enter}" + Header("100", true) +
      "{Alt+2}{Down}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Up}{Home}"
      "BOLT-SS-025{Enter}10{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}{F1}");
  station->Run();
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 2u) << station->Dump();
  EXPECT_EQ(Text(lines[0], OrderLine::kItemKey), "BOLT-SS-025");
  EXPECT_EQ(Text(lines[1], OrderLine::kDescription), "RIGGING INSPECTION SERVICE");
}

TEST(OrderEntryItems, AnItemIsFoundByTheStartOfItsDescription) {
  // Line 1: "NYLON" in the description column finds the dock line (its description is the
  // first at or after "NYLON" and begins with it). Line 2: the first description at or after
  // "NYLONX" is the rigging service's, which does not begin with it: the line stays as typed.
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) +
                                 "{Alt+2}{Enter}NYLON{Enter}4{Enter}{Enter}{Enter}{Enter}{Enter}"
                                 "{Enter}NYLONX{Enter}{Alt+1}{F1}");
  station->Run();
  EXPECT_FALSE(station->Showed("FILE ERROR")) << station->Dump();
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 2u) << station->Dump();
  using testing::LineColumns;
  EXPECT_EQ(testing::StoredLineColumns(lines[0]),
            (LineColumns{"ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "19.99", "4"}));
  EXPECT_EQ(testing::StoredLineColumns(lines[1]), (LineColumns{"", "NYLONX", "", ""}));
}

TEST(OrderEntryNumbers, NumberFieldsRefuseLettersAsTheyAreTyped) {
  // The remaining quantity typed "2X5" and the check amount "12X.5ABC": the letters are
  // refused and the numbers stored are 25 and 12.5.
  EntryCompany company;
  auto station = company.Station("{Enter}" + Header("100", true) +
                                 "{Alt+2}SVC-RIGGING{Enter}1{Enter}2X5{Enter}{Enter}{Enter}"
                                 "{Enter}{Alt+1}{Home}{PgDn}{PgDn}{PgDn}{Right}{Right}{Right}"
                                 "{Right}12X.5ABC{F1}");
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kCheckAmount), "12.5");
  const std::vector<std::string> lines = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyRemaining), "25");
}

TEST(OrderEntryItems, TheQuantityAvailableCountsTheOpenOrdersOfTheLocation) {
  // Dock lines at MAIN: 120 on hand, 15 committed. Open orders: 10 at MAIN, 5 at NORTH (of
  // customer 00400, between the two), 3 at MAIN; a quote of 7 at MAIN does not count.
  auto rope = [](int quantity) {
    return "{Alt+2}ROPE-NYL-50{Enter}" + std::to_string(quantity) +
           "{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}";
  };
  EntryCompany company;
  auto station =
      company.Station("{Enter}" + Header("100", true) + rope(10) + "{F1}{F2}" +
                      Header("400", false) + rope(5) + "{F1}N{Enter}{F2}" + Header("100", true) +
                      rope(3) + "{F1}{F2}" + "100{Enter}{Enter}{Enter}QN{Enter}{Enter}" + rope(7) +
                      "{F1}{F2}" + Header("100", true) + "{Alt+2}ROPE-NYL-50{Enter}");
  station->Run();
  EXPECT_EQ(company.Records("SOHDR").size(), 4u) << station->Dump();
  EXPECT_NE(station->Line(23).find("QUAN:      120  AVAIL:       92"), std::string::npos)
      << station->Dump();
}

}  // namespace
}  // namespace so::entry
