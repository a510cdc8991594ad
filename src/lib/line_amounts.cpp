/*
 * Computes what an order line is worth and builds the description text of the discount line. That
 * text is the only store of the discount's numbers: StartDiscountLine writes the base amount,
 * SetDiscountPercentage then fills in the percentage, and ComputeExtension reads both back through
 * ReadDiscountLine. Writers and reader share the column constants below, so a change to one of
 * these moves both sides together.
 */
#include "lib/line_amounts.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/numfmt.h"
#include "lib/order_screens.h"
#include "platform/text/text.h"

namespace so::lib {
namespace {

// Extensions are always in cents, whatever the rounding factor of prices.
constexpr double kCents = kPercentBase;

constexpr std::size_t kPercentLength = 5;
constexpr std::size_t kBaseStart = 10;  // characters 11-20
constexpr std::size_t kBaseLength = 10;

// substr throws when the start lies past the end; a description that is too short gives an empty
// part instead.
std::string_view Part(std::string_view text, std::size_t start, std::size_t length) {
  return start >= text.size() ? std::string_view() : text.substr(start, length);
}

}  // namespace

std::string DiscountAmountText(double amount) {
  std::string text = lib::DoubleToText(amount);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text += ".00";
  } else if (text.size() - point - 1 > 2) {
    // Further decimals are cut, not rounded: " 12.345" becomes " 12.34".
    text.resize(point + 3);
  } else if (text.size() - point - 1 == 1) {
    text += "0";
  }
  return text;
}

double ComputeExtension(const LineAmountTexts& line, int lineSign) {
  if (lib::IsDiscountLine(line.itemKey)) {
    const DiscountLineValues discount = ReadDiscountLine(line.description);
    // Rounded before the sign is applied, so adding a discount and taking it out cancel to the
    // cent: 33.33 percent of 100.01 is 33.333333, hence 33.33 either way.
    const double off = frame::RoundTo(discount.percentage * discount.baseAmount / 100, kCents);
    return frame::RoundTo(lineSign * off * -1, kCents);
  }
  return frame::RoundTo(
      frame::NumberTextValue(line.qtyRemaining) * frame::NumberTextValue(line.unitPrice) * lineSign,
      kCents);
}

DiscountLineValues ReadDiscountLine(std::string_view description) {
  return {frame::NumberTextValue(Part(description, 0, kPercentLength)),
          frame::NumberTextValue(Part(description, kBaseStart, kBaseLength))};
}

double DiscountBase(std::span<const double> lineValues) {
  double sum = 0;
  for (double value : lineValues) sum += value;
  return frame::RoundTo(sum, kCents);
}

DiscountStep StartDiscountLine(double baseAmount) {
  DiscountStep step;
  // The sign position of a positive base falls on the blank after "ON" (character 10).
  const std::string text =
      std::isfinite(baseAmount) ? text::Trim(DiscountAmountText(baseAmount)) : "";
  // A base that is not finite arrives here as empty text and is refused too. 10000000 needs eleven
  // characters with its decimals and no longer fits.
  if (text.empty() || text.size() > kBaseLength) {
    step.refusal = kDiscountBaseTooLarge;
    return step;
  }
  step.description = std::string(kPercentOnText);
  // Right-aligned in the base columns: "150.00" has 6 characters and goes in at offset 14, ending
  // in character 20.
  step.description.replace(kBaseStart + kBaseLength - text.size(), text.size(), text);
  return step;
}

DiscountStep SetDiscountPercentage(std::string_view description, std::string_view answer) {
  DiscountStep step;
  // Cut to five characters, so the padding length below cannot go under zero; the value is judged
  // on what is stored, and "99.999" counts as 99.99.
  const std::string typed = text::Trim(answer).substr(0, kPercentLength);
  std::string percent = std::string(kPercentLength - typed.size(), ' ') + typed;
  const double value = frame::NumberTextValue(percent);
  if (std::fabs(value) < 0.005) {
    percent = " 0.00";
  } else if (value >= 100) {
    step.refusal = kDiscountNotBelow100;
    return step;
  }
  step.description = std::string(description);
  // Pads a short description so that the percentage columns exist; a longer one keeps its length.
  step.description.resize(std::max(step.description.size(), kPercentLength), ' ');
  step.description.replace(0, kPercentLength, percent);
  return step;
}

}  // namespace so::lib
