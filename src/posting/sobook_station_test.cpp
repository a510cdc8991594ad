// Posting through a whole station: three invoices of the demo company posted by SOBOOK, and
// every record they write checked against the money worked out by hand.
#include <gtest/gtest.h>

#include <numeric>

#include "lib/numfmt.h"
#include "open_orders_check.h"
#include "platform/text/text.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "posting_fixture.h"
#include "records/entry_files.h"
#include "records/inventory.h"
#include "records/order_files.h"
#include "records/payables.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::posting {
namespace {

using namespace testing;
using frame::GetNumber;
using frame::GetText;
using records::CostLayer;
using records::CustomerBalance;
using records::Distribution;
using records::InventoryTransaction;
using records::ItemLocation;
using records::LineHistoryRecord;
using records::OpenItem;
using records::OrderHeader;
using records::OrderLine;
using records::Payment;
using records::PeriodHistory;
using records::PurchasedSerial;
using records::SoldSerial;
using records::TaxLevel;

// What the posting tests add to the demo company: a docking kit of four fenders and two dock
// lines, purchased serial numbers and a lot, a recurring entry with 2,000.00 to bill, and the
// file that makes lines on a class's freight account count as freight.
constexpr char kTestRecords[] = R"(
[IVMAST]
ItemKey = KIT-DOCKING
Description = DOCKING KIT
LineType = K

[IVLOC]
ItemKey = KIT-DOCKING
Location = MAIN
CostA = 51.80
OnHandQty = 5

[IVBOM]
KitItem = KIT-DOCKING
ComponentItem = FENDER-M
QuantityPerKit = 4

[IVBOM]
KitItem = KIT-DOCKING
ComponentItem = ROPE-NYL-50
QuantityPerKit = 2

[APSERIAL]
Reference1 = 07009
ItemKey = WINCH-200
SerialNumber = W200-2001
Reference2 = VENDOR WINCHWORKS
Quantity = 1

[APSERIAL]
Reference1 = 07009
ItemKey = WINCH-200
SerialNumber = W200-2002
Reference2 = VENDOR WINCHWORKS
Quantity = 1

[APSERIAL]
Reference1 = 07010
ItemKey = PAINT-AF-GAL
SerialNumber = LOT-3001
Reference2 = VENDOR SEAPAINT
Quantity = 12

[ARRECUR]
Code = 004
Description = BAYSIDE STANDING ORDER
Cycle = D
LimitedByAmount = Y
RemainingAmount = 2000
)";

void AddTestRecords(demo::Definitions& definitions) {
  definitions.data.emplace_back("posting test", kTestRecords);
  definitions.texts.push_back({"COMPANY", "ARFRGHT", ""});
}

// Three printed invoices:
//   01001 (order 00701, Harbour Marine): bolts from two layers, one of 1999 and one of 2000;
//     six of ten dock lines (a back order); a description line; a check and a payment taken
//     with the order; freight 12.50.
//   01002 (order 00702, Northwind, 10 percent off, closed with open quantities): three
//     docking kits of two ordered; a freight charge line on the class's freight account,
//     taxed; the discount line; paint with the fixed environmental fee below it.
//   01003 (order 00703, a new customer and ship-to): two serial-numbered winches, an anchor
//     that is not on file and is made, and a lot of paint; the last order of its recurring
//     entry.
class PostingRun : public ::testing::Test {
 protected:
  PostingRun() : company_(AddTestRecords) {
    CompanyFiles& files = company_.Files();
    files.Change("ARONE", "R9", [](std::string& r9) {
      frame::PutNumber(r9, records::NextNumbers::kNextOrderNumber, 750);
    });
    files.Change("IVLOC", "FENDER-M          MAIN ",
                 [](std::string& at) { frame::PutNumber(at, ItemLocation::kCommittedQty, 20); });
    entries_.push_back(company_.WriteOrder(
        PrintedHeader("00701", "01001",
                      {{"CheckNumber", "2210"},
                       {"CheckAmount", "50"},
                       {"PaymentReference", "P7788"},
                       {"PaymentAmount", "25"},
                       {"Freight", "12.50"}}),
        {Line("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "1200", "1200", "1200"),
         Line("ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "19.99", "10", "10", "6"),
         Line("", "DELIVER TO DOCK 3", "", "", "", "", "", "        ", "")}));
    entries_.push_back(company_.WriteOrder(
        PrintedHeader("00702", "01002",
                      {{"CustomerKey", "00200"},
                       {"BillName", "NORTHWIND OUTFITTERS"},
                       {"ShipToKey", ""},
                       {"ShipName", ""},
                       {"ShipCity", ""},
                       {"TermsCode", "2"},
                       {"ShipViaCode", "2"},
                       {"CustomerClass", "WHSL"},
                       {"Salesperson", "MK"},
                       {"SecondAmount", "0.1"},
                       {"CompleteFlag", "N"},
                       {"DueDate", "010727"},
                       {"CommissionOverride", "5%"}}),
        {Line("KIT-DOCKING", "DOCKING KIT", "139", "2", "2", "3", "NH", "40100000", "K"),
         Line("", "FREIGHT - OUR TRUCK", "25", "1", "1", "1", "NH", "42000000", ""),
         Line("DISCOUNT      LESS", "   10% ON     442.00", "", "", "", "", "", "        ", ""),
         Line("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "79.95", "4", "4", "2", "ENV")}));
    entries_.push_back(company_.WriteOrder(
        PrintedHeader("00703", "01003",
                      {{"CustomerKey", "04700"},
                       {"BillName", "BAYSIDE BOATWORKS"},
                       {"BillAddress1", "2 COVE ROAD"},
                       {"BillCity", "RYE"},
                       {"ShipName", "BAYSIDE BOATWORKS - SLIP 9"},
                       {"ShipCity", "RYE"},
                       {"Territory", "WEST"},
                       {"Salesperson", "MK"},
                       {"RecurKey", "004"}}),
        {Line("WINCH-200", "ANCHOR WINCH 200 LB", "389", "2", "2", "2", "NH", "40100000", "Y"),
         Line("ANCHOR-DANF-20", "DANFORTH ANCHOR 20 LB", "55", "1", "1", "1"),
         Line("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "79.95", "5", "5", "5", "ENV", "40000000",
              "L")}));
    for (const auto& [item, serial, quantity] :
         {std::tuple{"WINCH-200", "W200-2001", "1"}, std::tuple{"WINCH-200", "W200-2002", "1"},
          std::tuple{"PAINT-AF-GAL", "LOT-3001", "5"}}) {
      files.Insert("SOSER", MakeRecord(records::OrderSerial::kLayout, {{"OrderNumber", "00703"},
                                                                       {"ItemKey", item},
                                                                       {"SerialNumber", serial},
                                                                       {"Quantity", quantity}}));
    }
    company_.WritePostingFile(entries_, 1, "Y");
    company_.CloseFiles();
  }

  // The distributions of an invoice, in the order written: type, account, amount.
  std::vector<std::tuple<std::string, std::string, double>> Distributions(
      const std::string& invoice) {
    std::vector<std::tuple<std::string, std::string, double>> found;
    for (const std::string& record : company_.Files().All("ARDIST")) {
      if (GetText(record, Distribution::kInvoiceNumber) != invoice) continue;
      found.emplace_back(GetText(record, Distribution::kType),
                         GetText(record, Distribution::kAccount),
                         GetNumber(record, Distribution::kAmount));
    }
    return found;
  }
  std::string Record(const std::string& file, const std::string& key, int keyNumber = 0) {
    std::optional<std::string> record = company_.Files().Find(file, key, keyNumber);
    EXPECT_TRUE(record) << file << " " << key;
    return record.value_or(std::string(4096, ' '));
  }
  double Number(const std::string& file, const std::string& key, const frame::FieldSpec& field) {
    return GetNumber(Record(file, key), field);
  }

  PostingCompany company_;
  std::vector<InvoicePostingEntry> entries_;
};

TEST_F(PostingRun, TheInvoicesBillWhatWasWorkedOutByHand) {
  // 540.00 + 119.94 of lines, 32.67 + 7.25 of tax, 12.50 freight.
  EXPECT_DOUBLE_EQ(entries_[0].invoiceTotal, 712.36);
  EXPECT_DOUBLE_EQ(entries_[0].invoiceTaxTotal, 39.92);
  // 417.00 + 25.00 - 44.20 + 159.90 of lines, 22.70 + 1.36 + 1.50 of tax.
  EXPECT_DOUBLE_EQ(entries_[1].invoiceTotal, 583.26);
  EXPECT_DOUBLE_EQ(entries_[1].invoiceTaxTotal, 25.56);
  // 778.00 + 55.00 + 399.75 of lines, 47.07 + 3.33 + 1.50 of tax.
  EXPECT_DOUBLE_EQ(entries_[2].invoiceTotal, 1284.65);
  EXPECT_DOUBLE_EQ(entries_[2].invoiceTaxTotal, 51.90);
}

TEST_F(PostingRun, EachInvoiceGoesIntoReceivables) {
  PostingStation station(company_, "");
  station.Run();
  ASSERT_FALSE(station.Showed("INVOICES NOT POSTED")) << station.Dump();

  // The distributions: the taxes line by line, then revenue, freight and discount.
  using D = std::vector<std::tuple<std::string, std::string, double>>;
  EXPECT_EQ(Distributions("01001"), (D{{"T", "22000000", -27.00},
                                       {"T", "22100000", -5.67},
                                       {"T", "22000000", -5.99},
                                       {"T", "22100000", -1.26},
                                       {"R", "40000000", -659.94},
                                       {"F", "42000000", -12.50}}));
  EXPECT_EQ(Distributions("01002"), (D{{"T", "22000000", -18.77},
                                       {"T", "22100000", -3.93},
                                       {"T", "22000000", -1.13},
                                       {"T", "22100000", -0.23},
                                       {"T", "22300000", -1.50},
                                       {"R", "40100000", -417.00},
                                       {"R", "40000000", -159.90},
                                       {"F", "42000000", -25.00},
                                       {"D", "43000000", 44.20}}));
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    const D posted = Distributions(entries_[n].invoiceNumber);
    double all = 0, taxes = 0;
    for (const auto& [type, account, amount] : posted) {
      all += amount;
      if (type == "T") taxes += amount;
    }
    // The distributions balance the open item: its total less the payments' share is the
    // customer's debit.
    EXPECT_NEAR(-all, entries_[n].invoiceTotal, 0.005) << entries_[n].invoiceNumber;
    EXPECT_NEAR(-taxes, entries_[n].invoiceTaxTotal, 0.005) << entries_[n].invoiceNumber;
  }

  // The open items.
  const std::string item1 = Record("ARTRAN", "01001", 1);
  EXPECT_EQ(item1.substr(0, 50), "0100101001EAST JD   00100RETL 00701001     I122826");
  EXPECT_EQ(GetText(item1, OpenItem::kDueDate), "012727");
  EXPECT_EQ(GetNumber(item1, OpenItem::kTermsDays), 30);
  EXPECT_DOUBLE_EQ(GetNumber(item1, OpenItem::kInvoiceTotal), 712.36);
  EXPECT_DOUBLE_EQ(GetNumber(item1, OpenItem::kFreight), 12.50);
  EXPECT_DOUBLE_EQ(GetNumber(item1, OpenItem::kTax), 39.92);
  EXPECT_NEAR(GetNumber(item1, OpenItem::kCost), 310.00, 1e-9);  // 200 + 44 + 66
  EXPECT_EQ(item1.substr(106, 22), std::string(22, ' ')) << "built whole";
  const std::string item2 = Record("ARTRAN", "01002", 1);
  EXPECT_EQ(GetNumber(item2, OpenItem::kTermsDays), 10);
  EXPECT_DOUBLE_EQ(GetNumber(item2, OpenItem::kDiscountTotal), 44.20);
  EXPECT_DOUBLE_EQ(GetNumber(item2, OpenItem::kFreight), 25.00);
  EXPECT_NEAR(GetNumber(item2, OpenItem::kCost), 235.00, 1e-9);  // 87 + 66 + 82
  // 5 percent of 576.90 sales less 44.20 discount: 26.635.
  EXPECT_DOUBLE_EQ(GetNumber(item2, OpenItem::kCommission), 26.64);

  // The balances: each invoice in the current bucket, dated by the invoice.
  const std::string balance1 = Record("ARCUSTH", "00100");
  EXPECT_EQ(GetText(balance1, CustomerBalance::kLastInvoiceDate), "122826");
  EXPECT_EQ(GetText(balance1, CustomerBalance::kAgingDate), "122826");
  EXPECT_DOUBLE_EQ(GetNumber(balance1, CustomerBalance::kBalance1), 1962.36);  // 1250 + 712.36
  EXPECT_DOUBLE_EQ(GetNumber(balance1, CustomerBalance::kBalance2), 300.00);
  for (const frame::FieldSpec* field :
       {&CustomerBalance::kSalesPeriod, &CustomerBalance::kSalesYear}) {
    EXPECT_DOUBLE_EQ(GetNumber(balance1, *field), 659.94);
  }
  EXPECT_DOUBLE_EQ(GetNumber(balance1, CustomerBalance::kTaxYear), 39.92);
  EXPECT_DOUBLE_EQ(GetNumber(balance1, CustomerBalance::kFreightPeriod), 12.50);
  EXPECT_DOUBLE_EQ(GetNumber(balance1, CustomerBalance::kInvoicesYear), 712.36);
  const std::string balance2 = Record("ARCUSTH", "00200");
  EXPECT_DOUBLE_EQ(GetNumber(balance2, CustomerBalance::kBalance1), 1003.76);  // 420.50 + 583.26
  EXPECT_DOUBLE_EQ(GetNumber(balance2, CustomerBalance::kSalesPeriod), 576.90);
  EXPECT_DOUBLE_EQ(GetNumber(balance2, CustomerBalance::kDiscountsYear), 44.20);
  EXPECT_DOUBLE_EQ(GetNumber(balance2, CustomerBalance::kFreightYear), 25.00);
  const std::string balance3 = Record("ARCUSTH", "04700");  // made for the new customer
  EXPECT_DOUBLE_EQ(GetNumber(balance3, CustomerBalance::kBalance1), 1284.65);
  EXPECT_DOUBLE_EQ(GetNumber(balance3, CustomerBalance::kSalesYear), 1232.75);
  EXPECT_DOUBLE_EQ(GetNumber(balance3, CustomerBalance::kAmount20), 0);

  // The payments taken with order 00701.
  const std::string check = Record("ARSELECT", "0010001001N");
  EXPECT_EQ(check.substr(0, 23), "2210 010010010011000000");
  EXPECT_DOUBLE_EQ(GetNumber(check, Payment::kBalance), 662.36);
  EXPECT_DOUBLE_EQ(GetNumber(check, Payment::kAmount), 50);
  EXPECT_EQ(GetText(check, Payment::kOrderDate), "121526");
  const std::string prepaid = Record("ARSELECT", "0010001001Y");
  EXPECT_EQ(GetText(prepaid, Payment::kDocument), "P7788");
  EXPECT_DOUBLE_EQ(GetNumber(prepaid, Payment::kBalance), 687.36);
  EXPECT_EQ(GetText(prepaid, Payment::kOrderDate), "      ");

  // The new customer and ship-to, from the order.
  const std::string customer = Record("ARCUST", "04700");
  EXPECT_EQ(text::TrimRight(GetText(customer, records::Customer::kBillName)), "BAYSIDE BOATWORKS");
  EXPECT_EQ(customer.substr(336, 4), "NOYY");
  EXPECT_EQ(customer.substr(344, 28), "111RETL MAIN 001WEST MK     ");
  EXPECT_EQ(text::TrimRight(GetText(Record("ARSHIP", "04700001"), records::ShipTo::kShipName)),
            "BAYSIDE BOATWORKS - SLIP 9");

  // The running totals: Jane Doyle and the east sold 659.94; Marcus Keller 576.90 + 1232.75;
  // the east 659.94 + 576.90, the west 1232.75.
  EXPECT_DOUBLE_EQ(Number("ARSALESP", "JD", records::SalespersonRecord::kPeriodSales), 659.94);
  EXPECT_DOUBLE_EQ(Number("ARSALESP", "MK", records::SalespersonRecord::kYearSales), 1809.65);
  EXPECT_DOUBLE_EQ(Number("ARLEVEL", "EAST", records::PriceLevel::kPeriodSales), 1236.84);
  EXPECT_DOUBLE_EQ(Number("ARLEVEL", "WEST", records::PriceLevel::kYearSales), 1232.75);

  // The tax accumulated per level: NH 27.00 + 5.99 + 18.77 + 1.13 + 38.90 + 2.75 at the
  // state level, 5.67 + 1.26 + 3.93 + 0.23 + 8.17 + 0.58 for the harbour levy; the fee 3.00.
  const std::string nh = Record("ARTAX", "NH");
  EXPECT_DOUBLE_EQ(GetNumber(nh, TaxLevel::At(1, TaxLevel::kAccumulated)), 94.54);
  EXPECT_DOUBLE_EQ(GetNumber(nh, TaxLevel::At(2, TaxLevel::kAccumulated)), 19.84);
  EXPECT_DOUBLE_EQ(GetNumber(Record("ARTAX", "ENV"), TaxLevel::At(1, TaxLevel::kAccumulated)),
                   3.00);
}

TEST_F(PostingRun, TheOrdersReachTheirFinalState) {
  PostingStation station(company_, "");
  station.Run();
  ASSERT_FALSE(station.Showed("INVOICES NOT POSTED")) << station.Dump();

  // Back order, closed, shipped: selection and invoice fields as a new order's.
  const std::string backOrder = Record("SOHDR", "00701");
  EXPECT_EQ(backOrder.substr(371, 3), " BN");
  EXPECT_EQ(GetText(backOrder, OrderHeader::kBackOrderNumber), "1     ");
  EXPECT_EQ(
      GetText(backOrder, OrderHeader::kCheckNumber) + GetText(backOrder, OrderHeader::kCheckAmount),
      std::string(16, ' '));
  EXPECT_DOUBLE_EQ(GetNumber(backOrder, OrderHeader::kFreight), 0);
  EXPECT_EQ(backOrder.substr(499, 29), std::string(29, ' '));
  EXPECT_DOUBLE_EQ(GetNumber(backOrder, OrderHeader::kPaymentAmount), 0);
  EXPECT_EQ(GetNumber(backOrder, OrderHeader::kLabelCount), 1);
  EXPECT_EQ(backOrder.substr(538, 2), "Y ");
  EXPECT_EQ(Record("SOHDR", "00702").substr(371, 3), " C ");
  const std::string shipped = Record("SOHDR", "00703");
  EXPECT_EQ(shipped.substr(371, 3), " S ");
  EXPECT_EQ(GetText(shipped, OrderHeader::kRecurKey), "   ");

  // The lines: shipped quantities taken off and, with the fill option, shipped again.
  auto lines = [&](const std::string& order) {
    std::vector<std::string> found;
    for (const std::string& line : company_.Files().All("SOLIN")) {
      if (line.compare(0, 5, order) == 0) found.push_back(line.substr(0, OrderLine::kLength));
    }
    return found;
  };
  const std::vector<std::string> first = lines("00701");
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(text::TrimRight(GetText(first[0], OrderLine::kQtyRemaining)), "0");
  EXPECT_EQ(text::TrimRight(GetText(first[1], OrderLine::kQtyRemaining)), "4");
  EXPECT_EQ(text::TrimRight(GetText(first[1], OrderLine::kQtyShipped)), "4");
  const std::vector<std::string> second = lines("00702");
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(text::TrimRight(GetText(second[0], OrderLine::kQtyRemaining)), "0")
      << "shipped one more";
  EXPECT_EQ(text::TrimRight(GetText(second[1], OrderLine::kQtyShipped)), "1") << "freight stays";
  // The discount line's base is what is left open above it: nothing.
  EXPECT_EQ(text::TrimRight(GetText(second[2], OrderLine::kDescription)), "   10% ON  0");
  EXPECT_EQ(text::TrimRight(GetText(second[3], OrderLine::kQtyRemaining)), "2");

  // The last order of the recurring entry: on the 1st of next month, the request date 17
  // days later too, billing the 715.35 left on the entry as one of the first line.
  EXPECT_DOUBLE_EQ(Number("ARRECUR", "004", records::RecurringEntry::kRemainingAmount), 715.35);
  const std::string next = Record("SOHDR", "00750");
  EXPECT_EQ(next.substr(366, 20), "00750 NN010127010627");
  EXPECT_EQ(GetText(next, OrderHeader::kRecurKey), "004");
  EXPECT_EQ(GetText(next, OrderHeader::kShipDate), "010627");
  EXPECT_EQ(GetText(next, OrderHeader::kCustomerKey), "04700");
  EXPECT_EQ(next.substr(538, 2), "Y ");
  const std::vector<std::string> copies = lines("00750");
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].substr(5, 18), "WINCH-200         ");
  EXPECT_EQ(copies[0].substr(63, 23), "715.35   1      1      ");
  EXPECT_EQ(text::TrimRight(GetText(copies[0], OrderLine::kQtyShipped)), "1");
  EXPECT_EQ(copies[1].substr(63, 23), std::string(23, ' '));
  EXPECT_EQ(copies[2].substr(98, 7), std::string(7, ' '));
  EXPECT_DOUBLE_EQ(Number("ARONE", "R9", records::NextNumbers::kNextOrderNumber), 751);
  // The new order is open: its winch is counted as on order.
  EXPECT_EQ(so::testing::OpenOrderMismatches(company_.Company()), std::vector<std::string>{});
}

TEST_F(PostingRun, TheInventoryIsRelievedAndCostedFromTheLayers) {
  PostingStation station(company_, "");
  station.Run();
  ASSERT_FALSE(station.Showed("INVOICES NOT POSTED")) << station.Dump();

  auto at = [&](const char* item) {
    std::string key = item;
    key.resize(18, ' ');
    return Record("IVLOC", key + "MAIN ");
  };
  auto layers = [&](const char* item) {
    std::vector<double> quantities;
    for (const std::string& layer : company_.Files().All("IVCOST")) {
      if (text::TrimRight(GetText(layer, CostLayer::kItemKey)) == item) {
        quantities.push_back(GetNumber(layer, CostLayer::kQuantity));
      }
    }
    return quantities;
  };
  // Bolts: the 1,000 of 1999 used up first, then 200 of the 4,000 of 2000.
  EXPECT_EQ(layers("BOLT-SS-025"), (std::vector<double>{3800}));
  // Dock lines: 6 of the invoice and 2 x 3 of the kits from the 20 of 1999.
  EXPECT_EQ(layers("ROPE-NYL-50"), (std::vector<double>{8, 100}));
  EXPECT_EQ(layers("FENDER-M"), (std::vector<double>{36}));  // 4 x 3 kits
  EXPECT_EQ(layers("PAINT-AF-GAL"), (std::vector<double>{57}));
  EXPECT_EQ(layers("WINCH-200"), (std::vector<double>{4}));
  // On hand agrees with the layers; committed is relieved by what was open.
  for (const char* item : {"BOLT-SS-025", "ROPE-NYL-50", "FENDER-M", "PAINT-AF-GAL", "WINCH-200"}) {
    const std::vector<double> left = layers(item);
    EXPECT_DOUBLE_EQ(GetNumber(at(item), ItemLocation::kOnHandQty),
                     std::accumulate(left.begin(), left.end(), 0.0))
        << item;
  }
  EXPECT_DOUBLE_EQ(GetNumber(at("BOLT-SS-025"), ItemLocation::kCommittedQty), 0);  // 400 - 1200
  // 15 - 6, then the kits: 2 x 3 shipped, less 2 x the one kit shipped beyond the order.
  EXPECT_DOUBLE_EQ(GetNumber(at("ROPE-NYL-50"), ItemLocation::kCommittedQty), 5);
  EXPECT_DOUBLE_EQ(GetNumber(at("FENDER-M"), ItemLocation::kCommittedQty), 12);  // 20 - 8
  // The kit itself is not relieved.
  EXPECT_DOUBLE_EQ(GetNumber(at("KIT-DOCKING"), ItemLocation::kOnHandQty), 5);

  // The anchor not on file: made, at the main warehouse, and sold from nothing.
  const std::string anchor = Record("IVMAST", "ANCHOR-DANF-20");
  EXPECT_EQ(text::TrimRight(GetText(anchor, records::Item::kDescription)), "DANFORTH ANCHOR 20 LB");
  EXPECT_EQ(GetText(anchor, records::Item::kLineType), "NF");
  const std::string anchorAt = at("ANCHOR-DANF-20");
  EXPECT_EQ(GetText(anchorAt, ItemLocation::kPriceCode), "A    ");
  EXPECT_EQ(GetText(anchorAt, ItemLocation::kLedgerAccount), "40000000");
  EXPECT_DOUBLE_EQ(GetNumber(anchorAt, ItemLocation::kListPrice), 55);
  EXPECT_DOUBLE_EQ(GetNumber(anchorAt, ItemLocation::kOnHandQty), -1);

  // The transactions: one per portion, with the layer's receipt date.
  std::vector<std::string> portions;
  for (const std::string& t : company_.Files().All("IVTRANH")) {
    portions.push_back(text::TrimRight(GetText(t, InventoryTransaction::kItemKey)) + " " +
                       GetText(t, InventoryTransaction::kInvoiceNumber) + " " +
                       lib::DoubleToText(GetNumber(t, InventoryTransaction::kQuantity)) + " @" +
                       lib::DoubleToText(GetNumber(t, InventoryTransaction::kUnitCost)) + " " +
                       GetText(t, InventoryTransaction::kLayerDate) +
                       GetText(t, InventoryTransaction::kLayerFlag));
  }
  EXPECT_EQ(portions, (std::vector<std::string>{
                          "ANCHOR-DANF-20 01003  1 @ 0       Y",
                          "BOLT-SS-025 01001  1000 @ .2 121599N",
                          "BOLT-SS-025 01001  200 @ .22 012000N",
                          "FENDER-M 01002  12 @ 7.25 030126N",
                          "PAINT-AF-GAL 01002  2 @ 41 020226N",
                          "PAINT-AF-GAL 01003  5 @ 41 020226N",
                          "ROPE-NYL-50 01001  6 @ 11 113099N",
                          "ROPE-NYL-50 01002  6 @ 11 113099N",
                          "WINCH-200 01003  2 @ 240 011526N",
                      }));

  // Period history: December and the year.
  const std::string bolts = Record("IVPDHST", "BOLT-SS-025       MAIN ");
  EXPECT_EQ(GetText(bolts, PeriodHistory::Date(1)), "122826");
  EXPECT_DOUBLE_EQ(GetNumber(bolts, PeriodHistory::At(12, PeriodHistory::kQuantity)), 1200);
  EXPECT_DOUBLE_EQ(GetNumber(bolts, PeriodHistory::At(13, PeriodHistory::kAmount)), 540);
  const std::string fenders = Record("IVPDHST", "FENDER-M          MAIN ");
  EXPECT_DOUBLE_EQ(GetNumber(fenders, PeriodHistory::At(11, PeriodHistory::kQuantity)), 4);
  EXPECT_DOUBLE_EQ(GetNumber(fenders, PeriodHistory::At(12, PeriodHistory::kQuantity)), 12);
  EXPECT_DOUBLE_EQ(GetNumber(fenders, PeriodHistory::At(13, PeriodHistory::kQuantity)), 16);
  EXPECT_DOUBLE_EQ(GetNumber(fenders, PeriodHistory::At(13, PeriodHistory::kAmount)), 74)
      << "a component sells at no price of its own";
}

TEST_F(PostingRun, TheHistoriesAndTheSerialNumbersSold) {
  PostingStation station(company_, "");
  station.Run();
  ASSERT_FALSE(station.Showed("INVOICES NOT POSTED")) << station.Dump();

  const std::string history = Record("ARINVHST", "01001");
  EXPECT_EQ(history.substr(0, 28), "0100100100122826122026122826");
  EXPECT_EQ(GetText(history, records::InvoiceHistory::kTermsDescription), "NET 30 DAYS    ");
  EXPECT_EQ(GetText(history, records::InvoiceHistory::kShipViaDescription), "UPS GROUND     ");
  EXPECT_EQ(history.substr(103, 22), "EAST JD   RETL IMAIN  ");

  std::vector<std::string> lineHistory;
  for (const std::string& h : company_.Files().All("ARLINH")) {
    if (h.compare(0, 5, "00999") == 0) continue;
    lineHistory.push_back(h.substr(0, 5) + " " +
                          text::TrimRight(GetText(h, LineHistoryRecord::kItemKey)) + " " +
                          lib::DoubleToText(GetNumber(h, LineHistoryRecord::kQtyShipped)) + " " +
                          GetText(h, LineHistoryRecord::kAccount));
  }
  EXPECT_EQ(lineHistory, (std::vector<std::string>{
                             "01001 BOLT-SS-025  1200 40000000",
                             "01001 ROPE-NYL-50  6 40000000",
                             "01001   0 " + std::string(8, ' '),  // the description line
                             "01002 KIT-DOCKING  3 40100000",
                             "01002   1 42000000",  // the freight line
                             "01002 PAINT-AF-GAL  2 40000000",
                             "01003 WINCH-200  2 40100000",
                             "01003 ANCHOR-DANF-20  1 40000000",
                             "01003 PAINT-AF-GAL  5 40000000",
                         }));

  // The serials: sold to the new customer on the invoice's date; the purchased serials used
  // up, the lot of 12 down to 7; none left on the order.
  std::vector<std::string> sold;
  for (const std::string& s : company_.Files().All("ARSERIAL")) {
    sold.push_back(s.substr(0, 76) + " " + lib::DoubleToText(GetNumber(s, SoldSerial::kQuantity)));
  }
  auto soldAs = [](const char* item, const char* serial, const char* reference, const char* qty) {
    std::string text = "04700";
    text += Padded(item, 18) + Padded(serial, 20) + "12282601003" + Padded(reference, 22);
    return text + " " + qty;
  };
  EXPECT_EQ(sold, (std::vector<std::string>{
                      soldAs("PAINT-AF-GAL", "LOT-3001", "07010VENDOR SEAPAINT", " 5"),
                      soldAs("WINCH-200", "W200-2001", "07009VENDOR WINCHWORKS", " 1"),
                      soldAs("WINCH-200", "W200-2002", "07009VENDOR WINCHWORKS", " 1"),
                  }));
  EXPECT_FALSE(company_.Files().Find("APSERIAL", "WINCH-200         W200-2001", 1));
  EXPECT_NEAR(
      GetNumber(Record("APSERIAL", "PAINT-AF-GAL      LOT-3001", 1), PurchasedSerial::kQuantity), 7,
      1e-6);
  EXPECT_FALSE(company_.Files().Find("SOSER", "00703"));
}

// What an invoice's unit reads, file by file: each line of its order once (and the record
// after the last, which ends them); a kit's components, but no second look in the kit file
// for an item found to be no kit in the run; the class and the terms, FOB and ship-via
// descriptions once in the run; each tax code once in the unit, under its lock.
TEST_F(PostingRun, AUnitReadsEachLineOnceAndWhatPostingOnlyReadsOnceInTheRun) {
  struct Reads {
    int lines = 0, kits = 0, classes = 0, descriptions = 0, taxCodes = 0;
  };
  std::vector<Reads> units;
  bool inUnit = false;
  PostingStation station(company_, "");
  station.Station().WatchRequests(
      [&](int slot, int operation, const std::string&, int keyNumber, const std::string&) {
        if (operation == recman::kBeginTransaction) {
          inUnit = true;
          units.emplace_back();
        }
        if (operation == recman::kEndTransaction || operation == recman::kAbortTransaction) {
          inUnit = false;
        }
        const int base = operation % recman::kNoWaitLock;
        if (!inUnit || base < recman::kGetEqual || base > recman::kGetLast) return;
        Reads& reads = units.back();
        if (slot == slots::kLines) ++reads.lines;
        if (slot == slots::kKits) ++reads.kits;
        if (slot == slots::kClasses) ++reads.classes;
        if (slot == slots::kDefaults && keyNumber <= 2) ++reads.descriptions;
        if (slot == slots::kTaxes) ++reads.taxCodes;
      });
  station.Run();
  ASSERT_FALSE(station.Showed("INVOICES NOT POSTED")) << station.Dump();
  ASSERT_GE(units.size(), 3u);
  // 01001: three lines; bolts and dock lines looked for as kits; RETL; terms 1, FOB 1, ship
  // via 1; NH.
  EXPECT_EQ(units[0].lines, 3 + 1);
  EXPECT_EQ(units[0].kits, 2);
  EXPECT_EQ(units[0].classes, 1);
  EXPECT_EQ(units[0].descriptions, 3);
  EXPECT_EQ(units[0].taxCodes, 1);
  // 01002: four lines; the docking kit found and its two components read past, the paint
  // looked for; WHSL; terms 2 and ship via 2 new, FOB 1 known; NH and ENV read for the money,
  // and NH once more for its accumulated tax (the slot stands on ENV, the last read).
  EXPECT_EQ(units[1].lines, 4 + 1);
  EXPECT_EQ(units[1].kits, 3 + 1);
  EXPECT_EQ(units[1].classes, 1);
  EXPECT_EQ(units[1].descriptions, 2);
  EXPECT_EQ(units[1].taxCodes, 3);
  // 01003: three lines; the winch and the new anchor looked for, the paint known to be no
  // kit; the class and the codes all known; NH and ENV as in 01002.
  EXPECT_EQ(units[2].lines, 3 + 1);
  EXPECT_EQ(units[2].kits, 2);
  EXPECT_EQ(units[2].classes, 0);
  EXPECT_EQ(units[2].descriptions, 0);
  EXPECT_EQ(units[2].taxCodes, 3);
}

}  // namespace
}  // namespace so::posting
