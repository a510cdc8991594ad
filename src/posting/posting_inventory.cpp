// The inventory side of a posted line: the item made when it is not at the order's location,
// the kit's components, the cost of what is shipped by the costing method (from the cost
// layers for the layer methods), the quantities on hand and committed, the inventory
// transactions and the period history.
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/inventory.h"
#include "records/order_records.h"

namespace so::posting {
namespace {

using records::CostLayer;
using records::InventoryTransaction;
using records::Item;
using records::ItemLocation;
using records::KitComponent;
using records::OrderHeader;
using records::OrderLine;
using records::PeriodHistory;

}  // namespace

// The layers of the item being costed, read and changed through the layer file's slot.
class InvoicePosting::ItemLayers : public CostLayers {
 public:
  ItemLayers(InvoicePosting& posting, const std::string& itemAndLocation)
      : posting_(posting), itemAndLocation_(itemAndLocation) {}

  std::optional<Layer> Next(bool newestFirst) override {
    const std::string key =
        itemAndLocation_ + std::string(CostLayer::kReceiptDate.length, newestFirst ? '9' : ' ');
    const int status = posting_.Read(
        slots::kCostLayers, newestFirst ? recman::kGetLessOrEqual : recman::kGetGreaterOrEqual, key,
        0, true);
    const std::string& record = posting_.Buffer(slots::kCostLayers);
    if (status != recman::kSuccess ||
        record.compare(0, itemAndLocation_.size(), itemAndLocation_) != 0) {
      return std::nullopt;
    }
    return Layer{Text(record, CostLayer::kReceiptDate),
                 frame::GetNumber(record, CostLayer::kQuantity),
                 frame::GetNumber(record, CostLayer::kUnitCost)};
  }
  void UseUp() override { posting_.Delete(slots::kCostLayers); }
  void Shorten(double quantityLeft) override {
    frame::PutNumber(posting_.Buffer(slots::kCostLayers), CostLayer::kQuantity, quantityLeft);
    posting_.Update(slots::kCostLayers);
  }

 private:
  InvoicePosting& posting_;
  std::string itemAndLocation_;
};

bool InvoicePosting::ReadItemLocation(const std::string& itemKey, const std::string& location) {
  const std::string key = Padded(itemKey, ItemLocation::kItemKey.length) +
                          Padded(location, ItemLocation::kLocation.length);
  return Read(slots::kItemLocations, recman::kGetEqual, key, 0, true) == recman::kSuccess;
}

void InvoicePosting::CreateUnknownItem(const Invoice& invoice, Line& line) {
  if (IsBlank(line.itemKey)) return;
  line.itemAtLocation = true;
  const std::string location = Text(invoice.header, OrderHeader::kLocation);
  // The item may be on file at another location; its master record is made only when it is
  // not on file at all.
  if (Read(slots::kItems, recman::kGetEqual, line.itemKey) != recman::kSuccess) {
    std::string item = Item::kLayout.BlankRecord();
    frame::PutText(item, Item::kItemKey, line.itemKey);
    frame::PutText(item, Item::kDescription, Text(line.record, OrderLine::kDescription));
    frame::PutNumber(item, Item::kValue105, 0);
    frame::PutNumber(item, Item::kUnitWeight, 0);
    frame::PutNumber(item, Item::kValue117, 0);
    frame::PutText(item, Item::kLineType, "NF");
    Insert(slots::kItems, item);
  }
  std::string at = ItemLocation::kLayout.BlankRecord();
  frame::PutText(at, ItemLocation::kItemKey, line.itemKey);
  frame::PutText(at, ItemLocation::kLocation, location);
  frame::PutText(at, ItemLocation::kPriceCode, control_.newItemPriceCode);
  if (common_.GLAccountSource == "I")
    frame::PutText(at, ItemLocation::kLedgerAccount, line.account);
  if (common_.TaxRule == "I") frame::PutText(at, ItemLocation::kItemTaxCode, line.taxCode);
  frame::PutNumber(at, ItemLocation::kValue117, 0);
  frame::PutNumber(at, ItemLocation::kListPrice, line.unitPrice);
  frame::PutNumber(at, ItemLocation::kAverageCost, line.unitCost);
  frame::PutNumber(at, ItemLocation::kLastCost, line.unitCost);
  // The standard cost and the nine quantities after it.
  for (int position = ItemLocation::kStandardCost.position;
       position <= ItemLocation::kQuantity215.position; position += 8) {
    frame::PutReal8(at, position, 0);
  }
  Insert(slots::kItemLocations, at);
  // Read back under the lock, as costing finds every item it relieves.
  ReadItemLocation(line.itemKey, location);
}

bool InvoicePosting::ExplodeKit(Invoice& invoice, Line& line) {
  if (!kits_ || IsBlank(line.itemKey)) return false;
  const std::string kit = Padded(line.itemKey, KitComponent::kKitItem.length);
  // An item the run found to be no kit is not looked for again: only kits are.
  if (notKits_.count(kit) != 0) return false;
  const std::string& component = Buffer(slots::kKits);
  // The kit's first component: blanks after the kit item are below every component.
  int status = Read(slots::kKits, recman::kGetGreaterOrEqual, kit);
  auto ofKit = [&] {
    return status == recman::kSuccess && component.compare(0, kit.size(), kit) == 0;
  };
  if (!ofKit()) {
    if (status == recman::kSuccess || status == recman::kEndOfFile) notKits_.insert(kit);
    return false;
  }
  const std::string location = Text(invoice.header, OrderHeader::kLocation);
  for (; ofKit(); status = Read(slots::kKits, recman::kGetNext, kit)) {
    Line part = line;
    part.itemKey = Text(component, KitComponent::kComponentItem);
    // Only the kit item itself, listed among its components, carries the line's price.
    part.unitPrice = part.itemKey == kit ? line.unitPrice : 0;
    // A component not kept at the order's location is passed over.
    if (!ReadItemLocation(part.itemKey, location)) continue;
    const double perKit = frame::GetNumber(component, KitComponent::kQuantityPerKit);
    part.qtyShipped = perKit * line.qtyShipped;
    CostLineAndRelieve(invoice, part, part.qtyShipped, part.unitPrice,
                       CommittedRelief(line.qtyShipped, line.qtyRemaining, perKit));
    invoice.invoiceCost = Cents(invoice.invoiceCost + part.lineCost);
    line.notedAverageCost = part.notedAverageCost;
  }
  return true;
}

void InvoicePosting::CostLineAndRelieve(const Invoice& invoice, Line& line, double shipped,
                                        double unitPrice, double relief) {
  std::string& at = Buffer(slots::kItemLocations);
  const double average = frame::GetNumber(at, ItemLocation::kAverageCost);
  line.lineCost = 0;
  line.notedAverageCost = average;
  if (costingMethod_ == 'L' || costingMethod_ == 'F') {
    ItemLayers layers(*this,
                      at.substr(0, ItemLocation::kItemKey.length + ItemLocation::kLocation.length));
    const LayerCosting costing = CostByLayers(layers, costingMethod_ == 'L', shipped, average);
    for (const CostedPortion& portion : costing.portions) {
      WriteInventoryTransaction(invoice, line, portion.quantity, portion.unitCost, unitPrice,
                                portion.receipt, portion.fromLayer ? 'N' : 'Y');
    }
    line.lineCost = costing.lineCost;
  } else if (costingMethod_ == 'W' || costingMethod_ == 'S') {
    double unitCost =
        costingMethod_ == 'W' ? average : frame::GetNumber(at, ItemLocation::kStandardCost);
    if (inventoryHistory_ && std::fabs(shipped) >= kTolerance) {
      // The line's own cost stands for the computed one, on the transaction and the line.
      if (costOptionPresent_ && costOptionText_ != "N") unitCost = line.unitCost;
      WriteInventoryTransaction(invoice, line, shipped, unitCost, unitPrice, "", ' ');
    }
    line.lineCost = shipped * unitCost;
  }
  // The transactions and layers went through other slots: the item location is still the
  // record read under the lock.
  frame::PutNumber(at, ItemLocation::kOnHandQty,
                   Cents(frame::GetNumber(at, ItemLocation::kOnHandQty) - shipped));
  frame::PutNumber(at, ItemLocation::kCommittedQty,
                   CommittedAfterRelief(frame::GetNumber(at, ItemLocation::kCommittedQty), relief));
  Update(slots::kItemLocations);
  if (periodHistory_) UpdatePeriodHistory(invoice, line.itemKey, shipped, unitPrice);
}

void InvoicePosting::WriteInventoryTransaction(const Invoice& invoice, const Line& line,
                                               double quantity, double unitCost, double unitPrice,
                                               const std::string& receipt, char flag) {
  if (!inventoryHistory_ || std::fabs(quantity) < kTolerance) return;
  std::string record = InventoryTransaction::kLayout.BlankRecord();
  frame::PutText(record, InventoryTransaction::kItemKey, line.itemKey);
  frame::PutText(record, InventoryTransaction::kLocation,
                 Text(invoice.header, OrderHeader::kLocation));
  frame::PutText(record, InventoryTransaction::kInvoiceDate, invoice.invoiceDate);
  frame::PutText(record, InventoryTransaction::kType, "S");
  frame::PutText(record, InventoryTransaction::kInvoiceNumber, invoice.entry.invoiceNumber);
  frame::PutNumber(record, InventoryTransaction::kQuantity, quantity);
  frame::PutNumber(record, InventoryTransaction::kUnitCost, unitCost);
  frame::PutNumber(record, InventoryTransaction::kUnitPrice, unitPrice);
  frame::PutText(record, InventoryTransaction::kLayerDate, records::CostLayerReceiptDate(receipt));
  frame::PutText(record, InventoryTransaction::kLayerFlag, std::string(1, flag));
  Insert(slots::kTransactions, record);
}

void InvoicePosting::UpdatePeriodHistory(const Invoice& invoice, const std::string& itemKey,
                                         double shipped, double unitPrice) {
  const std::string location = Text(invoice.header, OrderHeader::kLocation);
  const std::string key = Padded(itemKey, PeriodHistory::kItemKey.length) +
                          Padded(location, PeriodHistory::kLocation.length);
  const bool found =
      Read(slots::kPeriodHistory, recman::kGetEqual, key, 0, true) == recman::kSuccess;
  std::string record;
  if (found) {
    record = Fit(slots::kPeriodHistory, Buffer(slots::kPeriodHistory));
  } else {
    record = Fit(slots::kPeriodHistory, PeriodHistory::kLayout.BlankRecord());
    frame::PutText(record, PeriodHistory::kItemKey, itemKey);
    frame::PutText(record, PeriodHistory::kLocation, location);
    for (int p = 1; p <= PeriodHistory::kPeriods; ++p) {
      frame::PutNumber(record, PeriodHistory::At(p, PeriodHistory::kQuantity), 0);
      frame::PutNumber(record, PeriodHistory::At(p, PeriodHistory::kAmount), 0);
      frame::PutNumber(record, PeriodHistory::At(p, PeriodHistory::kValue), 0);
    }
  }
  // The invoice's month, the first two characters of its MMDDYY; a date without one takes the
  // sign-on's.
  int month = static_cast<int>(frame::NumberTextValue(invoice.invoiceDate.substr(0, 2)));
  if (month < 1 || month > 12) {
    month = static_cast<int>(frame::NumberTextValue(sessionDate_.substr(0, 2)));
  }
  frame::PutText(record, PeriodHistory::Date(1), invoice.invoiceDate);
  frame::PutText(record, PeriodHistory::Date(2), invoice.invoiceDate);
  for (int p : {month, PeriodHistory::kYearPeriod}) {
    if (p < 1 || p > PeriodHistory::kPeriods) continue;
    const frame::FieldSpec quantity = PeriodHistory::At(p, PeriodHistory::kQuantity);
    const frame::FieldSpec amount = PeriodHistory::At(p, PeriodHistory::kAmount);
    frame::PutNumber(record, quantity, Cents(frame::GetNumber(record, quantity) + shipped));
    frame::PutNumber(record, amount, Cents(frame::GetNumber(record, amount) + shipped * unitPrice));
  }
  Store(slots::kPeriodHistory, record, found);
}

}  // namespace so::posting
