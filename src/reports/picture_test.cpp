#include "reports/picture.h"

#include <gtest/gtest.h>

#include "reports/order_report_lines.h"

namespace so::reports {
namespace {

TEST(FormatPicture, FieldsTakeTheValuesInTurn) {
  struct Case {
    const char* mask;
    std::vector<PictureValue> values;
    const char* line;
  };
  const Case cases[] = {
      // A text field as wide as its backslashes: cut or padded.
      {"NO: \\   \\|", {std::string("00807")}, "NO: 00807|"},
      {"NO: \\   \\|", {std::string("ABCDEFG")}, "NO: ABCDE|"},
      {"NO: \\   \\|", {std::string("AB")}, "NO: AB   |"},
      // "!" takes the first character; a dot among letters stays a letter.
      {"SEL. !|", {std::string("SX")}, "SEL. S|"},
      // Numbers by their mask, rounded, the first place kept for the sign.
      {"AMT:########.##", {12.5}, "AMT:      12.50"},
      {"AMT:########.##", {-25.0}, "AMT:     -25.00"},
      {"#######.## #######.##", {29.85, 0.994}, "     29.85       0.99"},
      // A figure too wide for its mask loses decimals before it turns into the mask.
      {"AMT:########.##", {17912345.678}, "AMT:17912345.68"},
      {"AMT:########.##", {123456789.12}, "AMT:123456789.1"},
      // A date fills the three fields of month, day and year; a blank date prints blank.
      {"ON \\\\/\\\\/\\\\ END", {PictureDate{"031505"}}, "ON 03/15/05 END"},
      {"\\\\/\\\\/\\\\", {PictureDate{""}}, "  /  /  "},
      // Fields without values are blank.
      {"\\  \\-!-###", {}, "    - -  0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPicture(c.mask, c.values), c.line) << c.mask;
}

TEST(FormatPicture, TextPlacedByColumn) {
  EXPECT_EQ(AtColumn(4, "X"), "   X");
  EXPECT_EQ(AtColumn(0, "X"), "X");
  EXPECT_EQ(CentredOn(10, "ABCD"), "  ABCD");  // INT(|10 - 4| / 2) = 3: from column 3
  EXPECT_EQ(PlacedAt("AB", 5, "C"), "AB  C");
  EXPECT_EQ(PlacedAt("ABCDEF", 5, "C"), "ABCDEFC");  // already past the column: right after
  EXPECT_EQ(TrimRight("AB  "), "AB");
  EXPECT_EQ(TrimRight("   "), "");
}

TEST(ReportItemKey, NumericKeysPrintAsTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"000123            ", "               123"},
      {"123               ", "               123"},
      {"A-100             ", "A-100             "},
      {"000000            ", "000000            "},  // the value 0 is kept as it is
      {"                  ", "                  "},
  };
  for (const auto& [stored, printed] : cases) EXPECT_EQ(ReportItemKey(stored), printed) << stored;
}

}  // namespace
}  // namespace so::reports
