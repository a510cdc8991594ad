// Posting one line change: the order line, the kept open-order quantities, the commitments of
// the item (or of a kit's components) at the order's location, the inventory records of an
// item not on file, and the delete of the change - one unit.
#include "frame/codec.h"
#include "frame/formulas.h"
#include "linechanges/soapply.h"
#include "platform/recman/recman.h"
#include "records/inventory.h"
#include "records/order_files.h"
#include "records/order_records.h"

namespace so::linechanges {
namespace {

using records::ItemLocation;
using records::KitComponent;
using records::LineChange;
using records::OrderLine;

// A write refused inside a change: the unit is given up and the change stays on file.
struct ChangeNotApplied {};

}  // namespace

void LineAdjustmentUpdate::Require(int status) {
  if (status != recman::kSuccess) throw ChangeNotApplied{};
}

bool LineAdjustmentUpdate::ApplyAdjustment(const Adjustment& change) {
  std::string& buffer = common_.FileBuffer[kApplySlotChanges];
  const std::string read = buffer;
  std::string none;
  BtrieveCall(kApplySlotChanges, recman::kGetPosition, none, 0);
  const std::string position = buffer.substr(0, recman::kPositionLength);
  buffer = read;
  auto apply = [&] {
    // The change again, by its position and under its lock, which the unit's end lets go: it
    // must still be the change read.
    buffer = read;
    buffer.replace(0, position.size(), position);
    std::string key;
    if (BtrieveCall(kApplySlotChanges, recman::kGetDirect + recman::kNoWaitLock, key, 0,
                    {recman::kInvalidRecordAddress}) == recman::kInvalidRecordAddress) {
      return;  // applied and deleted meanwhile: nothing is left to do
    }
    if (buffer.compare(0, LineChange::kLength, read, 0, LineChange::kLength) != 0) {
      throw ChangeNotApplied{};
    }
    ApplyLineChange(change);
    CommitInventory(change);
    Require(BtrieveCall(kApplySlotChanges, recman::kDelete, key, 0));
  };
  try {
    return RunUnit(kApplySlotChanges, apply);
  } catch (const ChangeNotApplied&) {
    return false;
  }
}

void LineAdjustmentUpdate::ApplyLineChange(const Adjustment& change) {
  // The order as it stands now, for the open quantities its lines are kept in.
  std::string headerKey = change.orderNumber;
  Require(BtrieveCall(kApplySlotHeaders, recman::kGetEqual, headerKey, 0));
  const std::string header = common_.FileBuffer[kApplySlotHeaders];

  // The order's lines of the item, until one matches the change.
  const std::string itemAndOrder = change.itemKey + change.orderNumber;
  std::string key = itemAndOrder;
  std::string& line = common_.FileBuffer[kApplySlotLines];
  int status = BtrieveCall(kApplySlotLines, recman::kGetEqual + recman::kNoWaitLock, key, 1);
  auto sameItemAndOrder = [&] {
    return frame::GetText(line, OrderLine::kItemKey) +
               frame::GetText(line, OrderLine::kOrderNumber) ==
           itemAndOrder;
  };
  while (status == recman::kSuccess && sameItemAndOrder() && !LineMatches(line, change)) {
    status = BtrieveCall(kApplySlotLines, recman::kGetNext + recman::kNoWaitLock, key, 1);
  }
  std::vector<std::string> before, after;
  if (status == recman::kSuccess && sameItemAndOrder()) {
    const std::optional<std::string> changed = ChangedOrderLine(line, change, FillShipped());
    // A quantity that no longer fits its line is not changed into another number.
    if (!changed) throw ChangeNotApplied{};
    before.push_back(line);
    line = *changed;
    after.push_back(line);
    Require(BtrieveCall(kApplySlotLines, recman::kUpdate, key, 1));
  } else {
    line = NewOrderLine(change);
    after.push_back(line);
    std::string insertKey;
    Require(BtrieveCall(kApplySlotLines, recman::kInsert, insertKey, 0));
  }
  kept_.Apply(lib::OrderContribution(header, before), lib::OrderContribution(header, after));
}

void LineAdjustmentUpdate::CommitInventory(const Adjustment& change) {
  if (common_.IVInterface != "Y") return;
  std::string key = ItemLocationKey(change.itemKey, location_);
  bool located =
      change.HasItem() && BtrieveCall(kApplySlotLocations, recman::kGetEqual + recman::kNoWaitLock,
                                      key, 0) == recman::kSuccess;
  if (!located && createMissingItems_ == 'Y' && change.HasItem()) {
    AddMissingInventory(change);
    located = true;
  }
  if (CommitKitComponents(change)) return;
  // Without a record of the item at the location there is nothing to commit.
  if (located) MoveCommitment(change.change);
}

bool LineAdjustmentUpdate::CommitKitComponents(const Adjustment& change) {
  if (!kits_ || !change.HasItem()) return false;
  const std::string& kit = change.itemKey;
  // The kit's first component: its key is the kit and the component, so blanks stand for the
  // lowest component.
  std::string key = kit + std::string(18, ' ');
  const std::string& component = common_.FileBuffer[kApplySlotKits];
  int status = BtrieveCall(kApplySlotKits, recman::kGetGreaterOrEqual, key, 0);
  auto ofKit = [&] { return frame::GetText(component, KitComponent::kKitItem) == kit; };
  if (status != recman::kSuccess || !ofKit()) return false;
  while (status == recman::kSuccess && ofKit()) {
    std::string locationKey =
        ItemLocationKey(frame::GetText(component, KitComponent::kComponentItem), location_);
    const double perKit = frame::GetNumber(component, KitComponent::kQuantityPerKit);
    // A component not kept at the location is passed over.
    if (BtrieveCall(kApplySlotLocations, recman::kGetEqual + recman::kNoWaitLock, locationKey, 0) ==
        recman::kSuccess) {
      MoveCommitment(perKit * change.change);
    }
    status = BtrieveCall(kApplySlotKits, recman::kGetNext, key, 0);
  }
  return true;
}

void LineAdjustmentUpdate::MoveCommitment(double quantity) {
  std::string& location = common_.FileBuffer[kApplySlotLocations];
  const double committed = frame::GetNumber(location, ItemLocation::kCommittedQty);
  frame::PutNumber(location, ItemLocation::kCommittedQty,
                   frame::RoundTo(committed + quantity, 100));
  std::string key;
  Require(BtrieveCall(kApplySlotLocations, recman::kUpdate, key, 0));
}

void LineAdjustmentUpdate::AddMissingInventory(const Adjustment& change) {
  std::string key;
  std::string item = NewItemRecord(change);
  item.resize(static_cast<std::size_t>(common_.RecLen[kApplySlotItems]), ' ');
  common_.FileBuffer[kApplySlotItems] = item;
  // An item on file that is only missing at this location keeps its record.
  const int itemStatus = BtrieveCall(kApplySlotItems, recman::kInsert, key, 0);
  if (itemStatus != recman::kDuplicateKey) Require(itemStatus);

  NewLocationSettings settings;
  settings.location = location_;
  settings.priceCode = newItemPriceCode_;
  settings.accountSource = common_.GLAccountSource.empty() ? ' ' : common_.GLAccountSource[0];
  settings.taxRule = common_.TaxRule.empty() ? ' ' : common_.TaxRule[0];
  settings.recordLength = static_cast<int>(common_.RecLen[kApplySlotLocations]);
  common_.FileBuffer[kApplySlotLocations] = NewItemLocationRecord(change, settings);
  key.clear();
  Require(BtrieveCall(kApplySlotLocations, recman::kInsert, key, 0));
  // Read again, locked, for the commitment.
  key = ItemLocationKey(change.itemKey, location_);
  Require(BtrieveCall(kApplySlotLocations, recman::kGetEqual + recman::kNoWaitLock, key, 0));
}

}  // namespace so::linechanges
