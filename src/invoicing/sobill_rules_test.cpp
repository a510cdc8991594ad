// The rules of a print run as a user meets them: which number each invoice gets, an order
// printed before and listed again, the flag and text files, the questions of the set-up, and
// the reprint of a range.
#include <gtest/gtest.h>

#include "invoicing_fixture.h"

namespace so::invoicing {
namespace {

using testing::InvoiceCompany;
using testing::OrderField;

std::string Numbers(const std::vector<records::InvoicePostingEntry>& entries) {
  std::string text;
  for (const records::InvoicePostingEntry& entry : entries) {
    text += entry.orderNumber + ":" + entry.invoiceNumber + " ";
  }
  return text;
}

// How many invoices a printed form holds: their title lines with page 1.
int InvoicesPrinted(const std::string& printed) {
  int count = 0;
  for (const std::string& line : testing::ReportLines(printed)) {
    if (line.size() > 52 && line.substr(47, 5) == "  1  ") ++count;
  }
  return count;
}

TEST(InvoiceNumbers, EachInvoiceWithoutANumberTakesTheNextAndR9EndsPastTheLast) {
  struct Case {
    std::vector<testing::Adjust> adjust;
    std::string typed;  // the answer to "Enter next INVOICE NO.", empty: as offered
    const char* numbers;
    double r9;
    const char* why;
  };
  const Case cases[] = {
      {{testing::OnlySelected({"00603", "00605"}), testing::NextInvoiceNumber("1200")},
       "",
       "00603:01200 00605:01201 ",
       1202,
       "the stored counter, five digits with zeros"},
      {{testing::OnlySelected({"00603", "00605"}), testing::NextInvoiceNumber("1200")},
       "00900",
       "00603:00900 00605:00901 ",
       1200,
       "a lower number typed is used; the stored one never goes down"},
      {{testing::OnlySelected({"00603", "00604", "00605"}),
        OrderField("00604", "InvoiceNumber", "00777")},
       "",
       "00603:01001 00604:00777 00605:01002 ",
       1003,
       "a number given at selection is kept and takes none"},
      {{OrderField("00605", "PrintStatus", "p"), OrderField("00605", "InvoiceNumber", "00990")},
       "",
       "00601:01001 00602:01002 00603:01003 00604:01004 00605:00990 ",
       1005,
       "an order printed before is listed with its number and takes none"},
  };
  for (const Case& c : cases) {
    InvoiceCompany company(c.adjust);
    company.Run(testing::DiskRun("INV", c.typed));
    EXPECT_EQ(Numbers(company.Entries()), c.numbers) << c.why;
    EXPECT_EQ(company.NextInvoice(), c.r9) << c.why;
  }
}

TEST(InvoiceNumbers, AMissingR9IsInsertedWithZerosInItsOtherNumbers) {
  InvoiceCompany company({testing::OnlySelected({"00603", "00605"}), [](demo::Definitions& d) {
                            testing::RemoveRecords(testing::DataText(d, "control.txt"),
                                                   "[ARONE R9]");
                          }});
  // Offered as zeros, which no invoice can carry: a number is typed.
  auto station = company.Run(testing::DiskRun("INV", "{Enter}00100"));
  EXPECT_EQ(Numbers(company.Entries()), "00603:00100 00605:00101 ") << station->Dump();
  std::string r9;
  for (const std::string& record : company.Company().Records("ARONE", 0, 255)) {
    if (record.compare(0, 2, "R9") == 0) r9 = record;
  }
  ASSERT_EQ(r9.size(), 255u);
  EXPECT_EQ(frame::GetReal4(r9, 9), 102);
  EXPECT_EQ(r9.substr(16, 8), std::string(8, '\0')) << "positions 17-24 hold 4-byte zeros";
  EXPECT_EQ(r9.substr(2, 6), std::string(6, ' '));
  EXPECT_EQ(r9.substr(24), std::string(231, ' '));
}

TEST(InvoiceRules, AnOrderPrintedBeforeGetsNoPaperButIsListedWithItsMoneyAgain) {
  InvoiceCompany company({testing::OnlySelected({"00602", "00605"}),
                          OrderField("00602", "PrintStatus", "p"),
                          OrderField("00602", "InvoiceNumber", "00990")});
  const std::string before = company.Header("00602");
  company.Run(testing::DiskRun());
  const std::string printed = company.WorkFile("INV.OUT");
  EXPECT_EQ(InvoicesPrinted(printed), 1);
  EXPECT_EQ(printed.find("00602"), std::string::npos);
  EXPECT_EQ(company.Header("00602"), before);
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].invoiceNumber, "00990");
  EXPECT_EQ(entries[0].invoiceTotal, 1066.42);
  EXPECT_EQ(entries[0].invoiceTaxTotal, 48.57);
  EXPECT_EQ(entries[0].termsDays, 10);
  EXPECT_EQ(entries[1].invoiceNumber, "01001");
}

TEST(InvoiceRules, ShippedLinesOnlyLeavesOffWhatShipsNothingWithItsComments) {
  InvoiceCompany company({testing::OnlySelected({"00601"}), testing::SampleFile("SOSHIP")});
  company.Run(testing::DiskRun());
  const std::string printed = company.WorkFile("INV.OUT");
  EXPECT_EQ(printed.find("BALANCE TO FOLLOW"), std::string::npos);
  EXPECT_NE(printed.find("THANK YOU FOR YOUR ORDER"), std::string::npos);
  // The discount line stays: it is billed, and it ships nothing.
  EXPECT_NE(printed.find("10.00% ON     833.94"), std::string::npos);
  // The line left off had no money: the invoice bills what it did.
  EXPECT_EQ(company.Entries().at(0).invoiceTotal, 1535.36);
}

TEST(InvoiceRules, TheLastLineLeftOffLeavesTheEmptyLineBeforeThePaymentLine) {
  // 00605's rigging service, paid by check, and after it two fenders that ship nothing.
  InvoiceCompany company(
      {testing::OnlySelected({"00605"}), testing::SampleFile("SOSHIP"), [](demo::Definitions& d) {
         testing::DataText(d, testing::kOrdersText) +=
             "\n[SOLIN]\nOrderNumber = 00605\nItemKey = FENDER-M\n"
             "Description = BOAT FENDER MEDIUM\nUnitPrice = 18.50\n"
             "QtyOrdered = 2\nQtyRemaining = 2\nTaxCode = NH\n";
       }});
  company.Run(testing::DiskRun());
  const std::vector<std::string> lines = testing::ReportLines(company.WorkFile("INV.OUT"));
  ASSERT_GT(lines.size(), 27u);
  EXPECT_EQ(lines[24].substr(0, 11), "SVC-RIGGING");
  EXPECT_EQ(lines[25], "");
  EXPECT_NE(lines[26].find("PAID IN FULL ON CHECK: 2201"), std::string::npos) << lines[26];
  // The page keeps its length: the totals where they always are.
  EXPECT_NE(lines[61].find("0.00"), std::string::npos) << lines[61];
  EXPECT_EQ(lines.size(), 66u);
}

TEST(InvoiceRules, TheWeightAndAllowanceColumnsOfTheirTextFiles) {
  // 2 winches of 12.5 lb; the winch's list price of 425.00 in its description from character 21.
  InvoiceCompany company({
      testing::OnlySelected({"00602"}),
      testing::WithoutColumnTable(),
      testing::SampleFile("ARWEIGHT"),  // the caption SHIP LBS
      testing::SampleFile("ARALLOW"),   // 6 characters from 21, printed at column 110
      [](demo::Definitions& d) {
        testing::SetField(testing::DataText(d, "orders.txt"), "[IVMAST]", "ItemKey = WINCH-200",
                          "UnitWeight", "12.5");
        testing::SetField(testing::DataText(d, testing::kOrdersText), "[SOLIN]",
                          "ItemKey = WINCH-200", "Description", "\"ANCHOR WINCH 200 LB 425.00\"");
      },
  });
  company.Run(testing::DiskRun());
  const std::vector<std::string> lines = testing::ReportLines(company.WorkFile("INV.OUT"));
  ASSERT_GT(lines.size(), 61u);
  EXPECT_EQ(lines[24].substr(0, 9), "WINCH-200");
  EXPECT_EQ(lines[24].substr(105), "T        36");
  // The paint has no list price in its description: no allowance.
  EXPECT_EQ(lines[26].substr(105), "T" + std::string(10, ' '));
  // The weight in the place of the fourth level.
  EXPECT_EQ(lines[60].substr(46, 10), "SHIP LBS  ");
  EXPECT_EQ(lines[61].substr(45, 11), "         25");
}

TEST(InvoiceSetUp, TheQuestionsOfTheSetUpAndWhereEscLeadsFromThem) {
  // A number that is not one is asked again; Esc at the form asks the number again.
  InvoiceCompany company({testing::OnlySelected({"00605"}), testing::NextInvoiceNumber("1200")});
  auto station =
      company.Run({"P{Enter}12X4{Enter}0{Enter}{Esc}01300{Enter}S{Enter}" + testing::DiskKeys(),
                   testing::kViewerAndLeave});
  EXPECT_TRUE(station->Showed("Short or Long forms? (S/L) ")) << station->Dump();
  EXPECT_EQ(company.Mark("00605"), "p01300");
  EXPECT_EQ(testing::ReportLines(company.WorkFile("INV.OUT")).size(), 42u);

  // Esc at the number leaves for the menu, and so does Esc at the commission warning.
  InvoiceCompany warned({[](demo::Definitions& d) {
    testing::SetField(testing::DataText(d, "control.txt"), "[ARONE R0]", "InventoryCommissions = N",
                      "InventoryCommissions", "Y");
  }});
  auto left = warned.Run({"P{Enter}{Esc}"});
  EXPECT_TRUE(left->Showed("Warning - Inventory Commissions IS Activated")) << left->Dump();
  EXPECT_TRUE(left->Showed("Press <Enter> to Proceed -or- <Esc> to Abort")) << left->Dump();
  EXPECT_FALSE(left->Showed("Enter next INVOICE NO.")) << left->Dump();
  // "N" to "Cancel?" shows the options again; "Y" leaves.
  auto cancelled = company.Run(
      {testing::StartKeys("01400") + testing::DiskKeys(), "{Esc}{Esc}N{Enter}{Esc}{Enter}"});
  EXPECT_TRUE(cancelled->Showed("Cancel? (Y/N) ")) << cancelled->Dump();
  EXPECT_TRUE(cancelled->Showed("RETURNING TO MENU")) << cancelled->Dump();
  auto escaped = company.Run({"P{Enter}{Esc}"});
  EXPECT_TRUE(escaped->Showed("RETURNING TO MENU")) << escaped->Dump();
  EXPECT_EQ(company.Mark("00605"), "p01300");
}

TEST(InvoiceReprint, ARangeOfTheRunsInvoicesComparedAsTextPrintsThemAgain) {
  struct Case {
    const char* first;
    const char* last;
    int invoices;
    const char* why;
  };
  const Case cases[] = {
      {"1002", "01003", 2, "numbers typed short are right-aligned with zeros"},
      {"", "", 5, "Enter at both: every entry of the run"},
      {"01004", "", 2, "from a number to the last"},
      {"", "01001", 1, "from the first to a number"},
      {"02000", "02999", 0, "no entry in the range"},
  };
  for (const Case& c : cases) {
    InvoiceCompany company;
    // Nothing found: no output is asked for, the options come back.
    const std::string output = c.invoices > 0 ? testing::DiskKeys("REPR") : "";
    auto station = company.Run(
        {testing::StartKeys() + testing::DiskKeys(),
         std::string("{Esc}{Enter}") + c.first + "{Enter}" + c.last + "{Enter}" + output,
         c.invoices > 0 ? testing::kViewerAndLeave : testing::kLeave});
    EXPECT_EQ(InvoicesPrinted(company.WorkFile("REPR.OUT")), c.invoices) << c.why;
    if (c.invoices == 0) {
      EXPECT_TRUE(station->Showed("NO INVOICES IN SPECIFIED RANGE")) << station->Dump();
    }
    // The marks and numbers stay as the run gave them.
    EXPECT_EQ(company.Mark("00602"), "p01002") << c.why;
    EXPECT_EQ(company.NextInvoice(), 1006) << c.why;
    EXPECT_EQ(company.Control().invoiceCount, 5) << c.why;
  }
}

}  // namespace
}  // namespace so::invoicing
