/*
 * Checks the number functions at the edges of the range 0 to 99999: what is proposed, when a field
 * counts as the kept proposal, and what the counter gives or refuses. No station or file is
 * needed, since the functions take plain values.
 */
#include "entry/order_number.h"

#include <gtest/gtest.h>

namespace so::entry {
namespace {

TEST(ProposedOrderNumber, FiveDigitsOrNone) {
  EXPECT_EQ(ProposedOrderNumber(42), "00042");
  EXPECT_EQ(ProposedOrderNumber(0), "00000");
  EXPECT_EQ(ProposedOrderNumber(99999), "99999");
  // Five characters could only show such a number as another order's.
  EXPECT_EQ(ProposedOrderNumber(100000), std::nullopt);
  EXPECT_EQ(ProposedOrderNumber(-1), std::nullopt);
  EXPECT_EQ(ProposedOrderNumber(42.5), std::nullopt);
}

TEST(TakesNumberFromCounter, OnlyWhenTheProposalWasKept) {
  const std::optional<std::string> proposal = "00042";
  struct Case {
    const char* field;
    bool fromCounter;
  };
  // The match is made on the prepared key, so 42 typed at either end of the field equals "00042";
  // a blank field does not count as keeping the proposal.
  const Case cases[] = {
      {"00042", true},  {"42   ", true},  {"   42", true},
      {"00043", false}, {"A0042", false}, {"     ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("field '") + c.field + "'");
    EXPECT_EQ(TakesNumberFromCounter(c.field, proposal), c.fromCounter);
  }
  EXPECT_FALSE(TakesNumberFromCounter("00042", std::nullopt));
}

TEST(NumberFromCounter, TheNumberAndTheOneAfterIt) {
  const CounterNumber number = NumberFromCounter(42);
  ASSERT_FALSE(number.Refused()) << number.refusal;
  EXPECT_EQ(number.orderNumber, "00042");
  EXPECT_EQ(number.nextOrderNumber, 43);
  EXPECT_EQ(number.nextProposal, "00043");

  // 99999 is still given out. The counter then moves to 100000, so the Add after this one is
  // refused and there is nothing to propose.
  const CounterNumber last = NumberFromCounter(99999);
  ASSERT_FALSE(last.Refused()) << last.refusal;
  EXPECT_EQ(last.orderNumber, "99999");
  EXPECT_EQ(last.nextOrderNumber, 100000);
  EXPECT_EQ(last.nextProposal, std::nullopt);
}

TEST(NumberFromCounter, RefusesWhatCannotBeAFiveDigitNumber) {
  struct Case {
    std::optional<double> counter;
    std::string_view refusal;
  };
  const Case cases[] = {
      {std::nullopt, kNoNextNumbersRecord},
      {100000, kNextNumberAbove99999},
      {-3, kNextNumberNotValid},
      {12.5, kNextNumberNotValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const CounterNumber number = NumberFromCounter(c.counter);
    EXPECT_EQ(number.refusal, c.refusal);
    // A refusal returns before the number is formatted, so no half-valid number can be picked up.
    EXPECT_EQ(number.orderNumber, "");
  }
}

}  // namespace
}  // namespace so::entry
