#include "lib/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace so::lib {
namespace {

TEST(DoubleToText, PlainTextWithAtMostFiveDecimals) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {2.5, " 2.5"},
      {-0.25, "-.25"},
      {3, " 3"},
      {-7, "-7"},
      {0.1, " .1"},
      {12.5, " 12.5"},
      {1.23456789, " 1.23456"},
      {-1.23456789, "-1.23456"},
      {2.675, " 2.675"},  // binary 2.67499999... shows as entered
      {1.999999, " 2"},   // the nudge reaches the next whole number
      {0.000004, " 0"},   // below the fifth decimal
      {-0.000004, "-0"},
      {0.00001234, " .00001"},  // exponent form written out with its zeros
      {-0.00001234, "-.00001"},
      {0.000123456789, " .00012"},
      {0.0123456789, " .01234"},
      {1.0 / 3 / 1000, " .00033"},  // these three come as an exponent form first
      {-1.0 / 3 / 1000, "-.00033"},
      {2.0 / 3 / 100, " .00666"},
      {0.3 / 7, " .04285"},
      {123456789.123456, " 123456789.12345"},
      {1e15, " 1000000000000000"},
      // From 1e16 on the digits are written out in full.
      {1e16, " 10000000000000000"},
      {-1e16, "-10000000000000000"},
      {12345678901234567.0, " 12345678901234570"},
      {1e20, " 100000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToText(c.x), c.text) << c.x;
}

TEST(FormatNumber, LaysTheNumberIntoTheMask) {
  struct Case {
    double x;
    const char* mask;
    const char* result;
  };
  const Case cases[] = {
      {1234.5, "###,###.##", "  1,234.50"},
      {-5, "####.##", "  -5.00"},
      {12, "###", " 12"},
      {1234567.891, "##,###,###.##", " 1,234,567.89"},
      {-1234.5, "##,###.##", "-1,234.50"},
      {-123, "#,###", " -123"},  // the sign takes the separator's place
      {0, "###.##", "  0.00"},
      {0, "##", " 0"},
      {0.25, "##.##", " 0.25"},
      {-0.25, "##.##", "-0.25"},
      {-0.001, "###.##", " -0.00"},
      {0.005, "#,###.##", "    0.01"},
      {2.125, "###.##", "  2.13"},
      {-2.125, "###.##", " -2.13"},
      {2.124, "###.##", "  2.12"},
      {1234.5, "###,###", "  1,235"},
      {-12.5, "###", "-13"},
      {3.14159, "##.#####", " 3.14159"},
      {1.5, "##.######", " 1.500000"},  // places beyond five are zeros
      {12.5, "###.#%", " 12.5%"},
      {5, "PAGE ###", "       5"},  // other characters stand only left of digits
      {7, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.x, c.mask), c.result) << c.x << " in \"" << c.mask << '"';
  }
}

// The result is the mask itself when the number does not fit with its sign position free.
TEST(FormatNumber, OverflowShowsTheMask) {
  struct Case {
    double x;
    const char* mask;
  };
  const Case cases[] = {
      {123456, "###.##"},
      {12, "##"},    // no room for the sign
      {12.5, "##"},  // rounds to 13
      {-15, "##"},
      {0.25, "#.##"},
      {0.25, ".##"},
      {9999999.99, "#,###,###.##"},
      {999.995, "###.##"},      // rounds up to 1000.00
      {1e16, "##,###,###.##"},  // not shown as a small value
      {-1e16, "##,###,###.##"},
      {1e25, "##,###,###,###,###,###,###,###.##"},
      {NAN, "###.##"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.x, c.mask), c.mask) << c.x << " in \"" << c.mask << '"';
  }
}

// A report's amount at the bounds of its mask: up to 9,999,999.99 as FormatNumber lays it
// (the first place kept for the sign); wider, a positive figure takes that place, then one
// decimal goes, then the other; a whole part wider than the mask gives the mask.
TEST(FitNumber, WiderFiguresLoseDecimalsBeforeTheyTurnIntoTheMask) {
  struct Case {
    double x;
    const char* mask;
    const char* result;
  };
  const Case cases[] = {
      {9999999.99, "########.##", " 9999999.99"},
      {10000000, "########.##", "10000000.00"},
      {17912345.678, "########.##", "17912345.68"},
      {99999999.99, "########.##", "99999999.99"},
      {99999999.996, "########.##", "100000000.0"},  // rounds up to 100,000,000.00
      {100000000, "########.##", "100000000.0"},
      {999999999.94, "########.##", "999999999.9"},
      {999999999.96, "########.##", " 1000000000"},  // rounds up to 1,000,000,000.0
      {99999999999, "########.##", "99999999999"},
      {100000000000, "########.##", "########.##"},
      // A negative figure keeps its sign in front.
      {-9999999.99, "########.##", "-9999999.99"},
      {-10000000, "########.##", "-10000000.0"},
      {-999999999, "########.##", " -999999999"},
      {-9999999999, "########.##", "-9999999999"},
      {-10000000000, "########.##", "########.##"},
      // A count's mask with blanks in front, and one of another width.
      {9999999, "    #######", "    9999999"},
      {12345678, "    #######", "   12345678"},
      {12345678.5, "#######.##", "12345678.5"},
      {NAN, "###.##", "###.##"},
      // A mask with separators keeps FormatNumber's overflow.
      {1234567.5, "###,###.##", "###,###.##"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitNumber(c.x, c.mask), c.result) << c.x << " in \"" << c.mask << '"';
  }
}

TEST(FitNumberText, RoundsToFewerDecimalsUntilTheNumberFits) {
  struct Case {
    double value;
    int length;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {123.456, 9, "123.456"},
      {123456.789, 9, "123456.79"},
      {123456.789, 7, "123457"},
      {-12.5, 5, "-12.5"},
      {-12.5, 4, "-13"},
      {0.25, 2, ".3"},
      {0.25, 3, ".25"},
      {12345678, 7, nullptr},
      {-1234567, 7, nullptr},
      {1e20, 12, nullptr},
      {std::numeric_limits<double>::infinity(), 9, nullptr},
      {9999999.6, 7, nullptr},  // rounding to no decimals makes it 10000000: still too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.length);
    const std::optional<std::string> text = FitNumberText(c.value, c.length);
    if (c.expected == nullptr) {
      EXPECT_FALSE(text.has_value()) << *text;
    } else {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.expected);
    }
  }
}

}  // namespace
}  // namespace so::lib
