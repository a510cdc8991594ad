#include "frame/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace so::frame {
namespace {

TEST(RoundTo, HalvesAwayFromZero) {
  struct Case {
    double x;
    double p;
    double expected;
  };
  const Case cases[] = {
      {2.125, 100, 2.13},
      {-2.125, 100, -2.13},
      {0, 100, 0},
      {2.124999, 100, 2.12},
      {-2.124999, 100, -2.12},
      {7.5, 1, 8},
      {-7.5, 1, -8},
      {7.49, 1, 7},
      // Decimal halves that binary holds just below the half.
      {1.005, 100, 1.01},
      {-1.005, 100, -1.01},
      {0.015, 100, 0.02},
      {0.06 * 0.25, 100, 0.02},
      {1234567.895, 100, 1234567.9},
      {12.345675, 100000, 12.34568},
      // Just below a half stays below.
      {1.00499, 100, 1.0},
      {0.004, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RoundTo(c.x, c.p), c.expected) << c.x << " at " << c.p;
  }
}

TEST(RoundTo, ZeroHasNoSign) {
  EXPECT_FALSE(std::signbit(RoundTo(-0.004, 100)));
}

TEST(RoundTo, ScaleMustBePositive) {
  EXPECT_THROW(RoundTo(1.5, 0), std::invalid_argument);
  EXPECT_THROW(RoundTo(1.5, -100), std::invalid_argument);
  EXPECT_THROW(RoundTo(1.5, NAN), std::invalid_argument);
}

TEST(CentreColumn, HalfTheDifferenceOfWidthAndLength) {
  EXPECT_EQ(CentreColumn(80, "ABCD"), 38);
  EXPECT_EQ(CentreColumn(80, "ABCDE"), 37);
  EXPECT_EQ(CentreColumn(80, ""), 40);
  EXPECT_EQ(CentreColumn(10, "FIFTEEN CHARS.."), 2);
}

TEST(ZeroPadNumber, LastDigitsWithLeadingZeros) {
  struct Case {
    const char* text;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"7", 2, "07"}, {"123", 2, "23"},   {" 5 ", 3, "005"},         {"", 2, "00"},
      {"12", 0, ""},  {"42", 5, "00042"}, {"7", 20, " 10000000007"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZeroPadNumber(c.text, c.n), c.expected) << '"' << c.text << "\", " << c.n;
  }
  EXPECT_EQ(ZeroPadNumber(5.0, 3), "005");
}

TEST(BlanksToLineEnd, FromCursorColumnTo80) {
  EXPECT_EQ(BlanksToLineEnd(1), std::string(79, ' '));
  EXPECT_EQ(BlanksToLineEnd(70), std::string(10, ' '));
  EXPECT_EQ(BlanksToLineEnd(80), "");
  EXPECT_EQ(BlanksToLineEnd(81), "");
}

}  // namespace
}  // namespace so::frame
