/*
 * Checks the extension arithmetic and the text columns of the discount line with tables of cases,
 * then the whole path once: line extensions, their base, the started description, the percentage
 * and the resulting discount. Descriptions are compared as complete strings, so a shift by a
 * single column fails. What was written is also read back through ReadDiscountLine, which ties the
 * writing functions to the reading one.
 */
#include "lib/line_amounts.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/order_screens.h"

namespace so::lib {
namespace {

// Taken from the library's constant, so the cases follow its exact text instead of a copy.
constexpr std::string_view kDiscountKey = kDiscountLineText;

TEST(ComputeExtension, OrdinaryAndDiscountLinesInCents) {
  struct Case {
    const char* what;
    LineAmountTexts line;
    int sign;
    double extension;
  };
  // Each amount is worked out by hand: 3 x 1.335 is 4.005, exactly on half a cent, and 10 percent
  // of 150.00 is 15, negative when the line is added. The look-alike key takes the ordinary path,
  // where blank quantity times blank price gives 0 and the description plays no part.
  const Case cases[] = {
      {"4.005 rounds half away from zero", {"WIDGET", "", "1.335", "3"}, 1, 4.01},
      {"taken out", {"WIDGET", "", "1.335", "3"}, -1, -4.01},
      {"a blank quantity reads 0", {"WIDGET", "", "12.50", "       "}, 1, 0},
      {"a returned quantity", {"WIDGET", "", "2.5", "-2"}, 1, -5},
      {"the discount takes its percentage off",
       {kDiscountKey, "   10% ON     150.00", "", ""},
       1,
       -15},
      {"taking the discount out adds it back",
       {kDiscountKey, "   10% ON     150.00", "", ""},
       -1,
       15},
      {"the discount's own amount is in cents",
       {kDiscountKey, "33.33% ON     100.01", "", ""},
       1,
       -33.33},
      // Only the discount item key makes a discount line: its columns are read as usual.
      {"a look-alike key", {"DISCOUNT", "   10% ON     150.00", "", ""}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(ComputeExtension(c.line, c.sign), c.extension);
  }
}

TEST(DiscountLine, BaseTextEndsInCharacter20WithTwoDecimals) {
  struct Case {
    double base;
    const char* description;  // empty: refused
  };
  // The cases surround the ten-character limit: 9999999.99 and -123456.50 just fill it, while
  // 10000000.00 and -1234567.50 need eleven. A fraction below one has no zero before its point,
  // but zero itself is written 0.00.
  const Case cases[] = {
      {150, "     % ON     150.00"},
      {1234.5, "     % ON    1234.50"},
      {0.5, "     % ON        .50"},
      {0, "     % ON       0.00"},
      {-123456.5, "     % ON -123456.50"},
      {9999999.99, "     % ON 9999999.99"},  // ten characters: all of 11-20
      {10000000, ""},
      {-1234567.5, ""},  // its sign would stand before character 11
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const DiscountStep step = StartDiscountLine(c.base);
    if (*c.description == '\0') {
      EXPECT_EQ(step.refusal, kDiscountBaseTooLarge);
      // A refused step carries no description to compare or read back.
      continue;
    }
    ASSERT_FALSE(step.Refused()) << step.refusal;
    EXPECT_EQ(step.description, c.description);
    // Reading the amount back shows that writer and reader agree on the columns.
    EXPECT_DOUBLE_EQ(ReadDiscountLine(step.description).baseAmount, c.base);
  }
}

TEST(DiscountLine, PercentageAnswerRightAlignedInFiveCharacters) {
  const std::string started = StartDiscountLine(150).description;
  struct Case {
    const char* answer;
    const char* percent;  // characters 1-5; empty: refused
    double value;
  };
  // Covers both limits: 0.001 lies below 0.005 and is stored as zero, as is an empty answer, while
  // 100 is the first value refused. Only the upper side is limited, so -5 is accepted and keeps
  // its sign.
  const Case cases[] = {
      {"10", "   10", 10},     {"10   ", "   10", 10},
      {" 5.5 ", "  5.5", 5.5}, {"99.99", "99.99", 99.99},
      {"0.001", " 0.00", 0},   {"", " 0.00", 0},
      {"100", "", 0},          {"150", "", 0},
      {"-5", "   -5", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    const DiscountStep step = SetDiscountPercentage(started, c.answer);
    if (*c.percent == '\0') {
      EXPECT_EQ(step.refusal, kDiscountNotBelow100);
      continue;
    }
    ASSERT_FALSE(step.Refused()) << step.refusal;
    // From character 6 on, the text must be exactly what the first step wrote.
    EXPECT_EQ(step.description, std::string(c.percent) + started.substr(5));
    const DiscountLineValues read = ReadDiscountLine(step.description);
    EXPECT_DOUBLE_EQ(read.percentage, c.value);
    EXPECT_DOUBLE_EQ(read.baseAmount, 150);
  }
}

TEST(DiscountLine, BaseOfTheLinesAboveInCents) {
  // Ten lines of 0.10 add up to 1 in binary only once rounded.
  const std::vector<double> dimes(10, 0.1);
  // Compared exactly on purpose: the unrounded sum is 0.9999999999999999, which EXPECT_DOUBLE_EQ
  // would accept as 1.
  EXPECT_EQ(DiscountBase(dimes), 1);
  const std::vector<double> lines = {100, 50, 0};
  EXPECT_EQ(DiscountBase(lines), 150);
}

TEST(DiscountLine, MadeOverTwoLinesTakesTenPercentOffTheirValue) {
  // 4 x 25 and 4 x 12.50 give 100 and 50, so the base is 150 and ten percent takes off 15.
  const std::vector<double> lines = {
      ComputeExtension({"WIDGET", "", "25", "4"}, 1),
      ComputeExtension({"GADGET", "", "12.5", "4"}, 1),
  };
  const DiscountStep started = StartDiscountLine(DiscountBase(lines));
  ASSERT_FALSE(started.Refused());
  const DiscountStep made = SetDiscountPercentage(started.description, "10");
  ASSERT_FALSE(made.Refused());
  EXPECT_EQ(made.description, "   10% ON     150.00");
  EXPECT_DOUBLE_EQ(ComputeExtension({kDiscountKey, made.description, "", ""}, 1), -15);
}

}  // namespace
}  // namespace so::lib
