// The record manager calls of an invoice's unit. A write that does not happen - a key that
// exists already, any status but 0 - gives the whole invoice up: the unit writes nothing, and
// the invoice is listed with the file that refused it.
#include "frame/record_layout.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/entry_files.h"

namespace so::posting {
int InvoicePosting::Read(int slot, int operation, std::string key, int keyNumber, bool lock) {
  return BtrieveCall(slot, operation + (lock ? recman::kNoWaitLock : 0), key, keyNumber);
}

void InvoicePosting::Insert(int slot, std::string record) {
  Buffer(slot) = Fit(slot, std::move(record));
  Write(slot, recman::kInsert, "NOT WRITTEN TO ");
}

void InvoicePosting::Update(int slot) {
  Write(slot, recman::kUpdate, "NOT WRITTEN TO ");
}

void InvoicePosting::Delete(int slot) {
  Write(slot, recman::kDelete, "NOT DELETED FROM ");
}

void InvoicePosting::Write(int slot, int operation, const std::string& refusal) {
  std::string key;
  const int status = BtrieveCall(slot, operation, key, 0);
  if (status == recman::kDuplicateKey) {
    throw NotPosted{"ALREADY IN " + text::TrimRight(common_.FileName[slot])};
  }
  if (status != recman::kSuccess) {
    throw NotPosted{refusal + text::TrimRight(common_.FileName[slot]) + ", STATUS " +
                    std::to_string(status)};
  }
}

void InvoicePosting::Store(int slot, std::string record, bool found) {
  if (!found) {
    Insert(slot, std::move(record));
    return;
  }
  Buffer(slot) = Fit(slot, std::move(record));
  Update(slot);
}

std::string InvoicePosting::Fit(int slot, std::string record) const {
  record.resize(static_cast<std::size_t>(common_.RecLen[slot]), ' ');
  return record;
}

// ----- The tax files of a unit.

std::optional<std::string> InvoicePosting::UnitTaxFiles::ReadTaxCode(std::string_view taxCode) {
  std::string code(taxCode);
  code.resize(records::SalesTax::kTaxCode.length, ' ');
  auto found = codes_.find(code);
  if (found != codes_.end()) return found->second;
  // A blank code (a line without tax) names no tax record: nothing to read.
  if (IsBlank(code)) return std::nullopt;
  std::optional<std::string> record;
  codeAtSlot_.clear();
  if (posting_.Read(slots::kTaxes, recman::kGetEqual, code, 0, true) == recman::kSuccess) {
    record = posting_.Buffer(slots::kTaxes);
    codeAtSlot_ = code;
  }
  codes_.emplace(code, record);
  return record;
}

std::optional<std::string> InvoicePosting::UnitTaxFiles::ReadBracketTable(
    std::string_view tableCode) {
  const std::string code(tableCode);
  auto found = tables_.find(code);
  if (found != tables_.end()) return found->second;
  std::optional<std::string> record;
  if (posting_.Read(slots::kDefaults, recman::kGetEqual, code, 3) == recman::kSuccess) {
    record = posting_.Buffer(slots::kDefaults);
  }
  tables_.emplace(code, record);
  return record;
}

void InvoicePosting::UnitTaxFiles::Clear() {
  codes_.clear();
  codeAtSlot_.clear();
}

}  // namespace so::posting
