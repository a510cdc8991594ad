// Loading an order for selection: the header split into its two work strings, the order
// screen's buffer, every line into the line work file with the order's merchandise total and
// sales tax, the serial records of a selected order into the serial work file, and the
// on-account payment taken with the order.
#include <cmath>
#include <vector>

#include "frame/codec.h"
#include "lib/line_amounts.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "selection/selection_records.h"
#include "selection/selection_rules.h"
#include "selection/sopick.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using records::OrderLine;

constexpr std::string_view kOnAccount = "ONACT";

}  // namespace

// ----- The work files, record by record through the slot's record buffer.

std::string OrderSelection::ReadWork(int slot, int record) {
  GetRecord(slot, record);
  return common_.FileBuffer[slot];
}

void OrderSelection::WriteWork(int slot, int record, const std::string& data) {
  std::string& buffer = common_.FileBuffer[slot];
  buffer = data;
  buffer.resize(static_cast<std::size_t>(common_.RecLen[slot]), ' ');
  PutRecord(slot, record);
}

// ----- Loading.

void OrderSelection::LoadOrderForSelection() {
  SelectionCommon& s = S();
  const std::string record = common_.FileBuffer[kSlotHeaders].substr(0, OrderHeader::kLength);
  loadedHeader_ = record;
  headerFront_ = record.substr(0, kHeaderFrontLength);
  headerBack_ = record.substr(kHeaderFrontLength);
  headerBack_.resize(kHeaderBackLength, ' ');
  std::string none;
  BtrieveCall(kSlotHeaders, recman::kGetPosition, none, savedKeyNumber_);
  headerPosition_ = common_.FileBuffer[kSlotHeaders].substr(0, recman::kPositionLength);
  common_.FileBuffer[kSlotHeaders] = record;

  // The order screen's buffer: the action letter, the order number, the customer.
  UseScreen(1);
  std::string& buffer = s.Rows[1];
  const char letter = buffer.empty() ? 'I' : buffer[0];
  buffer.assign(static_cast<std::size_t>(s.Screens.header.bufferLength), ' ');
  buffer[0] = letter;
  orderNumber_ = frame::GetText(record, OrderHeader::kOrderNumber);
  SetFieldText(kFieldOrderNumber, 1, orderNumber_);
  SetFieldText(kFieldCustomer, 1, frame::GetText(record, OrderHeader::kCustomerKey));
  SetFieldText(kFieldCustomerName, 1, frame::GetText(record, OrderHeader::kBillName));

  // The selection fields; each date's six characters from its month part on.
  auto putDate = [&](int monthField, const frame::FieldSpec& date) {
    frame::PutText(buffer, Field(monthField).bufferOffset, date.length,
                   frame::GetText(record, date));
  };
  const double secondAmount = frame::GetNumber(record, OrderHeader::kSecondAmount);
  freight_ = frame::GetNumber(record, OrderHeader::kFreight);
  PutNumberInField(freight_, kFieldFreight);
  putDate(kFieldShipMonth, OrderHeader::kShipDate);
  SetFieldText(kFieldInvoiceNumber, 1, frame::GetText(record, OrderHeader::kInvoiceNumber));
  putDate(kFieldInvoiceMonth, OrderHeader::kInvoiceDate);
  putDate(kFieldDueMonth, OrderHeader::kDueDate);
  PutNumberInField(frame::GetNumber(record, OrderHeader::kLabelCount), kFieldLabelCount);
  SetFieldText(kFieldCompleteFlag, 1, frame::GetText(record, OrderHeader::kCompleteFlag));
  SetFieldText(kFieldPaymentReference, 1, frame::GetText(record, OrderHeader::kPaymentReference));
  PutNumberInField(frame::GetNumber(record, OrderHeader::kPaymentAmount), kFieldPaymentAmount);
  statusPair_ = frame::GetText(record, OrderHeader::kOrderStatus) +
                frame::GetText(record, OrderHeader::kPrintStatus);
  selectFlag_ = record[OrderHeader::kSelectFlag.position - 1];
  termsCode_ = record[OrderHeader::kTermsCode.position - 1];
  SetFieldText(kFieldShipVia, 1, frame::GetText(record, OrderHeader::kShipViaCode));
  const bool selected = selectFlag_ == records::kSelected;
  if (!selected) {
    SetFieldText(kFieldLabelCount, 1, "1 ");
    SetFieldText(kFieldCompleteFlag, 1, "Y");
  }

  bracketSign_ = 1;
  taxRecords_.Clear();  // the tax records as they are now
  s.CurrentPage[2] = 1;
  s.CurrentPage[3] = 1;
  s.FirstLinePosition.clear();
  s.FirstSerialPosition.clear();

  // The lines: the shipped column offers the remaining quantity when the fill-shipped option
  // is on and the order is not selected; the totals come from the stored shipped quantities.
  const bool fillShipped = common_.SOOption.size() > 1 && common_.SOOption[1] == 'Y';
  std::vector<std::string> lines;
  int count = 0;
  std::string key = orderNumber_;
  int status = BtrieveCall(kSlotOrderLines, recman::kGetEqual, key, 0);
  while (status == recman::kSuccess &&
         common_.FileBuffer[kSlotOrderLines].compare(0, 5, orderNumber_) == 0) {
    const std::string line = common_.FileBuffer[kSlotOrderLines];
    lines.push_back(line);
    ++count;
    std::string work = SelectionLineFromOrderLine(line);
    if (count == 1) {
      BtrieveCall(kSlotOrderLines, recman::kGetPosition, none, 0);
      s.FirstLinePosition = common_.FileBuffer[kSlotOrderLines].substr(0, recman::kPositionLength);
      common_.FileBuffer[kSlotOrderLines] = line;
    }
    if (fillShipped && !selected) {
      frame::PutText(work, SelectionLine::kQtyShipped,
                     frame::GetText(work, SelectionLine::kQtyRemaining));
    }
    WriteWork(kSlotWorkLines, count, work);
    if (count <= kRowsPerPage) s.Rows[count + s.RowOffset[2]] = work;
    status = BtrieveCall(kSlotOrderLines, recman::kGetNext, key, 0);
  }
  lineCount_ = count;
  CountPages(2, count);
  ComputeOrderMoney(lines, secondAmount);

  // The serial work file: the previous order's entries blanked; a selected order's serial
  // records copied in.
  const std::string blankSerial = SerialWorkRecord::kLayout.BlankRecord();
  for (int n = 1; n <= entryCount_; ++n) WriteWork(kSlotWorkSerials, n, blankSerial);
  entryCount_ = 0;
  for (int row = 1; row <= kRowsPerPage; ++row) s.Rows[row + s.RowOffset[3]] = blankSerial;
  s.PageCount[3] = 1;
  if (selected) {
    int serials = 0;
    key = orderNumber_;
    status = BtrieveCall(kSlotSerials, recman::kGetEqual, key, 0);
    while (status == recman::kSuccess &&
           common_.FileBuffer[kSlotSerials].compare(0, 5, orderNumber_) == 0) {
      const std::string serial = common_.FileBuffer[kSlotSerials];
      ++serials;
      // The work record is the order serial from its item key on.
      const std::string entry =
          serial.substr(records::OrderSerial::kItemKey.position - 1, SerialWorkRecord::kLength);
      WriteWork(kSlotWorkSerials, serials, entry);
      if (serials <= kRowsPerPage) s.Rows[serials + s.RowOffset[3]] = entry;
      if (serials == 1) {
        BtrieveCall(kSlotSerials, recman::kGetPosition, none, 0);
        s.FirstSerialPosition = common_.FileBuffer[kSlotSerials].substr(0, recman::kPositionLength);
        common_.FileBuffer[kSlotSerials] = serial;
      }
      status = BtrieveCall(kSlotSerials, recman::kGetNext, key, 0);
    }
    CountPages(3, serials);
    entryCount_ = s.PageCount[3] * kRowsPerPage;
  }
  orderLoaded_ = true;
}

void OrderSelection::ComputeOrderMoney(const std::vector<std::string>& orderLines,
                                       double secondAmount) {
  std::vector<lib::OrderLineAmount> amounts;
  for (const std::string& line : orderLines) {
    const std::string work = SelectionLineFromOrderLine(line);
    amounts.push_back({ComputeExtension(work), frame::GetText(line, OrderLine::kTaxCode),
                       lib::IsDiscountLine(frame::GetText(work, SelectionLine::kItemKey)),
                       lib::IsDescriptionOnly<OrderLine>(line)});
  }
  const lib::OrderTotals totals = lib::ComputeOrderTotals(taxRecords_, secondAmount, amounts);
  orderTotal_ = totals.orderTotal;
  taxTotal_ = totals.taxTotal;
  // The level taxes of the last line taxed.
  S().LevelTax = {};
  for (std::size_t n = amounts.size(); n-- > 0;) {
    if (amounts[n].discountLine || amounts[n].untaxed) continue;
    for (int level = 1; level <= 4; ++level)
      S().LevelTax[level] = totals.lineTax[n].level[level - 1];
    break;
  }
}

double OrderSelection::ComputeExtension(std::string_view line) const {
  // The amount of what ships: the shipped quantity times the unit price; the discount line's
  // percentage of its base.
  const std::string text(line);
  return lib::ComputeExtension({frame::GetText(text, SelectionLine::kItemKey),
                                frame::GetText(text, SelectionLine::kDescription),
                                frame::GetText(text, SelectionLine::kUnitPrice),
                                frame::GetText(text, SelectionLine::kQtyShipped)},
                               static_cast<int>(bracketSign_));
}

void OrderSelection::CountPages(int screenNo, int records) {
  SelectionCommon& s = S();
  const int pages = std::max(1, (records + kRowsPerPage - 1) / kRowsPerPage);
  s.PageCount[screenNo] = pages;
  const int slot = screenNo == 2 ? kSlotWorkLines : kSlotWorkSerials;
  const std::string blank = screenNo == 2 ? SelectionLine::kLayout.BlankRecord()
                                          : SerialWorkRecord::kLayout.BlankRecord();
  // Also an order without lines: its page is blank, nothing of an earlier order is left.
  for (int n = records + 1; n <= pages * kRowsPerPage; ++n) WriteWork(slot, n, blank);
  if (pages == 1) {
    for (int row = records + 1; row <= kRowsPerPage; ++row)
      s.Rows[row + s.RowOffset[screenNo]] = blank;
  }
}

// ----- The on-account payment taken with the order.

void OrderSelection::OnAccountTotal() {
  const std::string reference = headerBack_.substr(
      static_cast<std::size_t>(OrderHeader::kPaymentReference.position - 1 - kHeaderFrontLength),
      static_cast<std::size_t>(OrderHeader::kPaymentReference.length));
  if (!IsBlank(reference) && reference != "00000") return;
  const std::string customer = frame::GetText(headerFront_, OrderHeader::kCustomerKey);
  std::string key = customer + std::string(kOnAccount);
  int status = BtrieveCall(kSlotOpenItems, recman::kGetGreaterOrEqual, key, 3);
  using records::OpenItem;
  while (status == recman::kSuccess) {
    const std::string& item = common_.FileBuffer[kSlotOpenItems];
    if (frame::GetText(item, OpenItem::kCustomerKey) != customer ||
        frame::GetText(item, OpenItem::kApplyTo) != kOnAccount) {
      return;
    }
    if (frame::GetText(item, OpenItem::kOrderNumber) == orderNumber_ &&
        frame::GetText(item, OpenItem::kTransactionType) == "P") {
      SetFieldText(kFieldPaymentReference, 1, frame::GetText(item, OpenItem::kDocument));
      PutNumberInField(std::fabs(frame::GetNumber(item, OpenItem::kInvoiceTotal)),
                       kFieldPaymentAmount);
      return;
    }
    status = BtrieveCall(kSlotOpenItems, recman::kGetNext, key, 3);
  }
}

// ----- The tax records.

std::optional<std::string> OrderSelection::ReadTaxCode(std::string_view taxCode) {
  std::string key(taxCode);
  if (BtrieveCall(kSlotArTax, recman::kGetEqual, key, 0) != recman::kSuccess) return std::nullopt;
  return common_.FileBuffer[kSlotArTax];
}

std::optional<std::string> OrderSelection::ReadBracketTable(std::string_view tableCode) {
  std::string key(tableCode);
  if (BtrieveCall(kSlotArDefaults, recman::kGetEqual, key, 3) != recman::kSuccess) {
    return std::nullopt;
  }
  return common_.FileBuffer[kSlotArDefaults];
}

}  // namespace so::selection
