// The money of one order line: its extension, and the discount line that takes a percentage off
// the lines above it.
//
// The discount line is an order line whose item key is the discount item key
// (lib::IsDiscountLine); its description holds the percentage in characters 1-5 and the base
// amount (the value of the lines above it) in characters 11-20, between them the text "% ON".
// Its unit price, quantities, tax code and account are blank.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lib/order_money.h"

namespace so::lib {

// The columns of a line that its extension is computed from, as the line holds them.
struct LineAmountTexts {
  std::string_view itemKey;
  std::string_view description;
  std::string_view unitPrice;
  std::string_view qtyRemaining;
};

// The extension of a line times the line sign (+1 adds the line to the totals, -1 takes it
// out), in cents: remaining quantity times unit price (blank columns read 0); for the discount
// line, minus the percentage of its base amount.
double ComputeExtension(const LineAmountTexts& line, int lineSign);

struct DiscountLineValues {
  double percentage = 0;  // 10 for ten percent
  double baseAmount = 0;
};
// The percentage and base amount a discount line's description holds.
DiscountLineValues ReadDiscountLine(std::string_view description);

// An amount as the discount line holds it: the number text with its sign position and
// exactly two decimals (1234.5 gives " 1234.50", -3 gives "-3.00").
std::string DiscountAmountText(double amount);

// The base of a new discount line: the sum of the values (remaining quantity times unit price,
// in cents) of the lines above it, in cents.
double DiscountBase(std::span<const double> lineValues);

// Refusals of a discount line, with the reason shown to the clerk.
inline constexpr std::string_view kDiscountBaseTooLarge = "BASE AMOUNT TOO LARGE FOR A DISCOUNT";
inline constexpr std::string_view kDiscountNotBelow100 = "DISCOUNT MUST BE BELOW 100 PERCENT";
inline constexpr std::string_view kDiscountLineTwice = "AN ORDER HOLDS ONE DISCOUNT LINE ONLY";

// One step of making the discount line: the description so far, or why it is refused (the
// discount line is then not made).
struct DiscountStep {
  std::string description;  // the 20 characters of the line's description
  std::string refusal;      // empty: accepted
  bool Refused() const { return !refusal.empty(); }
};

// The description of a new discount line before its percentage is asked: "     % ON" and the
// base amount with two decimals, ending in character 20. Refused when the base needs more than
// the ten characters 11-20.
DiscountStep StartDiscountLine(double baseAmount);

// The percentage answer put into characters 1-5 of the description: right-aligned with leading
// blanks; a value below 0.005 in absolute value becomes " 0.00". Refused at 100 percent or more,
// which would take the whole value or more off the order.
DiscountStep SetDiscountPercentage(std::string_view description, std::string_view answer);

}  // namespace so::lib
