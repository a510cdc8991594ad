/*
 * Turns stored records and the columns of an order line into a unit price and the screen's next
 * step. SpecialPriceOf and PriceTableOf decode record text into plain structs. PriceLine weighs
 * them against the order date and the line, calling ApplyPriceTable for the list price, and
 * answers with an outcome that the caller carries out. No state is kept between calls, so one line
 * can be priced repeatedly under different rules.
 */
#include "lib/pricing.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/entry_texts.h"
#include "lib/order_screens.h"
#include "platform/text/text.h"
#include "records/receivables.h"

namespace so::lib {
namespace {

// Percentage adjustments are taken to five decimals before they are added to a price.
constexpr double kPercentScale = 100000;

// Returns the change to add, not the new price: kind '%' with -10 on 19.99 gives -1.999, while '$'
// with -1 gives -1 at whatever price.
double Adjustment(char kind, double adjustment, double price) {
  if (kind == '$') return adjustment;
  return frame::RoundTo(price * adjustment / 100, kPercentScale);
}

}  // namespace

SpecialPriceEntry SpecialPriceOf(std::string_view record) {
  using records::SpecialPrice;
  // The price keeps its stored sign, because PriceLine reads a negative one as the mark of a fixed
  // price.
  return {frame::GetText(record, SpecialPrice::kStartDate),
          frame::GetText(record, SpecialPrice::kEndDate),
          frame::GetNumber(record, SpecialPrice::kPrice)};
}

PriceTableEntry PriceTableOf(std::string_view record) {
  using records::PriceTable;
  PriceTableEntry table;
  table.baseKind = frame::GetText(record, PriceTable::kBaseKind)[0];
  table.baseAdjustment = frame::GetNumber(record, PriceTable::kBaseAdjustment);
  for (int k = 0; k < kPriceBreaks; ++k) {
    // k counts from 0, so break 1 lies at kBreakStart itself. The record must reach past the last
    // break, as indexing a string_view checks no bounds.
    const int at = PriceTable::kBreakStart + PriceTable::kBreakSize * k;
    table.breaks[static_cast<std::size_t>(k)] = {frame::GetReal8(record, at),
                                                 record[static_cast<std::size_t>(at + 7)],
                                                 frame::GetReal8(record, at + 9)};
  }
  return table;
}

bool SpecialPriceInForce(const SpecialPriceEntry& special, std::string_view orderDate) {
  // MMDDYY text puts the month first, so a plain string comparison would rank 121599 after 010527.
  return frame::CompareDates(orderDate, special.startDate) >= 0 &&
         frame::CompareDates(orderDate, special.endDate) <= 0;
}

TablePrice ApplyPriceTable(double listPrice, const std::optional<PriceTableEntry>& table,
                           double quantity, double roundingFactor) {
  if (!table) return {listPrice, listPrice};
  auto rounded = [&](double price) {
    return roundingFactor > 0 ? frame::RoundTo(price, roundingFactor) : price;
  };
  // computed stays unrounded so that a percentage break works on the exact adjusted price; only
  // the returned figures are rounded.
  double computed = listPrice + Adjustment(table->baseKind, table->baseAdjustment, listPrice);
  const double basePrice = rounded(computed);
  // Counting down makes the first fit final. With breaks at 10, 50 and 100 and a quantity of 60,
  // the third is passed over, the second applies and the first is not looked at.
  for (int k = kPriceBreaks; k >= 1; --k) {
    const PriceBreak& brk = table->breaks[static_cast<std::size_t>(k - 1)];
    if (std::fabs(brk.quantity) < 0.005 || brk.quantity > quantity) continue;
    computed += Adjustment(brk.kind, brk.adjustment, computed);
    break;
  }
  return {basePrice, rounded(computed)};
}

PricingResult PriceLine(const LinePricing& line) {
  PricingResult result;
  result.nextColumn = kLineColumnQtyOrdered;
  const double linePrice = frame::NumberTextValue(line.priceColumn);

  // Starting from this high value lets the std::min below work without asking whether a special
  // price exists.
  double specialPrice = kNoSpecialPrice;
  std::optional<double> fixedPrice;
  if (line.special && SpecialPriceInForce(*line.special, line.orderDate)) {
    if (line.special->price < 0 && line.rules.fixedSpecialPrices) {
      fixedPrice = -line.special->price;
    } else {
      specialPrice = line.special->price;
    }
  }

  double price = 0;
  if (fixedPrice) {
    // A fixed price bypasses the table, the lower-price rule and the clerk's own price.
    price = *fixedPrice;
  } else {
    const double quantity = frame::NumberTextValue(line.remainingColumn);
    const TablePrice table = ApplyPriceTable(line.listPrice, line.table, quantity,
                                             line.rules.roundToFactor ? line.roundingFactor : 0);
    // The test is against the base price, since the quantity break is what repricing is meant to
    // change. It returns before the special price is compared, so a kept line ignores even a lower
    // one.
    if (line.repricing && std::fabs(linePrice - table.basePrice) > line.rules.keepDifference) {
      result.outcome = PriceOutcome::kKeepLinePrice;
      result.price = linePrice;
      result.nextColumn = kLineColumnTaxCode;
      return result;
    }
    price = std::min(specialPrice, table.computedPrice);
  }

  result.price = price;
  // Zero is tested before equality; otherwise a column already holding 0 would count as unchanged
  // and the clerk would not be sent to the price.
  if (std::fabs(price) < 0.0001) {
    result.outcome = PriceOutcome::kZeroPrice;
    result.nextColumn = kLineColumnUnitPrice;
  } else if (frame::RoundTo(price, kPercentScale) == frame::RoundTo(linePrice, kPercentScale)) {
    // The column shows its number to five decimals; a price equal to that is already there.
    result.outcome = PriceOutcome::kPriceUnchanged;
  } else {
    result.outcome = PriceOutcome::kWritePrice;
    result.takeOutFirst = !text::IsBlank(line.priceColumn);
  }
  // Set last so that it also overrides the unit price column chosen for a zero price.
  if (line.repricing) result.nextColumn = kLineColumnTaxCode;
  return result;
}

std::optional<std::string> CostColumnText(int costOption, const std::array<double, 3>& costs,
                                          int length) {
  if (costOption >= 1 && costOption <= 3) {
    return lib::EntryNumberText(costs[static_cast<std::size_t>(costOption - 1)], length);
  }
  // A negative length is raised to 0 first, as the cast would turn it into an enormous size.
  if (costOption == 4)
    return std::string(static_cast<std::size_t>(std::max(length, 0)), kBoxHorizontal);
  return std::nullopt;
}

// The result is not held at zero: 10 on hand with 12.5 committed gives -2.5.
double AvailableQuantity(const ItemQuantities& quantities) {
  return quantities.onHand + quantities.onOrder - quantities.committed - quantities.backOrdered;
}

}  // namespace so::lib
