// The whole order cycle as clerks run it, through real stations: each step is a process of
// the `so` executable that `make run` starts, signed on to a fresh demo company (without the
// demo's own orders, so that the three orders entered here are the only ones on file) and
// typed at by key script. After each step the company's files are read back and checked as a
// bookkeeper would check them. Every expected figure is worked out by hand in the comments
// from the demo company's prices, tax table and cost layers (demo/data).
//
// The three orders, all at the main warehouse and taxed by the New Hampshire code NH:
//   00101, NORTHWIND OUTFITTERS (00200, wholesale, NET 10): 10 dock lines at the wholesale
//          price break, the customer class's standing comment line, and a 20% discount line;
//   00102, HARBOUR MARINE SUPPLY (00100, retail, NET 30): 2 mooring kits;
//   00103, GRANITE STATE HARDWARE (00300, retail, NET 30): 3 winches, serial numbered, of
//          which 2 ship (W200-1001 and W200-1002) and 1 is left on back order.
//
// The tax code NH: level 1 STAT, 5% of the whole dollars (times the order's tax factor) plus
// the bracket table's tax on the cents (.01-.10: 0, .11-.30: .01, .31-.50: .02, .51-.70:
// .03, .71-.99: .04); level 2 HARB, 1% of the line and the level 1 tax - whole dollars, then
// the cents at the same rate - each times the tax factor. A 20% discount line makes the
// factor 0.8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cycle_station.h"
#include "demo_builder.h"
#include "frame/record_layout.h"
#include "open_orders_check.h"
#include "platform/text/text.h"
#include "records/inventory.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/payables.h"
#include "records/receivables.h"
#include "records/tax_records.h"
#include "station_fixture.h"

namespace so::cycle {
namespace {

namespace fs = std::filesystem;
using frame::FieldSpec;
using frame::GetNumber;
using records::CostLayer;
using records::CustomerBalance;
using records::Distribution;
using records::InventoryTransaction;
using records::InvoiceHistory;
using records::ItemLocation;
using records::LineHistoryRecord;
using records::OpenItem;
using records::OrderHeader;
using records::OrderLine;
using records::OrderSerial;
using records::PeriodHistory;
using records::PurchasedSerial;
using records::SalesTax;
using records::SoldSerial;
using records::TaxLevel;

constexpr double kCent = 0.001;

// A field's text without its trailing blanks.
std::string Text(const std::string& record, const FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

// The demo definitions without their orders: the sections of the order files are left out of
// every data text, everything else (customers, items, cost layers, serial numbers, kits) stays.
so::demo::Definitions DemoWithoutOrders() {
  so::demo::Definitions definitions = so::demo::LoadDefinitions(SO_DEMO_SOURCE_DIR);
  for (auto& [origin, text] : definitions.data) {
    std::istringstream in(text);
    std::string kept;
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.front() == '[') {
        skipping = line == "[SOHDR]" || line == "[SOLIN]" || line == "[SOSER]";
      }
      if (!skipping) kept += line + "\n";
    }
    text = kept;
  }
  return definitions;
}

// Today's date as the station takes it from the clock, `days` on, as MMDDYY.
std::string Today(int days = 0) {
  const std::time_t now = std::time(nullptr);
  std::tm date = *std::localtime(&now);
  date.tm_mday += days;
  date.tm_hour = 12;
  std::mktime(&date);
  char text[7];
  std::strftime(text, sizeof text, "%m%d%y", &date);
  return text;
}

// ----- Key scripts, one line each time the clerk looks at the screen.

// From the menu back out of the station: Esc on the top menu, Esc in the system manager.
const std::vector<std::string> kSignOff = {"{Esc}", "{Esc}"};

// A new order on the header screen: the customer, then Enter through the ship-to key, the
// order number and the order date (taking the number and today's date offered) to the request
// date, left blank; then the line items. A customer with a ship-to address of its own has it
// filled in, and the cursor goes straight to the order number: two stops fewer.
std::string NewOrder(const std::string& customer, bool hasShipTo = false) {
  return "{F2}{Alt+A}" + customer + (hasShipTo ? "{Enter*5}" : "{Enter*7}") + "{Alt+2}";
}
// An item line: the item, the quantity, then Enter through price, tax code and account.
std::string ItemLine(const std::string& item, const std::string& quantity) {
  return item + "{Enter}" + quantity + "{Enter*5}";
}
// Back to the header and F1: the order is written.
constexpr char kProcess[] = "{Alt+1}{F1}";

// Order selection: an order read by its number.
std::string Inquire(const std::string& order) {
  return "{F2}{Alt+I}" + order + "{F1}";
}
// Select, with Enter through the ship date, ship via, freight, invoice number, invoice date
// and due date, each taking what is offered (today, then today, then today plus the terms).
constexpr char kSelect[] = "{Alt+S}{Enter*8}{F1}";

// The output selection: a disk file of the given name in the station's work directory.
std::string ToDisk(const std::string& name) {
  return "{Down}{Down}{Enter}" + name + "{Enter}";
}

// ----- The company.

class OrderCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    so::demo::BuildCompany(DemoWithoutOrders(), dir_.Path() / "demo");
    settings_ = dir_.Path() / "demo" / "so.settings";
    company_ = dir_.Path() / "demo" / "C" / "KESTROVA" / "CO1";
    workDirectory_ = dir_.Path() / "demo" / "C" / "KESTROVA" / "STN001";
    fs::create_directories(dir_.Path() / "runs");
  }

  // A station from sign-on to sign-off; every line of keys is typed when the station waits.
  StationRun Run(std::vector<std::string> lines) {
    lines.insert(lines.end(), kSignOff.begin(), kSignOff.end());
    StationRun run = RunStation(SO_STATION_BINARY, settings_, dir_.Path() / "runs", lines);
    EXPECT_EQ(run.exitStatus, 0) << run.Last();
    EXPECT_EQ(run.errors, "");
    return run;
  }

  std::vector<std::string> Records(const std::string& file, std::size_t length, int key = 0) {
    return so::testing::ReadRecordFile(company_ / file, key, length);
  }

  // The records of a file whose text field holds the value.
  std::vector<std::string> Where(const std::string& file, std::size_t length,
                                 const FieldSpec& field, const std::string& value) {
    std::vector<std::string> found;
    for (const std::string& record : Records(file, length)) {
      if (Text(record, field) == value) found.push_back(record);
    }
    return found;
  }

  std::optional<std::string> Header(const std::string& order) {
    std::vector<std::string> found =
        Where("SOHDR", OrderHeader::kLength, OrderHeader::kOrderNumber, order);
    if (found.size() != 1) return std::nullopt;
    return found.front();
  }
  std::vector<std::string> Lines(const std::string& order) {
    return Where("SOLIN", OrderLine::kLength, OrderLine::kOrderNumber, order);
  }

  // The kept open-order quantities against the orders on file: empty when they agree.
  std::vector<std::string> OpenOrderMismatches() {
    return so::testing::OpenOrderMismatches(company_);
  }

  std::optional<std::string> ItemAt(const std::string& item) {
    for (const std::string& record : Records("IVLOC", ItemLocation::kLength)) {
      if (Text(record, ItemLocation::kItemKey) == item &&
          Text(record, ItemLocation::kLocation) == "MAIN") {
        return record;
      }
    }
    return std::nullopt;
  }

  // A report or invoice file of the station's work directory, kept apart before the next run.
  std::vector<std::string> Printout(const std::string& name) {
    const fs::path kept = dir_.Path() / "runs" / name;
    if (fs::exists(workDirectory_ / name))
      fs::copy_file(workDirectory_ / name, kept, fs::copy_options::overwrite_existing);
    return ReadLines(kept);
  }

  // The steps of the cycle, each a station run and the checks of what it wrote.
  void EnterOrders();
  void SelectOrders();
  void PrintAndPost();
  void CheckOrdersAfterPosting();
  void CheckReceivables();
  void CheckHistory();
  void CheckInventory();
  void ChangeTheBackOrder();
  void RunTheReports();
  void Purge();

  so::testing::TempDir dir_;
  fs::path settings_;
  fs::path company_;
  fs::path workDirectory_;
};

// The first line that holds every one of the texts, in that order.
std::string LineWith(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
  for (const std::string& line : lines) {
    std::size_t at = 0;
    bool all = true;
    for (const std::string& text : texts) {
      at = line.find(text, at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += text.size();
    }
    if (all) return line;
  }
  return "";
}

// ----- The invoices of the run.

// Each invoice as worked out by hand: its order and customer with the customer's codes and
// terms, its total, tax, discount and cost, and the figures of the totals line on the printed
// form (sub total, STAT, HARB, total).
struct Invoice {
  const char* invoice;
  const char* order;
  const char* customer;
  const char* customerClass;
  const char* territory;
  const char* salesperson;
  const char* shipToKey;
  int termsDays;
  double total;
  double tax;
  double discount;
  double cost;
  std::vector<std::string> totalsLine;
};

// The cost of what shipped, the oldest layer first (FIFO):
//   01001: 10 dock lines from the 11/30/99 layer of 20 at 11.00 = 110.00;
//   01002: each kit is 2 dock lines, 12 bolts and 4 medium fenders: 4 dock lines from the
//          same layer (10 left) at 11.00 = 44.00, 24 bolts from the 12/15/99 layer of 1000
//          at 0.20 = 4.80, 8 fenders from the 03/01/26 layer of 48 at 7.25 = 58.00: 106.80;
//   01003: 2 winches from the 01/15/26 layer of 6 at 240.00 = 480.00.
// clang-format off
const std::vector<Invoice> kInvoices = {
    {"01001", "00101", "00200", "WHSL", "EAST", "MK", "", 10, 186.55, 10.63, 43.98, 110.00,
     {"175.92", "8.80", "1.83", "186.55"}},
    {"01002", "00102", "00100", "RETL", "EAST", "JD", "001", 30, 316.03, 18.03, 0, 106.80,
     {"298.00", "14.90", "3.13", "316.03"}},
    {"01003", "00103", "00300", "RETL", "WEST", "JD", "", 30, 825.07, 47.07, 0, 480.00,
     {"778.00", "38.90", "8.17", "825.07"}},
};
// clang-format on

// ----- The steps.

void OrderCycle::EnterOrders() {
  // ===== 1. Order entry.
  StationRun entry = Run({
      "{Enter}",
      // 00101: dock lines for a wholesale customer: 24.99 list, 2.00 off, 1.00 more from 10:
      // 21.99 x 10 = 219.90. The class WHSL's comment line stands on line 2; the discount on
      // line 3 takes 20% of 219.90 = 43.98.
      NewOrder("200"),
      ItemLine("ROPE-NYL-50", "10"),
      "{Down}{F6}20{Enter}",
      kProcess,
      // 00102: two mooring kits at the list price (no retail table for EQUIP): 149.00 x 2.
      NewOrder("100", true),
      ItemLine("KIT-MOORING", "2"),
      kProcess,
      // 00103: three winches at the list price: 389.00 x 3 = 1,167.00.
      NewOrder("300"),
      ItemLine("WINCH-200", "3"),
      kProcess,
      "{Esc}",
  });
  // 00101's tax, factor 0.8: STAT 219 x 5% x 0.8 = 8.76, + .04 for the .90 = 8.80; HARB on
  // 219.90 + 8.80 = 228.70: 228 x 1% x 0.8 = 1.824 -> 1.82, .70 x 1% x 0.8 = .0056 -> .01:
  // 1.83. Tax 10.63; total 219.90 - 43.98 + 10.63 = 186.55.
  EXPECT_TRUE(entry.Showed("TAX TOTAL:        10.63│ORD TOTAL:       186.55")) << entry.Last();
  // 00102: STAT 298 x 5% = 14.90; HARB on 312.90: 3.12 + .009 -> .01 = 3.13. Tax 18.03;
  // total 316.03.
  EXPECT_TRUE(entry.Showed("TAX TOTAL:        18.03│ORD TOTAL:       316.03")) << entry.Last();
  // 00103: STAT 1,167 x 5% = 58.35; HARB on 1,225.35: 12.25 + .0035 -> 0 = 12.25. Tax 70.60;
  // total 1,237.60.
  EXPECT_TRUE(entry.Showed("TAX TOTAL:        70.60│ORD TOTAL:     1,237.60")) << entry.Last();

  struct EnteredOrder {
    const char* order;
    const char* customer;
    const char* terms;
    const char* salesperson;
    const char* territory;
  };
  for (const EnteredOrder& e : {EnteredOrder{"00101", "00200", "2", "MK", "EAST"},
                                EnteredOrder{"00102", "00100", "1", "JD", "EAST"},
                                EnteredOrder{"00103", "00300", "1", "JD", "WEST"}}) {
    SCOPED_TRACE(e.order);
    std::optional<std::string> header = Header(e.order);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(Text(*header, OrderHeader::kCustomerKey), e.customer);
    EXPECT_EQ(frame::GetText(*header, OrderHeader::kOrderStatus) +
                  frame::GetText(*header, OrderHeader::kPrintStatus),
              "NN");
    EXPECT_EQ(Text(*header, OrderHeader::kOrderDate), Today());
    EXPECT_EQ(Text(*header, OrderHeader::kRequestDate), "");
    EXPECT_EQ(Text(*header, OrderHeader::kCancelDate), "");
    EXPECT_EQ(Text(*header, OrderHeader::kLocation), "MAIN");
    EXPECT_EQ(Text(*header, OrderHeader::kTermsCode), e.terms);
    EXPECT_EQ(Text(*header, OrderHeader::kSalesperson), e.salesperson);
    EXPECT_EQ(Text(*header, OrderHeader::kTerritory), e.territory);
  }
  {
    // The discount line keeps its percentage in the order's SecondAmount: 0.20.
    std::optional<std::string> header = Header("00101");
    ASSERT_TRUE(header.has_value());
    EXPECT_NEAR(GetNumber(*header, OrderHeader::kSecondAmount), 0.20, 1e-9);
  }
  struct EnteredLine {
    const char* order;
    const char* item;
    double price;
    double ordered;
  };
  {
    std::vector<std::string> lines = Lines("00101");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Text(lines[0], OrderLine::kItemKey), "ROPE-NYL-50");
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kUnitPrice), 21.99, kCent);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kQtyOrdered), 10, kCent);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kQtyRemaining), 10, kCent);
    EXPECT_EQ(Text(lines[1], OrderLine::kItemKey), "");
    EXPECT_EQ(Text(lines[1], OrderLine::kDescription), "CALL 603-555-0142 FOR DELIVERY TIMES");
    EXPECT_EQ(Text(lines[2], OrderLine::kItemKey), "DISCOUNT      LESS");
  }
  for (const EnteredLine& e : {EnteredLine{"00102", "KIT-MOORING", 149.00, 2},
                               EnteredLine{"00103", "WINCH-200", 389.00, 3}}) {
    SCOPED_TRACE(e.order);
    std::vector<std::string> lines = Lines(e.order);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Text(lines[0], OrderLine::kItemKey), e.item);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kUnitPrice), e.price, kCent);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kQtyOrdered), e.ordered, kCent);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kQtyRemaining), e.ordered, kCent);
    EXPECT_EQ(Text(lines[0], OrderLine::kTaxCode), "NH");
  }

  // What the open orders hold at the main warehouse, kept for the quantity available.
  {
    so::testing::CompanyOrderFiles files(company_);
    EXPECT_EQ(files.KeptOpenQuantity("ROPE-NYL-50", "MAIN"), 10);
    EXPECT_EQ(files.KeptOpenQuantity("KIT-MOORING", "MAIN"), 2);
    EXPECT_EQ(files.KeptOpenQuantity("WINCH-200", "MAIN"), 3);
  }
  EXPECT_EQ(OpenOrderMismatches(), std::vector<std::string>{});
}

void OrderCycle::SelectOrders() {
  // ===== 2. Selection: 00101 and 00102 ship whole; 00103 ships 2 winches with their serial
  // numbers, the third stays open.
  StationRun selection = Run({
      "{Down}{Enter}",
      Inquire("00101"),
      kSelect,
      Inquire("00102"),
      kSelect,
      Inquire("00103"),
      "{Alt+2}2{Enter}",
      "{Alt+3}W200-1001{Enter}{Enter}W200-1002{Enter}{Enter}",
      "{Alt+1}",
      kSelect,
      "{Esc}",
  });
  // The FULL ORDER TOTAL of the shipped quantities: 00103 ships 2 x 389.00 = 778.00; STAT
  // 38.90; HARB on 816.90: 8.16 + .009 -> .01 = 8.17; tax 47.07, total 825.07.
  EXPECT_TRUE(selection.Showed("FULL ORDER TOTAL:        825.07")) << selection.Last();
  struct SelectedOrder {
    const char* order;
    int termsDays;
  };
  // The ship date and invoice date are the sign-on date (the station's today), the due date
  // today plus the terms' days.
  for (const SelectedOrder& s :
       {SelectedOrder{"00101", 10}, SelectedOrder{"00102", 30}, SelectedOrder{"00103", 30}}) {
    SCOPED_TRACE(s.order);
    std::optional<std::string> header = Header(s.order);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(Text(*header, OrderHeader::kSelectFlag), "S");
    EXPECT_EQ(Text(*header, OrderHeader::kShipDate), Today());
    EXPECT_EQ(Text(*header, OrderHeader::kInvoiceDate), Today());
    EXPECT_EQ(Text(*header, OrderHeader::kDueDate), Today(s.termsDays));
  }
  {
    std::vector<std::string> lines = Lines("00103");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(GetNumber(lines[0], OrderLine::kQtyShipped), 2, kCent);
    std::vector<std::string> serials;
    for (const std::string& serial :
         Where("SOSER", OrderSerial::kLength, OrderSerial::kOrderNumber, "00103")) {
      serials.push_back(Text(serial, OrderSerial::kSerialNumber));
    }
    EXPECT_EQ(serials, (std::vector<std::string>{"W200-1001", "W200-1002"}));
  }

  EXPECT_EQ(OpenOrderMismatches(), std::vector<std::string>{});
}

void OrderCycle::PrintAndPost() {
  // ===== 3. Printing and posting: the three invoices to the disk file INVOICES.OUT (numbers
  // 01001-01003 as offered, the long form), then POST ALL INVOICES.
  StationRun billing = Run({
      "P{Enter}",
      "{Enter}",  // the next invoice number, 01001
      "{Enter}",  // the long form
      ToDisk("INVOICES"),
      "{Esc}",          // out of the viewer
      "{Down}{Enter}",  // POST ALL INVOICES; posting returns to the menu
  });
  EXPECT_TRUE(billing.Showed("VIEW: INVOICES.OUT")) << billing.Last();
  EXPECT_FALSE(billing.Showed("INVOICES NOT POSTED")) << billing.Last();
  const std::vector<std::string> invoices = Printout("INVOICES.OUT");
  ASSERT_FALSE(invoices.empty());

  // The invoice numbers in order-number order, each with its customer on its first page and
  // its totals (sub total, STAT, HARB, invoice total) on its last.
  for (const Invoice& e : kInvoices) {
    SCOPED_TRACE(e.invoice);
    const std::string date = Today();
    EXPECT_NE(LineWith(invoices, {e.invoice, date.substr(0, 2) + "/" + date.substr(2, 2) + "/" +
                                                 date.substr(4, 2) + " " + e.customer}),
              "");
    EXPECT_NE(LineWith(invoices, e.totalsLine), "");
  }
  // The lines as billed: quantity shipped, price and extension; the discount line with its
  // percentage and base; the serial numbers shipped under the winches.
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "10", "21.99", "219.9"},
           {"CALL 603-555-0142 FOR DELIVERY TIMES"},
           {"DISCOUNT", "20% ON  219.90", "-43.98"},
           {"KIT-MOORING", "MOORING KIT COMPLETE", "2", "149", "298"},
           {"WINCH-200", "ANCHOR WINCH 200 LB", "2", "389", "778"},
           {"WINCH-200", "W200-1001", "1"},
           {"WINCH-200", "W200-1002", "1"}}) {
    EXPECT_NE(LineWith(invoices, line), "") << line.front() << " " << line.back();
  }
}

void OrderCycle::CheckOrdersAfterPosting() {
  // The orders' final state: shipped whole ("S "), or a back order ("BN", its back order
  // number 1) that goes round again; no longer selected, the invoice fields cleared.
  for (const auto& [order, status] : std::vector<std::pair<std::string, std::string>>{
           {"00101", "S "}, {"00102", "S "}, {"00103", "BN"}}) {
    SCOPED_TRACE(order);
    std::optional<std::string> header = Header(order);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(frame::GetText(*header, OrderHeader::kOrderStatus) +
                  frame::GetText(*header, OrderHeader::kPrintStatus),
              status);
    EXPECT_EQ(Text(*header, OrderHeader::kSelectFlag), "");
    EXPECT_EQ(Text(*header, OrderHeader::kInvoiceNumber), "");
    EXPECT_EQ(Text(*header, OrderHeader::kBackOrderNumber), order == "00103" ? "1" : "");
  }
  {
    // The back order's line: 3 - 2 = 1 remaining, and as shipped (the company fills the
    // shipped quantity); the shipped lines have nothing left.
    std::vector<std::string> winches = Lines("00103");
    ASSERT_EQ(winches.size(), 1u);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kQtyRemaining), 1, kCent);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kQtyShipped), 1, kCent);
    EXPECT_NEAR(GetNumber(Lines("00101")[0], OrderLine::kQtyRemaining), 0, kCent);
    EXPECT_NEAR(GetNumber(Lines("00102")[0], OrderLine::kQtyRemaining), 0, kCent);
  }
}

void OrderCycle::CheckReceivables() {
  // Each invoice an open item of its customer: dated today, due after the terms' days.
  for (const Invoice& e : kInvoices) {
    SCOPED_TRACE(e.invoice);
    std::vector<std::string> items =
        Where("ARTRAN", OpenItem::kLength, OpenItem::kDocument, e.invoice);
    ASSERT_EQ(items.size(), 1u);
    const std::string& item = items[0];
    EXPECT_EQ(Text(item, OpenItem::kApplyTo), e.invoice);
    EXPECT_EQ(Text(item, OpenItem::kCustomerKey), e.customer);
    EXPECT_EQ(Text(item, OpenItem::kCustomerClass), e.customerClass);
    EXPECT_EQ(Text(item, OpenItem::kOrderNumber), e.order);
    EXPECT_EQ(Text(item, OpenItem::kShipToKey), e.shipToKey);
    EXPECT_EQ(Text(item, OpenItem::kTerritory), e.territory);
    EXPECT_EQ(Text(item, OpenItem::kSalesperson), e.salesperson);
    EXPECT_EQ(Text(item, OpenItem::kTransactionType), "I");
    EXPECT_EQ(Text(item, OpenItem::kInvoiceDate), Today());
    EXPECT_EQ(Text(item, OpenItem::kDueDate), Today(e.termsDays));
    EXPECT_NEAR(GetNumber(item, OpenItem::kTermsDays), e.termsDays, kCent);
    EXPECT_NEAR(GetNumber(item, OpenItem::kInvoiceTotal), e.total, kCent);
    EXPECT_NEAR(GetNumber(item, OpenItem::kDiscountTotal), e.discount, kCent);
    EXPECT_NEAR(GetNumber(item, OpenItem::kFreight), 0, kCent);
    EXPECT_NEAR(GetNumber(item, OpenItem::kTax), e.tax, kCent);
    EXPECT_NEAR(GetNumber(item, OpenItem::kCost), e.cost, kCent);
  }
  // Nobody else owes anything new: the demo's three on-account payments and these three.
  EXPECT_EQ(Records("ARTRAN", OpenItem::kLength).size(), 6u);

  // The customers' balances: the invoice total in the current bucket; sales (the invoice
  // less tax and freight, before the discount), discounts, tax and invoice totals for the
  // period and the year.
  struct Balance {
    const char* customer;
    double current;  // demo balance + invoice total
    double over30;
    double sales;
    double discounts;
    double tax;
    double invoices;
  };
  for (const Balance& e : {
           Balance{"00100", 1250.00 + 316.03, 300.00, 298.00, 0, 18.03, 316.03},
           Balance{"00200", 420.50 + 186.55, 0, 186.55 - 10.63 + 43.98, 43.98, 10.63, 186.55},
           Balance{"00300", 825.07, 0, 778.00, 0, 47.07, 825.07},  // its first balance
       }) {
    SCOPED_TRACE(e.customer);
    std::vector<std::string> balances =
        Where("ARCUSTH", CustomerBalance::kLength, CustomerBalance::kCustomerKey, e.customer);
    ASSERT_EQ(balances.size(), 1u);
    const std::string& b = balances[0];
    EXPECT_EQ(Text(b, CustomerBalance::kLastInvoiceDate), Today());
    EXPECT_NEAR(GetNumber(b, CustomerBalance::kBalance1), e.current, kCent);
    EXPECT_NEAR(GetNumber(b, CustomerBalance::kBalance2), e.over30, kCent);
    for (const auto& [field, value] :
         std::vector<std::pair<FieldSpec, double>>{{CustomerBalance::kSalesPeriod, e.sales},
                                                   {CustomerBalance::kSalesYear, e.sales},
                                                   {CustomerBalance::kDiscountsPeriod, e.discounts},
                                                   {CustomerBalance::kDiscountsYear, e.discounts},
                                                   {CustomerBalance::kTaxPeriod, e.tax},
                                                   {CustomerBalance::kTaxYear, e.tax},
                                                   {CustomerBalance::kFreightPeriod, 0},
                                                   {CustomerBalance::kInvoicesPeriod, e.invoices},
                                                   {CustomerBalance::kInvoicesYear, e.invoices}}) {
      EXPECT_NEAR(GetNumber(b, field), value, kCent) << field.name;
    }
  }

  // The sales (the same amounts as the balances') of each salesperson and territory: MK
  // sold 219.90, JD 298.00 + 778.00; EAST 219.90 + 298.00, WEST 778.00.
  for (const auto& [code, sales] :
       std::vector<std::pair<std::string, double>>{{"MK", 219.90}, {"JD", 298.00 + 778.00}}) {
    std::vector<std::string> found = Where("ARSALESP", records::SalespersonRecord::kLength,
                                           records::SalespersonRecord::kCode, code);
    ASSERT_EQ(found.size(), 1u) << code;
    EXPECT_NEAR(GetNumber(found[0], records::SalespersonRecord::kPeriodSales), sales, kCent);
    EXPECT_NEAR(GetNumber(found[0], records::SalespersonRecord::kYearSales), sales, kCent);
  }
  for (const auto& [code, sales] :
       std::vector<std::pair<std::string, double>>{{"EAST", 219.90 + 298.00}, {"WEST", 778.00}}) {
    std::vector<std::string> found =
        Where("ARLEVEL", records::PriceLevel::kLength, records::PriceLevel::kCode, code);
    ASSERT_EQ(found.size(), 1u) << code;
    EXPECT_NEAR(GetNumber(found[0], records::PriceLevel::kPeriodSales), sales, kCent);
    EXPECT_NEAR(GetNumber(found[0], records::PriceLevel::kYearSales), sales, kCent);
  }

  // The ledger distributions of each invoice: the tax of each level to its account, the
  // revenue to the items' sales account, the discount to the class's discount account; they
  // balance to the invoice total (credits negative).
  struct Posting {
    const char* type;
    const char* account;
    double amount;
  };
  const std::map<std::string, std::vector<Posting>> distributions = {
      {"01001",
       {{"T", "22000000", -8.80},
        {"T", "22100000", -1.83},
        {"R", "40000000", -219.90},
        {"D", "43000000", 43.98}}},
      {"01002", {{"T", "22000000", -14.90}, {"T", "22100000", -3.13}, {"R", "40100000", -298.00}}},
      {"01003", {{"T", "22000000", -38.90}, {"T", "22100000", -8.17}, {"R", "40100000", -778.00}}},
  };
  for (const Invoice& e : kInvoices) {
    SCOPED_TRACE(e.invoice);
    std::vector<std::string> found =
        Where("ARDIST", Distribution::kLength, Distribution::kInvoiceNumber, e.invoice);
    const std::vector<Posting>& want = distributions.at(e.invoice);
    ASSERT_EQ(found.size(), want.size());
    double sum = 0;
    for (const std::string& d : found) sum += GetNumber(d, Distribution::kAmount);
    EXPECT_NEAR(sum, -e.total, kCent);
    for (const Posting& p : want) {
      const bool present = std::any_of(found.begin(), found.end(), [&](const std::string& d) {
        return Text(d, Distribution::kType) == p.type &&
               Text(d, Distribution::kAccount) == p.account &&
               std::abs(GetNumber(d, Distribution::kAmount) - p.amount) < kCent &&
               Text(d, Distribution::kCustomerClass) == e.customerClass &&
               Text(d, Distribution::kInvoiceDate) == Today();
      });
      EXPECT_TRUE(present) << p.type << " " << p.account << " " << p.amount;
    }
  }

  // The tax accumulated by the levels of NH: STAT 8.80 + 14.90 + 38.90 = 62.60, HARB
  // 1.83 + 3.13 + 8.17 = 13.13.
  {
    std::vector<std::string> nh = Where("ARTAX", SalesTax::kLength, SalesTax::kTaxCode, "NH");
    ASSERT_EQ(nh.size(), 1u);
    EXPECT_NEAR(GetNumber(nh[0], TaxLevel::At(1, TaxLevel::kAccumulated)), 62.60, kCent);
    EXPECT_NEAR(GetNumber(nh[0], TaxLevel::At(2, TaxLevel::kAccumulated)), 13.13, kCent);
  }
}

void OrderCycle::CheckHistory() {
  // The invoice history, with the descriptions of the order's codes.
  struct History {
    const char* invoice;
    const char* customer;
    const char* terms;
    const char* fob;
    const char* shipVia;
  };
  for (const History& e :
       {History{"01001", "00200", "NET 10 DAYS", "FOB ORIGIN", "OUR TRUCK"},
        History{"01002", "00100", "NET 30 DAYS", "FOB ORIGIN", "UPS GROUND"},
        History{"01003", "00300", "NET 30 DAYS", "FOB DESTINATION", "UPS GROUND"}}) {
    SCOPED_TRACE(e.invoice);
    std::vector<std::string> found =
        Where("ARINVHST", InvoiceHistory::kLength, InvoiceHistory::kInvoiceNumber, e.invoice);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Text(found[0], InvoiceHistory::kCustomerKey), e.customer);
    EXPECT_EQ(Text(found[0], InvoiceHistory::kInvoiceDate), Today());
    EXPECT_EQ(Text(found[0], InvoiceHistory::kShipDate), Today());
    EXPECT_EQ(Text(found[0], InvoiceHistory::kTermsDescription), e.terms);
    EXPECT_EQ(Text(found[0], InvoiceHistory::kFobDescription), e.fob);
    EXPECT_EQ(Text(found[0], InvoiceHistory::kShipViaDescription), e.shipVia);
  }
  // The line history: every line shipped, and the comment line; the discount line ships
  // nothing and has none.
  struct LineRecord {
    const char* invoice;
    const char* item;
    double price;
    double ordered;
    double shipped;
    const char* account;
  };
  std::vector<std::string> lineHistory;
  for (const std::string& h : Records("ARLINH", LineHistoryRecord::kLength)) {
    if (Text(h, LineHistoryRecord::kInvoiceNumber) != "00999") lineHistory.push_back(h);
  }
  const std::vector<LineRecord> wantHistory = {
      {"01001", "ROPE-NYL-50", 21.99, 10, 10, "40000000"},
      {"01001", "", 0, 0, 0, ""},
      {"01002", "KIT-MOORING", 149.00, 2, 2, "40100000"},
      {"01003", "WINCH-200", 389.00, 3, 2, "40100000"},
  };
  ASSERT_EQ(lineHistory.size(), wantHistory.size());
  for (std::size_t n = 0; n < wantHistory.size(); ++n) {
    const LineRecord& e = wantHistory[n];
    SCOPED_TRACE(std::string(e.invoice) + " " + e.item);
    const std::string& h = lineHistory[n];
    EXPECT_EQ(Text(h, LineHistoryRecord::kInvoiceNumber), e.invoice);
    EXPECT_EQ(Text(h, LineHistoryRecord::kItemKey), e.item);
    EXPECT_EQ(Text(h, LineHistoryRecord::kLocation), "MAIN");
    EXPECT_NEAR(GetNumber(h, LineHistoryRecord::kUnitPrice), e.price, kCent);
    EXPECT_NEAR(GetNumber(h, LineHistoryRecord::kQtyOrdered), e.ordered, kCent);
    EXPECT_NEAR(GetNumber(h, LineHistoryRecord::kQtyShipped), e.shipped, kCent);
    if (*e.item != '\0') {
      EXPECT_EQ(Text(h, LineHistoryRecord::kTaxCode), "NH");
      EXPECT_EQ(Text(h, LineHistoryRecord::kAccount), e.account);
    }
  }
}

void OrderCycle::CheckInventory() {
  // The items at the main warehouse: the shipped quantities off on hand and off committed
  // (never below 0); the kit itself is not relieved, its components are. Order entry leaves
  // the committed quantities to the inventory: the demo's 15 dock lines and 400 bolts.
  struct Stock {
    const char* item;
    double onHand;
    double committed;
  };
  const std::vector<Stock> stockAfterPosting = {
      {"ROPE-NYL-50", 120 - 10 - 4, 15 - 10 - 4},
      {"BOLT-SS-025", 5000 - 24, 400 - 24},
      {"FENDER-M", 48 - 8, 0},  // 0 committed: the relief stops at 0
      {"WINCH-200", 6 - 2, 0},
      {"KIT-MOORING", 10, 0},
  };
  for (const Stock& e : stockAfterPosting) {
    SCOPED_TRACE(e.item);
    std::optional<std::string> item = ItemAt(e.item);
    ASSERT_TRUE(item.has_value());
    EXPECT_NEAR(GetNumber(*item, ItemLocation::kOnHandQty), e.onHand, kCent);
    EXPECT_NEAR(GetNumber(*item, ItemLocation::kCommittedQty), e.committed, kCent);
  }
  // The cost layers, oldest first: consumed from the oldest.
  struct Layer {
    const char* item;
    const char* date;  // days from 12/31/1968
    double quantity;
    double cost;
  };
  const std::vector<Layer> layers = {
      {"BOLT-SS-025", "011306", 1000 - 24, 0.20},    {"BOLT-SS-025", "011342", 4000, 0.22},
      {"FENDER-M", "020879", 48 - 8, 7.25},          {"PAINT-AF-GAL", "020852", 64, 41.00},
      {"ROPE-NYL-50", "011291", 20 - 10 - 4, 11.00}, {"ROPE-NYL-50", "011354", 100, 11.55},
      {"WINCH-200", "020834", 6 - 2, 240.00},
  };
  {
    std::vector<std::string> onFile = Records("IVCOST", CostLayer::kLength);
    ASSERT_EQ(onFile.size(), layers.size());
    for (std::size_t n = 0; n < layers.size(); ++n) {
      SCOPED_TRACE(layers[n].item);
      EXPECT_EQ(Text(onFile[n], CostLayer::kItemKey), layers[n].item);
      EXPECT_EQ(Text(onFile[n], CostLayer::kReceiptDate), layers[n].date);
      EXPECT_NEAR(GetNumber(onFile[n], CostLayer::kQuantity), layers[n].quantity, kCent);
      EXPECT_NEAR(GetNumber(onFile[n], CostLayer::kUnitCost), layers[n].cost, kCent);
    }
  }
  // One inventory transaction for each costed portion, at the layer's cost.
  {
    struct Portion {
      const char* item;
      const char* invoice;
      double quantity;
      double cost;
    };
    std::vector<Portion> want = {{"ROPE-NYL-50", "01001", 10, 11.00},
                                 {"ROPE-NYL-50", "01002", 4, 11.00},
                                 {"BOLT-SS-025", "01002", 24, 0.20},
                                 {"FENDER-M", "01002", 8, 7.25},
                                 {"WINCH-200", "01003", 2, 240.00}};
    std::vector<std::string> found = Records("IVTRANH", InventoryTransaction::kLength);
    EXPECT_EQ(found.size(), want.size());
    for (const Portion& p : want) {
      const bool present = std::any_of(found.begin(), found.end(), [&](const std::string& t) {
        return Text(t, InventoryTransaction::kItemKey) == p.item &&
               Text(t, InventoryTransaction::kInvoiceNumber) == p.invoice &&
               std::abs(GetNumber(t, InventoryTransaction::kQuantity) - p.quantity) < kCent &&
               std::abs(GetNumber(t, InventoryTransaction::kUnitCost) - p.cost) < kCent &&
               Text(t, InventoryTransaction::kLayerFlag) == "N";
      });
      EXPECT_TRUE(present) << p.item << " " << p.invoice;
    }
  }
  // The items' sales by period: this month's and the year's (period 13) quantity and amount
  // (quantity x price; a kit's components carry no price). The medium fenders held 4 sold
  // for 74.00 in November already.
  {
    const int month = std::stoi(Today().substr(0, 2));
    struct Sold {
      const char* item;
      double quantity;
      double amount;
      double yearQuantity;
      double yearAmount;
    };
    for (const Sold& e :
         {Sold{"ROPE-NYL-50", 10 + 4, 10 * 21.99, 14, 219.90}, Sold{"BOLT-SS-025", 24, 0, 24, 0},
          Sold{"FENDER-M", month == 11 ? 4.0 + 8 : 8.0, month == 11 ? 74.00 : 0, 4 + 8, 74.00},
          Sold{"WINCH-200", 2, 2 * 389.00, 2, 778.00}}) {
      SCOPED_TRACE(e.item);
      std::vector<std::string> found =
          Where("IVPDHST", PeriodHistory::kLength, PeriodHistory::kItemKey, e.item);
      ASSERT_EQ(found.size(), 1u);
      const std::string& h = found[0];
      EXPECT_EQ(Text(h, PeriodHistory::kLocation), "MAIN");
      EXPECT_EQ(Text(h, PeriodHistory::Date(1)), Today());
      EXPECT_NEAR(GetNumber(h, PeriodHistory::At(month, PeriodHistory::kQuantity)), e.quantity,
                  kCent);
      EXPECT_NEAR(GetNumber(h, PeriodHistory::At(month, PeriodHistory::kAmount)), e.amount, kCent);
      EXPECT_NEAR(GetNumber(h, PeriodHistory::At(13, PeriodHistory::kQuantity)), e.yearQuantity,
                  kCent);
      EXPECT_NEAR(GetNumber(h, PeriodHistory::At(13, PeriodHistory::kAmount)), e.yearAmount, kCent);
    }
  }
  // The serial numbers sold: out of the order, recorded for the customer with the purchase
  // they came from, and used up among the purchased ones.
  EXPECT_TRUE(Where("SOSER", OrderSerial::kLength, OrderSerial::kOrderNumber, "00103").empty());
  {
    std::vector<std::string> sold = Records("ARSERIAL", SoldSerial::kLength);
    ASSERT_EQ(sold.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(Text(sold[n], SoldSerial::kCustomerKey), "00300");
      EXPECT_EQ(Text(sold[n], SoldSerial::kItemKey), "WINCH-200");
      EXPECT_EQ(Text(sold[n], SoldSerial::kSerialNumber), n == 0 ? "W200-1001" : "W200-1002");
      EXPECT_EQ(Text(sold[n], SoldSerial::kInvoiceNumber), "01003");
      EXPECT_EQ(Text(sold[n], SoldSerial::kPurchaseReference), "07002VENDOR WINCHWORKS");
      EXPECT_NEAR(GetNumber(sold[n], SoldSerial::kQuantity), 1, kCent);
    }
    for (const std::string& purchased : Records("APSERIAL", PurchasedSerial::kLength)) {
      const std::string number = Text(purchased, PurchasedSerial::kSerialNumber);
      EXPECT_TRUE(number != "W200-1001" && number != "W200-1002") << number;
    }
  }

  EXPECT_EQ(OpenOrderMismatches(), std::vector<std::string>{});
}

void OrderCycle::ChangeTheBackOrder() {
  // ===== 4. A line change on the back order 00103: one winch more, at its price, the tax
  // code and account by default; then LINE ADJUSTMENT UPDATE posts it.
  StationRun change = Run({
      "{Down*3}{Enter}",
      "{Enter}",  // ENTER LINE CHANGES
      "103{Enter}",
      "WINCH-200{Enter}",
      "1{Enter}{Enter}{Enter}",
      "{F1}",
      "{Down}{Enter}",  // LINE ADJUSTMENT UPDATE
      "{Down}{Enter}",  // POST LINE ITEM CHANGES
      "{Esc}",
  });
  EXPECT_TRUE(change.Showed("ENTER LINE ITEM CHANGES")) << change.Last();
  EXPECT_TRUE(change.Showed("POST LINE ITEM CHANGES")) << change.Last();

  {
    // The back order's line: 3 + 1 = 4 ordered, 1 + 1 = 2 remaining, and as shipped.
    std::vector<std::string> winches = Lines("00103");
    ASSERT_EQ(winches.size(), 1u);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kQtyOrdered), 4, kCent);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kQtyRemaining), 2, kCent);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kQtyShipped), 2, kCent);
    EXPECT_NEAR(GetNumber(winches[0], OrderLine::kUnitPrice), 389.00, kCent);
    // The winches committed at the main warehouse: 0 + 1.
    std::optional<std::string> item = ItemAt("WINCH-200");
    ASSERT_TRUE(item.has_value());
    EXPECT_NEAR(GetNumber(*item, ItemLocation::kCommittedQty), 1, kCent);
    EXPECT_NEAR(GetNumber(*item, ItemLocation::kOnHandQty), 4, kCent);
    // The change is gone once posted; the order is still a back order.
    EXPECT_TRUE(Records("SOTRAN", 92).empty());
    std::optional<std::string> header = Header("00103");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(frame::GetText(*header, OrderHeader::kOrderStatus) +
                  frame::GetText(*header, OrderHeader::kPrintStatus),
              "BN");
  }
  EXPECT_EQ(OpenOrderMismatches(), std::vector<std::string>{});
}

void OrderCycle::RunTheReports() {
  // ===== 5. The order report (OPEN ORDERS) and the commitment report (ALL ITEMS AT MAIN),
  // each to a disk file.
  StationRun reports = Run({
      "r{Enter}",
      "{Down}{Down}{Enter}",  // ORDER REPORT
      "{Enter}",              // by ORDER NO.
      "{Enter}",              // OPEN ORDERS
      ToDisk("ORDERS"),
      "{Esc}",
      "{Up}{Enter}",  // INVENTORY COMMITMENT REPORT
      "{Enter}",      // by ITEM KEY/ORDER NO.
      "{Enter}",      // ALL ITEMS AT MAIN
      ToDisk("COMMIT"),
      "{Esc}",
      "{Esc}",
  });
  EXPECT_TRUE(reports.Showed("VIEW: ORDERS.OUT")) << reports.Last();
  EXPECT_TRUE(reports.Showed("VIEW: COMMIT.OUT")) << reports.Last();
  const std::vector<std::string> orderReport = Printout("ORDERS.OUT");
  const std::vector<std::string> commitmentReport = Printout("COMMIT.OUT");
  ASSERT_FALSE(orderReport.empty());
  ASSERT_FALSE(commitmentReport.empty());

  // The order report lists the one open order, the back order 00103, with its remaining 2
  // winches: 2 x 389.00 = 778.00, tax 47.07 (as on its invoice), total 825.07.
  EXPECT_NE(LineWith(orderReport, {"ORDER NO: 00103", "TERMS   : NET 30 DAYS"}), "");
  EXPECT_NE(LineWith(orderReport, {"INVOICE :", "TAX      :", "47.07"}), "");
  EXPECT_NE(LineWith(orderReport, {"SELECTED:", "ORD TOTAL:", "825.07"}), "");
  EXPECT_NE(LineWith(orderReport, {"STAT: BN-NOT PRINTED"}), "");
  EXPECT_NE(
      LineWith(orderReport, {"WINCH-200", "ANCHOR WINCH 200 LB", "4", "2", "389", "778", "NH"}),
      "");
  EXPECT_EQ(LineWith(orderReport, {"ORDER NO: 00101"}), "");
  EXPECT_EQ(LineWith(orderReport, {"ORDER NO: 00102"}), "");
  for (const auto& [label, value] :
       std::vector<std::pair<std::string, std::string>>{{"    Freight:", "0.00"},
                                                        {"    Tax:", "47.07"},
                                                        {"    Discounts:", "0.00"},
                                                        {"    Order Value:", "825.07"},
                                                        {"    Items Listed:", "1"}}) {
    EXPECT_NE(LineWith(orderReport, {label, value}), "") << label;
  }
  // The commitment report of the main warehouse: the winches, 4 on hand and 1 committed in
  // the inventory, 2 committed by the back order; its totals: 2 items at the average cost of
  // 240.00 = 480.00, at 389.00 = 778.00.
  EXPECT_NE(LineWith(commitmentReport, {"WINCH-200", "ANCHOR WINCH 200 LB", "240", "4", "1"}), "");
  EXPECT_NE(LineWith(commitmentReport, {"00103 GRANITE STATE HARDWARE", "2", "389", "778"}), "");
  for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
           {"    Items Committed:", "2.00"},
           {"    Cost of Committed Items:", "480.00"},
           {"    Sales Value of Listed Orders:", "778.00"},
           {"    Items Listed:", "1"}}) {
    EXPECT_NE(LineWith(commitmentReport, {label, value}), "") << label;
  }
}

void OrderCycle::Purge() {
  // ===== 6. The purge: today's date as the purge-thru and the cancellation date, the recap
  // to the disk file PURGED.OUT.
  StationRun purge = Run({
      "m{Enter}",
      "{Down}{Enter}",  // PURGE ORDERS
      "{Enter}",        // PURGE THRU DATE: today
      "{Enter}",        // CANCELLATION DATE: today
      ToDisk("PURGED"),
      "{Esc}",
      "{Esc}",
  });
  EXPECT_TRUE(purge.Showed("VIEW: PURGED.OUT")) << purge.Last();
  const std::vector<std::string> recap = Printout("PURGED.OUT");
  ASSERT_FALSE(recap.empty());
  // The two orders shipped whole are gone, header and lines; the back order stays. Purging
  // shipped orders gives nothing back to the committed quantities.
  EXPECT_NE(LineWith(recap, {"00101 NORTHWIND OUTFITTERS", "FULLY SHIPPED"}), "");
  EXPECT_NE(LineWith(recap, {"00102 HARBOUR MARINE SUPPLY", "FULLY SHIPPED"}), "");
  EXPECT_EQ(LineWith(recap, {"00103"}), "");
  EXPECT_NE(LineWith(recap, {"Orders Purged:", "2"}), "");
  EXPECT_FALSE(Header("00101").has_value());
  EXPECT_FALSE(Header("00102").has_value());
  EXPECT_TRUE(Lines("00101").empty());
  EXPECT_TRUE(Lines("00102").empty());
  ASSERT_TRUE(Header("00103").has_value());
  EXPECT_EQ(Lines("00103").size(), 1u);
  EXPECT_EQ(Records("SOHDR", OrderHeader::kLength).size(), 1u);
  for (const auto& [item, committed] : std::vector<std::pair<std::string, double>>{
           {"ROPE-NYL-50", 1}, {"BOLT-SS-025", 376}, {"WINCH-200", 1}}) {
    std::optional<std::string> record = ItemAt(item);
    ASSERT_TRUE(record.has_value());
    EXPECT_NEAR(GetNumber(*record, ItemLocation::kCommittedQty), committed, kCent) << item;
  }
  // The receivables stay as posted.
  EXPECT_EQ(Records("ARTRAN", OpenItem::kLength).size(), 6u);
  EXPECT_EQ(OpenOrderMismatches(), std::vector<std::string>{});
}

TEST_F(OrderCycle, ThreeOrdersFromEntryToPurge) {
  ASSERT_NO_FATAL_FAILURE(EnterOrders());
  ASSERT_NO_FATAL_FAILURE(SelectOrders());
  ASSERT_NO_FATAL_FAILURE(PrintAndPost());
  ASSERT_NO_FATAL_FAILURE(CheckOrdersAfterPosting());
  ASSERT_NO_FATAL_FAILURE(CheckReceivables());
  ASSERT_NO_FATAL_FAILURE(CheckHistory());
  ASSERT_NO_FATAL_FAILURE(CheckInventory());
  ASSERT_NO_FATAL_FAILURE(ChangeTheBackOrder());
  ASSERT_NO_FATAL_FAILURE(RunTheReports());
  ASSERT_NO_FATAL_FAILURE(Purge());
}

}  // namespace
}  // namespace so::cycle
