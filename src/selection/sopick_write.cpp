// Select and Unselect written back: the header marked selected (or not) with the selection
// fields of the order screen (or with them cleared), each line's shipped quantity, the base of
// the discount line, and the order's serial records - all in one atomic unit, written only
// while the order on file is still the one loaded.
#include <cmath>
#include <vector>

#include "frame/codec.h"
#include "lib/key_text.h"
#include "lib/line_amounts.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "selection/selection_records.h"
#include "selection/selection_rules.h"
#include "selection/sopick.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using records::OrderLine;
using records::OrderSerial;

// Thrown inside the unit to abandon it: the transaction is aborted, nothing of it is written.
struct Abandon {
  bool conflict = false;  // the order on file is not the one loaded
  int status = 0;         // or the status of a header update that did not write
};

// The line work record's fields that a line must still hold for its shipped quantity to be
// written: item key, description, unit price and remaining quantity (positions 1-69).
constexpr std::size_t kComparedLength = SelectionLine::kQtyRemaining.End();

// The discount line's base: description characters 11-20, order line positions 34-43 and
// line work record positions 29-38.
constexpr int kBaseInDescription = 11;
constexpr int kBaseLength = 10;

}  // namespace

void OrderSelection::StampSelection(std::string& header) {
  frame::PutText(header, OrderHeader::kShipViaCode, FieldText(kFieldShipVia, 1));
  frame::PutNumber(header, OrderHeader::kFreight,
                   frame::NumberTextValue(FieldText(kFieldFreight, 1)));
  frame::PutText(header, OrderHeader::kShipDate, DateOfFields(kFieldShipMonth));
  // "00000" (or nothing) is stored blank: invoice printing then gives the next number.
  std::string invoice = lib::KeyBufferPrepare(FieldText(kFieldInvoiceNumber, 1));
  if (invoice == "00000") invoice = "     ";
  frame::PutText(header, OrderHeader::kInvoiceNumber, invoice);
  frame::PutText(header, OrderHeader::kInvoiceDate, DateOfFields(kFieldInvoiceMonth));
  frame::PutText(header, OrderHeader::kDueDate, DateOfFields(kFieldDueMonth));
  frame::PutText(header, OrderHeader::kPaymentReference, FieldText(kFieldPaymentReference, 1));
  frame::PutNumber(header, OrderHeader::kPaymentAmount,
                   frame::NumberTextValue(FieldText(kFieldPaymentAmount, 1)));
  frame::PutNumber(header, OrderHeader::kLabelCount,
                   std::trunc(frame::NumberTextValue(FieldText(kFieldLabelCount, 1))));
  frame::PutText(header, OrderHeader::kCompleteFlag, FieldText(kFieldCompleteFlag, 1));
}

void OrderSelection::ClearSelection(std::string& header) {
  char& print = header[OrderHeader::kPrintStatus.position - 1];
  if (print == records::kPrintInvoicePrinted) print = records::kPrintWorkOrderPrinted;
  frame::PutText(header, OrderHeader::kCancelDate, "");
  frame::PutText(header, OrderHeader::kInvoiceNumber, "");
  frame::PutText(header, OrderHeader::kInvoiceDate, "");
  frame::PutText(header, OrderHeader::kDueDate, "");
  frame::PutText(header, OrderHeader::kPaymentReference, "");
  frame::PutNumber(header, OrderHeader::kPaymentAmount, 0);
}

std::optional<int> OrderSelection::WriteSelection(char letter) {
  SelectionCommon& s = S();
  std::string header = headerFront_ + headerBack_;
  header.resize(OrderHeader::kLength);
  header[OrderHeader::kSelectFlag.position - 1] = letter;
  if (letter == records::kSelected) {
    StampSelection(header);
  } else {
    ClearSelection(header);
  }

  // Everything the unit writes is read and made first: inside it only record manager calls
  // run, so nothing there stops to ask the user.
  std::vector<std::string> work;
  for (int n = 1; n <= lineCount_; ++n) work.push_back(ReadWork(kSlotWorkLines, n));
  std::vector<std::optional<std::string>> bases(work.size());
  double running = 0;
  for (std::size_t n = 0; n < work.size(); ++n) {
    if (!lib::IsDiscountLine(frame::GetText(work[n], SelectionLine::kItemKey))) {
      running += ComputeExtension(work[n]);
      continue;
    }
    bases[n] = DiscountBaseText(running);
    if (!bases[n]) {
      ShowMessageAndWait(kDiscountBaseTooLarge);
      return std::nullopt;
    }
  }
  // The serial records are exactly the entries the lines make, each with the number at its
  // place in the serial work file (Select's check found them all filled in): nothing typed on
  // a row without an entry, and each entry's quantity what its line ships.
  std::vector<std::string> serials;
  if (letter == records::kSelected) {
    for (const std::string& entry : BuildSerialEntries(work, SerialWorkRecords())) {
      std::string serial =
          orderNumber_ + lib::KeyBufferPrepare(frame::GetText(entry, SerialWorkRecord::kItemKey)) +
          entry.substr(SerialWorkRecord::kSerialNumber.position - 1);
      serial.resize(OrderSerial::kLength, ' ');
      serials.push_back(std::move(serial));
    }
  }

  auto conflict = [] { throw Abandon{true, 0}; };
  auto readDirect = [&](int slot, const std::string& position) {
    std::string& buffer = common_.FileBuffer[slot];
    buffer.replace(0, recman::kPositionLength, position);
    std::string key(30, ' ');
    const int status = st_.BtrieveRequest(recman::kGetDirect, key, 0, buffer, slot);
    if (status == recman::kInvalidRecordAddress) conflict();  // gone since the load
    if (status != recman::kSuccess) FatalBtrieveError(slot, recman::kGetDirect, key, 0, status);
  };

  std::optional<Abandon> abandoned;
  bool unit = false;
  std::vector<std::string> written;  // the order's lines as they stand after the unit
  try {
    unit = RunUnit(kSlotHeaders, [&] {
      written.clear();
      // The header: still as it was read, then rewritten.
      common_.FileBuffer[kSlotHeaders] = loadedHeader_;
      readDirect(kSlotHeaders, headerPosition_);
      if (common_.FileBuffer[kSlotHeaders].compare(0, OrderHeader::kLength, loadedHeader_) != 0) {
        conflict();
      }
      common_.FileBuffer[kSlotHeaders] = header;
      std::string key(30, ' ');
      const int status = BtrieveCall(kSlotHeaders, recman::kUpdate, key, 0);
      if (status != recman::kSuccess) throw Abandon{false, status};

      // The lines, in step with the line work records, each still the line loaded.
      std::string& line = common_.FileBuffer[kSlotOrderLines];
      if (s.FirstLinePosition.empty()) {
        key = orderNumber_;
        if (BtrieveCall(kSlotOrderLines, recman::kGetEqual, key, 0) == recman::kSuccess &&
            line.compare(0, 5, orderNumber_) == 0) {
          conflict();  // lines added since the load
        }
      } else {
        readDirect(kSlotOrderLines, s.FirstLinePosition);
        std::size_t n = 0;
        int read = recman::kSuccess;
        while (read == recman::kSuccess && line.compare(0, 5, orderNumber_) == 0) {
          if (n >= work.size() || SelectionLineFromOrderLine(line).compare(
                                      0, kComparedLength, work[n], 0, kComparedLength) != 0) {
            conflict();
          }
          const double stored = frame::GetNumber(line, OrderLine::kQtyShipped);
          frame::PutText(line, OrderLine::kQtyShipped,
                         frame::GetText(work[n], SelectionLine::kQtyShipped));
          bool write = true;
          if (bases[n]) {
            frame::PutText(line, OrderLine::kDescription.position + kBaseInDescription - 1,
                           kBaseLength, *bases[n]);
          } else if (letter == records::kSelected) {
            write =
                std::fabs(frame::GetNumber(work[n], SelectionLine::kQtyShipped) - stored) >= 0.005;
          }
          key.assign(30, ' ');
          if (write) BtrieveCall(kSlotOrderLines, recman::kUpdate, key, 0);
          written.push_back(line.substr(0, OrderLine::kLength));
          ++n;
          read = BtrieveCall(kSlotOrderLines, recman::kGetNext, key, 0);
        }
        if (n != work.size()) conflict();  // a line gone since the load
      }

      // The serial records: every one of the order deleted (each read under the no-wait
      // lock), then on Select those of the serial list inserted.
      for (;;) {
        key = orderNumber_;
        const int found =
            BtrieveCall(kSlotSerials, recman::kGetEqual + recman::kNoWaitLock, key, 0);
        if (found != recman::kSuccess ||
            common_.FileBuffer[kSlotSerials].compare(0, 5, orderNumber_) != 0) {
          break;
        }
        BtrieveCall(kSlotSerials, recman::kDelete, key, 0);
      }
      for (const std::string& serial : serials) {
        common_.FileBuffer[kSlotSerials] = serial;
        key.assign(30, ' ');
        BtrieveCall(kSlotSerials, recman::kInsert, key, 0);
      }
    });
  } catch (const Abandon& reason) {
    abandoned = reason;
  }
  if (abandoned) {
    // Nothing was written: the order on screen keeps the header as it was read.
    if (!abandoned->conflict) return abandoned->status;
    ConflictDialogue();
    return std::nullopt;
  }
  if (!unit) return std::nullopt;  // the frame showed the update conflict

  loadedHeader_ = header;
  headerFront_ = header.substr(0, kHeaderFrontLength);
  headerBack_ = header.substr(kHeaderFrontLength);
  headerBack_.resize(kHeaderBackLength, ' ');
  selectFlag_ = header[OrderHeader::kSelectFlag.position - 1];
  statusPair_ = frame::GetText(header, OrderHeader::kOrderStatus) +
                frame::GetText(header, OrderHeader::kPrintStatus);
  // The status lines show the money of the order as it now stands, as reading it again would.
  ComputeOrderMoney(written, frame::GetNumber(header, OrderHeader::kSecondAmount));
  // The discount line's work record holds its description as now stored.
  const int firstOnPage = (s.CurrentPage[2] - 1) * kRowsPerPage;
  for (std::size_t n = 0; n < work.size(); ++n) {
    if (!bases[n]) continue;
    frame::PutText(work[n], SelectionLine::kDescription.position + kBaseInDescription - 1,
                   kBaseLength, *bases[n]);
    const int record = static_cast<int>(n) + 1;
    WriteWork(kSlotWorkLines, record, work[n]);
    if (record > firstOnPage && record <= firstOnPage + kRowsPerPage) {
      s.Rows[record - firstOnPage + s.RowOffset[2]] = work[n];
    }
  }
  return recman::kSuccess;
}

}  // namespace so::selection
