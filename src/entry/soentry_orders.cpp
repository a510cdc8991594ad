// Loading an order into the edit buffer and the line work file, and saving it back: the header
// and every line in one atomic unit, with a new order's number taken from "R9" before it.
#include <cmath>
#include <vector>

#include "entry/order_number.h"
#include "entry/soentry.h"
#include "entry/sostart.h"
#include "frame/codec.h"
#include "lib/key_text.h"
#include "lib/line_amounts.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/order_records.h"

namespace so::entry {
namespace {

using records::EntryWorkLine;
using records::OrderHeader;
using records::OrderLine;

constexpr std::string_view kConflictMessage =
    "UPDATE CONFLICT - Must Re-Inquire & Update                   <Enter>=Continue";

// An order line as the file holds it: its record length, whatever the buffer's.
std::string StoredLine(std::string line) {
  line.resize(OrderLine::kLength, ' ');
  return line;
}

}  // namespace

// ----- The line work file: one 128-character row per record, the second item key included.

// The program keeps a copy of what it read and wrote: a row is read from the file once and
// written only when it changed.
std::string OrderEntry::ReadWorkLine(int record) {
  const std::size_t at = static_cast<std::size_t>(record);
  if (at < workLines_.size() && workLines_[at]) return *workLines_[at];
  std::string row = Trap([&] { return st_.Random(kSlotWorkLines).Read(record); });
  row.resize(lib::kLineBufferLength, ' ');
  if (workLines_.size() <= at) workLines_.resize(at + 1);
  workLines_[at] = row;
  return row;
}

void OrderEntry::WriteWorkLine(int record, const std::string& row) {
  const std::size_t at = static_cast<std::size_t>(record);
  std::string text = row;
  text.resize(lib::kLineBufferLength, ' ');
  if (at < workLines_.size() && workLines_[at] == text) return;
  Trap([&] { st_.Random(kSlotWorkLines).Write(record, text); });
  if (workLines_.size() <= at) workLines_.resize(at + 1);
  workLines_[at] = std::move(text);
}

void OrderEntry::BlankWorkFile() {
  const std::string blank(lib::kLineBufferLength, ' ');
  for (int record = 1; record <= WorkRecords(); ++record) WriteWorkLine(record, blank);
}

// ----- Loading.

void OrderEntry::LoadOrder() {
  const std::string record = common_.FileBuffer[kSlotHeaders];
  std::string& header = E().EditBuffer[1];
  header.resize(records::HeaderEditBuffer::kLength, ' ');
  records::PutHeaderBufferText(header, OrderHeader::kScreenPart,
                               frame::GetText(record, OrderHeader::kScreenPart));
  freight_ = frame::GetNumber(record, OrderHeader::kFreight);
  secondAmount_ = frame::GetNumber(record, OrderHeader::kSecondAmount);
  creditCheckFlag_ = 1;
  invoiceBlock_ =
      record.substr(OrderHeader::kInvoiceBlockPosition - 1, OrderHeader::kInvoiceBlockLength);
  loadedHeader_ = record;
  std::string key;
  BtrieveCall(kSlotHeaders, recman::kGetPosition, key, readKeyNumber_);
  savedPosition_ = common_.FileBuffer[kSlotHeaders].substr(0, recman::kPositionLength);
  linesOnScreenAreOrders_ = true;
  common_.FileBuffer[kSlotHeaders] = record;

  discountRow_ = 0;
  discountPage_ = 0;
  E().CurrentPage[2] = 1;
  ForgetOrderReads();
  extension_ = 0;
  commentFlag_ = 0;
  savedFirstLinePosition_.clear();
  loadedLines_.clear();

  const std::string orderNumber = frame::GetText(record, OrderHeader::kOrderNumber);
  int count = 0;
  std::string lineKey = orderNumber;
  int status = BtrieveCall(kSlotOrderLines, recman::kGetEqual, lineKey, 0);
  while (status == recman::kSuccess &&
         common_.FileBuffer[kSlotOrderLines].compare(0, 5, orderNumber) == 0) {
    ++count;
    loadedLines_.push_back(StoredLine(common_.FileBuffer[kSlotOrderLines]));
    std::string row = records::WorkLineFromOrderLine(common_.FileBuffer[kSlotOrderLines]);
    row.resize(lib::kLineBufferLength, ' ');
    if (count == 1) {
      std::string none;
      const std::string line = common_.FileBuffer[kSlotOrderLines];
      BtrieveCall(kSlotOrderLines, recman::kGetPosition, none, 0);
      savedFirstLinePosition_ =
          common_.FileBuffer[kSlotOrderLines].substr(0, recman::kPositionLength);
      common_.FileBuffer[kSlotOrderLines] = line;
    }
    WriteWorkLine(count, row);
    if (count <= kRowsPerPage) E().EditBuffer[count + 1] = row;
    if (lib::IsDiscountLine(frame::GetText(row, EntryWorkLine::kItemKey))) {
      discountRow_ = (count - 1) % kRowsPerPage + 1;
      discountPage_ = (count - 1) / kRowsPerPage + 1;
    }
    status = BtrieveCall(kSlotOrderLines, recman::kGetNext, lineKey, 0);
  }
  E().PageCount[2] = std::max(1, (count + kRowsPerPage - 1) / kRowsPerPage);
  const std::string blank(lib::kLineBufferLength, ' ');
  for (int n = count + 1; n <= WorkRecords(); ++n) {
    WriteWorkLine(n, blank);
    if (n <= kRowsPerPage) E().EditBuffer[n + 1] = blank;
  }
  RebuildOrderTotals();
  ShowFreightTaxLine();
}

// ----- The next order number.

bool OrderEntry::AssignOrderNumber() {
  const std::string typed = lib::KeyBufferPrepare(FieldText(kFieldOrderNumber, 1));
  if (!TakesNumberFromCounter(typed, proposal_)) return true;
  // The number is taken in a unit of its own, committed before the order's save: a number
  // once taken is never given back. As in every unit, the company is held before the
  // counter's lock is taken - never the other way round, or a unit elsewhere that holds the
  // company and waits for the counter (invoice printing's next invoice number lives in the
  // same record) and this station would each wait for the other.
  CounterNumber number;
  const bool stored = RunUnit(kSlotArOne, [&] {
    std::string key(records::NextNumbers::kKind);
    const int status = BtrieveCall(kSlotArOne, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    std::optional<double> counter;
    std::string& record = common_.FileBuffer[kSlotArOne];
    if (status == recman::kSuccess &&
        static_cast<int>(record.size()) >= records::NextNumbers::kNextOrderNumber.End()) {
      counter = frame::GetNumber(record, records::NextNumbers::kNextOrderNumber);
    }
    number = NumberFromCounter(counter);
    if (!number.Refused()) {
      frame::PutNumber(record, records::NextNumbers::kNextOrderNumber, number.nextOrderNumber);
      BtrieveCall(kSlotArOne, recman::kUpdate, key, 0);
    }
    std::string none;
    BtrieveCall(kSlotArOne, recman::kUnlock, none, 0);
  });
  if (number.Refused()) {
    ShowRefusal(number.refusal);
    return false;
  }
  if (!stored) return false;  // the frame showed the conflict
  proposal_ = number.nextProposal;
  E().NextOrderNumberSeen = number.nextOrderNumber;
  numberShownBefore_ = FieldText(kFieldOrderNumber, 1);
  SetFieldText(kFieldOrderNumber, 1, number.orderNumber);
  ColourPairNormal();
  ShowFieldValue(kFieldOrderNumber, 1);
  numberAssigned_ = true;
  return true;
}

// ----- Saving.

int OrderEntry::DiscountLinesToStore() {
  SavePage();
  int count = 0;
  for (int n = 1; n <= WorkRecords(); ++n) {
    const std::string work = ReadWorkLine(n).substr(0, EntryWorkLine::kLength);
    if (lib::IsDiscountLine(frame::GetText(work, EntryWorkLine::kItemKey)) &&
        !StandardCommentLeftOut(work)) {
      ++count;
    }
  }
  return count;
}

bool OrderEntry::StandardCommentLeftOut(const std::string& work) const {
  // Comment lines of a standard comment file that begin with "DISCOUNT" and order nothing
  // are not stored; the order's own discount line always is.
  const std::string itemKey = frame::GetText(work, EntryWorkLine::kItemKey);
  return commentFlag_ == 2 && itemKey.compare(0, 8, "DISCOUNT") == 0 &&
         frame::GetNumber(work, EntryWorkLine::kQtyOrdered) == 0 &&
         !(lib::IsDiscountLine(itemKey) && discountRow_ != 0);
}

int OrderEntry::SaveOrder(int operation) {
  SavePage();
  // Every line is read from the work file before the unit begins: inside it only record
  // manager calls run, so nothing there can stop to ask the user.
  std::vector<std::string> rows;
  for (int n = 1; n <= WorkRecords(); ++n) rows.push_back(ReadWorkLine(n));
  int status = recman::kSuccess;
  bool conflict = false;
  lastOperation_ = operation;
  std::vector<std::string> written;
  const bool unit = RunUnit(kSlotHeaders, [&] {
    conflict = false;
    // Lines changed by another station since the order was read (a line change posted, an
    // order selected) would be put back as they were: a conflict, like a changed header.
    status = operation == recman::kInsert || LinesAsLoaded() ? SaveOrderHeader(operation) : -1;
    if (status == -1) {
      conflict = true;
      status = recman::kSuccess;
      return;
    }
    if (status != recman::kSuccess) return;
    const std::string& header = common_.FileBuffer[kSlotHeaders];
    const SavedLines lines =
        SaveOrderLines(operation, frame::GetText(header, OrderHeader::kOrderNumber), rows);
    // The header as loaded is the header as stored: the write above checked it.
    openOrders_.Apply(lib::OrderContribution(loadedHeader_, lines.removed),
                      lib::OrderContribution(header, lines.written));
    written = lines.written;
  });
  saveNotWritten_ = !unit || conflict;
  if (conflict) {
    Signal();
    st_.MessageLine(1, kConflictMessage);
    WaitForOneOf({frame::kEnter});
    ShowMessageLine(message_);
    return recman::kSuccess;
  }
  if (!unit) return recman::kSuccess;  // the frame showed why nothing was written
  if (status != recman::kSuccess) return status;
  if (operation == recman::kDelete) {
    loadedHeader_.clear();
    loadedLines_.clear();
    return status;
  }
  // The order as stored now is the one a later Change or Delete starts from.
  loadedHeader_ = common_.FileBuffer[kSlotHeaders];
  loadedLines_.clear();
  for (const std::string& line : written) loadedLines_.push_back(StoredLine(line));
  if (operation == recman::kInsert) {
    const std::string record = loadedHeader_;
    std::string none;
    BtrieveCall(kSlotHeaders, recman::kGetPosition, none, 0);
    savedPosition_ = common_.FileBuffer[kSlotHeaders].substr(0, recman::kPositionLength);
    common_.FileBuffer[kSlotHeaders] = record;
    invoiceBlock_ =
        record.substr(OrderHeader::kInvoiceBlockPosition - 1, OrderHeader::kInvoiceBlockLength);
  }
  return status;
}

int OrderEntry::SaveOrderHeader(int operation) {
  std::string& buffer = common_.FileBuffer[kSlotHeaders];
  if (operation != recman::kInsert) {
    // Re-read by position under the lock; another station's change since the load is a
    // conflict, and so is an order that is gone.
    buffer = loadedHeader_;
    buffer.replace(0, recman::kPositionLength, savedPosition_);
    std::string key;
    int status =
        st_.BtrieveRequest(recman::kGetDirect + recman::kNoWaitLock, key, 0, buffer, kSlotHeaders);
    if (status == recman::kRecordLocked || status == recman::kFileLocked) {
      buffer = loadedHeader_;
      buffer.replace(0, recman::kPositionLength, savedPosition_);
      status = BtrieveCall(kSlotHeaders, recman::kGetDirect + recman::kNoWaitLock, key, 0);
    }
    if (status == recman::kInvalidRecordAddress) return -1;
    if (status != recman::kSuccess) {
      FatalBtrieveError(kSlotHeaders, recman::kGetDirect + recman::kNoWaitLock, key, 0, status);
    }
    if (buffer.substr(0, OrderHeader::kLength) != loadedHeader_.substr(0, OrderHeader::kLength)) {
      // Nothing is written: the lock of the re-read ends here, as the Update's would.
      BtrieveCall(kSlotHeaders, recman::kUnlock, key, 0);
      return -1;
    }
  }
  std::string record = records::GetHeaderBufferText(E().EditBuffer[1], OrderHeader::kScreenPart);
  record.resize(OrderHeader::kLength, ' ');
  frame::PutNumber(record, OrderHeader::kFreight, freight_);
  frame::PutNumber(record, OrderHeader::kSecondAmount, secondAmount_);
  frame::PutText(record, OrderHeader::kShipDate, "      ");
  if (operation == recman::kUpdate && record[OrderHeader::kPrintStatus.position - 1] == 'p') {
    record[OrderHeader::kPrintStatus.position - 1] = 'P';
  }
  if (operation == recman::kInsert) {
    records::SetNewOrderInvoiceBlock(record);
  } else {
    record.replace(OrderHeader::kInvoiceBlockPosition - 1, OrderHeader::kInvoiceBlockLength,
                   invoiceBlock_);
  }
  buffer = record;
  std::string key(30, ' ');
  return BtrieveCall(kSlotHeaders, operation, key, 0);
}

OrderEntry::SavedLines OrderEntry::SaveOrderLines(int operation, const std::string& orderNumber,
                                                  const std::vector<std::string>& rows) {
  SavedLines saved;
  if (operation != recman::kInsert) {
    // The lines stored under the number the order had when it was read: a changed number
    // takes all of them along.
    saved.removed = DeleteOrderLines(frame::GetText(loadedHeader_, OrderHeader::kOrderNumber));
    if (operation == recman::kDelete) return saved;
  }
  const int records = static_cast<int>(rows.size());
  int last = records;
  if (E().ArBlankPresent == 1) {
    while (last >= 1 && text::IsBlank(rows[static_cast<std::size_t>(last - 1)].substr(
                            0, EntryWorkLine::kLength))) {
      --last;
    }
  }
  const char select = records::GetHeaderBufferText(E().EditBuffer[1], OrderHeader::kSelectFlag)[0];
  const bool fillShipped = common_.SOOption.size() > 1 && common_.SOOption[1] == 'Y';
  const bool shippedIsRemaining =
      fillShipped && (operation == recman::kInsert || select != records::kSelected);
  savedFirstLinePosition_.clear();
  for (int n = 1; n <= records; ++n) {
    if (E().ArBlankPresent == 1 && n > last) break;
    std::string work = rows[static_cast<std::size_t>(n - 1)].substr(0, EntryWorkLine::kLength);
    if (StandardCommentLeftOut(work)) continue;
    if (E().ArBlankPresent != 1 && text::IsBlank(work)) continue;
    if (frame::GetNumber(work, EntryWorkLine::kUnitPrice) != 0 || E().ArBlankPresent == 1) {
      frame::PutText(work, EntryWorkLine::kAccountPart1,
                     lib::KeyBufferPrepare(frame::GetText(work, EntryWorkLine::kAccountPart1)));
      frame::PutText(work, EntryWorkLine::kAccountPart2,
                     lib::KeyBufferPrepare(frame::GetText(work, EntryWorkLine::kAccountPart2)));
    }
    std::string line = records::OrderLineFromWorkLine(work, orderNumber);
    if (shippedIsRemaining) {
      frame::PutText(line, OrderLine::kQtyShipped, frame::GetText(line, OrderLine::kQtyRemaining));
    }
    common_.FileBuffer[kSlotOrderLines] = line;
    std::string key(30, ' ');
    BtrieveCall(kSlotOrderLines, recman::kInsert, key, 0);
    saved.written.push_back(std::move(line));
    if (savedFirstLinePosition_.empty()) {
      std::string none;
      BtrieveCall(kSlotOrderLines, recman::kGetPosition, none, 0);
      savedFirstLinePosition_ =
          common_.FileBuffer[kSlotOrderLines].substr(0, recman::kPositionLength);
    }
  }
  return saved;
}

bool OrderEntry::LinesAsLoaded() {
  const std::string orderNumber = frame::GetText(loadedHeader_, OrderHeader::kOrderNumber);
  std::string key = orderNumber;
  std::size_t count = 0;
  int status = BtrieveCall(kSlotOrderLines, recman::kGetEqual, key, 0);
  while (status == recman::kSuccess &&
         common_.FileBuffer[kSlotOrderLines].compare(0, 5, orderNumber) == 0) {
    if (count >= loadedLines_.size() ||
        StoredLine(common_.FileBuffer[kSlotOrderLines]) != loadedLines_[count]) {
      return false;
    }
    ++count;
    status = BtrieveCall(kSlotOrderLines, recman::kGetNext, key, 0);
  }
  return count == loadedLines_.size();
}

std::vector<std::string> OrderEntry::DeleteOrderLines(const std::string& orderNumber) {
  // By the order number through key 0, each line read under the no-wait lock: every line of
  // the order goes, whatever was read or saved before.
  std::vector<std::string> deleted;
  for (;;) {
    std::string key = orderNumber;
    const int status =
        BtrieveCall(kSlotOrderLines, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    if (status != recman::kSuccess ||
        common_.FileBuffer[kSlotOrderLines].compare(0, 5, orderNumber) != 0) {
      return deleted;
    }
    deleted.push_back(common_.FileBuffer[kSlotOrderLines]);
    BtrieveCall(kSlotOrderLines, recman::kDelete, key, 0);
  }
}

}  // namespace so::entry
