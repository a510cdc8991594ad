#include "lib/invoice_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "records/order_records.h"
#include "tax_fixture.h"

namespace so::lib {
namespace {

using records::OrderLine;

struct LineSpec {
  const char* item;
  const char* description;
  const char* price;
  const char* ordered;
  const char* remaining;
  const char* shipped;
  const char* tax;
};

std::string Line(const LineSpec& spec) {
  std::string record = OrderLine::kLayout.BlankRecord();
  frame::PutText(record, OrderLine::kOrderNumber, "00601");
  frame::PutText(record, OrderLine::kItemKey, spec.item);
  frame::PutText(record, OrderLine::kDescription, spec.description);
  frame::PutText(record, OrderLine::kUnitPrice, spec.price);
  frame::PutText(record, OrderLine::kQtyOrdered, spec.ordered);
  frame::PutText(record, OrderLine::kQtyRemaining, spec.remaining);
  frame::PutText(record, OrderLine::kQtyShipped, spec.shipped);
  frame::PutText(record, OrderLine::kTaxCode, spec.tax);
  return record;
}

std::vector<std::string> Lines(std::initializer_list<LineSpec> specs) {
  std::vector<std::string> lines;
  for (const LineSpec& spec : specs) lines.push_back(Line(spec));
  return lines;
}

// A state level of 6 percent; a state level of 5 percent with the cents taxed by bracket and
// a harbour levy of 1 percent on the line and the state tax; and four levels: 4 and 2
// percent, 10 percent of those two, and a fixed 0.75.
class InvoiceLinesTest : public ::testing::Test {
 protected:
  InvoiceLinesTest() {
    files_.AddCode("ST", {{"STAT", 6, "  ", "%", "    "}});
    files_.AddCode("BR", {{"STAT", 5, "01", "%", "    "}, {"HARB", 1, "00", "T", "1   "}});
    files_.AddCode("LV", {{"ST", 4, "  ", "%", "    "},
                          {"CNTY", 2, "  ", "%", "    "},
                          {"SUR", 10, "  ", "L", "12  "},
                          {"FEE", 0.75, "  ", "$", "    "}});
    files_.AddBrackets("01", {{0.01, 0.10, 0}, {0.11, 0.30, 0.01}, {0.31, 0.50, 0.02}});
  }
  so::testing::MemoryTaxFiles files_;
};

TEST_F(InvoiceLinesTest, LineTaxesOverEveryKindWithADiscountLineMidOrder) {
  const std::vector<std::string> order = Lines({
      {"WINCH-200", "ANCHOR WINCH", "389.00", "2", "2", "2", "ST"},
      {"", "SHIP BY TRUCK", "", "", "", "", ""},
      {"BOLT-SS-025", "BOLT", ".45", "100", "100", "100", "BR"},
      {"DISCOUNT      LESS", "10.00% ON    823.00", "", "", "", "", ""},
      {"ROPE-NYL-50", "DOCK LINE", "24.99", "3", "3", "3", "LV"},
      {"PAINT-AF-GAL", "PAINT", "79.95", "1", "1", "0", "ST"},
  });
  // The order's discount line takes 10 percent: the factor 0.9 above it, 1 from it on.
  const InvoiceLines invoice = ComputeInvoiceLines(files_, order, 0.10, {});
  struct Expected {
    double extension;
    std::array<double, 4> levels;
    bool taxed;
  };
  const Expected expected[] = {
      // 778 x 6% x 0.9 = 42.012
      {778.00, {42.01, 0, 0, 0}, true},
      {0, {0, 0, 0, 0}, false},
      // 45 x 5% x 0.9 = 2.025; the levy on 47.03: 47 x 1% x 0.9 = 0.423, and .03 x 1% x 0.9
      // less than half a cent
      {45.00, {2.03, 0.42, 0, 0}, true},
      // minus 10% of 823.00
      {-82.30, {0, 0, 0, 0}, false},
      // 74 x 4% = 2.96 and .97 x 4% = .0388; 74 x 2% = 1.48 and .97 x 2% = .0194; 10% of
      // 4.50; the fixed 0.75
      {74.97, {3.00, 1.50, 0.45, 0.75}, true},
      // nothing shipped yet, one back-ordered: no amount, no tax
      {0, {0, 0, 0, 0}, true},
  };
  ASSERT_EQ(invoice.lines.size(), std::size(expected));
  for (std::size_t n = 0; n < std::size(expected); ++n) {
    const InvoiceLine& line = invoice.lines[n];
    EXPECT_TRUE(line.onInvoice) << "line " << n + 1;
    EXPECT_EQ(line.extension, expected[n].extension) << "line " << n + 1;
    EXPECT_EQ(line.taxed, expected[n].taxed) << "line " << n + 1;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(line.tax.level[k], expected[n].levels[k]) << "line " << n + 1 << " level " << k;
    }
  }
  EXPECT_EQ(invoice.lines[5].backOrdered, 1);
  EXPECT_EQ(invoice.lines[3].ordered, 0);
  EXPECT_EQ(invoice.extensions, 815.67);
  EXPECT_EQ(invoice.levelTax, (std::array<double, 4>{47.04, 1.92, 0.45, 0.75}));
  EXPECT_EQ(invoice.taxTotal, 50.16);
  // Freight, extensions and taxes, whole cents.
  EXPECT_EQ(invoice.InvoiceTotal(12.50), 878.33);
  EXPECT_EQ(invoice.InvoiceTotal(12.50), frame::RoundTo(invoice.InvoiceTotal(12.50), 100));
}

TEST_F(InvoiceLinesTest, WhichLinesTheInvoiceShowsAndHowTheyAreSpaced) {
  // Each line: its item, and whether it is left off under the option and the flag file.
  const std::vector<std::string> order = Lines({
      {"WINCH-200", "WINCH", "389.00", "2", "2", "2", "ST"},              // 1 shipped
      {"", "SERIALS ON FILE", "", "", "", "", ""},                        // 2 comment
      {"BOLT-SS-025", "BOLT", ".45", "100", "100", "0", "BR"},            // 3 nothing shipped
      {"", "BOXES OF 100", "", "", "", "", ""},                           // 4 its comment
      {"", "", "", "", "", "", ""},                                       // 5 blank, its too
      {"FENDER-M", "FENDER", "18.50", "2", "0", "0", "ST"},               // 6 fully shipped
      {"", "BLUE", "", "", "", "", ""},                                   // 7 its comment
      {"DISCOUNT      LESS", "10.00% ON    778.00", "", "", "", "", ""},  // 8 discount
      {"", "NOTE ONE", "", "", "", "", ""},                               // 9 comment
      {"", "NOTE TWO", "", "", "", "", ""},                               // 10 comment
      {"ROPE-NYL-50", "ROPE", "24.99", "3", "3", "3", "ST"},              // 11 shipped
      {"", "COMMENT WITH QTY", "", "1", "0", "0", ""},  // 12 not blank: fully shipped
  });
  struct Case {
    InvoiceLineRules rules;
    const char* shown;   // "1" for a line the invoice shows, "." for one left off
    const char* spaced;  // "s" for a line with an empty line before it
    const char* why;
  };
  const Case cases[] = {
      {{false, true},
       "111111111111",
       ".....s....s.",
       "all shown; a comment follows its line, and a line a single comment"},
      {{false, false},
       "11111..1111.",
       ".......s..s.",
       "fully shipped lines go with their comments; the empty line before one stays"},
      {{true, true},
       "11.....1111.",
       "..........s.",
       "nothing shipped goes with its comments; the discount line stays"},
      {{true, false}, "11.....1111.", "..........s.", "both rules"},
  };
  for (const Case& c : cases) {
    const InvoiceLines invoice = ComputeInvoiceLines(files_, order, 1, c.rules);
    std::string shown, spaced;
    for (const InvoiceLine& line : invoice.lines) {
      shown += line.onInvoice ? '1' : '.';
      spaced += line.spaceBefore ? 's' : '.';
    }
    EXPECT_EQ(shown, c.shown) << c.why;
    EXPECT_EQ(spaced, c.spaced) << c.why;
  }
}

TEST_F(InvoiceLinesTest, TheEmptyLineAfterALineStaysWhenTheLinesAfterItAreLeftOff) {
  // What follows the last line printed - the payment line, the serial list - comes after the
  // empty line that separated it from the next line, also when that line and all after it are
  // left off; not after a comment line, which follows its line directly.
  struct Case {
    std::vector<std::string> order;
    InvoiceLineRules rules;
    bool emptyLineAfter;
    const char* why;
  };
  const LineSpec winch = {"WINCH-200", "WINCH", "389.00", "2", "2", "2", "ST"};
  const LineSpec bolt = {"BOLT-SS-025", "BOLT", ".45", "100", "100", "0", "BR"};
  const LineSpec comment = {"", "BOXES OF 100", "", "", "", "", ""};
  const Case cases[] = {
      {Lines({winch, bolt}), {true, true}, true, "the last line ships nothing"},
      {Lines({winch, bolt, comment}), {true, true}, true, "the last line and its comment"},
      {Lines({winch, bolt}), {false, true}, false, "both lines shown: nothing after the last"},
      {Lines({winch, comment, bolt}), {true, true}, false, "the line after a comment follows it"},
      {Lines({bolt, winch}), {true, true}, false, "the line left off is the first"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeInvoiceLines(files_, c.order, 1, c.rules).emptyLineAfter, c.emptyLineAfter)
        << c.why;
  }
}

TEST_F(InvoiceLinesTest, LinesLeftOffAddNothingAndTheFactorStaysWithoutADiscountLine) {
  const std::vector<std::string> order = Lines({
      {"WINCH-200", "WINCH", "389.00", "2", "2", "2", "ST"},
      {"BOLT-SS-025", "BOLT", ".45", "100", "100", "0", "ST"},
  });
  // SecondAmount 0 and 1 both mean no discount: the factor is 1.
  for (double secondAmount : {0.0, 1.0}) {
    const InvoiceLines invoice = ComputeInvoiceLines(files_, order, secondAmount, {true, true});
    EXPECT_FALSE(invoice.lines[1].onInvoice);
    EXPECT_EQ(invoice.lines[1].tax.Total(), 0);
    EXPECT_EQ(invoice.extensions, 778);
    EXPECT_EQ(invoice.taxTotal, 46.68);
  }
  // A discount fraction of 0.25 without its line on the order takes nothing off: the factor
  // reduces the tax of the lines above a discount line only, and there is none.
  EXPECT_EQ(ComputeInvoiceLines(files_, order, 0.25, {}).taxTotal, 46.68);
}

TEST_F(InvoiceLinesTest, AnOrderWithoutLinesBillsItsFreight) {
  const InvoiceLines invoice = ComputeInvoiceLines(files_, {}, 1, {});
  EXPECT_TRUE(invoice.lines.empty());
  EXPECT_EQ(invoice.InvoiceTotal(12.50), 12.50);
}

}  // namespace
}  // namespace so::lib
