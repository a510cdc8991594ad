// The demo company's invoices from the menu: printed, handed to posting with POST ALL
// INVOICES, posted into receivables and inventory, and gone from the next print pass.
#include <gtest/gtest.h>

#include "invoicing_fixture.h"
#include "open_orders_check.h"
#include "records/receivables.h"

namespace so::posting {
namespace {

using invoicing::testing::DiskKeys;
using invoicing::testing::DiskRun;
using invoicing::testing::InvoiceCompany;
using invoicing::testing::StartKeys;
using records::OpenItem;

// From the print pass to disk: out of the viewer, then POST ALL INVOICES on PRINT & POST
// OPTIONS.
constexpr char kPostAll[] = "{Esc}{Down}{Enter}";

TEST(PostingRoad, PrintedInvoicesArePostedWithPostAllAndPrintNoMore) {
  InvoiceCompany company;
  auto station = company.Run({StartKeys() + DiskKeys(), kPostAll});
  ASSERT_TRUE(station->Showed("POSTING INVOICE 01005")) << station->Dump();
  EXPECT_FALSE(station->Showed("INVOICES NOT POSTED"));
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), 5u);

  // Every order reached its final state; every invoice is an open item for its total.
  for (const records::InvoicePostingEntry& entry : entries) {
    const std::string header = company.Header(entry.orderNumber);
    EXPECT_EQ(header.substr(371, 1), " ") << entry.orderNumber << " is no longer selected";
    EXPECT_NE(header.substr(373, 1), "p") << entry.orderNumber;
    bool found = false;
    for (const std::string& item : company.Company().Records("ARTRAN", 0, OpenItem::kLength)) {
      if (frame::GetText(item, OpenItem::kDocument) != entry.invoiceNumber) continue;
      found = true;
      EXPECT_DOUBLE_EQ(frame::GetNumber(item, OpenItem::kInvoiceTotal), entry.invoiceTotal);
      EXPECT_DOUBLE_EQ(frame::GetNumber(item, OpenItem::kTax), entry.invoiceTaxTotal);
    }
    EXPECT_TRUE(found) << entry.invoiceNumber;
  }
  EXPECT_EQ(so::testing::OpenOrderMismatches(company.Company().DataFile("SOHDR").parent_path()),
            std::vector<std::string>{});

  // A print pass after the posting finds nothing to print or post.
  auto again = company.Run({StartKeys() + DiskKeys("AGAIN"), "{Esc}"});
  EXPECT_TRUE(again->Showed("NO ORDERS ON FILE SELECTED FOR INVOICING")) << again->Dump();
}

// The clerk leaves PRINT & POST OPTIONS for the menu after printing; a later pass lists the
// printed orders again under their numbers, and its POST ALL posts each invoice once, into the
// same records as posting straight after the first pass.
TEST(PostingRoad, InvoicesLeftAtThePrintOptionsArePostedByALaterPass) {
  InvoiceCompany direct;
  direct.Run({StartKeys() + DiskKeys(), kPostAll});
  InvoiceCompany later;
  later.Run(DiskRun());
  for (const records::InvoicePostingEntry& entry : later.Entries()) {
    EXPECT_EQ(later.Mark(entry.orderNumber), "p" + entry.invoiceNumber);
  }
  // Nothing is printed again, so the pass goes straight to PRINT & POST OPTIONS.
  auto station = later.Run({StartKeys() + DiskKeys("AGAIN"), "{Down}{Enter}"});
  ASSERT_TRUE(station->Showed("POSTING INVOICE 01005")) << station->Dump();
  EXPECT_FALSE(station->Showed("INVOICES NOT POSTED"));
  EXPECT_EQ(later.Entries().size(), direct.Entries().size());
  const std::pair<const char*, std::size_t> files[] = {
      {"SOHDR", 540}, {"SOLIN", 130},   {"ARTRAN", OpenItem::kLength},
      {"ARDIST", 33}, {"ARCUSTH", 151}, {"ARSELECT", 74},
      {"IVLOC", 190}, {"IVCOST", 45},   {"IVTRANH", 60},
      {"ARTAX", 174}, {"ARSERIAL", 80}};
  ASSERT_FALSE(direct.Company().Records("ARDIST", 0, 33).empty());
  for (const auto& [file, length] : files) {
    EXPECT_EQ(later.Company().Records(file, 0, length), direct.Company().Records(file, 0, length))
        << file;
  }
}

}  // namespace
}  // namespace so::posting
