// The money of orders that take the less usual roads, followed from the order screen to the
// books on headless stations of the demo company with its orders 00701-00708
// (demo/data/money.txt) and one order typed here: each order's total and tax, worked out by
// hand, are what order entry shows, what the order report lists, what selection shows as the
// FULL ORDER TOTAL, what the invoice bills (and, less the payments, asks), what posting books
// as the open item, what its distributions balance to, and what the tax accumulators grew by.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "frame/codec.h"
#include "invoicing_fixture.h"
#include "lib/order_money.h"
#include "platform/text/text.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::invoicing {
namespace {

using records::Distribution;
using records::OpenItem;
using records::Payment;
using records::SalesTax;
using records::TaxLevel;
using testing::InvoiceCompany;

// One level's tax of an order, by tax code and level.
struct LevelTax {
  const char* code;
  int level;
  double tax;
};

// An order as every program must see it: merchandise (the lines and the discount), tax, the
// payments the invoice deducts, and each level's tax (a level without a rate: what it accrues).
struct Road {
  const char* order;
  double merchandise;
  double tax;
  double payments;
  std::vector<LevelTax> levels;
  const char* why;
  double Total() const { return lib::Cents(merchandise + tax); }
};

// The figures by hand. NH: STAT 5% of the whole dollars (by the factor of a discount line above
// it) plus the bracket amount of the cents (.01-.10 0, .11-.30 .01, .31-.50 .02, .51-.70 .03,
// .71-.99 .04, not by the factor); HARB 1% of the line and the STAT tax, the cents at the rate.
// NHZ: STAT as NH; CNTY no rate, with the bracket table. PORT: STAT as NH; CNTY 1%, cents at
// the rate; CITY 10% of STAT and CNTY; FEE .25 a line.
const Road kRoads[] = {
    // Fenders 4 x 18.50 = 74.00: 3.70; HARB 77 x 1% = .77, .70 x 1% = .007 -> .01: .78. The
    // comment line holds ENV (a fixed 1.50) and orders nothing: no tax.
    {"00701", 74.00, 4.48, 0, {{"NH", 1, 3.70}, {"NH", 2, 0.78}}, "a comment line with a fee"},
    // Dock lines 7 x 24.99 = 174.93: STAT 8.70 + .04 = 8.74; CNTY has no rate: nothing, not
    // its bracket's .04, and it accrues 174 x 1 = 174.00.
    {"00702", 174.93, 8.74, 0, {{"NHZ", 1, 8.74}, {"NHZ", 2, 174.00}}, "a level without a rate"},
    // Rigging 2 x 85.00 = 170.00 above a discount of 100%: factor 0, no tax; minus 170.00;
    // bolts 10 x .45 = 4.50 below in full: STAT .20 + .02 = .22, HARB on 4.72: .04 + .0072 ->
    // .01 = .05.
    {"00703", 4.50, 0.27, 0, {{"NH", 1, 0.22}, {"NH", 2, 0.05}}, "a discount of 100 percent"},
    // Fenders 2 x 26.00 = 52.00 at factor .9: STAT 2.34; HARB on 54.34: 54 x 1% x .9 = .486 ->
    // .49, .34 x 1% x .9 -> 0. Minus 5.20. A dock line 24.99 below in full: 1.20 + .04 = 1.24;
    // HARB on 26.23: .26. Merchandise 71.79.
    {"00704", 71.79, 4.33, 0, {{"NH", 1, 3.58}, {"NH", 2, 0.75}}, "a discount line mid-order"},
    // Bolts 250 x .45 = 112.50: STAT 5.60 + .02 = 5.62; CNTY 1.12 + .005 -> .01 = 1.13; CITY on
    // 6.75: .60 + .075 -> .08 = .68; FEE .25. The return of 10, -4.50, the negative of that sale
    // of 10: -.20 - .02 = -.22, -.04 - .01 = -.05, on -.27: -.03, and -.25.
    {"00705",
     108.00,
     7.13,
     0,
     {{"PORT", 1, 5.40}, {"PORT", 2, 1.08}, {"PORT", 3, 0.65}, {"PORT", 4, 0}},
     "a returned line"},
    // Rigging 85.00: 4.25; HARB on 89.25: .89. The check of 40.00 and the payment of 30.00.
    {"00706", 85.00, 5.14, 70, {{"NH", 1, 4.25}, {"NH", 2, 0.89}}, "a check and a payment"},
    // The item DISCOUNT-CARD, 2 x 25.00 = 50.00: 2.50; HARB on 52.50: .52 + .005 -> .01.
    {"00707", 50.00, 3.03, 0, {{"NH", 1, 2.50}, {"NH", 2, 0.53}}, "an item keyed DISCOUNT-CARD"},
    // Bolts 3 x .45 = 1.35: STAT .05 + .02; HARB on 1.42: .01 + .0042 -> 0.
    {"00708", 1.35, 0.08, 0, {{"NH", 1, 0.07}, {"NH", 2, 0.01}}, "a cost not in whole cents"},
    // Typed below: fenders 3 x 18.50 = 55.50 at factor .9: 2.475 -> 2.48 + .02 = 2.50, HARB on
    // 58.00: .522 -> .52; minus 10% = 5.55; rigging 85.00 in full: 4.25 and .89; a comment line
    // given ENV. Merchandise 134.95.
    {"00101", 134.95, 8.16, 0, {{"NH", 1, 6.75}, {"NH", 2, 1.41}}, "the discount line kept"},
};

// The order typed on the order screen for customer 00300: the fenders, the discount line of
// 10% on row 2, which refuses its key typed over and deleted, and F3 below it; the rigging; a
// comment line with the fee code typed in its tax column.
constexpr char kTypedOrder[] =
    "{Enter}300{Enter*7}{Alt+2}FENDER-M{Enter}3{Enter*5}{F6}10{Enter}"
    "{Home}{Down}{Del}{Del}ROPE-NYL-50{Enter}{Home}{Down}{Down}{F3}"
    "SVC-RIGGING{Enter}1{Enter*5}{Right}KEEP DRY{Enter*4}ENV{Enter}";

// The figure after a label on a screen row or a printed line: the number that follows it.
double FigureAfter(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  if (at == std::string::npos) return NAN;
  std::istringstream in(line.substr(at + label.size()));
  std::string text;
  in >> text;
  std::erase(text, ',');
  return text.empty() ? NAN : std::stod(text);
}

bool WholeCents(double amount) {
  return amount == lib::Cents(amount);
}

std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

// Each tax code's accumulated tax by level.
std::map<std::string, std::array<double, 4>> Accumulated(const InvoiceCompany& company) {
  std::map<std::string, std::array<double, 4>> taxes;
  for (const std::string& record : company.Company().Records("ARTAX", 0, SalesTax::kLength)) {
    std::array<double, 4>& levels = taxes[Text(record, SalesTax::kTaxCode)];
    for (int k = 1; k <= 4; ++k) {
      levels[k - 1] = frame::GetNumber(record, TaxLevel::At(k, TaxLevel::kAccumulated));
    }
  }
  return taxes;
}

TEST(MoneyRoad, EveryProgramShowsBillsAndBooksTheSameCentsForEachOrder) {
  InvoiceCompany company({}, "", "money.txt");
  std::map<std::string, std::pair<double, double>> entered;  // tax, order total
  std::map<std::string, double> selected;                    // FULL ORDER TOTAL

  // ----- Order entry: the typed order, then every order loaded again.
  {
    std::unique_ptr<entry::testing::EntryStation> station;
    std::vector<testing::KeyStep> steps = {{nullptr, kTypedOrder}};
    steps.push_back({[&] {
                       // On screen as typed: the refused keys changed nothing.
                       EXPECT_EQ(entry::testing::BoxFigure(*station, 21, "SUB TOTAL:"), "134.95")
                           << station->Dump();
                       EXPECT_EQ(entry::testing::BoxFigure(*station, 23, "TAX TOTAL:"), "8.16");
                       EXPECT_EQ(entry::testing::BoxFigure(*station, 23, "ORD TOTAL:"), "143.11");
                     },
                     "{Alt+1}{F1}"});
    for (const Road& road : kRoads) {
      steps.push_back({nullptr, std::string("{F2}{PgDn}{PgDn}") + road.order + "{Alt+I}{F1}"});
      steps.push_back(
          {[&, order = road.order] {
             const std::string line = station->Line(23);
             entered[order] = {FigureAfter(line, "TAX TOTAL:"), FigureAfter(line, "ORDER TOTAL:")};
           },
           ""});
    }
    station = company.Company().Station(std::move(steps));
    station->Run();
    EXPECT_GE(station->Driver().BellCount(), 3) << "the changes of the discount line refused";
  }

  // ----- The order report of the open orders, to disk.
  company.Run({"r{Enter}", "{Down}{Down}{Enter}", "{Enter}", "{Enter}",
               "{Down}{Down}{Enter}ORDERS{Enter}", "{Esc}"});
  const std::vector<std::string> report = testing::ReportLines(company.WorkFile("ORDERS.OUT"));
  ASSERT_FALSE(report.empty());

  // ----- Selection: each order read, its FULL ORDER TOTAL, selected to ship whole.
  {
    std::unique_ptr<entry::testing::EntryStation> station;
    std::vector<testing::KeyStep> steps = {{nullptr, "{Down}{Enter}"}};
    for (const Road& road : kRoads) {
      steps.push_back({nullptr, std::string("{F2}{Alt+I}") + road.order + "{F1}"});
      steps.push_back({[&, order = road.order] {
                         for (int row = 1; row <= 25; ++row) {
                           const double shown =
                               FigureAfter(station->Line(row), "FULL ORDER TOTAL:");
                           if (!std::isnan(shown)) selected[order] = shown;
                         }
                       },
                       "{Alt+S}{Enter*8}{F1}"});
    }
    station = company.Company().Station(std::move(steps));
    station->Run();
  }

  // ----- The invoices to disk, then POST ALL INVOICES.
  const auto before = Accumulated(company);
  company.Run({testing::StartKeys() + testing::DiskKeys("MONEY"), "{Esc}{Down}{Enter}"});
  const std::vector<std::string> invoices = testing::ReportLines(company.WorkFile("MONEY.OUT"));
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), std::size(kRoads));
  const std::vector<std::string> openItems =
      company.Company().Records("ARTRAN", 0, OpenItem::kLength);
  const std::vector<std::string> distributions =
      company.Company().Records("ARDIST", 0, Distribution::kLength);

  std::map<std::string, std::array<double, 4>> accrued;
  for (const Road& road : kRoads) {
    SCOPED_TRACE(std::string(road.order) + ": " + road.why);
    const double total = road.Total();
    for (const LevelTax& level : road.levels) accrued[level.code][level.level - 1] += level.tax;

    EXPECT_EQ(entered[road.order].first, road.tax) << "order entry";
    EXPECT_EQ(entered[road.order].second, total) << "order entry";

    std::size_t at = 0;
    while (at < report.size() &&
           report[at].find(std::string("ORDER NO: ") + road.order) == std::string::npos) {
      ++at;
    }
    ASSERT_LT(at + 3, report.size()) << "the order report lists it";
    EXPECT_EQ(FigureAfter(report[at + 1], "TAX      :"), road.tax) << "order report";
    EXPECT_EQ(FigureAfter(report[at + 3], "ORD TOTAL:"), total) << "order report";

    EXPECT_EQ(selected[road.order], total) << "selection";

    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.orderNumber == road.order; });
    ASSERT_NE(entry, entries.end());
    EXPECT_EQ(entry->invoiceTotal, total) << "the invoice";
    EXPECT_EQ(entry->invoiceTaxTotal, road.tax) << "the invoice";
    // The totals line of the form: the sub total first, the amount due last; the line after
    // the next ends with the invoice number.
    std::size_t last = 2;
    while (last < invoices.size() && !invoices[last].ends_with(" " + entry->invoiceNumber)) ++last;
    ASSERT_LT(last, invoices.size()) << "the invoice is printed";
    std::istringstream amounts(invoices[last - 2]);
    std::vector<double> printed;
    for (double value; amounts >> value;) printed.push_back(value);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), road.merchandise) << "the invoice's sub total";
    EXPECT_EQ(printed.back(), lib::Cents(total - road.payments)) << "the amount due";

    // Posted: the open item, and the distributions that balance it.
    std::vector<std::string> items;
    for (const std::string& item : openItems) {
      if (Text(item, OpenItem::kDocument) == entry->invoiceNumber) items.push_back(item);
    }
    ASSERT_EQ(items.size(), 1u) << "posted once";
    EXPECT_EQ(frame::GetNumber(items[0], OpenItem::kInvoiceTotal), total) << "the open item";
    EXPECT_EQ(frame::GetNumber(items[0], OpenItem::kTax), road.tax) << "the open item";
    for (const frame::FieldSpec* field :
         {&OpenItem::kInvoiceTotal, &OpenItem::kDiscountTotal, &OpenItem::kFreight, &OpenItem::kTax,
          &OpenItem::kCost, &OpenItem::kCommission}) {
      EXPECT_TRUE(WholeCents(frame::GetNumber(items[0], *field))) << field->name;
    }
    double distributed = 0;
    double taxDistributed = 0;
    for (const std::string& d : distributions) {
      if (Text(d, Distribution::kInvoiceNumber) != entry->invoiceNumber) continue;
      const double amount = frame::GetNumber(d, Distribution::kAmount);
      EXPECT_TRUE(WholeCents(amount)) << Text(d, Distribution::kType) << " " << amount;
      distributed += amount;
      if (Text(d, Distribution::kType) == "T") taxDistributed += amount;
    }
    EXPECT_EQ(lib::Cents(distributed), -total) << "the distributions balance the open item";
    EXPECT_EQ(lib::Cents(taxDistributed), -road.tax) << "the tax distributed is the tax billed";
  }

  // The tax accumulators grew by the orders' level taxes, and a level without a rate by what
  // it would tax.
  const auto after = Accumulated(company);
  for (const auto& [code, levels] : accrued) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(lib::Cents(after.at(code)[k] - before.at(code)[k]), lib::Cents(levels[k]))
          << code << " level " << k + 1;
    }
  }
  EXPECT_EQ(after.at("ENV"), before.at("ENV")) << "no fee on the comment lines";

  // 00706's two payments, each printed and each recorded against the invoice.
  EXPECT_NE(std::find_if(invoices.begin(), invoices.end(),
                         [](const std::string& line) {
                           return line.find("LESS PARTIAL PAYMENT ON CHECK: 1190") !=
                                  std::string::npos;
                         }),
            invoices.end());
  EXPECT_NE(std::find_if(invoices.begin(), invoices.end(),
                         [](const std::string& line) {
                           return line.find("LESS PARTIAL PAYMENT ON CHECK: 04420") !=
                                  std::string::npos;
                         }),
            invoices.end());
  std::vector<std::string> paid;
  for (const std::string& payment : company.Company().Records("ARSELECT", 0, Payment::kLength)) {
    if (Text(payment, Payment::kOrderNumber) != "00706") continue;
    std::ostringstream text;
    text << Text(payment, Payment::kDocument) << " " << frame::GetNumber(payment, Payment::kAmount)
         << " " << frame::GetNumber(payment, Payment::kBalance) << " "
         << Text(payment, Payment::kFlag63);
    paid.push_back(text.str());
  }
  // The balance is 90.14 less each.
  std::sort(paid.begin(), paid.end());
  EXPECT_EQ(paid, (std::vector<std::string>{"04420 30 60.14 Y", "1190 40 50.14 N"}));

  // 00708: three bolts from the layer at .20 cost .60; the commission of .333 is .33.
  for (const std::string& item : openItems) {
    if (Text(item, OpenItem::kOrderNumber) != "00708") continue;
    EXPECT_EQ(frame::GetNumber(item, OpenItem::kCost), 0.60);
    EXPECT_EQ(frame::GetNumber(item, OpenItem::kCommission), 0.33);
  }
  // Every receivables amount posting kept is in whole cents.
  for (const std::string& balance : company.Company().Records("ARCUSTH", 0, 151)) {
    for (int position = 24; position + 8 <= 152; position += 8) {
      EXPECT_TRUE(WholeCents(frame::GetReal8(balance, position))) << "ARCUSTH " << position;
    }
  }
}

}  // namespace
}  // namespace so::invoicing
