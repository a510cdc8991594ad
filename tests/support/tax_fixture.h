// Tax codes and bracket tables for the tests of whatever computes sales tax: records built
// through their layouts, and a TaxFiles that reads them from memory.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sales_tax.h"

namespace so::testing {

// One level of a tax code: its code (blank: not in use), rate, bracket table code, kind and
// the levels it taxes.
struct TaxLevelSpec {
  const char* code;
  double rate;
  const char* brackets;
  const char* kind;
  const char* taxed;
};

// A tax code record (ARTAX) with its levels from level 1 on.
std::string TaxCodeRecord(std::string_view code, std::initializer_list<TaxLevelSpec> levels);

// One bracket of a table: from, to, tax amount.
struct TaxBracketSpec {
  double from, to, tax;
};
// A bracket table record (ARDEFLTS) with its brackets from bracket 1 on, the rest zero.
std::string BracketTableRecord(std::string_view code,
                               std::initializer_list<TaxBracketSpec> brackets);

class MemoryTaxFiles : public lib::TaxFiles {
 public:
  void AddCode(std::string_view code, std::initializer_list<TaxLevelSpec> levels);
  void AddBrackets(std::string_view code, std::initializer_list<TaxBracketSpec> brackets);
  std::optional<std::string> ReadTaxCode(std::string_view code) override;
  std::optional<std::string> ReadBracketTable(std::string_view code) override;
  int Reads() const { return reads_; }

 private:
  std::map<std::string, std::string, std::less<>> codes_, brackets_;
  int reads_ = 0;
};

}  // namespace so::testing
