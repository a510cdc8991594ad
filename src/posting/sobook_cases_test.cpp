// Posting's cases one by one: an empty run, dates that fall back, the fill-shipped and
// print-fully-shipped options, an order without lines, kits without the inventory interface,
// the ends of a recurring entry, a counter pointing at an order on file, end-of-month terms,
// and a refused insert.
#include <gtest/gtest.h>

#include "lib/numfmt.h"
#include "platform/text/text.h"
#include "posting_fixture.h"
#include "records/entry_files.h"
#include "records/inventory.h"
#include "records/receivables.h"

namespace so::posting {
namespace {

using namespace testing;
using frame::GetNumber;
using frame::GetText;
using records::OpenItem;
using records::OrderLine;

// Posts the orders given on a demo company changed by `adjust`.
class PostingCase : public ::testing::Test {
 protected:
  // Call it once Build has made the company. The orders in the entries are already on file by
  // then, because the caller's WriteOrder calls run while the argument is built. The company's
  // files are closed before the station is made, and the station stays in station_ so that the
  // test can ask afterwards what the run showed.
  void Post(const std::vector<InvoicePostingEntry>& entries, const std::string& keys = "") {
    company_->WritePostingFile(entries, 1, "Y");
    company_->CloseFiles();
    station_ = std::make_unique<PostingStation>(*company_, keys);
    station_->Run();
  }
  // Has to come first in each test, since company_ is null until then and the other helpers use it
  // unchecked. A second call replaces the company, so nothing posted earlier carries over.
  void Build(const std::function<void(demo::Definitions&)>& adjust = {}) {
    company_ = std::make_unique<PostingCompany>(adjust);
  }
  // A record that is not on file comes back as an empty string, so tests check absence with
  // empty(), and a substr far into a missing record throws and fails the test.
  std::string Find(const std::string& file, const std::string& key, int keyNumber = 0) {
    return company_->Files().Find(file, key, keyNumber).value_or("");
  }
  // Reads the whole line file and keeps the records whose first five characters equal the order
  // number, so the number must be given with its leading zeros. Each line is cut to the layout's
  // length to compare equal to what PrintedLine builds.
  std::vector<std::string> LinesOf(const std::string& order) {
    std::vector<std::string> lines;
    for (const std::string& line : company_->Files().All("SOLIN")) {
      if (line.compare(0, 5, order) == 0) lines.push_back(line.substr(0, OrderLine::kLength));
    }
    return lines;
  }

  // Declared before the station, which is built on this company, so that at teardown the station
  // is destroyed first.
  std::unique_ptr<PostingCompany> company_;
  std::unique_ptr<PostingStation> station_;
};

TEST_F(PostingCase, AnEmptyRunTouchesNothingAndReturnsToTheMenu) {
  Build();
  const std::string before = CompanyDump(company_->Company());
  Post({});
  EXPECT_EQ(CompanyDump(company_->Company()), before);
  EXPECT_TRUE(station_->Showed("SALES ORDER ENTRY")) << station_->Dump();
}

TEST_F(PostingCase, AHandOverFileNoPrintPassWroteListsNothing) {
  // The work directory was emptied since the last print pass (the menu does when it is left):
  // the file is made anew, blank.
  Build();
  // Post is not used here because it would write a hand-over file, and the case needs a run that
  // finds none; closing the files and making the station are therefore done by hand.
  company_->CloseFiles();
  station_ = std::make_unique<PostingStation>(*company_, "");
  const std::string before = CompanyDump(company_->Company());
  station_->Run();
  EXPECT_FALSE(station_->Showed("INVOICES NOT POSTED")) << station_->Dump();
  EXPECT_EQ(CompanyDump(company_->Company()), before);
}

TEST_F(PostingCase, TheInvoiceDateFallsBackToTheShipDateThenTheSignOnDate) {
  Build();
  // An invoice date of zeros counts as no date, just as an empty one does. The due date is also
  // missing in both orders, once empty and once zeros, and takes the date the invoice falls back
  // to.
  const InvoicePostingEntry shipped = company_->WriteOrder(
      PrintedHeader("00701", "01001", {{"InvoiceDate", "000000"}, {"DueDate", ""}}),
      {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  const InvoicePostingEntry undated = company_->WriteOrder(
      PrintedHeader("00702", "01002",
                    {{"ShipDate", ""}, {"InvoiceDate", ""}, {"DueDate", "000000"}}),
      {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  Post({shipped, undated});
  const std::string first = Find("ARTRAN", "01001", 1);
  // The two MMDDYY dates are joined, so both must be right: 122826 twice for the order with a ship
  // date, 123126 twice for the one without.
  EXPECT_EQ(GetText(first, OpenItem::kInvoiceDate) + GetText(first, OpenItem::kDueDate),
            "122826122826");
  const std::string second = Find("ARTRAN", "01002", 1);
  EXPECT_EQ(GetText(second, OpenItem::kInvoiceDate) + GetText(second, OpenItem::kDueDate),
            "123126123126");
}

TEST_F(PostingCase, WithoutTheFillOptionABackOrderedLineShipsNothingYet) {
  Build(DemoChange("FillShipped = Y", "FillShipped = N"));
  // Of 5 ordered and 5 remaining, 2 ship now, so 5 - 2 = 3 stay to be shipped.
  Post({company_->WriteOrder(PrintedHeader("00701", "01001"),
                             {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "5", "5", "2")})});
  const std::vector<std::string> lines = LinesOf("00701");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(text::TrimRight(GetText(lines[0], OrderLine::kQtyRemaining)), "3");
  // The shipped quantity goes back as seven blanks, neither the 2 just posted nor the 3 still
  // open.
  EXPECT_EQ(GetText(lines[0], OrderLine::kQtyShipped), "       ");
}

TEST_F(PostingCase, AFullyShippedLineNotPrintedIsPassedOverWithItsDescription) {
  Build(DemoChange("ShippedOnInvoice = Y", "ShippedOnInvoice = N"));
  const std::vector<LineSpec> lines = {
      Line("FENDER-L", "BOAT FENDER LARGE", "26", "4", "0", "0"),
      Line("", "SHIPPED LAST WEEK", "", "", "", "", "", "        ", ""),
      Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "2", "2", "2")};
  // The first line has nothing remaining and nothing shipped, so it is passed over, and the
  // blank-item line after it goes along as its description. Only the third line is posted.
  Post({company_->WriteOrder(PrintedHeader("00701", "01001"), lines, false)});
  EXPECT_FALSE(station_->Showed("INVOICES NOT POSTED")) << station_->Dump();
  const std::vector<std::string> stored = LinesOf("00701");
  // Lines passed over stay in the order file; they are missing only from the line history checked
  // below.
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], PrintedLine("00701", lines[0])) << "left as it was";
  std::vector<std::string> history;
  for (const std::string& h : company_->Files().All("ARLINH")) {
    if (h.compare(0, 5, "01001") == 0) {
      history.push_back(text::TrimRight(GetText(h, records::LineHistoryRecord::kItemKey)));
    }
  }
  EXPECT_EQ(history, std::vector<std::string>{"FENDER-M"});
}

TEST_F(PostingCase, EachCostingMethodCostsTheBoltsItsWay) {
  struct Case {
    const char* method;
    std::vector<double> layersLeft;  // oldest first
    const char* transaction;         // quantity, unit cost, layer date and flag
    double cost;
  };
  // The bolts' layers: 1,000 at 0.20 of 12/15/99 and 4,000 at 0.22 of 01/20/00; the average
  // cost 0.21, the standard cost 0.22.
  const Case cases[] = {
      {"F", {3800}, " 1000 .2 121599N| 200 .22 012000N|", 244},
      {"L", {1000, 2800}, " 1200 .22 012000N|", 264},
      {"W", {1000, 4000}, " 1200 .21        |", 252},
      {"S", {1000, 4000}, " 1200 .22        |", 264},
  };
  // Each method starts from a fresh company, because F and L use up layers that the next method
  // must find whole.
  for (const Case& c : cases) {
    Build(DemoChange("CostingMethod = F", std::string("CostingMethod = ") + c.method));
    Post({company_->WriteOrder(
        PrintedHeader("00701", "01001"),
        {Line("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "1200", "1200", "1200")})});
    std::vector<double> layers;
    for (const std::string& layer : company_->Files().All("IVCOST")) {
      if (layer.compare(0, 11, "BOLT-SS-025") == 0) {
        layers.push_back(GetNumber(layer, records::CostLayer::kQuantity));
      }
    }
    // F empties the older layer, which leaves the file, and takes 200 from the newer: 4,000 - 200
    // = 3,800. L takes all 1,200 from the newer and leaves 2,800. W and S leave the layers alone.
    EXPECT_EQ(layers, c.layersLeft) << c.method;
    std::string transactions;
    for (const std::string& t : company_->Files().All("IVTRANH")) {
      using records::InventoryTransaction;
      transactions += lib::DoubleToText(GetNumber(t, InventoryTransaction::kQuantity)) + " " +
                      lib::DoubleToText(GetNumber(t, InventoryTransaction::kUnitCost)).substr(1) +
                      " " + GetText(t, InventoryTransaction::kLayerDate) +
                      GetText(t, InventoryTransaction::kLayerFlag) + "|";
    }
    // F needs two layers and so writes two transactions, one per layer with that layer's cost and
    // date. W and S write a single one, whose layer date and flag stay blank.
    EXPECT_EQ(transactions, c.transaction) << c.method;
    // F costs 1,000 x 0.20 + 200 x 0.22 = 244, L 1,200 x 0.22 = 264, W 1,200 x 0.21 = 252 and S
    // 1,200 x 0.22 = 264. L and S agree here, so only the layers and transactions tell them apart.
    EXPECT_NEAR(GetNumber(Find("ARTRAN", "01001", 1), OpenItem::kCost), c.cost, 1e-9) << c.method;
  }
}

TEST_F(PostingCase, AnOrderWithoutLinesPostsItsFreight) {
  Build();
  const InvoicePostingEntry entry =
      company_->WriteOrder(PrintedHeader("00701", "01001", {{"Freight", "15"}}), {});
  EXPECT_DOUBLE_EQ(entry.invoiceTotal, 15);
  Post({entry});
  // These two positions show the order's state after posting; the order made for a next cycle has
  // NN in the same place.
  EXPECT_EQ(Find("SOHDR", "00701").substr(372, 2), "S ");
  const std::string item = Find("ARTRAN", "01001", 1);
  EXPECT_DOUBLE_EQ(GetNumber(item, OpenItem::kInvoiceTotal), 15);
  EXPECT_DOUBLE_EQ(GetNumber(item, OpenItem::kFreight), 15);
}

TEST_F(PostingCase, WithoutTheInventoryInterfaceAKitIsNotExploded) {
  Build([](demo::Definitions& definitions) {
    DemoChange("IVInterface = Y", "IVInterface = N")(definitions);
    definitions.data.emplace_back("kit", R"(
[IVBOM]
KitItem = FENDER-L
ComponentItem = FENDER-M
QuantityPerKit = 2
)");
  });
  // The key is the item padded to 18 characters, then the location padded to 5. If the kit were
  // exploded, shipping one would take 2 of this component.
  const std::string before = Find("IVLOC", "FENDER-M          MAIN ");
  Post({company_->WriteOrder(
      PrintedHeader("00701", "01001"),
      {Line("FENDER-L", "BOAT FENDER LARGE", "26", "1", "1", "1", "NH", "40000000", "K", "9")})});
  EXPECT_FALSE(station_->Showed("INVOICES NOT POSTED")) << station_->Dump();
  EXPECT_EQ(Find("IVLOC", "FENDER-M          MAIN "), before) << "no component relieved";
  EXPECT_EQ(company_->Files().All("IVTRANH").size(), 0u);
  EXPECT_DOUBLE_EQ(GetNumber(Find("ARTRAN", "01001", 1), OpenItem::kCost), 0)
      << "costed at the line's cost, which needs the cost option";
}

TEST_F(PostingCase, ARecurringEntryEndsByItsDateOrItsAmount) {
  Build([](demo::Definitions& definitions) {
    definitions.data.emplace_back("recurring", R"(
[ARRECUR]
Code = 005
Cycle = A
Interval = 30
EndDate = 123126

[ARRECUR]
Code = 006
Cycle = C
LimitedByAmount = Y
RemainingAmount = 10
)");
  });
  // The next order date, January 14, is after the end date: the entry stays, no new order.
  const InvoicePostingEntry dated =
      company_->WriteOrder(PrintedHeader("00701", "01001", {{"RecurKey", "005"}}),
                           {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  // 10.00 left on the entry is less than the invoice: it is used up.
  const InvoicePostingEntry used =
      company_->WriteOrder(PrintedHeader("00702", "01002", {{"RecurKey", "006"}}),
                           {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  Post({dated, used});
  // The entry past its end date stays on file, while the one whose amount is used up is deleted:
  // 10.00 does not cover even the 18.50 of goods.
  EXPECT_FALSE(Find("ARRECUR", "005").empty());
  EXPECT_TRUE(Find("ARRECUR", "006").empty());
  EXPECT_TRUE(Find("SOHDR", "00101").empty()) << "no new order";
}

TEST_F(PostingCase, TheNewOrderOfACycleTakesTheNextFreeNumber) {
  Build();
  company_->Files().Change("ARONE", "R9", [](std::string& r9) {
    frame::PutNumber(r9, records::NextNumbers::kNextOrderNumber, 710);
  });
  // An order on file under the counter's number, entered with a number typed.
  company_->Files().Insert(
      "SOHDR", PrintedHeader("00710", "     ", {{"SelectFlag", " "}, {"PrintStatus", "N"}}));
  // The counter stands at 710, but that number is taken, so the new order becomes 00711 and the
  // counter moves on to 712, past both.
  Post({company_->WriteOrder(PrintedHeader("00701", "01001", {{"RecurKey", "001"}}),
                             {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "3", "3", "3")})});
  const std::string next = Find("SOHDR", "00711");
  ASSERT_FALSE(next.empty()) << station_->Dump();
  // Cycle C: the last day of the next month, the request date moved as far.
  EXPECT_EQ(next.substr(366, 20), "00711 NN013127020527");
  const std::vector<std::string> lines = LinesOf("00711");
  ASSERT_EQ(lines.size(), 1u);
  // Two quantity fields of seven columns each, back at 3 although the posted order shipped all of
  // its 3.
  EXPECT_EQ(lines[0].substr(72, 14), "3      3      ") << "full quantities again";
  EXPECT_DOUBLE_EQ(GetNumber(Find("ARONE", "R9"), records::NextNumbers::kNextOrderNumber), 712);
}

TEST_F(PostingCase, EndOfMonthTermsCountTheDaysToTheDueMonthsEnd) {
  // The negative day count is what makes these end-of-month terms: -10 means ten days, then on to
  // the end of the month reached.
  Build([](demo::Definitions& definitions) {
    definitions.data.emplace_back("terms", R"(
[ARDEFLTS]
TermsCode = 9
Description = 10TH PROX
TermsDays = -10
)");
  });
  const InvoicePostingEntry entry =
      company_->WriteOrder(PrintedHeader("00701", "01001", {{"TermsCode", "9"}}),
                           {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  // The entry must carry the count with its sign; without it the 34 days below would test nothing.
  ASSERT_EQ(entry.termsDays, -10);
  Post({entry});
  // December 28 and ten days pass the month's end: to the end of January, 3 + 31 days.
  EXPECT_EQ(GetNumber(Find("ARTRAN", "01001", 1), OpenItem::kTermsDays), 34);
  EXPECT_EQ(GetText(Find("ARINVHST", "01001"), records::InvoiceHistory::kTermsDescription),
            "10TH PROX      ");
}

TEST_F(PostingCase, ARefusedInsertLeavesTheInvoiceUnpostedWithTheFile) {
  Build();
  // Invoice 01001 is in the history already (an invoice of another order).
  company_->Files().Insert("ARINVHST",
                           MakeRecord(records::InvoiceHistory::kLayout,
                                      {{"InvoiceNumber", "01001"}, {"CustomerKey", "00300"}}));
  // This invoice has a history record but no open item. Being posted before takes both, so the run
  // does not pass it over but tries to post it and meets the refusal at the history insert.
  const InvoicePostingEntry entry =
      company_->WriteOrder(PrintedHeader("00701", "01001"),
                           {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "1", "1", "1")});
  company_->CloseFiles();
  // Taken after the order and the conflicting history record are written, so an equal dump
  // afterwards shows that the refused unit left none of its other writes behind.
  const std::string before = CompanyDump(company_->Company());
  // The Enter answers the list of invoices not posted, which comes up before the run returns to
  // the menu.
  Post({entry}, "{Enter}");
  EXPECT_TRUE(station_->Showed("01001    00701  ALREADY IN ARINVHST")) << station_->Dump();
  EXPECT_EQ(CompanyDump(company_->Company()), before);
}

}  // namespace
}  // namespace so::posting
