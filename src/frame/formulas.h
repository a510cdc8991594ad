// The formula functions every program carries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace so::frame {

// x rounded to 1/p (p = 100: to cents), halves away from zero: 2.125 -> 2.13, -2.125 -> -2.13.
// x * p is taken to the 15 significant digits a double holds reliably before the half is added,
// so a product that binary cannot hold exactly still rounds as its decimal value does
// (1.005 at 100 is 1.01, not 1.00). Throws std::invalid_argument unless p is finite and above 0.
double RoundTo(double x, double p);

// A figure fitted to `length` characters by "fewer decimals until it fits": the first of
// text(d), for d = mostDecimals, mostDecimals - 1, ... 0, that is not empty and no longer than
// `length`; nothing when none is (or mostDecimals is below 0). `text` lays the figure out with d
// decimals, each caller in its own form (a number text, a picture mask); the caller tries the
// figure as it stands first.
std::optional<std::string> FitWithFewerDecimals(
    int length, int mostDecimals, const std::function<std::string(int decimals)>& text);

// The column offset that centres text in width w: the integer part of |w - length of s| / 2.
int CentreColumn(int width, std::string_view text);

// The last n characters of the decimal text of the value + 10000000000: the number with leading
// zeros in n digits ("7", 2 -> "07"; "123", 2 -> "23"). The text form reads the value from a
// number text (a blank text is 0).
std::string ZeroPadNumber(double value, int n);
std::string ZeroPadNumber(std::string_view numberText, int n);

// The blanks from the cursor column (1-80) to the line end: 80 minus the column of them.
std::string BlanksToLineEnd(int cursorColumn);

}  // namespace so::frame
