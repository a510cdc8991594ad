/*
 * Checks the two texts order entry builds, a number fitted to a field and a comment file name made
 * from a customer class, including the inputs for which each gives no text.
 */
#include "lib/entry_texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace so::lib {
namespace {

TEST(EntryNumberText, FiveDecimalsLeftAlignedAndRefusedWhenTheWholePartDoesNotFit) {
  struct Case {
    double value;
    int length;
    std::optional<std::string> text;
  };
  // Rounding to five decimals comes first: 2.000004 becomes 2. Then the length decides: "123456.8"
  // needs eight places, so a field of seven gets "123457", while 12345678 has no decimals left to
  // drop and is refused.
  const Case cases[] = {
      {17.99, 9, "17.99"},
      {0.25, 9, ".25"},
      {-3, 7, "-3"},
      {1.0 / 3, 9, ".33333"},
      {2.000004, 9, "2"},
      {0.000004, 9, "0"},
      {-0.000004, 9, "0"},
      {123456.789, 7, "123457"},  // fewer decimals until it fits
      {12345678, 7, std::nullopt},
      {-1234567, 7, std::nullopt},  // the sign needs its place
      {std::numeric_limits<double>::infinity(), 9, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EntryNumberText(c.value, c.length), c.text);
  }
}

TEST(StandardCommentFileName, FromTheTrimmedClassOfLettersAndDigits) {
  struct Case {
    const char* customerClass;
    std::optional<std::string> name;
  };
  // Only surrounding blanks are removed, so the blank inside "A B" refuses the class, as do the
  // dots, slash and backslash that could form a path.
  const Case cases[] = {
      {"AB   ", "ARCAB"},      {"  AB ", "ARCAB"},       {"ABCDE", "ARCABCDE"},
      {"a1   ", "ARCa1"},      {"     ", std::nullopt},  {"", std::nullopt},
      {"A B  ", std::nullopt}, {"..\\X ", std::nullopt}, {"A/B  ", std::nullopt},
      {"AB.  ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("class '") + c.customerClass + "'");
    EXPECT_EQ(StandardCommentFileName(c.customerClass), c.name);
  }
}

}  // namespace
}  // namespace so::lib
