/*
 * Checks the posting rules against worked cases, mostly tables whose rows sit on the edges of a
 * rule: a limit just reached, a month's end, a leap year, a residue under the tolerance. The rules
 * are called directly with literal values, and no record files are needed. For layer costing,
 * ListedLayers stands in as a CostLayers kept in memory, so a test can look at both the costing
 * returned and the layers left behind.
 */
#include "posting/posting_rules.h"

#include <gtest/gtest.h>

#include <deque>

namespace so::posting {
namespace {

// The same day is tried in 1992 and 1991 to show that the length of February comes from the
// invoice's year: 6 + 29 against 6 + 28.
TEST(PostingTerms, NegativeTermsRunToTheEndOfThisMonthOrTheNext) {
  struct Case {
    const char* invoiceDate;
    int termsDays;
    int expected;
  };
  const Case cases[] = {
      {"011592", -10, 16},  // 15 + 10 <= 31: to January 31
      {"012592", -10, 35},  // 6 + 29: to February 29, 1992
      {"012591", -10, 34},  // 6 + 28
      {"122591", -10, 37},  // December runs into January
      {"020100", -30, 59},  // 28 left of February 2000, then March
      {"013100", -1, 29},   // the last day: to the end of February 2000
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermsToMonthEnd(c.invoiceDate, c.termsDays), c.expected) << c.invoiceDate;
  }
}

// Rows of exactly 30 and 90 days hold the comparisons strict: a change to "at least" would move
// them one bucket up.
TEST(PostingAging, TheDaysPastTheDueDatePickTheBucket) {
  struct Case {
    const char* agingDate;
    const char* dueDate;
    int position;
  };
  const Case cases[] = {
      {"043092", "033192", 24},  // 30 days: not above the first limit
      {"043092", "032992", 32},  // 32 days
      {"043092", "013192", 40},  // 90 days: not above the third limit
      {"043092", "013092", 48},  // 91 days
      {"043092", "053092", 24},  // not due yet
      {"010500", "120199", 32},  // 35 days across 2000
      {"      ", "120199", 24},  // no aging date ages nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgingBucketPosition(c.agingDate, c.dueDate, {30, 60, 90}), c.position)
        << c.agingDate << " " << c.dueDate;
  }
}

TEST(PostingCommission, NoneANumberOrAPercentageOfTheSalesLessDiscounts) {
  EXPECT_DOUBLE_EQ(Commission("5%        ", 200, 20), 9.00);
  // 2.5% of 101 is 2.525, which shows that half a cent rounds up.
  EXPECT_DOUBLE_EQ(Commission("2.5%       ", 101, 0), 2.53);
  EXPECT_DOUBLE_EQ(Commission("12.5       ", 200, 20), 12.5);
  EXPECT_EQ(Commission("0.333      ", 200, 20), 0.33);  // an amount of the open item: in cents
  // The mark must come back unrounded, or it could not be told from the 0 that a blank override
  // gives in the next check.
  EXPECT_DOUBLE_EQ(Commission("NC         ", 200, 20), 0.000005);
  EXPECT_DOUBLE_EQ(Commission("           ", 200, 20), 0);
}

TEST(PostingRevenue, OneEntryPerAccountInTheOrderFirstMet) {
  RevenueTable table;
  table.Add("40000000", 10.10);
  table.Add("40100000", 5);
  // Comes back to the first account after another one, so it must join the existing entry and not
  // add a third.
  table.Add("40000000", 0.20);
  ASSERT_EQ(table.Entries().size(), 2u);
  EXPECT_EQ(table.Entries()[0].first, "40000000");
  EXPECT_DOUBLE_EQ(table.Entries()[0].second, 10.30);
  EXPECT_EQ(table.Entries()[1].first, "40100000");
  // No table limit: every account of an invoice keeps its revenue.
  RevenueTable many;
  for (int n = 0; n < 250; ++n) many.Add(std::to_string(10000000 + n), 1);
  EXPECT_EQ(many.Entries().size(), 250u);
}

// The letter goes through CycleNumber first, so both functions are checked as a pair: "Z" gives 0,
// which moves the date as cycle A does. The C, D and E rows pass interval 0 because those cycles
// do not use it.
TEST(PostingRecurring, TheCyclesMoveTheDate) {
  struct Case {
    const char* date;
    const char* cycle;
    int interval;
    const char* expected;
  };
  const Case cases[] = {
      {"122091", "A", 30, "011992"},  // into the next year
      {"122799", "A", 30, "012600"},  // into 2000
      {"022800", "A", 1, "022900"},   // 2000 is a leap year
      {"122091", "Z", 30, "011992"},  // an unknown cycle is cycle A
      {"120591", "B", 10, "011092"},
      {"013192", "B", 31, "022992"},  // past the month's end: its
                                      // last day
      {"013191", "B", 31, "022891"},
      {"013192", "C", 0, "022992"},
      {"013191", "C", 0, "022891"},
      {"121599", "C", 0, "013100"},
      {"010192", "D", 0, "011592"},
      {"011592", "D", 0, "020192"},
      {"012092", "D", 0, "020192"},
      {"121599", "D", 0, "010100"},
      {"011592", "E", 0, "013192"},
      {"013192", "E", 0, "021592"},
      {"021500", "E", 0, "022900"},
      {"123199", "E", 0, "011500"},
      {"000000", "A", 30, "000000"},
      {"      ", "C", 0, "      "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextRecurringDate(c.date, CycleNumber(c.cycle), c.interval), c.expected)
        << c.date << " cycle " << c.cycle;
  }
}

TEST(PostingTexts, QuantitiesKeepTheirWholePartAndFitTheirField) {
  EXPECT_EQ(QuantityText(3, 7), "3");
  // The subtraction leaves a binary residue, which must not show up as extra decimals in the text.
  EXPECT_EQ(QuantityText(5 - 2.3, 7), "2.7");
  EXPECT_EQ(QuantityText(0, 7), "0");
  EXPECT_EQ(QuantityText(1234567, 7), "1234567");
  EXPECT_EQ(QuantityText(123.45678, 7), "123.457");  // fewer decimals, never cut
  EXPECT_EQ(QuantityText(1.23456, 7), "1.23456");
  EXPECT_EQ(QuantityText(0.25, 7), ".25");
  EXPECT_EQ(NumberText(250), " 250");
  EXPECT_EQ(NumberText(-12.5), "-12.5");
  EXPECT_EQ(NextBackOrderNumber("      "), "1     ");
  EXPECT_EQ(NextBackOrderNumber("1     "), "2     ");
  EXPECT_EQ(NextBackOrderNumber("9     "), "10    ");
}

// Runs the two steps together, the relief of the line and then the quantity still committed, so a
// row's expected value depends on both.
TEST(PostingCommitted, TheReliefIsWhatWasOpenOnTheLine) {
  struct Case {
    double committed;
    double shipped;
    double remainingAfter;
    double perKit;
    double expected;
    const char* why;
  };
  // In the kit row that ships too much, the relief is 2 x 4 - 2 x 1 = 6, and 20 - 6 = 14. For the
  // return the relief is -2, so 5 becomes 7.
  const Case cases[] = {
      {3, 5, -2, 1, 0, "shipped 5 of 3 remaining: relieves 3"},
      {2, 5, 0, 1, 0, "relief beyond the committed quantity: 0"},
      {10, 4, 6, 1, 6, "a part shipped"},
      {20, 4, -1, 2, 14, "a kit line of 4 shipping one more than remained: 2 x 4 - 2 x 1"},
      {20, 4, 0, 3, 8, "3 per kit of 4 kits"},
      {5, -2, 7, 1, 7, "a return adds back"},
      {3, 3.004, 0, 1, 0, "a residue below half a cent is none"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(
        CommittedAfterRelief(c.committed, CommittedRelief(c.shipped, c.remainingAfter, c.perKit)),
        c.expected)
        << c.why;
  }
}

// Layers in a list, oldest first.
class ListedLayers : public CostLayers {
 public:
  // Takes its own list, so using up layers leaves the table of cases unchanged.
  explicit ListedLayers(std::deque<Layer> layers) : layers_(std::move(layers)) {}
  // Remembers which end the layer came from, because UseUp and Shorten are not told and must act
  // on that same layer. The layer returned is a copy.
  std::optional<Layer> Next(bool newestFirst) override {
    if (layers_.empty()) return std::nullopt;
    newest_ = newestFirst;
    return newestFirst ? layers_.back() : layers_.front();
  }
  // Call only after Next has given a layer: popping from an empty deque is undefined.
  void UseUp() override { newest_ ? layers_.pop_back() : layers_.pop_front(); }
  void Shorten(double left) override {
    (newest_ ? layers_.back() : layers_.front()).quantity = left;
  }
  const std::deque<Layer>& Left() const { return layers_; }

 private:
  std::deque<Layer> layers_;
  bool newest_ = false;
};

// Each case checks the cost, the portions in the order they were taken, and the quantities left in
// the layers. Receipt dates are not compared.
TEST(PostingLayers, CostTheShippedQuantityFromTheLayers) {
  struct Portion {
    double quantity;
    double unitCost;
    bool fromLayer;
  };
  struct Case {
    const char* why;
    std::deque<Layer> layers;
    bool newestFirst;
    double shipped;
    double lineCost;
    std::vector<Portion> portions;
    std::vector<double> left;  // the quantities of the layers left, oldest first
  };
  // Differs from the unit cost of every layer below, so a portion costed from the wrong source
  // shows up.
  const double average = 2.50;
  // The same 15 units cost 10 x 2 + 5 x 3 = 35 oldest first and 10 x 3 + 5 x 2 = 40 newest first.
  // With too few layers, 4 x 2 + 2 x 2.50 = 13.
  const Case cases[] = {
      {"FIFO",
       {{"000001", 10, 2}, {"000002", 10, 3}},
       false,
       15,
       35,
       {{10, 2, true}, {5, 3, true}},
       {5}},
      {"LIFO",
       {{"000001", 10, 2}, {"000002", 10, 3}},
       true,
       15,
       40,
       {{10, 3, true}, {5, 2, true}},
       {5}},
      {"too few layers: the rest at the average cost",
       {{"000001", 4, 2}},
       false,
       6,
       13,
       {{4, 2, true}, {2, 2.50, false}},
       {}},
      {"a layer that would keep a residue is used up",
       {{"000001", 10.003, 2}, {"000002", 10, 3}},
       false,
       10,
       20,
       {{10, 2, true}},
       {10}},
      {"a layer holding nothing is dropped without a cost",
       {{"000001", 0.001, 9}, {"000002", 10, 3}},
       false,
       2,
       6,
       {{2, 3, true}},
       {8}},
      {"a negative layer is left, the rest at the average cost",
       {{"000001", -3, 2}, {"000002", 10, 3}},
       false,
       5,
       12.5,
       {{5, 2.50, false}},
       {-3, 10}},
      {"a return at the average cost, the layers untouched",
       {{"000001", 10, 2}},
       false,
       -2,
       -5,
       {{-2, 2.50, false}},
       {10}},
  };
  for (const Case& c : cases) {
    // Built anew for each case, since costing uses the layers up.
    ListedLayers layers(c.layers);
    const LayerCosting costing = CostByLayers(layers, c.newestFirst, c.shipped, average);
    EXPECT_NEAR(costing.lineCost, c.lineCost, 1e-9) << c.why;
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(costing.portions.size(), c.portions.size()) << c.why;
    for (std::size_t n = 0; n < c.portions.size(); ++n) {
      EXPECT_NEAR(costing.portions[n].quantity, c.portions[n].quantity, 1e-9) << c.why;
      EXPECT_DOUBLE_EQ(costing.portions[n].unitCost, c.portions[n].unitCost) << c.why;
      EXPECT_EQ(costing.portions[n].fromLayer, c.portions[n].fromLayer) << c.why;
    }
    ASSERT_EQ(layers.Left().size(), c.left.size()) << c.why;
    for (std::size_t n = 0; n < c.left.size(); ++n) {
      EXPECT_NEAR(layers.Left()[n].quantity, c.left[n], 1e-9) << c.why;
    }
  }
}

}  // namespace
}  // namespace so::posting
