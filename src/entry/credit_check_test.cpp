/*
 * Runs CreditCheck over a table of cases and compares both optional questions with their texts,
 * then checks ReadCreditAnswer on both cases of each letter, a wrong letter and an empty answer.
 * Every row fills a fresh CreditCheckInput and shares the age limits 30, 60 and 90, so the
 * expected day count depends only on the code and the first bucket above the threshold.
 * CreditInUse is not called here: inUse is set by hand and need not equal the sum of the buckets.
 */
#include "entry/credit_check.h"

#include <gtest/gtest.h>

namespace so::entry {
namespace {

TEST(CreditCheck, AgingAndLimitQuestions) {
  struct Case {
    const char* what;
    int flag;
    char code;
    double limit;
    double inUse;
    std::array<double, 4> buckets;
    double total;
    // The leading blank in " 60 DAYS! " comes from frame::DecimalText; CreditCheck itself adds
    // none.
    const char* agingDays;  // the variable part of the aging question; empty: none
    bool limitQuestion;
  };
  const std::array<double, 4> none{};
  // Code 2 with {5, 0, 10, 10} never looks at bucket 1, passes over bucket 2 at 0 and stops at
  // bucket 3, whose limit is ageLimits[1] = 60. Code 3 finds buckets 3 and 4 at 0, then 600 + 4500
  // = 5100 reaches the limit of 5000.
  const Case cases[] = {
      {"flag not 1: no check", 0, 'Y', 100, 500, {500, 0, 0, 0}, 10, "", false},
      {"code N: no check", 1, 'N', 100, 500, {0, 0, 0, 500}, 10, "", false},
      {"code X: no check at all", 1, 'X', 100, 500, {0, 0, 0, 500}, 10, "", false},
      {"code 3, balance in bucket 2 only: the limit check follows",
       1,
       '3',
       5000,
       4500,
       {0, 4500, 0, 0},
       600,
       "",
       true},
      {"code 1, current balance: 0 days", 1, '1', 0, 10, {10, 0, 0, 0}, 5, " 0 DAYS! ", false},
      {"code 2: the first overdue bucket from 2 on",
       1,
       '2',
       0,
       20,
       {5, 0, 10, 10},
       5,
       " 60 DAYS! ",
       false},
      {"code 4: the last bucket", 1, '4', 0, 10, {0, 0, 0, 10}, 5, " 90 DAYS! ", false},
      {"exactly 0.005 is not a balance", 1, '1', 0, 0.005, {0.005, 0, 0, 0}, 5, "", false},
      {"code 2 and no limit: no limit question", 1, '2', 0, 0, none, 5000, "", false},
      {"code Y and no limit: every order asks", 1, 'Y', 0, 0, none, 0.01, "", true},
      {"code Y does not look at the buckets", 1, 'Y', 5000, 900, {0, 0, 0, 900}, 10, "", false},
      {"limit reached exactly: asks", 1, 'Y', 5000, 4000, none, 1000, "", true},
      {"a cent below the limit", 1, 'Y', 5000, 4000, none, 999.99, "", false},
      {"both questions", 1, '1', 5000, 4900, {4900, 0, 0, 0}, 200, " 0 DAYS! ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreditCheckInput input;
    input.checkFlag = c.flag;
    input.code = c.code;
    input.creditLimit = c.limit;
    input.creditInUse = c.inUse;
    input.buckets = c.buckets;
    input.ageLimits = {30, 60, 90};
    input.orderTotal = c.total;
    const CreditCheckQuestions questions = CreditCheck(input);
    if (*c.agingDays == '\0') {
      EXPECT_FALSE(questions.aging);
    } else {
      // ASSERT, because the next lines dereference the optional; a failure ends the whole test,
      // later rows included.
      ASSERT_TRUE(questions.aging);
      EXPECT_EQ(questions.aging->firstText, "BALANCE OVER ");
      EXPECT_EQ(questions.aging->variableText, c.agingDays);
    }
    ASSERT_EQ(questions.limit.has_value(), c.limitQuestion);
    if (c.limitQuestion) {
      EXPECT_EQ(questions.limit->firstText, "CREDIT LIMIT ");
      EXPECT_EQ(questions.limit->variableText, "EXCEEDED! ");
    }
  }
}

TEST(CreditCheck, AnswersYAndNInEitherCase) {
  EXPECT_EQ(ReadCreditAnswer("Y"), CreditAnswer::kAbort);
  EXPECT_EQ(ReadCreditAnswer("y"), CreditAnswer::kAbort);
  EXPECT_EQ(ReadCreditAnswer("N"), CreditAnswer::kGoOn);
  EXPECT_EQ(ReadCreditAnswer("n"), CreditAnswer::kGoOn);
  EXPECT_EQ(ReadCreditAnswer("X"), CreditAnswer::kRefused);
  EXPECT_EQ(ReadCreditAnswer(""), CreditAnswer::kRefused);
}

}  // namespace
}  // namespace so::entry
