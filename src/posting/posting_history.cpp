// The sales tax an invoice posts (each level's accumulated tax and its "T" distribution, as
// billed), the invoice and line history, and the serial and lot numbers the invoice sold.
#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/payables.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::posting {
namespace {

using records::InvoiceHistory;
using records::LineHistoryRecord;
using records::OrderHeader;
using records::OrderLine;
using records::OrderSerial;
using records::PurchasedSerial;
using records::SalesTax;
using records::SoldSerial;
using records::TaxLevel;

}  // namespace

// ----- Tax.

void InvoicePosting::PostLineTax(Invoice& invoice, std::size_t n) {
  const InvoiceLine& billed = invoice.billed.lines[n];
  if (!billed.onInvoice || !billed.taxed || !billed.tax.codeFound) return;
  const std::string code = Text(billed.record, OrderLine::kTaxCode);
  const std::optional<std::string> record = taxFiles_.ReadTaxCode(code);
  if (!record) return;
  std::array<double, 4>& posted = invoice.taxPosted[code];
  for (int k = 1; k <= SalesTax::kLevels; ++k) {
    if (IsBlank(Text(*record, TaxLevel::At(k, TaxLevel::kCode)))) continue;
    const double tax = billed.tax.level[k - 1];
    if (std::fabs(frame::GetNumber(*record, TaxLevel::At(k, TaxLevel::kRate))) < kTolerance) {
      // A level without a rate keeps the amount it would tax (the whole part of its base by
      // the factor the line was taxed with): it charges nothing, not even bracket cents, so it
      // has no distribution.
      posted[k - 1] =
          Cents(posted[k - 1] + Cents(std::trunc(billed.tax.base[k - 1]) * billed.tax.factor));
      continue;
    }
    posted[k - 1] = Cents(posted[k - 1] + tax);
    WriteDistribution(invoice, 'T', Text(*record, TaxLevel::At(k, TaxLevel::kAccount)), -tax);
  }
}

void InvoicePosting::WriteTaxAccumulators(const Invoice& invoice) {
  for (const auto& [code, posted] : invoice.taxPosted) {
    if (posted == std::array<double, 4>{}) continue;
    // The record the unit read under the lock is still the one on file: the slot that stands
    // on it is updated without reading it again.
    if (taxFiles_.CodeAtSlot() != code) {
      taxFiles_.SetCodeAtSlot("");
      if (Read(slots::kTaxes, recman::kGetEqual, code, 0, true) != recman::kSuccess) {
        throw NotPosted{"TAX CODE " + code + " NOT FOUND"};
      }
    }
    std::string& record = Buffer(slots::kTaxes);
    for (int k = 1; k <= SalesTax::kLevels; ++k) {
      if (IsBlank(Text(record, TaxLevel::At(k, TaxLevel::kCode)))) continue;
      const frame::FieldSpec accumulated = TaxLevel::At(k, TaxLevel::kAccumulated);
      frame::PutNumber(record, accumulated,
                       Cents(frame::GetNumber(record, accumulated) + posted[k - 1]));
    }
    Update(slots::kTaxes);
    taxFiles_.SetCodeAtSlot(code);
  }
}

// ----- History.

void InvoicePosting::WriteInvoiceHistory(const Invoice& invoice) {
  const std::string& header = invoice.header;
  std::string record = InvoiceHistory::kLayout.BlankRecord();
  const std::string shipDate = Text(header, OrderHeader::kShipDate);
  frame::PutText(record, InvoiceHistory::kInvoiceNumber, invoice.entry.invoiceNumber);
  frame::PutText(record, InvoiceHistory::kCustomerKey, Text(header, OrderHeader::kCustomerKey));
  frame::PutText(record, InvoiceHistory::kInvoiceDate, invoice.invoiceDate);
  frame::PutText(record, InvoiceHistory::kRequestDate, Text(header, OrderHeader::kRequestDate));
  frame::PutText(record, InvoiceHistory::kShipDate, IsBlank(shipDate) ? sessionDate_ : shipDate);
  frame::PutText(record, InvoiceHistory::kBuyer, Text(header, OrderHeader::kBuyer));
  frame::PutText(record, InvoiceHistory::kCustomerPO, Text(header, OrderHeader::kCustomerPO));
  frame::PutText(record, InvoiceHistory::kTermsDescription, invoice.descriptions[0]);
  frame::PutText(record, InvoiceHistory::kFobDescription, invoice.descriptions[1]);
  frame::PutText(record, InvoiceHistory::kShipViaDescription, invoice.descriptions[2]);
  frame::PutText(record, InvoiceHistory::kTerritory, Text(header, OrderHeader::kTerritory));
  frame::PutText(record, InvoiceHistory::kSalesperson, Text(header, OrderHeader::kSalesperson));
  frame::PutText(record, InvoiceHistory::kCustomerClass, Text(header, OrderHeader::kCustomerClass));
  frame::PutText(record, InvoiceHistory::kTransactionType, "I");
  frame::PutText(record, InvoiceHistory::kLocation, Text(header, OrderHeader::kLocation));
  Insert(slots::kInvoiceHistory, record);
}

void InvoicePosting::WriteLineHistory(const Invoice& invoice, const Line& line) {
  // A line of an item with nothing shipped (the discount line) has no history; a line with
  // only a description has one.
  if (!IsBlank(line.itemKey) && IsZero(line.qtyShipped)) return;
  // Built from blanks at the file's own length: the older files end before the cost.
  std::string record = Fit(slots::kLineHistory, "");
  frame::PutText(record, LineHistoryRecord::kInvoiceNumber, invoice.entry.invoiceNumber);
  frame::PutText(record, LineHistoryRecord::kLocation,
                 Text(invoice.header, OrderHeader::kLocation));
  frame::PutText(record, LineHistoryRecord::kCustomerKey, invoice.entry.customerKey);
  frame::PutText(record, LineHistoryRecord::kItemKey, line.itemKey);
  frame::PutText(record, LineHistoryRecord::kDescription,
                 Text(line.record, OrderLine::kDescription));
  frame::PutNumber(record, LineHistoryRecord::kUnitPrice, line.unitPrice);
  frame::PutNumber(record, LineHistoryRecord::kQtyOrdered, line.qtyOrdered);
  frame::PutNumber(record, LineHistoryRecord::kQtyShipped, line.qtyShipped);
  frame::PutText(record, LineHistoryRecord::kTaxCode, line.taxCode);
  frame::PutText(record, LineHistoryRecord::kAccount, line.account);
  if (static_cast<int>(record.size()) >= LineHistoryRecord::kUnitCost.End()) {
    double cost = 0;
    if (costOptionPresent_) {
      const bool layered = costingMethod_ == 'F' || costingMethod_ == 'L';
      cost = !line.itemAtLocation || !layered ? line.unitCost : line.notedAverageCost;
    }
    frame::PutNumber(record, LineHistoryRecord::kUnitCost, cost);
  }
  Insert(slots::kLineHistory, record);
}

// ----- Serial numbers.

void InvoicePosting::MoveSerialNumbers(const Invoice& invoice) {
  const std::string& order = invoice.entry.orderNumber;
  const std::string& serial = Buffer(slots::kOrderSerials);
  int status = Read(slots::kOrderSerials, recman::kGetEqual, order, 0, true);
  while (status == recman::kSuccess && Text(serial, OrderSerial::kOrderNumber) == order) {
    const std::string item = Text(serial, OrderSerial::kItemKey);
    const std::string number = Text(serial, OrderSerial::kSerialNumber);
    const double quantity = frame::GetNumber(serial, OrderSerial::kQuantity);
    std::string reference(SoldSerial::kPurchaseReference.length, ' ');
    // The purchased serial of this item: the same number may serve two items.
    if (purchasedSerials_ && Read(slots::kPurchasedSerials, recman::kGetEqual, item + number, 1,
                                  true) == recman::kSuccess) {
      std::string& purchased = Buffer(slots::kPurchasedSerials);
      reference = Text(purchased, PurchasedSerial::kReference1) +
                  Text(purchased, PurchasedSerial::kReference2);
      const double left = frame::GetNumber(purchased, PurchasedSerial::kQuantity) - quantity;
      if (left < kTolerance) {
        Delete(slots::kPurchasedSerials);
      } else {
        frame::PutNumber(purchased, PurchasedSerial::kQuantity, frame::RoundTo(left, 1000));
        Update(slots::kPurchasedSerials);
      }
    }
    std::string sold = SoldSerial::kLayout.BlankRecord();
    frame::PutText(sold, SoldSerial::kCustomerKey, invoice.entry.customerKey);
    frame::PutText(sold, SoldSerial::kItemKey, item);
    frame::PutText(sold, SoldSerial::kSerialNumber, number);
    frame::PutText(sold, SoldSerial::kInvoiceDate, invoice.invoiceDate);
    frame::PutText(sold, SoldSerial::kInvoiceNumber, invoice.entry.invoiceNumber);
    frame::PutText(sold, SoldSerial::kPurchaseReference, reference);
    frame::PutNumber(sold, SoldSerial::kQuantity, quantity);
    // The sold serial is in before the order's is gone.
    Insert(slots::kSoldSerials, sold);
    Delete(slots::kOrderSerials);
    status = Read(slots::kOrderSerials, recman::kGetNext, order, 0, true);
  }
}

}  // namespace so::posting
