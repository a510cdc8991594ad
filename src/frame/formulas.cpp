#include "frame/formulas.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "frame/codec.h"

namespace so::frame {

double RoundTo(double x, double p) {
  if (!(p > 0) || !std::isfinite(p)) {
    throw std::invalid_argument("RoundTo: scale must be above 0, got " + std::to_string(p));
  }
  double scaled = std::fabs(x) * p;
  // 1.005 * 100 is 100.49999999999999 in binary: counted to 15 significant digits it is the half
  // the user entered. From 1e15 on a double holds no fraction digit that matters. Counting to 15
  // digits moves the value by less than scaled * 1e-14 (half a unit of the 15th digit, and the
  // nearest double to that): a value farther than that from a half rounds the same either way,
  // and most amounts are, so only those near a half are counted.
  if (scaled < 1e15 && std::fabs(scaled - std::floor(scaled) - 0.5) <= scaled * 1e-14) {
    char buffer[32];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::general, 15).ptr;
    std::from_chars(buffer, end, scaled);
  }
  const double rounded = std::trunc(scaled + 0.5) / p;
  if (rounded == 0) return 0;
  return x < 0 ? -rounded : rounded;
}

std::optional<std::string> FitWithFewerDecimals(
    int length, int mostDecimals, const std::function<std::string(int decimals)>& text) {
  for (int decimals = mostDecimals; decimals >= 0; --decimals) {
    std::string fitted = text(decimals);
    if (!fitted.empty() && static_cast<int>(fitted.size()) <= length) return fitted;
  }
  return std::nullopt;
}

int CentreColumn(int width, std::string_view text) {
  return std::abs(width - static_cast<int>(text.size())) / 2;
}

std::string ZeroPadNumber(double value, int n) {
  const std::string text = DecimalText(value + 10000000000.0);
  if (n <= 0) return "";
  const std::size_t count = static_cast<std::size_t>(n);
  return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string ZeroPadNumber(std::string_view numberText, int n) {
  return ZeroPadNumber(NumberTextValue(numberText), n);
}

std::string BlanksToLineEnd(int cursorColumn) {
  return std::string(cursorColumn < 80 ? 80 - cursorColumn : 0, ' ');
}

}  // namespace so::frame
