/*
 * Turns the control record and the invoice entries of a print run into 82-byte records and back,
 * and reads a whole run while judging whether it is complete. Pack starts from a blank record and
 * puts the fields in; Unpack first brings the bytes to 82 and then takes the fields out.
 * PostingFile adds the record numbers and passes the bytes through its two callbacks. ReadRun
 * joins these steps: the declared count and the file size limit how many entries are read, and
 * IsEntry decides which are kept.
 */
#include "records/posting_file.h"

#include <algorithm>

#include "frame/codec.h"

namespace so::records {
namespace {

using Control = InvoicePostingControl;
using Entry = InvoicePostingEntry;

// A position field's four bytes; anything shorter than a position reads as no record.
std::string Position(std::string_view position) {
  if (position.size() < kPositionLength) return std::string(kNoPosition);
  return std::string(position.substr(0, kPositionLength));
}

}  // namespace

bool IsNoPosition(std::string_view position) {
  // A string shorter than four bytes never matches here, although Entry::Pack writes such a
  // position as the marker.
  return position.substr(0, kPositionLength) == kNoPosition;
}

std::string Control::Pack() const {
  std::string record = kLayout.BlankRecord();
  frame::PutNumber(record, kInvoiceCount, invoiceCount);
  frame::PutText(record, kPrintRunDate, printRunDate);
  frame::PutText(record, kCreateMissingItems, createMissingItems);
  frame::PutText(record, kNewItemPriceCode, newItemPriceCode);
  return record;
}

Control Control::Unpack(std::string_view record) {
  std::string full(record);
  // Filling up with blanks makes the fixed positions below exist in a short record. A record of no
  // bytes gives a count of 8224, two blanks (hex 20 20) read as an integer.
  full.resize(kPostingRecordLength, ' ');
  Control control;
  control.invoiceCount = frame::GetInt2(full, kInvoiceCount.position);
  control.printRunDate = frame::GetText(full, kPrintRunDate);
  control.createMissingItems = frame::GetText(full, kCreateMissingItems);
  control.newItemPriceCode = frame::GetText(full, kNewItemPriceCode);
  return control;
}

std::string Entry::Pack() const {
  std::string record = kLayout.BlankRecord();
  frame::PutText(record, kEntryFlag, entryFlag);
  frame::PutText(record, kInvoiceNumber, invoiceNumber);
  frame::PutText(record, kHeaderPosition, Position(headerPosition));
  frame::PutText(record, kCustomerKey, customerKey);
  frame::PutText(record, kSalespersonPosition, Position(salespersonPosition));
  frame::PutText(record, kTerritoryPosition, Position(territoryPosition));
  frame::PutInt2(record, kTermsDays.position, termsDays);
  frame::PutNumber(record, kInvoiceTotal, invoiceTotal);
  frame::PutNumber(record, kInvoiceTaxTotal, invoiceTaxTotal);
  frame::PutText(record, kOrderNumber, orderNumber);
  return record;
}

Entry Entry::Unpack(std::string_view record) {
  std::string full(record);
  full.resize(kPostingRecordLength, ' ');
  Entry entry;
  entry.entryFlag = frame::GetText(full, kEntryFlag);
  entry.invoiceNumber = frame::GetText(full, kInvoiceNumber);
  entry.headerPosition = frame::GetText(full, kHeaderPosition);
  entry.customerKey = frame::GetText(full, kCustomerKey);
  entry.salespersonPosition = frame::GetText(full, kSalespersonPosition);
  entry.territoryPosition = frame::GetText(full, kTerritoryPosition);
  entry.termsDays = frame::GetInt2(full, kTermsDays.position);
  entry.invoiceTotal = frame::GetReal8(full, kInvoiceTotal.position);
  entry.invoiceTaxTotal = frame::GetReal8(full, kInvoiceTaxTotal.position);
  entry.orderNumber = frame::GetText(full, kOrderNumber);
  return entry;
}

bool Entry::IsEntry() const {
  // The length is tested too, because all_of is true for an empty string. A blank record fails
  // here even though its blank flag would pass.
  const bool digits = invoiceNumber.size() == static_cast<std::size_t>(kInvoiceNumber.length) &&
                      std::all_of(invoiceNumber.begin(), invoiceNumber.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
  return digits && (entryFlag == " " || entryFlag == "P");
}

Control PostingFile::ReadControl() const {
  return Control::Unpack(read_(1));
}

void PostingFile::WriteControl(const Control& control) {
  write_(1, control.Pack());
}

// Nothing checks n: 0 would read the control record as an entry.
Entry PostingFile::ReadEntry(int n) const {
  return Entry::Unpack(read_(n + 1));
}

// An n of 0 would overwrite the control record.
void PostingFile::WriteEntry(int n, const Entry& entry) {
  write_(n + 1, entry.Pack());
}

PostingRun PostingFile::ReadRun(long fileSize) const {
  PostingRun run;
  if (fileSize <= 0) return run;
  run.control = ReadControl();
  run.declared = run.control.invoiceCount;
  // Records past the last whole one are cut: what they hold is not what was written.
  const long wholeEntries = std::max(0L, fileSize / kPostingRecordLength - 1);
  // A file of 410 bytes has 5 records, so 4 entries: a count of 6 reads 4 and marks the run
  // damaged, a count of 3 reads 3 and ignores the last record. A negative count reads none.
  const int within = static_cast<int>(std::min<long>(std::max(run.declared, 0), wholeEntries));
  run.damaged = fileSize < kPostingRecordLength || run.declared < 0 || within < run.declared;
  for (int n = 1; n <= within; ++n) {
    Entry entry = ReadEntry(n);
    if (entry.IsEntry()) {
      // The entry keeps its own n, so a rejected record leaves a gap in the numbers instead of
      // shifting the later ones.
      run.entries.push_back({n, std::move(entry)});
    } else {
      run.damaged = true;
    }
  }
  return run;
}

}  // namespace so::records
