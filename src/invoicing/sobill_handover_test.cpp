// The hand-over file of a run as posting finds it: what a run with nothing to print leaves,
// what an abort between two orders leaves, and what a reprint rewrites.
#include <gtest/gtest.h>

#include "invoicing_fixture.h"

namespace so::invoicing {
namespace {

namespace fs = std::filesystem;
using testing::InvoiceCompany;

// The file as an earlier run of ten invoices left it: numbers 00001 to 00010.
std::string EarlierRun() {
  records::InvoicePostingControl control;
  control.invoiceCount = 10;
  control.printRunDate = "120126";
  std::string file = control.Pack();
  for (int n = 1; n <= 10; ++n) {
    records::InvoicePostingEntry entry;
    entry.invoiceNumber = "0000" + std::to_string(n % 10);
    entry.orderNumber = "00" + std::to_string(100 + n);
    entry.invoiceTotal = n;
    file += entry.Pack();
  }
  return file;
}

void PutWorkFile(const InvoiceCompany& company, const std::string& name, const std::string& bytes) {
  fs::create_directories(company.WorkPath(name).parent_path());
  std::ofstream(company.WorkPath(name), std::ios::binary) << bytes;
}

TEST(HandOverFile, ARunWithNoOrderSelectedLeavesItAsItWas) {
  InvoiceCompany company({testing::OnlySelected({})});
  PutWorkFile(company, "SOBOOK.TMP", EarlierRun());
  auto station = company.Run({testing::StartKeys() + testing::DiskKeys(), "{Esc}"});
  EXPECT_TRUE(station->Showed("NO ORDERS ON FILE SELECTED FOR INVOICING")) << station->Dump();
  EXPECT_TRUE(station->Showed("RETURNING TO MENU")) << station->Dump();
  EXPECT_EQ(company.WorkFile("SOBOOK.TMP"), EarlierRun());
  EXPECT_EQ(company.NextInvoice(), 1001);
}

TEST(HandOverFile, CodesNotOnFileGiveNoPositionAndNoTermsDays) {
  InvoiceCompany company({testing::OnlySelected({"00605"}),
                          testing::OrderField("00605", "TermsCode", "9"),
                          testing::OrderField("00605", "Salesperson", "ZZ")});
  company.Run(testing::DiskRun());
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].termsDays, 0);
  EXPECT_TRUE(records::IsNoPosition(entries[0].salespersonPosition));
  EXPECT_FALSE(records::IsNoPosition(entries[0].territoryPosition));
  const std::string file = company.WorkFile("SOBOOK.TMP");
  EXPECT_EQ(file.substr(82 + 15, 4), std::string(4, '\xFF'));
  EXPECT_EQ(file.substr(82 + 23, 2), std::string(2, '\0'));
  // The form says so where the salesperson's name goes.
  const std::vector<std::string> lines = testing::ReportLines(company.WorkFile("INV.OUT"));
  EXPECT_EQ(lines.at(21).substr(33, 13), "NOT ON FILE  ");
}

TEST(HandOverFile, AnAbortAfterTheFourthOfTenOrdersRewritesFourEntriesOnly) {
  InvoiceCompany company({testing::MoreOrders(606, 5)});
  PutWorkFile(company, "SOBOOK.TMP", EarlierRun());
  // Esc while the fifth order is about to print, and "Y" (as offered) to the question.
  company.RunOn(std::make_unique<testing::PollCountingDriver>(
      testing::StartKeys() + testing::DiskKeys() + "{Esc}{Enter}", 5));

  const std::string file = company.WorkFile("SOBOOK.TMP");
  const std::string earlier = EarlierRun();
  ASSERT_EQ(file.size(), earlier.size());
  EXPECT_EQ(file.substr(0, 82), earlier.substr(0, 82)) << "the control record is the last run's";
  const char* orders[] = {"00601", "00602", "00603", "00604"};
  for (int n = 1; n <= 4; ++n) {
    const records::InvoicePostingEntry entry =
        records::InvoicePostingEntry::Unpack(file.substr(82 * n, 82));
    EXPECT_EQ(entry.orderNumber, orders[n - 1]);
    EXPECT_EQ(entry.invoiceNumber, "0100" + std::to_string(n));
    EXPECT_EQ(company.Mark(orders[n - 1]), "p0100" + std::to_string(n));
  }
  EXPECT_EQ(file.substr(82 * 5), earlier.substr(82 * 5)) << "entries 5 to 10 are the last run's";
  // The orders after the abort are as they were; the next run prints them.
  for (const char* order : {"00605", "00606", "00610"}) EXPECT_EQ(company.Mark(order), "N     ");
  EXPECT_EQ(company.NextInvoice(), 1005);
  EXPECT_EQ(company.Company().OpenOrderMismatches(), "");
}

TEST(HandOverFile, AReprintRewritesTheNumberTermsAndOrderOfItsEntriesAndSkipsAStaleOne) {
  InvoiceCompany company;
  std::unique_ptr<entry::testing::OtherStation> other;
  auto station = company.Company().Station(std::vector<testing::KeyStep>{
      {nullptr, testing::StartKeys() + testing::DiskKeys()},
      {[&] {
         // Between the run and the reprint: the second entry's terms days damaged, and order
         // 00603 posted meanwhile (its mark cleared) by another station.
         std::string file = company.WorkFile("SOBOOK.TMP");
         frame::PutInt2(file, 82 * 2 + records::InvoicePostingEntry::kTermsDays.position, 99);
         PutWorkFile(company, "SOBOOK.TMP", file);
         other = company.Company().Other("SOHDR");
         ASSERT_EQ(other->Read("00603", true), recman::kSuccess);
         other->Record()[records::OrderHeader::kPrintStatus.position - 1] = ' ';
         ASSERT_EQ(other->Update(), recman::kSuccess);
         other->Unlock();
       },
       "{Esc}{Enter}{Enter}{Enter}" + testing::DiskKeys("REPR")},
      {nullptr, "{Enter}"},  // the message of the stale entry
      {nullptr, testing::kViewerAndLeave},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("INVOICE 01003 NOT REPRINTED - ITS ORDER HAS CHANGED"))
      << station->Dump();
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[1].termsDays, 10) << "taken afresh from the terms code";
  EXPECT_EQ(entries[1].invoiceNumber, "01002");
  EXPECT_EQ(entries[1].orderNumber, "00602");
  const std::string reprinted = company.WorkFile("REPR.OUT");
  EXPECT_NE(reprinted.find("00602"), std::string::npos);
  EXPECT_EQ(reprinted.find("00603"), std::string::npos);
  EXPECT_EQ(testing::ReportLines(reprinted).size(), 4u * 66 + 66);  // 00601 has two pages
  EXPECT_EQ(company.NextInvoice(), 1006);
}

}  // namespace
}  // namespace so::invoicing
