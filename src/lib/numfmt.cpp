#include "lib/numfmt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/codec.h"
#include "frame/formulas.h"

namespace so::lib {

std::string DoubleToText(double x) {
  if (x == 0) return " 0";
  std::string text = so::frame::DecimalText(x > 0 ? x + 0.000001 : x - 0.000001);

  const std::size_t exponentAt = text.find('D');
  if (exponentAt != std::string::npos) {
    const int exponent = std::stoi(text.substr(exponentAt + 1));
    std::string digits = text.substr(1, exponentAt - 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // Either way the text keeps its first character, the sign (a blank for a positive number).
    if (exponent > 0) {
      // 1e16 and above: all digits, so that no one reads the number as a small one.
      const std::size_t length = static_cast<std::size_t>(exponent) + 1;
      text =
          text.substr(0, 1) + digits + std::string(length - std::min(length, digits.size()), '0');
    } else {
      // A small number: its leading zeros written out, seven characters in all.
      text = text.substr(0, 1) + "." + std::string(-exponent - 1, '0') + digits;
      text.resize(std::min<std::size_t>(text.size(), 7));
    }
  }

  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    std::string decimals = text.substr(point + 1, 5);
    while (!decimals.empty() && (decimals.back() == '0' || decimals.back() == ' ')) {
      decimals.pop_back();
    }
    text = text.substr(0, point);
    if (!decimals.empty()) text += "." + decimals;
    if (text == " ") text = " 0";
    if (text == "-") text = "-0";
  }
  if (x < 0) text[0] = '-';
  return text;
}

std::string NumberTextWithoutSignPlace(double x) {
  std::string text = DoubleToText(x);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string FormatNumber(double x, std::string_view mask) {
  if (mask.empty()) return "";
  if (!std::isfinite(x)) return std::string(mask);  // no value to show: as an overflow

  const std::size_t maskPoint = mask.find('.');
  const std::string_view integerMask = mask.substr(0, maskPoint);
  const std::string_view fractionMask =
      maskPoint == std::string_view::npos ? std::string_view() : mask.substr(maskPoint + 1);
  const auto places = std::count(fractionMask.begin(), fractionMask.end(), '#');

  const bool negative = x < 0;
  const double half = 0.5 / std::pow(10.0, static_cast<double>(places));
  const std::string text = DoubleToText(negative ? x - half : x + half);
  const std::size_t textPoint = text.find('.');

  // Fraction digits, beyond the text's five taken as zeros.
  std::string fractionDigits =
      textPoint == std::string::npos ? std::string() : text.substr(textPoint + 1, 5);
  fractionDigits.resize(std::max<std::size_t>(5, static_cast<std::size_t>(places)), '0');

  // Integer digits with their sign, blanks dropped.
  std::string digits;
  for (char c : text.substr(0, textPoint)) {
    if (c != ' ') digits += c;
  }
  if (digits.empty()) digits = "0";
  if (digits == "-") digits = "-0";

  // The integer mask is filled from the right; a "-" takes the place it reaches, whatever the
  // mask holds there; other characters stand only where digits remain to their left.
  std::string result(integerMask.size(), ' ');
  std::size_t left = digits.size();  // digits [0, left) not yet placed
  for (std::size_t i = integerMask.size(); i-- > 0;) {
    if (left == 0) break;
    if (integerMask[i] == '#' || digits[left - 1] == '-') {
      result[i] = digits[--left];
    } else {
      result[i] = integerMask[i];
    }
  }

  if (maskPoint != std::string_view::npos) {
    result += '.';
    std::size_t next = 0;
    for (char c : fractionMask) result += c == '#' ? fractionDigits[next++] : c;
  }

  const bool overflow = left > 0 || (result[0] != ' ' && result[0] != '-') ||
                        (negative && result.find('-') == std::string::npos);
  return overflow ? std::string(mask) : result;
}

std::string FitNumber(double x, std::string_view mask) {
  const std::string laid = FormatNumber(x, mask);
  // FormatNumber gives the mask itself only when the figure does not fit: its results hold no
  // "#".
  if (laid != mask || mask.find_first_not_of("#. ") != std::string_view::npos) return laid;
  const std::size_t point = mask.find('.');
  const int width = static_cast<int>(mask.size());
  const int places = point == std::string_view::npos
                         ? 0
                         : static_cast<int>(std::count(mask.begin() + point, mask.end(), '#'));
  const bool positive = !(x < 0);
  // The figure laid into a trial mask of the mask's width with `decimals` decimals - for a
  // positive amount one place more in front, which FormatNumber keeps blank for a sign it does
  // not need and which is dropped again - or empty when it does not fit (FormatNumber gives the
  // trial mask back).
  auto laidWith = [&](int decimals) -> std::string {
    const int integerPlaces = width - (decimals > 0 ? decimals + 1 : 0) + (positive ? 1 : 0);
    if (integerPlaces < 1) return {};
    std::string trial(static_cast<std::size_t>(integerPlaces), '#');
    if (decimals > 0) trial += "." + std::string(static_cast<std::size_t>(decimals), '#');
    const std::string text = FormatNumber(x, trial);
    if (text == trial) return {};
    return positive ? text.substr(1) : text;
  };
  return frame::FitWithFewerDecimals(width, places, laidWith).value_or(std::string(mask));
}

std::optional<std::string> FitNumberText(double value, int length) {
  if (!std::isfinite(value) || length < 1) return std::nullopt;
  const std::string candidate = NumberTextWithoutSignPlace(value);
  if (static_cast<int>(candidate.size()) <= length) return candidate;
  const std::size_t point = candidate.find('.');
  if (point == std::string::npos) return std::nullopt;
  // Fewer decimals, one at a time; the whole part decides whether it can fit at all.
  const int decimals = static_cast<int>(candidate.size() - point - 1);
  return frame::FitWithFewerDecimals(length, decimals - 1, [value](int fewer) {
    return NumberTextWithoutSignPlace(frame::RoundTo(value, std::pow(10.0, fewer)));
  });
}

}  // namespace so::lib
