// The price of an order line and the quantity available of its item.
//
// A line's price comes from three sources, in this order: a special price of the item for the
// order's location and customer class, when the order date lies in its dates; a negative special
// price is a fixed price that nothing else changes. Otherwise the item location's list price,
// adjusted by the price table of the customer class and the item's price code (a base adjustment
// and at most one quantity break), rounded by the order-entry rounding factor; the lower of that
// and a special price wins. When the line is priced again for its quantity, a price the clerk
// typed over the computed one is kept.
//
// The program reads the records; these functions take the values the rules need.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

// The columns of an order line on the line-item screen.
inline constexpr int kLineColumnItemKey = 1;
inline constexpr int kLineColumnDescription = 2;
inline constexpr int kLineColumnUnitPrice = 3;
inline constexpr int kLineColumnQtyOrdered = 4;
inline constexpr int kLineColumnQtyRemaining = 5;
inline constexpr int kLineColumnTaxCode = 6;
inline constexpr int kLineColumnAccountPart1 = 7;
inline constexpr int kLineColumnAccountPart2 = 8;
inline constexpr int kLineColumnCost = 9;

// The special price record of an item, location and customer class.
struct SpecialPriceEntry {
  std::string startDate;  // MMDDYY
  std::string endDate;    // MMDDYY
  double price = 0;       // negative: a fixed price of its absolute value
};

inline constexpr int kPriceBreaks = 10;

struct PriceBreak {
  double quantity = 0;  // below 0.005 in absolute value: the break is empty
  char kind = ' ';      // '$' an amount, anything else a percentage
  double adjustment = 0;
};

// The price table record of a customer class and price code.
struct PriceTableEntry {
  char baseKind = ' ';  // '$' an amount, anything else a percentage
  double baseAdjustment = 0;
  std::array<PriceBreak, kPriceBreaks> breaks{};  // break k at index k - 1
};

// The entries as the special price (ARSPECL) and price table (ARPRICE) records hold them.
SpecialPriceEntry SpecialPriceOf(std::string_view record);
PriceTableEntry PriceTableOf(std::string_view record);

// The special price that stands for "no special price": above every real price.
inline constexpr double kNoSpecialPrice = 99999999;

// True when the order date lies within the special price's dates, both ends included (dates
// compared in calendar order, whatever their century).
bool SpecialPriceInForce(const SpecialPriceEntry& special, std::string_view orderDate);

struct TablePrice {
  double basePrice = 0;      // the list price with the base adjustment, rounded
  double computedPrice = 0;  // the base-adjusted price with the quantity break, rounded
};

// The list price through the price table: no table leaves both prices at the list price
// (unrounded). A percentage is taken to five decimals before it is added; the one break that
// applies is the highest-numbered non-empty break whose quantity is not above `quantity`.
// A rounding factor above 0 rounds both prices by it (100 rounds to cents); 0 leaves them as
// computed.
TablePrice ApplyPriceTable(double listPrice, const std::optional<PriceTableEntry>& table,
                           double quantity, double roundingFactor);

// Where the programs that price a line differ.
struct PricingRules {
  // A negative special price is a fixed price of its absolute value that bypasses every
  // other rule; false: it is compared as stored, like any other special price.
  bool fixedSpecialPrices = true;
  // The base and computed prices are rounded by the rounding factor.
  bool roundToFactor = true;
  // Repricing keeps a line price that lies further than this from the base price.
  double keepDifference = 0.0001;
};
// Order entry's line prices.
inline constexpr PricingRules kOrderEntryPricing{};
// The line change program's: special prices as stored, no rounding factor, and a line price
// kept when it differs from the base price by more than half a cent.
inline constexpr PricingRules kLineChangePricing{false, false, 0.005};

struct LinePricing {
  double listPrice = 0;
  std::optional<SpecialPriceEntry> special;  // nothing: not on file
  std::optional<PriceTableEntry> table;      // nothing: not on file
  std::string orderDate;                     // MMDDYY
  std::string priceColumn;                   // the line's unit price column as it stands
  // The quantity the breaks see: order entry's remaining-quantity column (the line change
  // program's change of the ordered quantity).
  std::string remainingColumn;
  double roundingFactor = 100;
  bool repricing = false;  // the line is priced again for the quantity just entered
  PricingRules rules = kOrderEntryPricing;
};

enum class PriceOutcome {
  // Write `price` into the price column: first take the line's amounts out of the totals when
  // `takeOutFirst`, then add them again; then fill the cost column.
  kWritePrice,
  // The price column already holds `price`: the totals stay as they are; the cost column is
  // filled all the same, since the line may now hold another item of the same price.
  kPriceUnchanged,
  // The price is 0: the price column is left as it is for the clerk to type; the cost column is
  // filled.
  kZeroPrice,
  // Repricing a line whose price the clerk changed from the base price: the line keeps it.
  kKeepLinePrice,
};

struct PricingResult {
  PriceOutcome outcome = PriceOutcome::kWritePrice;
  double price = 0;           // the price found (kKeepLinePrice: the line's own price)
  bool takeOutFirst = false;  // kWritePrice: the price column was not blank
  int nextColumn = kLineColumnQtyOrdered;

  // Every outcome but kKeepLinePrice gives the line the cost of its item.
  bool FillsCostColumn() const { return outcome != PriceOutcome::kKeepLinePrice; }
};

PricingResult PriceLine(const LinePricing& line);

// The cost column of a priced line by the cost column option: 1, 2, 3 the cost A, L or S as a
// field's number text; 4 a rule of horizontal line characters. Nothing for option 0 (no cost
// column) or another value, and when the cost does not fit the column.
std::optional<std::string> CostColumnText(int costOption, const std::array<double, 3>& costs,
                                          int length);

// The quantities of an item at a location.
struct ItemQuantities {
  double onHand = 0;
  double onOrder = 0;
  double committed = 0;
  double backOrdered = 0;
};

// On hand and on order, less what is committed and back-ordered (the open orders are taken off
// by the caller, lib/open_orders.h).
double AvailableQuantity(const ItemQuantities& quantities);

}  // namespace so::lib
