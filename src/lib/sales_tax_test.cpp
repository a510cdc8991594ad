#include "lib/sales_tax.h"

#include <gtest/gtest.h>

#include "frame/record_layout.h"
#include "records/tax_records.h"
#include "tax_fixture.h"

namespace so::lib {
namespace {

class FakeTaxFiles : public testing::MemoryTaxFiles {
 public:
  FakeTaxFiles() {
    AddCode("ST", {{"ST", 6, "  ", "%", "    "}});
    AddCode("BR", {{"ST", 6, "B1", "%", "    "}});
    AddCode("NOBR", {{"ST", 6, "ZZ", "%", "    "}});
    AddCode("TON", {{"ST", 5, "00", "%", "    "}, {"CITY", 10, "  ", "T", "1   "}});
    AddCode("LON", {{"ST", 5, "  ", "%", "    "},
                    {"CNTY", 2, "  ", "%", "    "},
                    {"SUR", 50, "  ", "L", "12  "}});
    AddCode("FIX", {{"FEE", 1.25, "  ", "$", "    "}});
    AddCode("ODD", {{"ST", 6, "  ", "X", "    "},
                    {"    ", 9, "  ", "%", "    "},
                    {"CITY", 1, "  ", "%", "    "}});
    AddCode("SELF", {{"ST", 5, "  ", "T", "1234"}});
    AddCode("NH5", {{"STAT", 5, "01", "%", "    "}});
    AddCode("FEEC", {{"FEE", 0.125, "  ", "$", "    "}, {"ST", 10, "  ", "T", "1   "}});
    AddCode("BRC", {{"ST", 6, "B2", "%", "    "}});
    // A level that only counts the amount it would tax, beside a level that charges.
    AddCode("ZERO", {{"ACC", 0, "B1", "%", "    "}, {"ST", 6, "B1", "%", "    "}});
    // Every kind on one code: bracketed, by the rate, on other levels' taxes, and fixed.
    AddCode("PORT", {{"STAT", 5, "01", "%", "    "},
                     {"CNTY", 1, "00", "%", "    "},
                     {"CITY", 10, "  ", "L", "12  "},
                     {"FEE", 0.25, "  ", "$", "    "}});
    AddBrackets("B1", {{0, 0.10, 0}, {0.11, 0.24, 0.01}, {0.25, 0.49, 0.02}, {0.50, 0.99, 0.04}});
    // A bracket amount of 1.6 cents, which its 4-byte real holds as 0.0160000008.
    AddBrackets("B2", {{0, 0.10, 0}, {0.11, 0.24, 0.016}, {0.25, 0.49, 0.02}, {0.50, 0.99, 0.04}});
    // The demo company's table: a cent more for every fifth of a dollar from 0.11 on.
    AddBrackets("01", {{0.01, 0.10, 0},
                       {0.11, 0.30, 0.01},
                       {0.31, 0.50, 0.02},
                       {0.51, 0.70, 0.03},
                       {0.71, 0.99, 0.04}});
  }
};

TEST(SalesTax, LevelsKindsAndBracketsAsTheRulesGiveThem) {
  struct Case {
    const char* code;
    double amount;
    TaxRules rules;
    std::array<double, 4> levels;
    const char* why;
  };
  const Case cases[] = {
      {"ST", 10.50, {}, {0.63, 0, 0, 0}, "whole 0.60 plus fraction by the rate 0.03"},
      {"ST", 10.005, {}, {0.60, 0, 0, 0}, "a fraction of 0.005 is not taxed"},
      {"BR", 10.17, {}, {0.61, 0, 0, 0}, "fraction 0.17 falls in the 0.11-0.24 bracket"},
      {"BR", 10.105, {}, {0.61, 0, 0, 0}, "fraction 0.105 is 0.11 in whole cents"},
      {"BR", -10.30, {}, {-0.62, 0, 0, 0}, "a returned line's bracket amount takes its sign"},
      {"NOBR", 10.50, {}, {0.60, 0, 0, 0}, "a missing bracket table leaves the fraction untaxed"},
      {"TON", 100, {}, {5, 10.50, 0, 0}, "T: line amount plus level 1 tax"},
      {"LON", 100, {}, {5, 2, 3.50, 0}, "L: levels 1 and 2 only"},
      {"FIX", 7, {}, {1.25, 0, 0, 0}, "$: the same amount whatever the line"},
      {"FIX", -9000, {0.5}, {-1.25, 0, 0, 0}, "$: no factor, but a returned line's sign"},
      {"ODD", 100, {}, {0, 0, 1, 0}, "an unknown kind and a blank level charge nothing"},
      {"SELF", 100, {}, {5, 0, 0, 0}, "a level naming itself or later levels adds 0"},
      {"ST", 100, {0.9}, {5.40, 0, 0, 0}, "the factor of a discounted order"},
      {"ZERO", 10.30, {}, {0, 0.62, 0, 0}, "no rate charges nothing, not its bracket cents"},
      {"ST", -10.50, {}, {-0.63, 0, 0, 0}, "a negative base: whole and fraction negative"},
  };
  FakeTaxFiles files;
  for (const Case& c : cases) {
    LineTax tax = ComputeSalesTax(files, c.code, c.amount, c.rules);
    EXPECT_TRUE(tax.codeFound) << c.why;
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(tax.level[k], c.levels[k], 1e-9) << c.why << " level " << k + 1;
  }
}

TEST(SalesTax, AFractionOnABracketBoundIsInThatBracket) {
  // 5% of the whole 10.00 is 0.50; the cents add the amount of their bracket. The bounds are
  // 4-byte reals, the line amounts 8-byte ones: a fraction of .31 or .70 must still be in the
  // bracket that names it.
  struct Case {
    double amount;
    double tax;
  };
  const Case cases[] = {
      {10.00, 0.50}, {10.01, 0.50}, {10.02, 0.50}, {10.09, 0.50}, {10.10, 0.50}, {10.11, 0.51},
      {10.12, 0.51}, {10.29, 0.51}, {10.30, 0.51}, {10.31, 0.52}, {10.32, 0.52}, {10.49, 0.52},
      {10.50, 0.52}, {10.51, 0.53}, {10.52, 0.53}, {10.69, 0.53}, {10.70, 0.53}, {10.71, 0.54},
      {10.72, 0.54}, {10.98, 0.54}, {10.99, 0.54},
  };
  FakeTaxFiles files;
  for (const Case& c : cases) {
    EXPECT_NEAR(ComputeSalesTax(files, "NH5", c.amount, {}).level[0], c.tax, 1e-9)
        << "line amount " << c.amount;
  }
}

TEST(SalesTax, EveryLevelTaxIsWholeCents) {
  struct Case {
    const char* code;
    double amount;
    std::array<double, 4> levels;
    const char* why;
  };
  const Case cases[] = {
      {"FEEC", 10, {0.13, 1.01, 0, 0}, "a fixed 12.5 cents is 13; the T level taxes that"},
      {"BRC", 10.17, {0.62, 0, 0, 0}, "whole 0.60 and a bracket amount of 1.6 cents"},
      {"BR", 10.17, {0.61, 0, 0, 0}, "a bracket amount of a cent as its 4-byte real holds it"},
  };
  FakeTaxFiles files;
  for (const Case& c : cases) {
    const LineTax tax = ComputeSalesTax(files, c.code, c.amount, {});
    for (int k = 0; k < 4; ++k) {
      // Exactly the double of the cents, not a value near it.
      EXPECT_EQ(tax.level[k], c.levels[k]) << c.why << " level " << k + 1;
    }
  }
}

TEST(SalesTax, EachLevelTellsTheBaseItWasChargedOn) {
  FakeTaxFiles files;
  // T: the line and level 1's 5.00; L: levels 1 and 2 only; "$" has no base.
  EXPECT_EQ(ComputeSalesTax(files, "TON", 100, {}).base, (std::array<double, 4>{100, 105, 0, 0}));
  EXPECT_EQ(ComputeSalesTax(files, "LON", 100, {}).base, (std::array<double, 4>{100, 100, 7, 0}));
  EXPECT_EQ(ComputeSalesTax(files, "FIX", 100, {}).base, (std::array<double, 4>{}));
  // A level without a rate is still given its base, though it charges nothing.
  EXPECT_EQ(ComputeSalesTax(files, "ZERO", 10.30, {}).base,
            (std::array<double, 4>{10.30, 10.30, 0, 0}));
}

TEST(SalesTax, AReturnedLineIsTaxedAsExactlyTheNegativeOfTheSameSale) {
  // The sale of 10 at .45 on PORT, by hand: STAT 5% of 4 = .20 and the bracket .02 for the
  // .50: .22; CNTY 1% of 4 = .04 and 1% of .50 = .005 -> .01: .05; CITY 10% of .27 = .027 ->
  // .03; FEE .25. The return of the same 10 is -.22, -.05, -.03, -.25.
  FakeTaxFiles files;
  EXPECT_EQ(ComputeSalesTax(files, "PORT", 4.50, {}).level,
            (std::array<double, 4>{0.22, 0.05, 0.03, 0.25}));
  EXPECT_EQ(ComputeSalesTax(files, "PORT", -4.50, {}).level,
            (std::array<double, 4>{-0.22, -0.05, -0.03, -0.25}));
  // Every code, amount and factor: the return's levels are the sale's negated.
  for (const char* code : {"ST", "BR", "TON", "LON", "FIX", "NH5", "FEEC", "BRC", "PORT"}) {
    for (double amount : {0.45, 4.50, 10.17, 10.30, 218.99, 1000.71}) {
      for (double factor : {1.0, 0.9, 0.0}) {
        const LineTax sale = ComputeSalesTax(files, code, amount, {factor});
        const LineTax back = ComputeSalesTax(files, code, -amount, {factor});
        for (int k = 0; k < 4; ++k) {
          EXPECT_EQ(back.level[k], -sale.level[k])
              << code << " " << amount << " factor " << factor << " level " << k + 1;
        }
      }
    }
  }
}

TEST(SalesTax, ACodeNotOnFileGivesNoTax) {
  FakeTaxFiles files;
  LineTax tax = ComputeSalesTax(files, "ZZZZ", 100, {});
  EXPECT_FALSE(tax.codeFound);
  EXPECT_EQ(tax.Total(), 0);
  TaxTotals totals;
  totals.Add(ComputeSalesTax(files, "TON", 100, {}));
  EXPECT_NEAR(totals.taxTotal, 15.50, 1e-9);
  EXPECT_NEAR(totals.orderTotal, 15.50, 1e-9);
}

TEST(OrderTotals, LinesAboveTheDiscountLineAreTaxedAtOneLessTheFractionTheRestInFull) {
  // 100.00 and 50.00 at 6%, then 10% off their 150.00, then 20.00 at 6% below the discount:
  // 100 x 6% x .9 = 5.40, 50 x 6% x .9 = 2.70, the 20.00 below in full 1.20.
  const std::vector<OrderLineAmount> lines = {
      {100, "ST", false}, {50, "ST", false}, {-15, "", true}, {20, "ST", false}};
  FakeTaxFiles files;
  const OrderTotals discounted = ComputeOrderTotals(files, 0.1, lines);
  EXPECT_NEAR(discounted.taxTotal, 9.30, 1e-9);
  EXPECT_NEAR(discounted.orderTotal, 164.30, 1e-9);
  ASSERT_EQ(discounted.lineTax.size(), 4u);
  EXPECT_NEAR(discounted.lineTax[1].Total(), 2.70, 1e-9);
  EXPECT_EQ(discounted.lineTax[2].Total(), 0);
  EXPECT_NEAR(discounted.lineTax[3].Total(), 1.20, 1e-9);

  // The discount line cleared: the fraction is 0 and every line is taxed in full.
  const std::vector<OrderLineAmount> cleared = {{100, "ST", false}, {50, "ST", false}};
  const OrderTotals full = ComputeOrderTotals(files, 0, cleared);
  EXPECT_NEAR(full.taxTotal, 9.00, 1e-9);
  EXPECT_NEAR(full.orderTotal, 159.00, 1e-9);
}

TEST(OrderTotals, CachedRecordsAreReadOncePerCodeUntilCleared) {
  class Counting : public FakeTaxFiles {
   public:
    std::optional<std::string> ReadTaxCode(std::string_view code) override {
      ++reads;
      return FakeTaxFiles::ReadTaxCode(code);
    }
    std::optional<std::string> ReadBracketTable(std::string_view code) override {
      ++reads;
      return FakeTaxFiles::ReadBracketTable(code);
    }
    int reads = 0;
  };
  // Two codes, one with a bracket table, and one not on file: four records looked for.
  const std::vector<OrderLineAmount> lines = {
      {10.50, "BR", false}, {20.50, "BR", false}, {5, "ST", false}, {5, "XX", false}};
  Counting files;
  CachedTaxFiles cache(files);
  const OrderTotals first = ComputeOrderTotals(cache, 1, lines);
  EXPECT_EQ(files.reads, 4);
  const OrderTotals again = ComputeOrderTotals(cache, 1, lines);
  EXPECT_EQ(files.reads, 4);
  EXPECT_EQ(again.orderTotal, first.orderTotal);
  EXPECT_EQ(ComputeOrderTotals(files, 1, lines).orderTotal, first.orderTotal);
  cache.Clear();
  ComputeOrderTotals(cache, 1, lines);
  EXPECT_EQ(files.reads, 4 + 6 + 4);
}

TEST(SalesTax, TheFactorComesFromTheDiscountFraction) {
  // A discount of the whole value leaves nothing to tax; a cleared discount line all of it.
  EXPECT_EQ(TaxFactor(1), 0);
  EXPECT_EQ(TaxFactor(0), 1);
  EXPECT_NEAR(TaxFactor(0.1), 0.9, 1e-12);
}

TEST(OrderTotals, TheFactorAppliesAboveADiscountLineOnlyAndALineThatOnlyDescribesIsNotTaxed) {
  // 100.00 at 6% (6.00 in full), a line that only describes but holds the fixed-fee code
  // (no tax), and 20.00 at 6% (1.20).
  struct Case {
    double secondAmount;
    bool discountLine;  // a discount line of 100 x the fraction after the first line
    double tax;
    double order;
    const char* why;
  };
  const Case cases[] = {
      {1, false, 7.20, 127.20, "a new order stores 1 and holds no discount line: taxed in full"},
      {0, false, 7.20, 127.20, "a cleared discount line leaves 0: taxed in full"},
      {0.25, false, 7.20, 127.20, "a fraction without its discount line takes nothing off"},
      // 100% off the 100.00 above it: no tax above; the 20.00 below in full.
      {1, true, 1.20, 21.20, "a discount of the whole value leaves no tax above it"},
      // 10% off: 100 x 6% x .9 = 5.40, the 20.00 below 1.20; 120.00 - 10.00 + 6.60.
      {0.10, true, 6.60, 116.60, "ten percent off the tax above it"},
  };
  FakeTaxFiles files;
  for (const Case& c : cases) {
    std::vector<OrderLineAmount> lines = {{100, "ST", false}};
    if (c.discountLine) lines.push_back({-100 * c.secondAmount, "", true});
    lines.push_back({0, "FIX", false, true});
    lines.push_back({20, "ST", false});
    const OrderTotals totals = ComputeOrderTotals(files, c.secondAmount, lines);
    EXPECT_NEAR(totals.taxTotal, c.tax, 1e-9) << c.why;
    EXPECT_NEAR(totals.orderTotal, c.order, 1e-9) << c.why;
    EXPECT_EQ(totals.lineTax[lines.size() - 2].Total(), 0) << c.why;
  }
}

}  // namespace
}  // namespace so::lib
