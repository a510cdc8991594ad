// The sales tax of one order line, as every program that shows, prints or posts an order's
// money computes it: the line's tax code names up to four tax levels, each with its rate,
// kind and bracket table; a level may be charged on the taxes of the levels before it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace so::lib {

// Where the calculation reads its records. Each program reads them through its own record
// manager calls (the tax file and the defaults file it has open), keeping its own current
// file, operation and key across them.
class TaxFiles {
 public:
  virtual ~TaxFiles() = default;
  // The tax code record (ARTAX, key 0), or nothing when the code is not on file.
  virtual std::optional<std::string> ReadTaxCode(std::string_view taxCode) = 0;
  // The bracket table record (ARDEFLTS, key 3), or nothing when it is not on file.
  virtual std::optional<std::string> ReadBracketTable(std::string_view tableCode) = 0;
};

// The records of another TaxFiles, each read once until Clear: for a program that computes
// the money of the same order more than once (when it is read, and again after it is
// written), so that the second pass reads no file.
class CachedTaxFiles final : public TaxFiles {
 public:
  explicit CachedTaxFiles(TaxFiles& files) : files_(files) {}
  std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
  std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;
  void Clear();

 private:
  TaxFiles& files_;
  std::map<std::string, std::optional<std::string>, std::less<>> taxCodes_, bracketTables_;
};

// What the caller decides for the line.
struct TaxRules {
  // Multiplies every percentage tax: 1, or 1 - the order's discount fraction above its
  // discount line (OrderTaxFactor).
  double factor = 1;
};

struct LineTax {
  std::array<double, 4> level{};  // the tax of levels 1-4
  // The amount each level of kind "%", "T" or "L" was charged on (the line amount, with the
  // taxes of the levels it names): what posting accumulates for a level without a rate.
  std::array<double, 4> base{};
  bool codeFound = false;  // false: the tax code is not on file (no tax)
  double factor = 1;       // the factor the line was taxed with
  double Total() const { return level[0] + level[1] + level[2] + level[3]; }
};

// The tax of a line of `lineAmount` with the tax code `taxCode`. A returned line (an amount
// below 0) is taxed as exactly the negative of the same sale: its percentage taxes have the sign
// of their base, and its fixed amounts ("$") and bracket amounts take the line's sign. A level
// whose rate is 0 (below half a cent) charges nothing, bracket cents included; its base is still
// given (posting accrues it).
LineTax ComputeSalesTax(TaxFiles& files, std::string_view taxCode, double lineAmount,
                        const TaxRules& rules);

// The tax factor of the lines above an order's discount line from its SecondAmount, the
// fraction the discount line takes off (0.10 for ten percent): 1 - SecondAmount, so a discount
// of the whole value (1) leaves no tax and a cleared discount line (0) all of it. The lines of
// an order without a discount line are taxed in full whatever SecondAmount holds (a new order
// stores 1): OrderTaxFactor applies that.
double TaxFactor(double secondAmount);

// The running totals a caller keeps: the order total (line amounts and taxes) and the tax.
struct TaxTotals {
  double orderTotal = 0;
  double taxTotal = 0;
  void Add(const LineTax& tax) {
    orderTotal += tax.Total();
    taxTotal += tax.Total();
  }
};

// The tax factor of an order's lines, visited in the order's line order: TaxFactor of the
// order's SecondAmount for the lines above its discount line, 1 for the lines after it (the
// discount took its percentage off the value of the lines above it only), and 1 for every line
// of an order that holds no discount line.
class OrderTaxFactor {
 public:
  OrderTaxFactor(double secondAmount, bool holdsDiscountLine)
      : factor_(holdsDiscountLine ? TaxFactor(secondAmount) : 1) {}
  double Factor() const { return factor_; }
  // The discount line is met: the lines after it are taxed in full.
  void PassDiscountLine() { factor_ = 1; }

 private:
  double factor_;
};

// One line of an order as the whole-order totals see it.
struct OrderLineAmount {
  // The line's amount as the calling program reckons it (order entry: remaining quantity
  // times unit price; the discount line: minus its percentage of its base amount).
  double amount = 0;
  std::string taxCode;
  bool discountLine = false;  // its amount counts; it is not taxed
  // Its amount counts; it bears no tax: a line that only describes (IsDescriptionOnly), or
  // one whose tax order entry has taken out while its tax code is changed.
  bool untaxed = false;
};

struct OrderTotals {
  double orderTotal = 0;  // line amounts and taxes, without freight
  double taxTotal = 0;
  std::vector<LineTax> lineTax;  // each line's tax, in line order (zero for the discount line)
};

// The money of a whole order from its lines in line order: each line's amount, and the tax of
// every line but the discount line and the lines that only describe, with the factor of
// OrderTaxFactor. A tax total below half a cent after a line counts as 0. Every program that
// shows, prints, bills or posts an order's totals computes them with this pass, so that the
// same order gives the same money wherever it is seen.
OrderTotals ComputeOrderTotals(TaxFiles& files, double secondAmount,
                               std::span<const OrderLineAmount> lines);

}  // namespace so::lib
