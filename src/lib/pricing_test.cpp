/*
 * Checks the pricing functions with GoogleTest, mostly through tables whose rows hold the inputs
 * and the expected results. Table builds a price table from a short list of breaks, and LineOf
 * turns a row into the LinePricing that PriceLine takes, so a row states only what varies. Both
 * PriceLine tests share LineOf's fixed order date, which the dates of their special prices are
 * chosen to include or miss. The second prices each row twice, once under each set of rules.
 */
#include "lib/pricing.h"

#include <gtest/gtest.h>

#include "lib/order_screens.h"

namespace so::lib {
namespace {

// The one-day special tries both ends at once: its single day must count, and the days on either
// side must not.
TEST(SpecialPriceInForce, BothEndsCountAndTheCenturyIsKept) {
  struct Case {
    const char* start;
    const char* end;
    const char* orderDate;
    bool inForce;
  };
  // From 121599 to 013127 the two-digit year falls from 99 to 27, so comparing years without their
  // century would make the range look reversed and refuse 010527. In the last row the start date
  // is met, so the refusal has to come from the blank end date.
  const Case cases[] = {
      {"030524", "030524", "030524", true},   // from the order date to the order date
      {"030524", "030524", "030424", false},  // a day before the start
      {"030524", "030524", "030624", false},  // a day after the end
      {"121599", "013127", "010527", true},   // spans the turn of the century
      {"121599", "013127", "120599", false},
      {"010124", "      ", "060124", false},  // no end date: never in force
  };
  for (const Case& c : cases) {
    // The rows share one expectation, so the trace is what tells which of them failed.
    SCOPED_TRACE(std::string(c.start) + "-" + c.end + " on " + c.orderDate);
    // The price of 5 is only filler; the date check does not read it.
    EXPECT_EQ(SpecialPriceInForce({c.start, c.end, 5}, c.orderDate), c.inForce);
  }
}

// Breaks are stored in the order given, the first as break 1. The list may hold at most
// kPriceBreaks entries, because the index is not checked.
PriceTableEntry Table(char baseKind, double baseAdjustment,
                      std::initializer_list<PriceBreak> breaks) {
  // The empty braces leave each break at its default quantity of 0, which ApplyPriceTable skips as
  // empty.
  PriceTableEntry table{baseKind, baseAdjustment, {}};
  std::size_t k = 0;
  for (const PriceBreak& b : breaks) table.breaks[k++] = b;
  return table;
}

// Base and computed price are expected separately, so a failure shows whether the base adjustment
// or the break went wrong.
TEST(ApplyPriceTable, BaseAdjustmentAndTheOneBreakThatApplies) {
  // The base adjustment of 0 keeps the base at the list price, so the computed price alone shows
  // which break was taken. A quantity equal to a break reaches it: at 100 the third applies and 20
  // becomes 17.
  const PriceTableEntry steps = Table('$', 0, {{10, '$', -1}, {50, '$', -2}, {100, '$', -3}});
  struct Case {
    const char* what;
    double list;
    std::optional<PriceTableEntry> table;
    double quantity;
    double factor;
    double base;
    double computed;
  };
  // Some results worked through: the percentage break takes 1.7991 from 17.991, leaving 16.1919,
  // which rounds to 16.19. The empty break of 0.004 has the higher number, so it is met first;
  // were it not skipped, the price would be 11 instead of 19. A factor of 20 turns 10.03 into
  // 200.6 twentieths, rounded to 201, which is 10.05.
  const Case cases[] = {
      {"no table: the list price as it is", 19.991, std::nullopt, 60, 100, 19.991, 19.991},
      {"percentage base to five decimals, then rounded", 19.99, Table('%', -10, {}), 0, 100, 17.99,
       17.99},
      // At three decimals the percentage shows it was not taken to cents (-2.00).
      {"percentage base at a rounding factor of 1000", 19.99, Table('%', -10, {}), 0, 1000, 17.991,
       17.991},
      {"amount base", 10, Table('$', 2.5, {}), 0, 100, 12.5, 12.5},
      {"quantity 60: the break at 50", 20, steps, 60, 100, 20, 18},
      {"quantity 100: the break at 100", 20, steps, 100, 100, 20, 17},
      {"quantity 0: no break", 20, steps, 0, 100, 20, 20},
      {"quantity just below the first break", 20, steps, 9.99, 100, 20, 20},
      // The break's percentage is of the base-adjusted price before rounding: 17.991 - 1.7991.
      {"percentage break on the adjusted price", 19.99, Table('%', -10, {{10, '%', -10}}), 10, 100,
       17.99, 16.19},
      {"an empty break does not apply", 20, Table('$', 0, {{5, '$', -1}, {0.004, '$', -9}}), 10,
       100, 20, 19},
      // Breaks are searched from 10 down, whatever their quantities' order.
      {"the higher-numbered break wins", 20, Table('$', 0, {{100, '$', -3}, {10, '$', -1}}), 150,
       100, 20, 19},
      {"rounding factor 20: to 0.05", 10.03, Table('$', 0, {}), 0, 20, 10.05, 10.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TablePrice price = ApplyPriceTable(c.list, c.table, c.quantity, c.factor);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which results of floating-point
    // arithmetic such as 17.991 need.
    EXPECT_DOUBLE_EQ(price.basePrice, c.base);
    EXPECT_DOUBLE_EQ(price.computedPrice, c.computed);
  }
}

// The line of a case of the tables below, on an order of 06/15/24.
template <class Case>
LinePricing LineOf(const Case& c) {
  // A template because each test declares its own local Case; the type needs just the members read
  // here and may add any expectations. The rounding factor stays at its default of 100 and the
  // rules at order entry's.
  LinePricing line;
  line.listPrice = c.list;
  line.special = c.special;
  line.table = c.table;
  line.orderDate = "061524";
  line.priceColumn = c.priceColumn;
  line.remainingColumn = c.remaining;
  line.repricing = c.repricing;
  return line;
}

// Each row checks the whole result, since the caller acts on the outcome, the totals flag and the
// next column as well as on the price.
TEST(PriceLine, SpecialPricesTablesZeroPricesAndTheClerksPrice) {
  // At a quantity of 60 these breaks bring a list price of 20 down to 18, while the base price
  // that repricing compares with stays 20.
  const PriceTableEntry steps = Table('$', 0, {{10, '$', -1}, {50, '$', -2}});
  const SpecialPriceEntry nine{"010124", "123124", 9};
  const SpecialPriceEntry eleven{"010124", "123124", 11};
  // Ends before the order date of 061524. If the dates were ignored, its 9 would beat the list
  // price of 10.
  const SpecialPriceEntry nineLastYear{"010123", "123123", 9};
  // Negative, so order entry charges 12.5 where the table alone would give 18 for a quantity of
  // 60.
  const SpecialPriceEntry fixed{"010124", "123124", -12.5};
  // Zero is not below 0, so this is an ordinary special price: it wins as the lower one and then
  // leads to the zero-price outcome.
  const SpecialPriceEntry zero{"010124", "123124", 0};
  using O = PriceOutcome;
  struct Case {
    const char* what;
    double list;
    std::optional<SpecialPriceEntry> special;
    std::optional<PriceTableEntry> table;
    const char* priceColumn;
    const char* remaining;
    bool repricing;
    O outcome;
    double price;
    bool takeOutFirst;
    int nextColumn;
    bool fillsCost;
  };
  // Blank columns appear both as spaces and as empty text, and neither asks for amounts to be
  // taken out first. The two repricing rows on a list price of 20 without a special differ only in
  // the column: "20" matches the base, so the break gives 18, while "9.00" is 11 away and is kept.
  const Case cases[] = {
      {"a new line gets the list price", 12.5, std::nullopt, std::nullopt, "         ", "       ",
       false, O::kWritePrice, 12.5, false, kLineColumnQtyOrdered, true},
      {"a lower special price wins", 10, nine, std::nullopt, "", "", false, O::kWritePrice, 9,
       false, kLineColumnQtyOrdered, true},
      {"a higher special price loses", 10, eleven, std::nullopt, "", "", false, O::kWritePrice, 10,
       false, kLineColumnQtyOrdered, true},
      {"a special price out of its dates", 10, nineLastYear, std::nullopt, "", "", false,
       O::kWritePrice, 10, false, kLineColumnQtyOrdered, true},
      {"a fixed price beats a lower table price", 20, fixed, steps, "", "60", false, O::kWritePrice,
       12.5, false, kLineColumnQtyOrdered, true},
      {"a fixed price replaces the clerk's price", 20, fixed, steps, "9.00", "60", true,
       O::kWritePrice, 12.5, true, kLineColumnTaxCode, true},
      {"a special price of 0 sends the clerk to the price", 10, zero, std::nullopt, "", "", false,
       O::kZeroPrice, 0, false, kLineColumnUnitPrice, true},
      {"an item without a price", 0, std::nullopt, std::nullopt, "", "", false, O::kZeroPrice, 0,
       false, kLineColumnUnitPrice, true},
      {"repricing at 0 goes on to the tax code", 0, std::nullopt, std::nullopt, "", "5", true,
       O::kZeroPrice, 0, false, kLineColumnTaxCode, true},
      {"the first pricing sees no quantity", 20, std::nullopt, steps, "", "", false, O::kWritePrice,
       20, false, kLineColumnQtyOrdered, true},
      {"repricing applies the break", 20, std::nullopt, steps, "20", "60", true, O::kWritePrice, 18,
       true, kLineColumnTaxCode, true},
      {"the clerk's 9.00 against a base of 20 survives", 20, std::nullopt, steps, "9.00", "60",
       true, O::kKeepLinePrice, 9, false, kLineColumnTaxCode, false},
      // Another item of the same price still brings its own cost.
      {"the column already holds the price", 20, std::nullopt, steps, "20", "", false,
       O::kPriceUnchanged, 20, false, kLineColumnQtyOrdered, true},
      {"another item's price is replaced", 20, std::nullopt, steps, "12", "", false, O::kWritePrice,
       20, true, kLineColumnQtyOrdered, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PricingResult result = PriceLine(LineOf(c));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_DOUBLE_EQ(result.price, c.price);
    EXPECT_EQ(result.takeOutFirst, c.takeOutFirst);
    EXPECT_EQ(result.nextColumn, c.nextColumn);
    EXPECT_EQ(result.FillsCostColumn(), c.fillsCost);
  }
}

// Rows with equal expectations matter as much as the others: they hold the behaviour that both
// programs must go on sharing.
TEST(PriceLine, TheLineChangeRulesDifferWhereTheyShouldAndNowhereElse) {
  const PriceTableEntry steps = Table('$', 0, {{10, '$', -1}, {50, '$', -2}});
  // Ten percent off 19.99 is 17.991, whose third decimal shows whether the rounding factor was
  // used.
  const PriceTableEntry tenOff = Table('%', -10, {});
  const SpecialPriceEntry nine{"010124", "123124", 9};
  const SpecialPriceEntry fixed{"010124", "123124", -12.5};
  const SpecialPriceEntry zero{"010124", "123124", 0};
  using O = PriceOutcome;
  // Holds only what this test compares; the totals flag and the next column are covered by the
  // test above.
  struct Priced {
    O outcome;
    double price;
  };
  struct Case {
    const char* what;
    double list;
    std::optional<SpecialPriceEntry> special;
    std::optional<PriceTableEntry> table;
    const char* priceColumn;
    const char* remaining;  // the quantity the breaks see
    bool repricing;
    Priced orderEntry;
    Priced lineChange;
  };
  // clang-format off
  const Case cases[] = {
      {"a list price", 12.5, std::nullopt, std::nullopt, "", "", false,
       {O::kWritePrice, 12.5}, {O::kWritePrice, 12.5}},
      {"a lower special price wins in both", 10, nine, std::nullopt, "", "", false,
       {O::kWritePrice, 9}, {O::kWritePrice, 9}},
      {"the break at 50 for a quantity of 60", 20, std::nullopt, steps, "20", "60", true,
       {O::kWritePrice, 18}, {O::kWritePrice, 18}},
      // Line changes take a negative special price as it stands: the lower price.
      {"a negative special price", 20, fixed, steps, "", "60", false,
       {O::kWritePrice, 12.5}, {O::kWritePrice, -12.5}},
      // No rounding factor: the percentage stays at its five decimals.
      {"a percentage base of -10 on 19.99", 19.99, std::nullopt, tenOff, "", "", false,
       {O::kWritePrice, 17.99}, {O::kWritePrice, 17.991}},
      {"the clerk's 9.00 against a base of 20", 20, std::nullopt, steps, "9.00", "60", true,
       {O::kKeepLinePrice, 9}, {O::kKeepLinePrice, 9}},
      // Three thousandths off the base: order entry keeps it, line changes price again.
      {"a price 0.003 off the base", 20, std::nullopt, steps, "20.003", "60", true,
       {O::kKeepLinePrice, 20.003}, {O::kWritePrice, 18}},
      {"a special price of 0", 10, zero, std::nullopt, "", "", false,
       {O::kZeroPrice, 0}, {O::kZeroPrice, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Not const, so that the same line can be priced again with nothing but its rules replaced. A
    // difference between the two results can then come only from the rules.
    LinePricing line = LineOf(c);
    const PricingResult entry = PriceLine(line);
    EXPECT_EQ(entry.outcome, c.orderEntry.outcome);
    EXPECT_DOUBLE_EQ(entry.price, c.orderEntry.price);
    // The limit for keeping a price also changes here: 20.003 is 0.003 from the base of 20, above
    // order entry's 0.0001 but within this 0.005, so the break applies and gives 18.
    line.rules = kLineChangePricing;
    const PricingResult change = PriceLine(line);
    EXPECT_EQ(change.outcome, c.lineChange.outcome);
    EXPECT_DOUBLE_EQ(change.price, c.lineChange.price);
  }
}

// Runs through options 0 to 5, so the values just outside the range 1 to 4 are tried as well.
TEST(CostColumnText, ByTheCostOption) {
  // Three different costs, so that an option reading the wrong element shows up. The last is made
  // too wide for the column.
  const std::array<double, 3> costs = {4.25, 5.5, 1234567890};
  EXPECT_EQ(CostColumnText(0, costs, 9), std::nullopt);
  EXPECT_EQ(CostColumnText(1, costs, 9), "4.25");
  // The text carries no padding zeros: 5.5 stays "5.5", not "5.50".
  EXPECT_EQ(CostColumnText(2, costs, 9), "5.5");
  EXPECT_EQ(CostColumnText(3, costs, 9), std::nullopt);  // ten digits in a column of nine
  // The rule fills the full length and does not depend on the costs.
  EXPECT_EQ(CostColumnText(4, costs, 9), std::string(9, kBoxHorizontal));
  EXPECT_EQ(CostColumnText(5, costs, 9), std::nullopt);
}

TEST(Availability, OnHandAndOnOrderLessCommittedAndBackOrdered) {
  // 100 + 20 - 30 - 5 = 85; four different figures make a wrong sign on one of them change the
  // sum.
  EXPECT_DOUBLE_EQ(AvailableQuantity({100, 20, 30, 5}), 85);
  // More is committed than is on hand, and the shortage must come back as a negative number, not
  // as 0.
  EXPECT_DOUBLE_EQ(AvailableQuantity({10, 0, 12.5, 0}), -2.5);
}

}  // namespace
}  // namespace so::lib
