#include "frame/formulas.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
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

// RoundTo counts the value to 15 significant digits only near a half: everywhere else the
// result must be the one that counting gives. Amounts at the usual scales, random ones and
// those a few units of the last digit off a half.
TEST(RoundTo, GivesWhatCountingToFifteenDigitsGives) {
  auto counted = [](double x, double p) {
    double scaled = std::fabs(x) * p;
    if (scaled < 1e15) {
      char buffer[32];
      const char* end =
          std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::general, 15).ptr;
      std::from_chars(buffer, end, scaled);
    }
    const double rounded = std::trunc(scaled + 0.5) / p;
    return rounded == 0 ? 0 : (x < 0 ? -rounded : rounded);
  };
  std::uint64_t state = 20260105;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  };
  int compared = 0;
  for (double p : {1.0, 100.0, 1000.0, 100000.0}) {
    for (int i = 0; i < 20000; ++i) {
      const double magnitude = std::pow(10.0, static_cast<double>(next() % 13) - 2);
      const double random = static_cast<double>(next() % 1000000) / 1000000.0 * magnitude;
      const double half = (std::floor(random * p) + 0.5) / p;
      for (double x :
           {random, -random, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
            half * (1 + 3e-16), half * (1 - 3e-16), half * (1 + 4e-15)}) {
        ASSERT_EQ(RoundTo(x, p), counted(x, p)) << x << " at " << p;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4 * 20000 * 8);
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
