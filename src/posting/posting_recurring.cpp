// Recurring orders: whether a posted order recurs (its recurring entry, limited by an end date
// or a remaining amount), the copies of its lines for the next cycle, and the new order with
// its dates moved on by the cycle.
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/entry_files.h"
#include "records/order_records.h"

namespace so::posting {
namespace {

using records::NextNumbers;
using records::OrderHeader;
using records::OrderLine;
using records::RecurringEntry;

// Numbers tried for a new order before the invoice is given up.
constexpr int kOrderNumberTries = 100;

}  // namespace

void InvoicePosting::StartRecurrence(Invoice& invoice) {
  Recurrence& recurrence = invoice.recurrence;
  const std::string key = Text(invoice.header, OrderHeader::kRecurKey);
  if (IsBlank(key)) return;
  if (Read(slots::kRecurring, recman::kGetEqual, key, 0, true) != recman::kSuccess) return;
  std::string& entry = Buffer(slots::kRecurring);
  recurrence.active = true;
  recurrence.key = key;
  recurrence.cycle = CycleNumber(Text(entry, RecurringEntry::kCycle));
  recurrence.interval = static_cast<int>(frame::GetNumber(entry, RecurringEntry::kInterval));
  recurrence.limitedByAmount = Text(entry, RecurringEntry::kLimitedByAmount) == "Y";
  const double invoiceTotal = invoice.entry.invoiceTotal;
  if (recurrence.limitedByAmount) {
    recurrence.remainingAfter =
        Cents(frame::GetNumber(entry, RecurringEntry::kRemainingAmount) - invoiceTotal);
    if (recurrence.remainingAfter < kTolerance) {
      // Used up: no more orders.
      recurrence.active = false;
      Delete(slots::kRecurring);
      return;
    }
    frame::PutNumber(entry, RecurringEntry::kRemainingAmount, recurrence.remainingAfter);
    Update(slots::kRecurring);
    // What is left no longer covers another invoice like this one: the next order bills it.
    recurrence.lastCycle = !(recurrence.remainingAfter - invoiceTotal > kTolerance);
    return;
  }
  const std::string endDate = Text(entry, RecurringEntry::kEndDate);
  if (IsBlank(endDate) || endDate == "000000") return;
  const std::string next = NextRecurringDate(Text(invoice.header, OrderHeader::kOrderDate),
                                             recurrence.cycle, recurrence.interval);
  if (frame::CompareDates(next, endDate) > 0) recurrence.active = false;
}

std::string InvoicePosting::NextOrderNumber() {
  const std::string kind(NextNumbers::kKind);
  const bool found = Read(slots::kControl, recman::kGetEqual, kind, 0, true) == recman::kSuccess;
  std::string record;
  if (found) {
    record = Fit(slots::kControl, Buffer(slots::kControl));
  } else {
    record = Fit(slots::kControl, NextNumbers::kLayout.BlankRecord());
    frame::PutText(record, records::kRecordKind, kind);
    frame::PutNumber(record, NextNumbers::kNextInvoiceNumber, 0);
    frame::PutNumber(record, NextNumbers::kPostingCounter, 0);
    frame::PutNumber(record, NextNumbers::kNextOrderNumber, 0);
  }
  const double next = frame::GetNumber(record, NextNumbers::kNextOrderNumber);
  frame::PutNumber(record, NextNumbers::kNextOrderNumber, next + 1);
  Store(slots::kControl, record, found);
  return frame::ZeroPadNumber(next, OrderHeader::kOrderNumber.length);
}

void InvoicePosting::CopyRecurringLine(Invoice& invoice, std::size_t n, const std::string& line) {
  Recurrence& recurrence = invoice.recurrence;
  // The whole line, each from its own record, as it stands after its posting.
  std::string copy = line;
  const bool discount = lib::IsDiscountLine(Text(copy, OrderLine::kItemKey));
  if (recurrence.lastCycle) {
    if (recurrence.lines.empty()) {
      // The last order bills what is left, as one of the first line.
      frame::PutText(copy, OrderLine::kQtyOrdered, "1");
      frame::PutText(copy, OrderLine::kQtyRemaining, "1");
      frame::PutText(copy, OrderLine::kUnitPrice,
                     QuantityText(recurrence.remainingAfter, OrderLine::kUnitPrice.length));
      frame::PutText(copy, OrderLine::kQtyShipped, "1");
    } else {
      for (const frame::FieldSpec* field : {&OrderLine::kUnitPrice, &OrderLine::kQtyOrdered,
                                            &OrderLine::kQtyRemaining, &OrderLine::kQtyShipped}) {
        frame::PutText(copy, *field, "");
      }
    }
  } else {
    if (discount) {
      // The next order's discount is taken off the value of its lines above it.
      const int base = OrderLine::kDescription.position + 10;
      frame::PutText(copy, base, 10, NumberText(recurrence.orderValue));
      recurrence.orderValue = 0;
    }
    const std::string ordered = Text(copy, OrderLine::kQtyOrdered);
    frame::PutText(copy, OrderLine::kQtyRemaining, ordered);
    frame::PutText(copy, OrderLine::kQtyShipped, ordered);
  }
  recurrence.orderValue += frame::GetNumber(copy, OrderLine::kQtyOrdered) *
                           frame::GetNumber(copy, OrderLine::kUnitPrice);
  recurrence.lines.push_back(copy);
}

void InvoicePosting::RecreateOrder(Invoice& invoice) {
  Recurrence& recurrence = invoice.recurrence;
  std::string header = invoice.header;  // as its final update left it
  const std::string orderDate = Text(header, OrderHeader::kOrderDate);
  const std::string newOrderDate =
      NextRecurringDate(orderDate, recurrence.cycle, recurrence.interval);
  const std::optional<int> before = frame::DayCount(orderDate);
  const std::optional<int> after = frame::DayCount(newOrderDate);
  const int shift = before && after ? *after - *before : 0;
  // The request and cancel dates move by as many days as the order date.
  const std::string requestDate =
      NextRecurringDate(Text(header, OrderHeader::kRequestDate), 1, shift);
  frame::PutText(header, OrderHeader::kOrderDate, newOrderDate);
  frame::PutText(header, OrderHeader::kRequestDate, requestDate);
  frame::PutText(header, OrderHeader::kCancelDate,
                 NextRecurringDate(Text(header, OrderHeader::kCancelDate), 1, shift));
  frame::PutText(header, OrderHeader::kRecurKey, recurrence.key);
  frame::PutText(header, OrderHeader::kOrderStatus, "N");
  frame::PutText(header, OrderHeader::kPrintStatus, "N");
  frame::PutText(header, OrderHeader::kBackOrderNumber, "");
  // A new order's selection and invoice block, with the new request date to ship.
  ClearSelectionBlock(header);
  frame::PutText(header, OrderHeader::kShipDate, requestDate);

  // A number some order holds already (the counter set back) is passed over for the next.
  std::string number;
  for (int tries = 0; number.empty(); ++tries) {
    if (tries == kOrderNumberTries) throw NotPosted{"NO ORDER NUMBER FOR THE RECURRING ORDER"};
    const std::string candidate = NextOrderNumber();
    frame::PutText(header, OrderHeader::kOrderNumber, candidate);
    Buffer(slots::kHeaders) = Fit(slots::kHeaders, header);
    std::string key;
    const int status = BtrieveCall(slots::kHeaders, recman::kInsert, key, 0);
    if (status == recman::kSuccess) {
      number = candidate;
    } else if (status != recman::kDuplicateKey) {
      throw NotPosted{"NOT WRITTEN TO SOHDR, STATUS " + std::to_string(status)};
    }
  }
  invoice.newHeader = header;
  for (std::string& line : recurrence.lines) {
    frame::PutText(line, OrderLine::kOrderNumber, number);
    Insert(slots::kLines, line);
  }
}

}  // namespace so::posting
