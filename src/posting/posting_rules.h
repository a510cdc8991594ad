// The rules invoice posting applies, apart from the records it reads and writes: the aging
// bucket and the terms of an invoice, the commission of its open item, the revenue by ledger
// account, the dates of a recurring order's next cycle, the back order count, the texts it
// writes into order lines, and the relief of an item's committed quantity and cost layers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace so::posting {

// Quantities and amounts closer to each other than this are the same.
inline constexpr double kTolerance = 0.005;

// ----- Texts written into records.

// The number text form of the records: a sign position (blank or "-"), the digits, at most
// five decimals without trailing zeros (" 0" for zero).
std::string NumberText(double value);
// A quantity as an order line keeps it: the number text without its sign position, with
// fewer decimals when it would not fit in `width` (a quantity is never cut).
std::string QuantityText(double value, int width);

// The back order count after one more back order: the value of the stored text + 1, written
// over the first characters of the field (a blank count becomes "1").
std::string NextBackOrderNumber(std::string_view stored);

// ----- Receivables.

// The aging bucket of an invoice on a customer's balance: the position of the balance field it
// goes to (24 current, 32, 40, 48 over the first, second and third age limit), by the days from
// the due date to the balance record's aging date. A date that is not valid ages nothing.
int AgingBucketPosition(std::string_view agingDate, std::string_view dueDate,
                        const std::array<int, 3>& ageLimits);

// Negative terms days: due at the end of the month, or of the next month when the invoice day
// plus the days passes the end of this one. The day count from the invoice date to that day.
int TermsToMonthEnd(std::string_view invoiceDate, int termsDays);

// The commission of an invoice from the order's commission override text, in cents: "NC" none
// (a mark of 0.000005, the one amount not in cents), a number, or a percentage ("5%") of the
// sales less discounts.
double Commission(std::string_view overrideText, double salesAmount, double discountTotal);

// The revenue of an invoice by ledger account, in the order the accounts are first met.
class RevenueTable {
 public:
  void Add(std::string_view account, double amount);
  const std::vector<std::pair<std::string, double>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, double>> entries_;
};

// ----- Recurring orders.

// The cycle number of a recurring entry's cycle letter: 1-5 for "A"-"E", 0 for anything else
// (which is taken as cycle A).
int CycleNumber(std::string_view letter);

// The date of the next cycle: A the date plus `interval` days; B day `interval` of the next
// month (its last day when the month is shorter); C the last day of the next month; D the 15th
// after the 1st, else the 1st of the next month; E the month's last day after the 15th, else
// the 15th of the next month. A blank, "000000" or invalid date stays as it is.
std::string NextRecurringDate(std::string_view mmddyy, int cycle, int interval);

// ----- Inventory.

// The committed quantity a line relieves: what it ships, but no more than was open on it when
// it ships more than remained (`remainingAfter` below 0), times the quantity per kit for a
// kit's component.
double CommittedRelief(double shipped, double remainingAfter, double perKit = 1);
// The committed quantity after the relief: never below 0.
double CommittedAfterRelief(double committed, double relief);

// One cost layer of an item at a location: its receipt date (as the layer file keeps it),
// quantity and unit cost.
struct Layer {
  std::string receipt;
  double quantity = 0;
  double unitCost = 0;
};

// The layers of one item at one location, oldest first, as costing consumes them.
class CostLayers {
 public:
  virtual ~CostLayers() = default;
  // The oldest (or newest) layer left; nothing when there is none.
  virtual std::optional<Layer> Next(bool newestFirst) = 0;
  // The layer Next gave is used up (deleted), or keeps `quantityLeft`.
  virtual void UseUp() = 0;
  virtual void Shorten(double quantityLeft) = 0;
};

// A portion of a shipped quantity at one unit cost: from a layer (with its receipt date), or at
// the average cost for want of one.
struct CostedPortion {
  double quantity = 0;
  double unitCost = 0;
  std::string receipt;  // empty: not from a layer
  bool fromLayer = false;
};

struct LayerCosting {
  double lineCost = 0;  // the plain products, not rounded
  std::vector<CostedPortion> portions;
};

// Costs a shipped quantity from the layers, newest or oldest first. A layer is used up when
// less than kTolerance of it would be left; a layer holding nothing is dropped uncosted; a
// negative layer is left alone, as is every layer for a return (a negative quantity), and what
// the layers do not cover is costed at the average cost.
LayerCosting CostByLayers(CostLayers& layers, bool newestFirst, double shipped, double averageCost);

}  // namespace so::posting
