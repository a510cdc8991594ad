// One invoice, inside its unit: the checks that it is still printed and not posted and still
// bills what it billed, the lines, the order's final state, the recurring order, and the
// receivables records.
#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "lib/key_text.h"
#include "lib/line_amounts.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/order_records.h"

namespace so::posting {
namespace {

using records::OrderHeader;
using records::OrderLine;

}  // namespace

void InvoicePosting::PostInvoice(Invoice& invoice) {
  ReadHeader(invoice);
  UnpackHeader(invoice);
  ReadClassAccounts(invoice);
  if (invoice.termsDays < 0) {
    invoice.termsDays = TermsToMonthEnd(invoice.invoiceDate, invoice.termsDays);
  }
  if (invoiceHistory_) WriteInvoiceHistory(invoice);
  StartRecurrence(invoice);
  // Each line is read once, under its lock, and posted; then the lines must give what the
  // invoice billed - an invoice that does not is given up, and its unit writes nothing - and
  // the lines' tax is posted as billed.
  PostLines(invoice);
  CheckBilledMoney(invoice);
  for (std::size_t n : invoice.taxedLines) PostLineTax(invoice, n);
  FinalHeaderUpdate(invoice);
  if (invoice.recurrence.active) RecreateOrder(invoice);

  const std::string& header = invoice.header;
  const std::string customer = CustomerNumber(invoice);
  CreateShipToWhenMissing(invoice);
  const InvoicePostingEntry& entry = invoice.entry;
  invoice.salesAmount = Cents(entry.invoiceTotal - invoice.freight - invoice.lineFreightTotal -
                              entry.invoiceTaxTotal + invoice.discountTotal);
  UpdateCustomerBalance(invoice, customer);
  WriteOpenItem(invoice);
  WritePayments(invoice);
  WriteDistributions(invoice);
  UpdateRunningTotals(slots::kSalespersons, Text(header, OrderHeader::kSalesperson),
                      invoice.salesAmount);
  UpdateRunningTotals(slots::kTerritories, Text(header, OrderHeader::kTerritory),
                      invoice.salesAmount);
  WriteTaxAccumulators(invoice);
  MoveSerialNumbers(invoice);
  ApplyOpenOrders(invoice);
}

// ----- The checks.

void InvoicePosting::ReadHeader(Invoice& invoice) {
  const InvoicePostingEntry& entry = invoice.entry;
  std::string& buffer = Buffer(slots::kHeaders);
  buffer.assign(static_cast<std::size_t>(common_.RecLen[slots::kHeaders]), ' ');
  buffer.replace(0, kPositionLength, entry.headerPosition);
  // A position that holds no record is no reason to stop the run: the entry is passed over.
  std::string key;
  int status =
      st_.BtrieveRequest(recman::kGetDirect + recman::kNoWaitLock, key, 0, buffer, slots::kHeaders);
  if (status == recman::kRecordLocked || status == recman::kFileLocked) {
    buffer.replace(0, kPositionLength, entry.headerPosition);
    status = BtrieveCall(slots::kHeaders, recman::kGetDirect + recman::kNoWaitLock, key, 0);
  }
  if (status != recman::kSuccess) throw NotPosted{"ORDER NOT FOUND", true};
  std::string header = buffer.substr(0, OrderHeader::kLength);
  header.resize(OrderHeader::kLength, ' ');
  // The order must still wait for the posting of this very invoice. Its final state clears
  // these fields in the same unit, so a posted invoice never passes here again.
  if (Text(header, OrderHeader::kOrderNumber) != entry.orderNumber ||
      Text(header, OrderHeader::kSelectFlag) != "S" ||
      Text(header, OrderHeader::kPrintStatus) != "p" ||
      Text(header, OrderHeader::kInvoiceNumber) != entry.invoiceNumber) {
    throw NotPosted{"ORDER NOT AWAITING POSTING", true};
  }
  invoice.headerAsRead = header;
  invoice.header = header;
}

void InvoicePosting::CheckBilledMoney(Invoice& invoice) {
  // The lines must give what the invoice billed: the tax posted is the tax billed, and a
  // total that differs (a line, a rate or a bracket changed since the invoice was printed)
  // leaves the invoice for a new print.
  InvoiceLineRules rules;
  rules.shippedLinesOnly = shippedLinesOnly_;
  rules.printFullyShipped = printShippedOnInvoice_;
  invoice.billed =
      ComputeInvoiceLines(taxFiles_, invoice.lines,
                          frame::GetNumber(invoice.header, OrderHeader::kSecondAmount), rules);
  invoice.freight = frame::GetNumber(invoice.header, OrderHeader::kFreight);
  // Asked as "within the tolerance": a total that is not a number (a damaged entry) is within
  // no tolerance of anything.
  if (!(std::fabs(invoice.billed.InvoiceTotal(invoice.freight) - invoice.entry.invoiceTotal) <
        kTolerance)) {
    throw NotPosted{"TOTAL DIFFERS FROM THE INVOICE"};
  }
  if (!(std::fabs(invoice.billed.taxTotal - invoice.entry.invoiceTaxTotal) < kTolerance)) {
    throw NotPosted{"TAX DIFFERS FROM THE INVOICE"};
  }
}

void InvoicePosting::UnpackHeader(Invoice& invoice) {
  const std::string& header = invoice.header;
  const std::string shipDate = Text(header, OrderHeader::kShipDate);
  const std::string fallback = IsBlank(shipDate) ? sessionDate_ : shipDate;
  auto dated = [&](const frame::FieldSpec& field) {
    const std::string date = Text(header, field);
    return IsBlank(date) || date == "000000" ? fallback : date;
  };
  invoice.invoiceDate = dated(OrderHeader::kInvoiceDate);
  invoice.dueDate = dated(OrderHeader::kDueDate);
  invoice.termsDays = invoice.entry.termsDays;
  LookUpDescriptions(invoice);
}

// ----- The lines.

void InvoicePosting::PostLines(Invoice& invoice) {
  const std::string order = Text(invoice.header, OrderHeader::kOrderNumber);
  const std::string& buffer = Buffer(slots::kLines);
  // The lines a passed-over line's description lines belong to go with it.
  bool passingOver = false;
  int counter = 0;
  int status = Read(slots::kLines, recman::kGetEqual, order, 0, true);
  for (std::size_t n = 0; status == recman::kSuccess && buffer.compare(0, order.size(), order) == 0;
       ++n, status = Read(slots::kLines, recman::kGetNext, order, 0, true)) {
    std::string read = buffer.substr(0, OrderLine::kLength);
    read.resize(OrderLine::kLength, ' ');
    invoice.lines.push_back(read);
    Line line;
    line.record = read;
    const std::string key = Text(line.record, OrderLine::kItemKey);
    line.itemKey = IsBlank(key) ? key : lib::KeyBufferPrepare(key);
    line.unitPrice = frame::GetNumber(line.record, OrderLine::kUnitPrice);
    line.qtyOrdered = frame::GetNumber(line.record, OrderLine::kQtyOrdered);
    line.qtyRemaining = frame::GetNumber(line.record, OrderLine::kQtyRemaining);
    line.qtyShipped = frame::GetNumber(line.record, OrderLine::kQtyShipped);
    line.unitCost = costOptionPresent_ ? frame::GetNumber(line.record, OrderLine::kUnitCost) : 0;
    line.taxCode = Text(line.record, OrderLine::kTaxCode);
    line.account =
        Text(line.record, OrderLine::kAccountPart1) + Text(line.record, OrderLine::kAccountPart2);
    if (passingOver && lib::IsDescriptionOnly<OrderLine>(line.record)) {
      invoice.taxedLines.push_back(n);
    } else {
      ++counter;
      PrintAt(14, 1, "PROCESSING LINE ITEM #" + frame::DecimalText(counter) + " ");
      passingOver = PostLine(invoice, n, line);
    }
    invoice.linesAfter.push_back(line.record);
    if (invoice.recurrence.active) CopyRecurringLine(invoice, n, line.record);
  }
}

bool InvoicePosting::PostLine(Invoice& invoice, std::size_t n, Line& line) {
  if (line.qtyRemaining - line.qtyShipped > kTolerance) invoice.fullyShipped = false;

  if (lib::IsDiscountLine(Text(line.record, OrderLine::kItemKey))) {
    const lib::DiscountLineValues discount =
        lib::ReadDiscountLine(Text(line.record, OrderLine::kDescription));
    invoice.discountTotal =
        Cents(invoice.discountTotal + Cents(discount.percentage * discount.baseAmount * 0.01));
    // The back order's discount line takes its percentage off what is left open above it.
    const int base = OrderLine::kDescription.position + 10;
    line.record.replace(base - 1, 10, std::string(10, ' '));
    frame::PutText(line.record, base, 10, NumberText(invoice.backOrderValue));
    if (lineHistory_) WriteLineHistory(invoice, line);
    Buffer(slots::kLines) = Fit(slots::kLines, line.record);
    Update(slots::kLines);
    return false;
  }
  const bool nothingShipped = IsZero(line.qtyShipped);
  if (!IsZero(line.unitPrice) && nothingShipped && IsZero(line.qtyRemaining) &&
      !printShippedOnInvoice_) {
    invoice.taxedLines.push_back(n);
    return true;  // fully shipped before: left as it is
  }
  if (lib::IsDescriptionOnly<OrderLine>(line.record)) {
    if (lineHistory_) WriteLineHistory(invoice, line);
    return false;
  }
  if (nothingShipped) {
    invoice.taxedLines.push_back(n);
    return true;
  }

  const std::string location = Text(invoice.header, OrderHeader::kLocation);
  line.itemAtLocation =
      inventory_ && !IsBlank(line.itemKey) && ReadItemLocation(line.itemKey, location);
  line.qtyRemaining -= line.qtyShipped;
  if (line.qtyRemaining > kTolerance) {
    invoice.fullyShipped = false;
    invoice.backOrderValue =
        Cents(invoice.backOrderValue + Cents(line.qtyRemaining * line.unitPrice));
  }
  line.lineExtension = Cents(line.qtyShipped * line.unitPrice);
  if (inventory_ && control_.createMissingItems == "Y" && !line.itemAtLocation) {
    CreateUnknownItem(invoice, line);
  }
  if (!ExplodeKit(invoice, line)) {
    if (line.itemAtLocation) {
      CostLineAndRelieve(invoice, line, line.qtyShipped, line.unitPrice,
                         CommittedRelief(line.qtyShipped, line.qtyRemaining));
      const bool lineCostStands = costOptionPresent_ && costOptionText_ != "N" &&
                                  costingMethod_ != 'F' && costingMethod_ != 'L';
      // The invoice's cost is kept in cents, rounded after each addition.
      invoice.invoiceCost =
          Cents(invoice.invoiceCost +
                (lineCostStands ? Cents(line.unitCost * line.qtyShipped) : line.lineCost));
    } else {
      invoice.invoiceCost = Cents(invoice.invoiceCost + Cents(line.unitCost * line.qtyShipped));
    }
  }
  if (lineHistory_) WriteLineHistory(invoice, line);
  invoice.taxedLines.push_back(n);
  if (freightMarkerPresent_ && line.account == invoice.freightAccount) {
    // A freight charge: it goes to the freight distribution, and its line stays as it was.
    invoice.lineFreightTotal = Cents(invoice.lineFreightTotal + line.lineExtension);
    return false;
  }
  if (std::fabs(line.lineExtension) > kTolerance) {
    invoice.revenue.Add(line.account, line.lineExtension);
  }
  WriteLineBack(line);
  return false;
}

void InvoicePosting::WriteLineBack(Line& line) {
  const double remaining = line.qtyRemaining > kTolerance ? line.qtyRemaining : 0;
  const std::string text = QuantityText(remaining, OrderLine::kQtyRemaining.length);
  frame::PutText(line.record, OrderLine::kQtyRemaining, text);
  frame::PutText(line.record, OrderLine::kQtyShipped, fillShipped_ ? text : std::string());
  Buffer(slots::kLines) = Fit(slots::kLines, line.record);
  Update(slots::kLines);
}

// ----- The order's final state.

void InvoicePosting::FinalHeaderUpdate(Invoice& invoice) {
  std::string& header = invoice.header;
  frame::PutText(header, OrderHeader::kSelectFlag, " ");
  frame::PutNumber(header, OrderHeader::kFreight, 0);
  if (Text(header, OrderHeader::kCompleteFlag) == "N") {
    frame::PutText(header, OrderHeader::kOrderStatus, "C");
    frame::PutText(header, OrderHeader::kPrintStatus, " ");
  } else if (invoice.fullyShipped) {
    frame::PutText(header, OrderHeader::kOrderStatus, "S");
    frame::PutText(header, OrderHeader::kPrintStatus, " ");
  } else {
    frame::PutText(header, OrderHeader::kOrderStatus, "B");
    frame::PutText(header, OrderHeader::kPrintStatus, "N");
    frame::PutText(header, OrderHeader::kBackOrderNumber,
                   NextBackOrderNumber(Text(header, OrderHeader::kBackOrderNumber)));
  }
  frame::PutText(header, OrderHeader::kCheckNumber, "");
  frame::PutText(header, OrderHeader::kCheckAmount, "");
  // The selection and invoice block as a new order has it: a back order goes through
  // selection, printing and posting again like a new order.
  ClearSelectionBlock(header);
  invoice.recurrence.key = Text(header, OrderHeader::kRecurKey);
  frame::PutText(header, OrderHeader::kRecurKey, "");
  Buffer(slots::kHeaders) = Fit(slots::kHeaders, header);
  Update(slots::kHeaders);
}

void InvoicePosting::ApplyOpenOrders(const Invoice& invoice) {
  openOrders_.Apply(lib::OrderContribution(invoice.headerAsRead, invoice.lines),
                    lib::OrderContribution(invoice.header, invoice.linesAfter));
  if (!invoice.newHeader.empty()) {
    openOrders_.Apply({}, lib::OrderContribution(invoice.newHeader, invoice.recurrence.lines));
  }
}

}  // namespace so::posting
