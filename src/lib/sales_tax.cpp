#include "lib/sales_tax.h"

#include <cmath>

#include "frame/formulas.h"
#include "records/tax_records.h"

namespace so::lib {
namespace {

using records::TaxBracketTable;
using records::TaxLevel;

constexpr double kCents = 100;
// A rate below this is no rate: the level charges nothing.
constexpr double kNoRate = 0.005;

bool NoBracketTable(std::string_view code) {
  return code == "  " || code == "00";
}

// An amount as whole cents. The bounds of a bracket are 4-byte reals and a fraction is an
// 8-byte one, so 0.31 is not the same number on both sides: a fraction equal to a bound would
// fall into no bracket. Both sides are compared as whole cents.
long long Cents(double amount) {
  return std::llround(frame::RoundTo(amount, kCents) * kCents);
}

// The tax of the fraction of a base (the part after the whole amount): by the rate when the
// level has no bracket table, else the amount of the first bracket that holds it.
double FractionTax(TaxFiles& files, const std::string& bracketCode, double rate, double fraction,
                   double lineSign, const TaxRules& rules) {
  if (NoBracketTable(bracketCode))
    return frame::RoundTo(rate / 100 * fraction * rules.factor, kCents);
  std::optional<std::string> table = files.ReadBracketTable(bracketCode);
  if (!table) return 0;
  const long long size = Cents(std::fabs(fraction));
  for (int n = 1; n <= TaxBracketTable::kBrackets; ++n) {
    const long long from =
        Cents(frame::GetNumber(*table, TaxBracketTable::At(n, TaxBracketTable::kFrom)));
    const long long to =
        Cents(frame::GetNumber(*table, TaxBracketTable::At(n, TaxBracketTable::kTo)));
    if (from <= size && size <= to) {
      return frame::GetNumber(*table, TaxBracketTable::At(n, TaxBracketTable::kTax)) * lineSign;
    }
  }
  return 0;
}

// The record of `code` from the cache, read through `read` the first time.
template <typename Read>
std::optional<std::string> Cached(
    std::map<std::string, std::optional<std::string>, std::less<>>& cache, std::string_view code,
    Read read) {
  auto found = cache.find(code);
  if (found == cache.end()) found = cache.emplace(std::string(code), read(code)).first;
  return found->second;
}

}  // namespace

std::optional<std::string> CachedTaxFiles::ReadTaxCode(std::string_view taxCode) {
  return Cached(taxCodes_, taxCode,
                [&](std::string_view code) { return files_.ReadTaxCode(code); });
}

std::optional<std::string> CachedTaxFiles::ReadBracketTable(std::string_view tableCode) {
  return Cached(bracketTables_, tableCode,
                [&](std::string_view code) { return files_.ReadBracketTable(code); });
}

void CachedTaxFiles::Clear() {
  taxCodes_.clear();
  bracketTables_.clear();
}

double TaxFactor(double secondAmount) {
  return 1 - secondAmount;
}

LineTax ComputeSalesTax(TaxFiles& files, std::string_view taxCode, double lineAmount,
                        const TaxRules& rules) {
  LineTax tax;
  std::optional<std::string> record = files.ReadTaxCode(taxCode);
  if (!record || static_cast<int>(record->size()) < records::SalesTax::kLength) return tax;
  tax.codeFound = true;
  tax.factor = rules.factor;
  // A returned line is taxed as the negative of the same sale: the amounts that do not come
  // from its base take its sign.
  const double lineSign = lineAmount < 0 ? -1 : 1;
  for (int k = 1; k <= records::SalesTax::kLevels; ++k) {
    if (frame::GetText(*record, TaxLevel::At(k, TaxLevel::kCode)) == "    ") continue;
    double rate = frame::GetNumber(*record, TaxLevel::At(k, TaxLevel::kRate));
    std::string bracketCode = frame::GetText(*record, TaxLevel::At(k, TaxLevel::kBracketTable));
    std::string kind = frame::GetText(*record, TaxLevel::At(k, TaxLevel::kKind));
    std::string taxed = frame::GetText(*record, TaxLevel::At(k, TaxLevel::kLevelsTaxed));
    double base = 0;
    // Every level's tax is whole cents, however the rate or the bracket amount is stored: a
    // fixed amount or a bracket amount kept as a real would otherwise carry a residue below a
    // cent into the totals, and two programs adding the same taxes in another order would
    // disagree in the last cent.
    if (kind == "$") {
      tax.level[k - 1] = frame::RoundTo(rate * lineSign, kCents);
      continue;
    } else if (kind == "%") {
      base = lineAmount;
    } else if (kind == "T" || kind == "L") {
      // Only the levels before this one have their tax yet; the others add 0.
      for (int j = 1; j <= 4; ++j) {
        if (taxed[j - 1] == static_cast<char>('0' + j)) base += tax.level[j - 1];
      }
      if (kind == "T") base += lineAmount;
    } else {
      continue;
    }
    tax.base[k - 1] = base;
    // A level without a rate charges nothing, not even the cents of its bracket table.
    if (std::fabs(rate) < kNoRate) continue;
    double whole = std::trunc(base);
    double fraction = base - whole;
    tax.level[k - 1] = frame::RoundTo(rate / 100 * whole * rules.factor, kCents);
    if (std::fabs(fraction) > 0.005) {
      tax.level[k - 1] = frame::RoundTo(
          tax.level[k - 1] + FractionTax(files, bracketCode, rate, fraction, lineSign, rules),
          kCents);
    }
  }
  return tax;
}

OrderTotals ComputeOrderTotals(TaxFiles& files, double secondAmount,
                               std::span<const OrderLineAmount> lines) {
  OrderTotals totals;
  bool holdsDiscountLine = false;
  for (const OrderLineAmount& line : lines) holdsDiscountLine |= line.discountLine;
  OrderTaxFactor factor(secondAmount, holdsDiscountLine);
  TaxRules rules;
  for (const OrderLineAmount& line : lines) {
    totals.orderTotal += line.amount;
    if (line.discountLine) factor.PassDiscountLine();
    if (line.discountLine || line.untaxed) {
      totals.lineTax.emplace_back();
      continue;
    }
    rules.factor = factor.Factor();
    const LineTax tax = ComputeSalesTax(files, line.taxCode, line.amount, rules);
    totals.orderTotal += tax.Total();
    totals.taxTotal += tax.Total();
    if (std::fabs(totals.taxTotal) < 0.005) totals.taxTotal = 0;
    totals.lineTax.push_back(tax);
  }
  return totals;
}

}  // namespace so::lib
