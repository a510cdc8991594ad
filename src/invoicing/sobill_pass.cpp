// The print pass: the orders selected for invoicing (normal pass) or the hand-over entries of
// a reprint range (reprint pass), each read with its lines, its money added up by the invoice
// line walk, laid out on the form, and - one order, one unit - marked printed with its number
// as its pages go out, before its hand-over entry is written.
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "invoicing/sobill.h"
#include "lib/address.h"
#include "lib/names.h"
#include "lib/open_orders.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/receivables.h"

namespace so::invoicing {
namespace {

using records::CodeTable;
using records::Customer;
using records::NextNumbers;
using records::OrderHeader;
using records::OrderLine;
using records::OrderSerial;

constexpr std::string_view kProcessing = "Processing Customer: ";
constexpr std::string_view kContinueKey = "<Enter>=Continue";

// A message on the line at the bottom with the key that goes on, padded to the full width.
std::string WithKey(const std::string& text) {
  std::string line = text;
  const std::size_t room = 80 - kContinueKey.size();
  if (line.size() < room) line.resize(room, ' ');
  return line + std::string(kContinueKey);
}

// The fields of one address of the order header.
struct AddressFields {
  const frame::FieldSpec &name, &address1, &address2, &address3, &city, &state, &zip, &country,
      &attention;
};
constexpr AddressFields kBillTo{
    OrderHeader::kBillName,     OrderHeader::kBillAddress1, OrderHeader::kBillAddress2,
    OrderHeader::kBillAddress3, OrderHeader::kBillCity,     OrderHeader::kBillState,
    OrderHeader::kBillZip,      OrderHeader::kBillCountry,  OrderHeader::kBillAttention};
constexpr AddressFields kShipTo{
    OrderHeader::kShipName,     OrderHeader::kShipAddress1, OrderHeader::kShipAddress2,
    OrderHeader::kShipAddress3, OrderHeader::kShipCity,     OrderHeader::kShipState,
    OrderHeader::kShipZip,      OrderHeader::kShipCountry,  OrderHeader::kShipAttention};

// The address block: the non-blank lines of the turned name, the address lines, the city line
// and the attention, in this order.
std::array<std::string, 6> AddressBlock(const std::string& h, const AddressFields& f) {
  const std::string lines[] = {
      lib::TurnedName(frame::GetText(h, f.name)),
      frame::GetText(h, f.address1),
      frame::GetText(h, f.address2),
      frame::GetText(h, f.address3),
      lib::CityLine(frame::GetText(h, f.city), frame::GetText(h, f.state), frame::GetText(h, f.zip),
                    frame::GetText(h, f.country)),
      frame::GetText(h, f.attention),
  };
  std::array<std::string, 6> block;
  std::size_t n = 0;
  for (const std::string& line : lines) {
    if (!text::IsBlank(line)) block[n++] = line;
  }
  return block;
}

}  // namespace

// ----- The output of a pass.

bool InvoicePrinting::StartOutput() {
  output_ = {};
  output_.title = std::string(kProgramTitle);
  output_.pitchLetter = "S";
  output_.channel = reportout::kDefaultReportChannel;
  CallOutputSelection([&] { reportout::OutputSelect(st_, common_, output_); });
  if (output_.choice == 0) return false;
  outputOpen_ = true;
  jobInvoices_.clear();
  page_.TakeOutput(output_);
  form_.printer.toPrinter = output_.destination == reportout::kPrinter;
  form_.printer.codes = {};
  if (form_.printer.toPrinter) {
    for (std::size_t group = 1; group <= 2; ++group) {
      for (std::size_t entry = 0; entry <= 4; ++entry) {
        form_.printer.codes[group][entry] =
            common_.PrinterCodes[group][entry][static_cast<std::size_t>(output_.printerNumber)];
      }
    }
  }
  channel_.emplace(st_);
  invoiceForm_.emplace(*channel_, form_);
  if (form_.printer.toPrinter) {
    for (;;) {
      const rt::MessageWindowAnswer answer =
          AskMessageWindow("Print alignment form? (Y/N): ", 1, "", 0, 0, true);
      if (answer.answer == "N") break;
      if (answer.answer == "Y") {
        // The form goes out at once: the paper is lined up by it. On a spooled printer it
        // goes to the spooler now as a job of its own, not with the whole run.
        invoiceForm_->AlignmentForm();
        Trap([&] { channel_->Send(); });
        TrapPrintJob([&] { page_.SendAlignmentJob(); });
      }
    }
  }
  return true;
}

void InvoicePrinting::CloseOutput() {
  if (!outputOpen_) return;
  outputOpen_ = false;
  Trap([&] {
    if (output_.destination == reportout::kPrinter) page_.SendClosingPrinterCodes(false);
  });
  CloseReportOutput();
}

void InvoicePrinting::CloseReportOutput() {
  if (output_.destination != reportout::kPrinter) {
    Trap([&] { page_.CloseReportOutput(); });
    return;
  }
  // A printer's job that does not reach it (a spooler that refuses it): Enter offers it
  // again; Esc drops it, and the clerk learns which invoices - numbered and marked printed
  // already - are not on paper, to print them again.
  for (;;) {
    try {
      page_.CloseReportOutput();
      return;
    } catch (const rt::RunTimeError& error) {
      if (ReportRunTimeError(error)) continue;
    }
    st_.DropPrintJob(st_.ReportChannel());
    page_.ReleasePrinter();
    if (!jobInvoices_.empty()) InvoicesNotPrinted();
    return;
  }
}

bool InvoicePrinting::AbortRequested() {
  if (output_.destination == reportout::kPrinter) ShowMessageLine(std::string(kProcessing));
  page_.ShowAbortHint();
  if (!page_.CheckAbortPrint()) return false;
  // The closing codes went out with the answer; the output closes at once.
  outputOpen_ = false;
  CloseReportOutput();
  return true;
}

// ----- Reading an order.

std::vector<std::string> InvoicePrinting::ReadOrderLines(const std::string& orderNumber) {
  std::vector<std::string> lines;
  std::string key = orderNumber;
  int status = BtrieveCall(kSlotOrderLines, recman::kGetEqual, key, 0);
  const std::string& line = common_.FileBuffer[kSlotOrderLines];
  while (status == recman::kSuccess && line.compare(0, 5, orderNumber) == 0) {
    lines.push_back(line.substr(0, OrderLine::kLength));
    status = BtrieveCall(kSlotOrderLines, recman::kGetNext, key, 0);
  }
  return lines;
}

bool InvoicePrinting::ReadOrder(const std::string& position, bool lock, OrderInvoice& order) {
  std::string& buffer = common_.FileBuffer[kSlotHeaders];
  const int operation = recman::kGetDirect + (lock ? recman::kNoWaitLock : 0);
  buffer.replace(0, records::kPositionLength, position);
  std::string key(30, ' ');
  int status = st_.BtrieveRequest(operation, key, 0, buffer, kSlotHeaders);
  if (status == recman::kRecordLocked || status == recman::kFileLocked) {
    // The frame's silent retries, and inside a unit its abort and "LOCK ACTIVE".
    buffer.replace(0, records::kPositionLength, position);
    status = BtrieveCall(kSlotHeaders, operation, key, 0);
  }
  if (status == recman::kInvalidRecordAddress) return false;  // the order is gone
  if (status != recman::kSuccess) FatalBtrieveError(kSlotHeaders, operation, key, 0, status);
  order.position = position;
  order.header = buffer.substr(0, OrderHeader::kLength);
  order.lines = ReadOrderLines(frame::GetText(order.header, OrderHeader::kOrderNumber));
  return true;
}

// ----- Look-ups.

InvoicePrinting::CodeFound InvoicePrinting::LookUpCode(int slot, const std::string& code,
                                                       int textPosition, int textLength,
                                                       std::string_view notFound) {
  CodeFound found;
  if (ReadRecord(slot, recman::kGetEqual, code, 0) == recman::kSuccess) {
    found.text = frame::GetText(common_.FileBuffer[slot], textPosition, textLength);
    std::string key;
    BtrieveCall(slot, recman::kGetPosition, key, 0);
    found.position = common_.FileBuffer[slot].substr(0, records::kPositionLength);
    return found;
  }
  if (!text::IsBlank(code) && code != "00000") found.text = std::string(notFound);
  return found;
}

std::string InvoicePrinting::DefaultsDescription(const std::string& code, int keyNumber,
                                                 int* termsDays) {
  if (ReadRecord(kSlotDefaults, recman::kGetEqual, code, keyNumber) != recman::kSuccess) {
    return std::string(15, ' ');
  }
  const std::string& record = common_.FileBuffer[kSlotDefaults];
  if (termsDays != nullptr) *termsDays = frame::GetInt2(record, CodeTable::kTermsDays.position);
  return frame::GetText(record, CodeTable::kDescription);
}

// ----- One invoice.

void InvoicePrinting::PrepareInvoice(OrderInvoice& order) {
  const std::string& h = order.header;
  const std::string stored = frame::GetText(h, OrderHeader::kInvoiceNumber);
  order.storedNumber = !text::IsBlank(stored);
  order.invoiceNumber = order.storedNumber ? stored : frame::ZeroPadNumber(nextInvoiceCounter_, 5);
  order.freight = frame::GetNumber(h, OrderHeader::kFreight);
  order.money = ComputeInvoiceLines(*this, order.lines,
                                    frame::GetNumber(h, OrderHeader::kSecondAmount), lineRules_);

  records::InvoicePostingEntry& entry = order.entry;
  entry.invoiceNumber = order.invoiceNumber;
  entry.headerPosition = order.position;
  entry.customerKey = frame::GetText(h, OrderHeader::kCustomerKey);
  const CodeFound salesperson =
      LookUpCode(kSlotSalespeople, frame::GetText(h, OrderHeader::kSalesperson),
                 records::SalespersonRecord::kName.position, 30, "NOT ON FILE  ");
  const CodeFound territory =
      LookUpCode(kSlotTerritories, frame::GetText(h, OrderHeader::kTerritory),
                 records::PriceLevel::kDescription.position, 30, "NOT ON FILE");
  entry.salespersonPosition = salesperson.position;
  entry.territoryPosition = territory.position;
  int termsDays = 0;
  order.terms = DefaultsDescription(frame::GetText(h, OrderHeader::kTermsCode), 0, &termsDays);
  entry.termsDays = static_cast<std::int16_t>(termsDays);
  entry.invoiceTotal = order.money.InvoiceTotal(order.freight);
  entry.invoiceTaxTotal = order.money.taxTotal;
  entry.orderNumber = frame::GetText(h, OrderHeader::kOrderNumber);
  order.salesperson = lib::TurnedName(salesperson.text);
  order.territory = territory.text;
}

void InvoicePrinting::PrintInvoice(const OrderInvoice& order) {
  const std::string& h = order.header;
  using H = OrderHeader;
  InvoiceHeading heading;
  heading.invoiceNumber = order.invoiceNumber;
  std::string shipDate = frame::GetText(h, H::kShipDate);
  if (text::IsBlank(shipDate)) shipDate = frame::UnslashedDate(common_.SessionDate);
  std::string invoiceDate = frame::GetText(h, H::kInvoiceDate);
  if (text::IsBlank(invoiceDate) || invoiceDate == "000000") invoiceDate = shipDate;
  heading.invoiceDate = invoiceDate;
  heading.shipDate = shipDate;
  heading.customerKey = frame::GetText(h, H::kCustomerKey);
  heading.orderNumber = frame::GetText(h, H::kOrderNumber);
  heading.backOrderNumber = frame::NumberTextValue(frame::GetText(h, H::kBackOrderNumber));
  heading.billTo = AddressBlock(h, kBillTo);
  heading.shipTo = AddressBlock(h, kShipTo);
  heading.customerPO = frame::GetText(h, H::kCustomerPO);
  heading.shipVia = DefaultsDescription(frame::GetText(h, H::kShipViaCode), 2, nullptr);
  heading.fob = DefaultsDescription(frame::GetText(h, H::kFobCode), 1, nullptr);
  heading.terms = order.terms;
  heading.buyer = frame::GetText(h, H::kBuyer);
  heading.requestDate = frame::GetText(h, H::kRequestDate);
  heading.location = frame::GetText(h, H::kLocation);
  heading.salesperson = order.salesperson;
  heading.territory = order.territory;
  if (ReadRecord(kSlotComments, recman::kGetEqual, frame::GetText(h, H::kCommentsKey), 0) ==
      recman::kSuccess) {
    const std::string& comment = common_.FileBuffer[kSlotComments];
    heading.comments = {frame::GetText(comment, records::Comment::kLine1),
                        frame::GetText(comment, records::Comment::kLine2)};
  }
  // The customer's country and tax numbers; a blank record when it is not on file.
  std::string customer = records::Customer::kLayout.BlankRecord();
  if (ReadRecord(kSlotCustomers, recman::kGetEqual, heading.customerKey, 0) == recman::kSuccess) {
    customer = common_.FileBuffer[kSlotCustomers];
    customer.resize(Customer::kLength, ' ');
  }
  // Every payment posting records for the order - the check of the order screen and the
  // payment entered at selection - is deducted: the amount due is what the books will say.
  const std::vector<lib::OrderPayment> payments = lib::OrderPayments(h);

  InvoiceForm& form = *invoiceForm_;
  InvoiceTotals totals;
  Trap([&] {
    channel_->Drop();
    totals = {};
    form.StartInvoice(heading);
    for (const lib::InvoiceLine& line : order.money.lines) {
      if (!line.onInvoice) continue;
      InvoiceLineValues values;
      values.itemKey = line.itemKey;
      values.description = frame::GetText(line.record, OrderLine::kDescription);
      values.ordered = line.ordered;
      values.backOrdered = line.backOrdered;
      values.shipped = line.shipped;
      values.unitPrice = line.unitPrice;
      values.extension = line.extension;
      values.taxMark = line.taxed;
      if (!line.discount && allowance_ && allowance_->length > 0) {
        const double list = frame::NumberTextValue(values.description.substr(
            std::min<std::size_t>(static_cast<std::size_t>(std::max(allowance_->start, 1) - 1),
                                  values.description.size()),
            static_cast<std::size_t>(allowance_->length)));
        if (list != 0 && line.unitPrice != 0) values.allowance = list - line.unitPrice;
      }
      if (!line.discount && weightCaption_ && !text::IsBlank(line.itemKey) &&
          ReadRecord(kSlotItems, recman::kGetEqual, line.itemKey, 0) == recman::kSuccess) {
        totals.weightTotal +=
            frame::GetNumber(common_.FileBuffer[kSlotItems], records::Item::kUnitWeight) *
            line.shipped;
      }
      form.PrintLine(values, line.spaceBefore);
    }
    form.EndLines(order.money.emptyLineAfter);
    const bool paidInFull = lib::PaidInFull(order.money.InvoiceTotal(order.freight), payments);
    for (const lib::OrderPayment& payment : payments) {
      form.PaymentLine(paidInFull, payment.document, payment.amount);
    }
    std::vector<SerialLine> serials;
    const std::string& orderNumber = heading.orderNumber;
    std::string key = orderNumber;
    int status = BtrieveCall(kSlotSerials, recman::kGetEqual, key, 0);
    const std::string& serial = common_.FileBuffer[kSlotSerials];
    while (status == recman::kSuccess && serial.compare(0, 5, orderNumber) == 0) {
      serials.push_back({frame::GetText(serial, OrderSerial::kItemKey),
                         frame::GetText(serial, OrderSerial::kSerialNumber),
                         // The quantity and the record's three filler bytes behind it.
                         frame::GetText(serial, OrderSerial::kQuantity.position, 10)});
      status = BtrieveCall(kSlotSerials, recman::kGetNext, key, 0);
    }
    form.SerialList(serials);
    if (lib::IsZero(order.money.taxTotal) &&
        frame::GetText(customer, Customer::kBillCountry) == "CAN") {
      form.TaxNumbers(frame::GetText(customer, Customer::kFstNumber),
                      frame::GetText(customer, Customer::kPstNumber));
    }
    totals.invoiceTotal = order.money.InvoiceTotal(order.freight);
    totals.taxTotal = order.money.taxTotal;
    totals.levelTax = order.money.levelTax;
    totals.freight = order.freight;
    totals.paymentsTotal = lib::PaymentsTotal(payments);
    form.EndInvoice(totals);
  });
}

void InvoicePrinting::SendInvoice() {
  channel_->Send();
  pagesProduced_ = true;
}

// ----- The unit of one order.

bool InvoicePrinting::MarkInvoiced(const OrderInvoice& order, bool takesNumber) {
  lib::KeptOpenOrders kept(st_, [this](int slot, int operation, std::string& key, int number) {
    return BtrieveCall(slot, operation, key, number);
  });
  bool unchanged = false;
  const bool committed = RunUnit(kSlotHeaders, [&] {
    // The locks first: the order as stored - still the one laid out, lines and all? - and the
    // next numbers. Until both are held nothing of the invoice has gone out: an order another
    // station holds, or has changed, leaves no page behind and its number free.
    OrderInvoice stored;
    unchanged = ReadOrder(order.position, true, stored) && stored.header == order.header &&
                stored.lines == order.lines;
    if (unchanged) {
      const bool numbersFound = takesNumber && LockNextNumbers();
      std::string marked = order.header;
      marked[OrderHeader::kPrintStatus.position - 1] = records::kPrintInvoicePrinted;
      frame::PutText(marked, OrderHeader::kInvoiceNumber, order.invoiceNumber);
      common_.FileBuffer[kSlotHeaders] = marked;
      std::string key(30, ' ');
      BtrieveCall(kSlotHeaders, recman::kUpdate, key, 3);
      // An open order printed is no longer open.
      kept.Apply(lib::OrderContribution(order.header, order.lines),
                 lib::OrderContribution(marked, order.lines));
      if (takesNumber) WriteNextInvoiceNumber(numbersFound, nextInvoiceCounter_ + 1);
      // The pages go out whole and flushed before the mark is committed: a write that fails
      // rolls the unit back.
      SendInvoice();
    }
    // The locks end with the unit, whatever was written.
    std::string none;
    BtrieveCall(kSlotHeaders, recman::kUnlock, none, 0);
    if (unchanged && takesNumber) BtrieveCall(kSlotArOne, recman::kUnlock, none, 0);
  });
  return committed && unchanged;
}

bool InvoicePrinting::LockNextNumbers() {
  std::string key(NextNumbers::kKind);
  return BtrieveCall(kSlotArOne, recman::kGetEqual + recman::kNoWaitLock, key, 0) ==
         recman::kSuccess;
}

void InvoicePrinting::WriteNextInvoiceNumber(bool found, double next) {
  std::string& record = common_.FileBuffer[kSlotArOne];
  std::string key(30, ' ');
  if (!found) {
    // The first invoice number written: the record with its numbers at 0.
    record = NextNumbers::kLayout.BlankRecord();
    frame::PutText(record, records::kRecordKind, NextNumbers::kKind);
    frame::PutNumber(record, NextNumbers::kNextInvoiceNumber, next);
    frame::PutNumber(record, NextNumbers::kPostingCounter, 0);
    frame::PutNumber(record, NextNumbers::kNextOrderNumber, 0);
    BtrieveCall(kSlotArOne, recman::kInsert, key, 0);
    return;
  }
  record.resize(records::kControlRecordLength, ' ');
  // The stored number never goes down: a higher one stays.
  if (frame::GetNumber(record, NextNumbers::kNextInvoiceNumber) >= next) return;
  frame::PutNumber(record, NextNumbers::kNextInvoiceNumber, next);
  BtrieveCall(kSlotArOne, recman::kUpdate, key, 0);
}

records::PostingFile InvoicePrinting::PostingFileOfSlot() {
  return records::PostingFile(
      [this](long n) {
        GetRecord(kSlotPostingFile, n);
        return common_.FileBuffer[kSlotPostingFile];
      },
      [this](long n, const std::string& record) {
        common_.FileBuffer[kSlotPostingFile] = record;
        PutRecord(kSlotPostingFile, n);
      });
}

// ----- The passes.

bool InvoicePrinting::NormalPass() {
  if (!StartOutput()) return false;
  ShowMessageWindow(std::string(kProcessing));
  printedCount_ = 0;
  taxCodes_.clear();
  bracketTables_.clear();

  // The selected orders, found along the select flag's key before any of them is written: a
  // header written by this pass (or another station) moves on that key.
  std::vector<std::string> positions;
  std::string key = "S" + std::string(15, ' ');
  int status = BtrieveCall(kSlotHeaders, recman::kGetGreaterOrEqual, key, 3);
  while (status == recman::kSuccess && key[0] == records::kSelected) {
    std::string none;
    BtrieveCall(kSlotHeaders, recman::kGetPosition, none, 3);
    positions.push_back(common_.FileBuffer[kSlotHeaders].substr(0, records::kPositionLength));
    status = BtrieveCall(kSlotHeaders, recman::kGetNext, key, 3);
  }
  if (positions.empty()) {
    ShowMessageWindow("NO ORDERS ON FILE SELECTED FOR INVOICING");
    ShowMessageLine("<Esc> = Return to  Menu");
    WaitForOneOf({frame::kEsc});
    return false;
  }

  for (const std::string& position : positions) {
    OrderInvoice order;
    if (!ReadOrder(position, false, order)) continue;
    const std::string& h = order.header;
    if (h[OrderHeader::kSelectFlag.position - 1] != records::kSelected) continue;
    const std::string statusPair = h.substr(OrderHeader::kOrderStatus.position - 1, 2);
    if (statusPair == "S " || statusPair == "C ") continue;
    if (AbortRequested()) return false;
    PrintAt(13, 50, frame::GetText(h, OrderHeader::kCustomerKey));
    PrepareInvoice(order);
    const bool printedBefore =
        h[OrderHeader::kPrintStatus.position - 1] == records::kPrintInvoicePrinted;
    if (!printedBefore) {
      PrintInvoice(order);
      const bool takesNumber = !order.storedNumber;
      const bool marked = Trap([&] {
        try {
          return MarkInvoiced(order, takesNumber);
        } catch (const rt::RunTimeError& error) {
          // The invoice did not go out whole (a full disk): the unit is rolled back, and the
          // order stays selected to be printed again.
          throw rt::RunTimeError(
              error.Number(), error.Detail() + "\nORDER " + order.entry.orderNumber +
                                  " NOT INVOICED: PRINT INVOICE " + order.invoiceNumber + " AGAIN");
        }
      });
      if (!marked) {
        // Changed by another station since it was read: passed over, still selected, and
        // nothing of it printed.
        channel_->Drop();
        st_.AlertSignal();
        ShowMessageLine(
            WithKey("ORDER " + order.entry.orderNumber + " CHANGED ELSEWHERE - NOT INVOICED"));
        WaitForOneOf({frame::kEnter});
        ShowMessageLine("");
        continue;
      }
      if (takesNumber) nextInvoiceCounter_ += 1;
      jobInvoices_.push_back(order.invoiceNumber);
    }
    // The entry is the file's, outside the transaction: written once the order is marked.
    ++printedCount_;
    PostingFileOfSlot().WriteEntry(printedCount_, order.entry);
  }

  CloseOutput();
  records::InvoicePostingControl control;
  control.invoiceCount = printedCount_;
  control.printRunDate = frame::UnslashedDate(common_.SessionDate);
  control.createMissingItems = createMissingItems_;
  control.newItemPriceCode = newItemPriceCode_;
  PostingFileOfSlot().WriteControl(control);
  return true;
}

bool InvoicePrinting::ReprintPass(const std::string& first, const std::string& last) {
  records::PostingFile file = PostingFileOfSlot();
  const int count = file.ReadControl().invoiceCount;
  bool found = false;
  for (int n = 1; n <= count; ++n) {
    records::InvoicePostingEntry entry = file.ReadEntry(n);
    if (entry.invoiceNumber < first || entry.invoiceNumber > last) continue;
    found = true;
    OrderInvoice order;
    // The entry's order must still be the printed, unposted invoice it lists.
    const bool current =
        ReadOrder(entry.headerPosition, false, order) &&
        frame::GetText(order.header, OrderHeader::kOrderNumber) == entry.orderNumber &&
        order.header[OrderHeader::kPrintStatus.position - 1] == records::kPrintInvoicePrinted &&
        frame::GetText(order.header, OrderHeader::kInvoiceNumber) == entry.invoiceNumber;
    if (!current) {
      st_.AlertSignal();
      ShowMessageLine(
          WithKey("INVOICE " + entry.invoiceNumber + " NOT REPRINTED - ITS ORDER HAS CHANGED"));
      WaitForOneOf({frame::kEnter});
      ShowMessageLine("<Esc> = Re-enter Range");
      continue;
    }
    if (!firstInvoiceDone_) {
      if (!StartOutput()) ExitRoutine();
      ShowMessageWindow(std::string(kProcessing));
      firstInvoiceDone_ = true;
    }
    if (AbortRequested()) ExitRoutine();
    PrintAt(13, 50, entry.customerKey);
    PrepareInvoice(order);
    PrintInvoice(order);
    Trap([&] { SendInvoice(); });
    jobInvoices_.push_back(order.invoiceNumber);
    // The number printed is the one the entry and the header hold; the terms and the order
    // number are taken afresh.
    entry.invoiceNumber = order.invoiceNumber;
    entry.termsDays = order.entry.termsDays;
    entry.orderNumber = order.entry.orderNumber;
    file.WriteEntry(n, entry);
  }
  return found;
}

// ----- Tax records, for the sales tax of the lines: read once a pass.

std::optional<std::string> InvoicePrinting::ReadOnce(RecordsRead& read, int slot,
                                                     std::string_view key, int keyNumber) {
  auto it = read.find(key);
  if (it != read.end()) return it->second;
  std::optional<std::string> record;
  if (ReadRecord(slot, recman::kGetEqual, std::string(key), keyNumber) == recman::kSuccess) {
    record = common_.FileBuffer[slot];
  }
  read.emplace(std::string(key), record);
  return record;
}

std::optional<std::string> InvoicePrinting::ReadTaxCode(std::string_view taxCode) {
  if (text::IsBlank(taxCode)) return std::nullopt;
  return ReadOnce(taxCodes_, kSlotTax, taxCode, 0);
}

std::optional<std::string> InvoicePrinting::ReadBracketTable(std::string_view tableCode) {
  return ReadOnce(bracketTables_, kSlotDefaults, tableCode, 3);
}

int InvoicePrinting::ReadRecord(int slot, int operation, std::string key, int keyNumber) {
  return BtrieveCall(slot, operation, key, keyNumber);
}

}  // namespace so::invoicing
