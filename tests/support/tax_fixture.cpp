/*
 * Builds sales tax records through their layouts and serves them from memory, so that tax
 * computation can be tested without data files. The two record builders turn short lists into full
 * records; the in-memory files store those under padded codes and count each read.
 */
#include "tax_fixture.h"

#include "frame/record_layout.h"
#include "platform/text/text.h"
#include "records/tax_records.h"

namespace so::testing {
namespace {

using records::SalesTax;
using records::TaxBracketTable;
using records::TaxLevel;

}  // namespace

std::string TaxCodeRecord(std::string_view code, std::initializer_list<TaxLevelSpec> levels) {
  std::string record = SalesTax::kLayout.BlankRecord();
  frame::PutText(record, SalesTax::kTaxCode, code);
  // Levels are numbered from 1 and filled in list order. Nothing here limits the count, so the
  // list must not exceed the levels a record has.
  int k = 1;
  for (const TaxLevelSpec& level : levels) {
    frame::PutText(record, TaxLevel::At(k, TaxLevel::kCode), level.code);
    frame::PutNumber(record, TaxLevel::At(k, TaxLevel::kRate), level.rate);
    frame::PutText(record, TaxLevel::At(k, TaxLevel::kBracketTable), level.brackets);
    frame::PutText(record, TaxLevel::At(k, TaxLevel::kKind), level.kind);
    frame::PutText(record, TaxLevel::At(k, TaxLevel::kLevelsTaxed), level.taxed);
    ++k;
  }
  return record;
}

std::string BracketTableRecord(std::string_view code,
                               std::initializer_list<TaxBracketSpec> brackets) {
  std::string record = TaxBracketTable::kLayout.BlankRecord();
  frame::PutText(record, TaxBracketTable::kBracketCode, code);
  for (int n = 1; n <= TaxBracketTable::kBrackets; ++n) {
    TaxBracketSpec bracket{0, 0, 0};
    // Unlike the levels, brackets are bounded by the table: missing ones are written as zeros and
    // surplus ones are ignored.
    if (n <= static_cast<int>(brackets.size())) bracket = brackets.begin()[n - 1];
    frame::PutNumber(record, TaxBracketTable::At(n, TaxBracketTable::kFrom), bracket.from);
    frame::PutNumber(record, TaxBracketTable::At(n, TaxBracketTable::kTo), bracket.to);
    frame::PutNumber(record, TaxBracketTable::At(n, TaxBracketTable::kTax), bracket.tax);
  }
  return record;
}

void MemoryTaxFiles::AddCode(std::string_view code, std::initializer_list<TaxLevelSpec> levels) {
  // The code is padded the same way on storing and on reading, so "NY" and "NY  " find the same
  // record. Adding a code again replaces its record.
  codes_[text::Padded(code, 4)] = TaxCodeRecord(code, levels);
}

void MemoryTaxFiles::AddBrackets(std::string_view code,
                                 std::initializer_list<TaxBracketSpec> brackets) {
  brackets_[text::Padded(code, 2)] = BracketTableRecord(code, brackets);
}

std::optional<std::string> MemoryTaxFiles::ReadTaxCode(std::string_view code) {
  // Counted before the look-up, so a code that is not found counts as a read too.
  ++reads_;
  auto it = codes_.find(text::Padded(code, 4));
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> MemoryTaxFiles::ReadBracketTable(std::string_view code) {
  ++reads_;
  auto it = brackets_.find(text::Padded(code, 2));
  if (it == brackets_.end()) return std::nullopt;
  return it->second;
}

}  // namespace so::testing
