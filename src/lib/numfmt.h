// Numbers as display text: plain decimal text and picture masks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

// A number as plain decimal text without exponent: a sign position (blank, or "-" for a negative
// number), the digits, and at most five decimals with trailing zeros dropped; no zero before the
// point (".25", "-.25"). The value is first moved by 0.000001 away from zero, so decimals that
// binary cannot hold exactly show as entered. Zero is " 0"; values from 1e16 on are written out in
// full (" 10000000000000000"), so that a picture mask shows its overflow for them.
std::string DoubleToText(double x);

// DoubleToText without the sign position of a positive number: "12.5", "-12.5", "0".
std::string NumberTextWithoutSignPlace(double x);

// x laid into a picture mask: "#" is a digit place, the first "." the decimal point, every other
// character is copied, in the integer part only while digits remain to its left (so "," never
// leads a number). x is rounded half away from zero to the "#" places after the point. The first
// place of the result is kept for the sign: when the digits do not fit in that room, the result is
// the mask itself. An empty mask gives an empty result.
//   FormatNumber(1234.5, "###,###.##") == "  1,234.50"
//   FormatNumber(-5, "####.##")        == "  -5.00"
//   FormatNumber(12, "##")             == "##"
std::string FormatNumber(double x, std::string_view mask);

// x laid into an amount mask of "#" places, a point and blanks, as the reports print amounts:
// FormatNumber's result while the figure fits. A wider figure is fitted, never cut: a positive
// amount takes the place kept for the sign, then decimals go, rounded, until it fits the mask's
// width (right-aligned); the mask itself only when its whole part does not fit. A mask with
// any other character (such as ",") gives FormatNumber's result.
//   FitNumber(17912345.678, "########.##") == "17912345.68"
//   FitNumber(123456789.12, "########.##") == "123456789.1"
//   FitNumber(-12345678.9, "########.##")  == "-12345678.9"
std::string FitNumber(double x, std::string_view mask);

// A number as left-aligned text of at most `length` characters (the number text without the
// sign position of a positive number): rounded to fewer decimals until it fits. Empty when
// the sign and the whole part alone do not fit, or the value is not finite.
std::optional<std::string> FitNumberText(double value, int length);

}  // namespace so::lib
