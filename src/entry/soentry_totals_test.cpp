// The money of an order around its discount line: the totals on screen right after F6, after
// the order is loaded again, after the discount line is cleared, and as the whole-order pass
// computes them from the stored header and lines, all equal the same hand-computed figures.
#include <gtest/gtest.h>

#include "frame/codec.h"
#include "lib/line_amounts.h"
#include "lib/sales_tax.h"
#include "records/order_records.h"
#include "records/tax_records.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::BoxFigure;
using testing::EntryCompany;
using testing::EntryStation;
using testing::KeyStep;
using testing::kOrderFor100;

// A line of an item and quantity; the tax code is the customer's NH unless one is typed.
std::string Line(const std::string& item, int quantity, const std::string& taxCode = "") {
  return item + "{Enter}" + std::to_string(quantity) + "{Enter}{Enter}" + taxCode +
         "{Enter}{Enter}{Enter}";
}

struct Totals {
  std::string tax, merchandise, order;
};

Totals BoxTotals(EntryStation& station) {
  return {BoxFigure(station, 23, "TAX TOTAL:"), BoxFigure(station, 21, "SUB TOTAL:"),
          BoxFigure(station, 23, "ORD TOTAL:")};
}

void ExpectTotals(const Totals& shown, const Totals& expected, const std::string& when,
                  EntryStation& station) {
  EXPECT_EQ(shown.tax, expected.tax) << when << "\n" << station.Dump();
  EXPECT_EQ(shown.merchandise, expected.merchandise) << when;
  EXPECT_EQ(shown.order, expected.order) << when;
}

// The tax files of the company as stored, for the whole-order pass over the stored order.
class StoredTaxFiles : public lib::TaxFiles {
 public:
  explicit StoredTaxFiles(const EntryCompany& company)
      : codes_(company.Records("ARTAX", 0, records::SalesTax::kLength)),
        tables_(company.Records("ARDEFLTS", 3, records::TaxBracketTable::kLength)) {}
  std::optional<std::string> ReadTaxCode(std::string_view code) override {
    for (const std::string& record : codes_) {
      if (record.compare(0, code.size(), code) == 0) return record;
    }
    return std::nullopt;
  }
  std::optional<std::string> ReadBracketTable(std::string_view code) override {
    for (const std::string& record : tables_) {
      if (frame::GetText(record, records::TaxBracketTable::kBracketCode) == code) return record;
    }
    return std::nullopt;
  }

 private:
  std::vector<std::string> codes_, tables_;
};

// The totals of the stored order (the only one on file) by the pass that every program uses.
Totals StoredTotals(const EntryCompany& company) {
  const std::vector<std::string> headers = company.Records("SOHDR");
  if (headers.size() != 1) return {"(no order)", "", ""};
  std::vector<lib::OrderLineAmount> lines;
  for (const std::string& line : company.Records("SOLIN", 0, OrderLine::kLength)) {
    const std::string item = frame::GetText(line, OrderLine::kItemKey);
    const std::string description = frame::GetText(line, OrderLine::kDescription);
    const std::string price = frame::GetText(line, OrderLine::kUnitPrice);
    const std::string remaining = frame::GetText(line, OrderLine::kQtyRemaining);
    lines.push_back({lib::ComputeExtension({item, description, price, remaining}, 1),
                     frame::GetText(line, OrderLine::kTaxCode), lib::IsDiscountLine(item)});
  }
  StoredTaxFiles files(company);
  const lib::OrderTotals totals = lib::ComputeOrderTotals(
      files, frame::GetNumber(headers[0], OrderHeader::kSecondAmount), lines);
  auto text = [](double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return std::string(buffer);
  };
  return {text(totals.taxTotal), text(totals.orderTotal - totals.taxTotal),
          text(totals.orderTotal)};
}

struct DiscountCase {
  const char* name;
  std::string lines;           // typed on the line screen, ending on the discount line's row
  std::string percent;         // of the discount line
  std::string toDiscountLine;  // from row 1 of the order loaded again to its discount line
  Totals discounted;           // with the discount line
  Totals full;                 // without it
};

// The money of each case worked by hand. NH: 5% of the whole amount plus the bracket amount of
// the cents (.01-.10 nothing, .11-.30 .01, .31-.50 .02, .51-.70 .03, .71-.99 .04), then 1% of
// the line amount and that tax ("T" over the bracketed level), cents by the rate. A discount
// line multiplies the percentage taxes of the lines above it by 1 - the discount fraction; the
// bracket amounts and "$" levels stay whole, and the lines below it are taxed in full.
const DiscountCase kCases[] = {
    // Fenders 3 x 18.50 = 55.50: 2.75 + .02 = 2.77, then 1% of 58.27 = .58: 3.35.
    // Dock lines 3 x 19.99 = 59.97: 2.95 + .04 = 2.99, then 1% of 62.96 = .62 + .01: 3.62.
    // Winches 2 x 389.00 = 778.00: 38.90, then 1% of 816.90 = 8.16 + .01: 47.07.
    // Without the discount: 893.47, tax 54.04, order 947.51.
    // 8% of 893.47 = 71.48 off; factor .92: fenders 2.53 + .02 = 2.55 and 1% of 58.05 at .92
    // = .53 (the .05 gives nothing): 3.08; dock lines 2.71 + .04 = 2.75 and .57 + .01 = .58:
    // 3.33; winches 35.79 and 1% of 813.79 at .92 = 7.48 + .01: 43.28. Tax 49.69,
    // merchandise 821.99, order 871.68.
    {"three NH lines, 8% on page 1",
     Line("FENDER-M", 3) + Line("ROPE-NYL-50", 3) + Line("WINCH-200", 2),
     "8",
     "{Down}{Down}{Down}",
     {"49.69", "821.99", "871.68"},
     {"54.04", "893.47", "947.51"}},
    // Page 1: fenders 55.50 (NH, as above: 3.35) and paint 2 x 79.95 = 159.90 (ENV, a fixed
    // 1.50). Page 2, row 2: a dock line 19.99 below the discount line: .95 + .04 = .99, then
    // 1% of 20.98 = .20 + .01: 1.20. The discount on page 2, row 1: 10% of 215.40 = 21.54 off;
    // factor .9: fenders 2.48 + .02 = 2.50 and 1% of 58.00 at .9 = .52: 3.02; the paint keeps
    // its 1.50; the dock line below keeps its 1.20. Tax 5.72, merchandise 213.85, order 219.57.
    // Without the discount: tax 6.05, merchandise 235.39, order 241.44.
    {"NH and a fixed fee on page 1, 10% on page 2 above an NH line",
     Line("FENDER-M", 3) + Line("PAINT-AF-GAL", 2, "ENV") + "{PgDn}{Home}{Down}" +
         Line("ROPE-NYL-50", 1) + "{Up}{Up}",
     "10",
     "{Down}{Down}",
     {"5.72", "213.85", "219.57"},
     {"6.05", "235.39", "241.44"}},
};

TEST(OrderEntryTotals, TheDiscountLineGivesTheSameMoneyOnScreenAfterALoadAndFromTheStoredOrder) {
  for (const DiscountCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EntryCompany company;
    std::unique_ptr<EntryStation> station;
    auto expectBox = [&](const Totals& expected, const char* when) {
      return [&station, &expected, when] {
        ExpectTotals(BoxTotals(*station), expected, when, *station);
      };
    };
    station = company.Station(std::vector<KeyStep>{
        {nullptr, std::string(kOrderFor100) + "{Alt+2}" + c.lines + "{F6}" + c.percent + "{Enter}"},
        // Stored, then loaded again: the first order on file.
        {expectBox(c.discounted, "after F6"), "{Alt+1}{F1}{F2}{Alt+I}{F1}{Alt+2}"},
        {[&] {
           ExpectTotals(BoxTotals(*station), c.discounted, "loaded again", *station);
           ExpectTotals(StoredTotals(company), c.discounted, "from the stored order", *station);
         },
         // The discount line cleared, and the order changed without it.
         c.toDiscountLine + "{F2}"},
        {expectBox(c.full, "discount line cleared"), "{Alt+1}{Alt+C}{F1}{F2}{Alt+I}{F1}{Alt+2}"},
        {[&] {
           ExpectTotals(BoxTotals(*station), c.full, "changed and loaded again", *station);
           ExpectTotals(StoredTotals(company), c.full, "from the changed order", *station);
         },
         ""},
    });
    station->Run();
    const std::vector<std::string> headers = company.Records("SOHDR");
    ASSERT_EQ(headers.size(), 1u) << station->Dump();
    // A cleared discount line leaves the fraction 0: every line is taxed in full.
    EXPECT_EQ(frame::GetNumber(headers[0], OrderHeader::kSecondAmount), 0);
  }
}

}  // namespace
}  // namespace so::entry
