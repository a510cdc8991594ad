// The item of an order line: its look-up, the item at the order's location, the price from
// special prices and price tables, the quantity available, item substitution, and the tax
// code and ledger account a line receives by default.
#include "entry/soentry.h"
#include "entry/sostart.h"
#include "frame/codec.h"
#include "lib/key_text.h"
#include "lib/line_defaults.h"
#include "lib/numfmt.h"
#include "lib/pricing.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/ledger.h"
#include "records/order_records.h"
#include "records/receivables.h"

namespace so::entry {
namespace {

using records::EntryWorkLine;
using records::Item;
using records::ItemLocation;

}  // namespace

// Reads the item at the order's location into the item members. When the read fails only itemRead_
// changes and the other members still hold the item before, so a caller must test the result
// before using them.
bool OrderEntry::ReadItemLocation(std::string_view itemKey) {
  std::string key = std::string(itemKey).substr(0, ItemLocation::kItemKey.length);
  // The key has fixed parts: a short item key is filled up with spaces so that the location starts
  // at its proper place.
  key.resize(ItemLocation::kItemKey.length, ' ');
  key += orderLocation_;
  const std::string wanted = key;
  if (BtrieveCall(kSlotItemLocations, recman::kGetEqual, key, 0) != recman::kSuccess) {
    itemRead_ = false;
    return false;
  }
  const std::string& location = common_.FileBuffer[kSlotItemLocations];
  itemPriceCode_ = frame::GetText(location, ItemLocation::kPriceCode);
  listPrice_ = frame::GetNumber(location, ItemLocation::kListPrice);
  costs_ = {frame::GetNumber(location, ItemLocation::kCostA),
            frame::GetNumber(location, ItemLocation::kCostL),
            frame::GetNumber(location, ItemLocation::kCostS)};
  itemTaxCode_ = frame::GetText(location, ItemLocation::kItemTaxCode);
  itemAccount_ = frame::GetText(location, ItemLocation::kLedgerAccount);
  onHand_ = frame::GetNumber(location, ItemLocation::kOnHandQty);
  quantities_ = {onHand_, frame::GetNumber(location, ItemLocation::kOnOrderQty),
                 frame::GetNumber(location, ItemLocation::kCommittedQty),
                 frame::GetNumber(location, ItemLocation::kBackOrderedQty)};
  // Set only after a successful read. LookUpLineItem, DefaultTaxCode and DefaultAccount compare it
  // with the line's item to tell whether the members can be used without another read.
  itemKeyRead_ = wanted;
  itemRead_ = true;
  return true;
}

// Finds the item by its key, by its description or, when repricing, by what the row already holds.
// Then it reads the location, fills the row, prices the line and perhaps fills its cost. A return
// of 0 part way leaves the remaining steps undone.
int OrderEntry::LookUpLineItem(int line, bool repricing, bool byDescription) {
  int next = lib::kLineColumnQtyOrdered;
  std::string& row = E().EditBuffer[line + 1];
  if (common_.IVInterface != "Y") {
    if (!byDescription && !repricing) {
      // Without the inventory interface there is no item file to check against: the typed key is
      // only put into key form, and the clerk enters description and price.
      SetFieldText(lib::kLineColumnItemKey, line,
                   lib::KeyBufferPrepare(FieldText(lib::kLineColumnItemKey, line)));
      ColourPairNormal();
      ShowFieldValue(lib::kLineColumnItemKey, line);
    }
    return next;
  }
  std::string item;
  std::string itemKey;
  if (repricing) {
    // Priced again for its quantity: only the item at the location counts.
    itemKey = FieldText(lib::kLineColumnItemKey, line);
    if (text::IsBlank(itemKey)) return 0;
  } else if (byDescription) {
    const std::string typed = text::TrimRight(FieldText(lib::kLineColumnDescription, line));
    // An empty description gives nothing to search for, but a browse may start from it.
    if (typed.empty() && !Browsing()) return 0;
    OrderLookUp spec;
    spec.file = kSlotItems;
    spec.keyNumber = 1;
    spec.field = lib::kLineColumnDescription;
    spec.line = line;
    spec.showDescription = false;
    spec.writeBack = false;
    spec.signalNotFound = false;
    // Free text is allowed in the description, so a miss here is no error: no signal, no cursor
    // move, and the typed text is not overwritten by the key.
    spec.moveCursor = false;
    spec.key = typed.substr(0, Item::kDescriptionSearchLength);
    const bool browsing = Browsing();
    if (!browsing) spec.operation = recman::kGetGreaterOrEqual;
    const fieldentry::LookUpResult found = LookUpCode(spec);
    // A description that no item's begins with leaves the line as typed.
    if (!found.found) return 0;
    // The read returns the first description at or after the typed one, which need not begin with
    // it. If "BOLT" is typed and the next item is "BRACKET", the first four letters differ and the
    // line stays as typed.
    if (!browsing &&
        frame::GetText(found.record, Item::kDescription).compare(0, typed.size(), typed) != 0) {
      return 0;
    }
    item = found.record;
    SetFieldText(lib::kLineColumnItemKey, line, frame::GetText(item, Item::kItemKey));
    ColourPairNormal();
    ShowFieldValue(lib::kLineColumnItemKey, line);
  } else {
    OrderLookUp spec;
    spec.file = kSlotItems;
    spec.keyNumber = 0;
    spec.field = lib::kLineColumnItemKey;
    spec.line = line;
    spec.descriptionPosition = 19;
    spec.descriptionLength = 20;
    spec.showDescription = false;
    const fieldentry::LookUpResult found = LookUpCode(spec);
    if (found.emptyKey) return 0;
    if (!found.found) {
      // The description place says so; the line keeps what was typed.
      ColourPairAccent1();
      PrintAt(FieldScreenRow(lib::kLineColumnDescription, line),
              Field(lib::kLineColumnDescription).entryColumn, found.description);
      return 0;
    }
    item = found.record;
  }

  if (!repricing) itemKey = frame::GetText(item, Item::kItemKey);
  // The location is part of the comparison, so a changed order location forces a new read even for
  // the same item.
  const bool sameItem =
      itemRead_ &&
      itemKeyRead_ == itemKey.substr(0, ItemLocation::kItemKey.length) + orderLocation_;
  if (!(repricing && sameItem) && !ReadItemLocation(itemKey)) {
    // A new item that is not kept at the order's location is refused with a signal; a repricing
    // gives up silently and the line keeps its price.
    if (!repricing) Signal();
    return 0;
  }
  if (!repricing) {
    // Kept in the row because SubstituteItem later takes the replacement item from there.
    frame::PutText(row, EntryWorkLine::kSecondItemKey, frame::GetText(item, Item::kSecondItemKey));
  }
  // Repricing the item just looked up shows the quantities found then.
  if (!(repricing && sameItem)) available_ = AvailableAtLocation(itemKey);
  const double available = available_;
  ColourPairNormal();
  PrintAt(23, 1,
          "QUAN:" + lib::FormatNumber(onHand_, "#,###,###") +
              "  AVAIL:" + lib::FormatNumber(available, "#,###,###"));

  if (!repricing) {
    frame::PutText(row, EntryWorkLine::kItemKey, frame::GetText(item, Item::kItemKey));
    frame::PutText(row, EntryWorkLine::kDescription, frame::GetText(item, Item::kDescription));
    const std::string alternate = frame::GetText(item, Item::kAlternateDescription);
    // Option number 2 keeps the alternate description off the order. Otherwise it goes on the line
    // below, if that is free.
    if (common_.ArOptionNumber != 2 && !text::IsBlank(alternate)) {
      PutAlternateDescription(line, alternate);
    }
    // The line keeps the first letter of the item's line type.
    frame::PutText(row, EntryWorkLine::kItemType, frame::GetText(item, Item::kLineType));
    ColourPairNormal();
    for (int column = lib::kLineColumnItemKey; column <= lib::kLineColumnUnitPrice; ++column) {
      ShowFieldValue(column, line);
    }
  }

  // The price: a special price in force, else the price table of the class and price code.
  lib::LinePricing pricing;
  pricing.listPrice = listPrice_;
  const std::string pricingKey =
      itemKey.substr(0, ItemLocation::kItemKey.length) + orderLocation_ + customerClass_;
  // The special prices and price tables are read once for the order on screen.
  auto special = specials_.find(pricingKey);
  if (special == specials_.end()) {
    std::string key = pricingKey;
    std::optional<lib::SpecialPriceEntry> entry;
    if (BtrieveCall(kSlotSpecials, recman::kGetEqual, key, 0) == recman::kSuccess) {
      entry = lib::SpecialPriceOf(common_.FileBuffer[kSlotSpecials]);
    }
    // A key without a record is stored too, as an empty entry, so a missing special price costs
    // one read and not one for each line or repricing.
    special = specials_.emplace(pricingKey, entry).first;
  }
  pricing.special = special->second;
  // The table depends on class and price code, not on the item, so items that share a price code
  // share one entry.
  const std::string tableKey = customerClass_ + itemPriceCode_;
  auto table = priceTables_.find(tableKey);
  if (table == priceTables_.end()) {
    std::string key = tableKey;
    std::optional<lib::PriceTableEntry> entry;
    if (BtrieveCall(kSlotPriceTables, recman::kGetEqual, key, 0) == recman::kSuccess) {
      entry = lib::PriceTableOf(common_.FileBuffer[kSlotPriceTables]);
    }
    table = priceTables_.emplace(tableKey, entry).first;
  }
  pricing.table = table->second;
  const std::string& header = E().EditBuffer[1];
  pricing.orderDate = records::GetHeaderBufferText(header, records::OrderHeader::kOrderDate);
  pricing.priceColumn = FieldText(lib::kLineColumnUnitPrice, line);
  pricing.remainingColumn = FieldText(lib::kLineColumnQtyRemaining, line);
  // A rounding factor that is zero or negative is replaced by 100.
  pricing.roundingFactor = E().RoundingFactor > 0 ? E().RoundingFactor : 100;
  pricing.repricing = repricing;
  const lib::PricingResult result = PriceLine(pricing);
  next = result.nextColumn;
  if (result.outcome == lib::PriceOutcome::kWritePrice) {
    // The old amounts must come out while the old price is still in the row. A line counted at
    // 30.00 that becomes 36.00 is first taken out and then added, which moves the total by 6.00;
    // after the price is overwritten the 30.00 could no longer be worked out.
    if (result.takeOutFirst) RecalculateLine(line, -1);
    if (PutNumberInField(lib::kLineColumnUnitPrice, line, result.price)) {
      ColourPairNormal();
      ShowFieldValue(lib::kLineColumnUnitPrice, line);
    }
    // Runs whether or not the price field was redrawn, so that a line taken out above is always
    // put back.
    RecalculateLine(line, 1);
  }
  // The cost column is not on every form of the line screen, so the last field is tested before
  // the column is touched.
  if (result.FillsCostColumn() && E().CostOption > 0 && LastField() >= lib::kLineColumnCost) {
    if (const std::optional<std::string> cost =
            lib::CostColumnText(E().CostOption, costs_, Field(lib::kLineColumnCost).fieldLength)) {
      SetFieldText(lib::kLineColumnCost, line, *cost);
      ColourPairNormal();
      ShowFieldValue(lib::kLineColumnCost, line);
    }
  }
  // A repricing starts from the quantity, so the next column is the tax code whatever the pricing
  // suggested.
  return repricing ? lib::kLineColumnTaxCode : next;
}

// Puts the text on the following line only if that whole line is blank; otherwise it is dropped,
// so that an entered line is never overwritten.
void OrderEntry::PutAlternateDescription(int line, const std::string& alternate) {
  if (line < kRowsPerPage) {
    std::string& next = E().EditBuffer[line + 2];
    if (!text::IsBlank(next.substr(0, records::EntryWorkLine::kLength))) return;
    frame::PutText(next, EntryWorkLine::kDescription, alternate);
    ColourPairNormal();
    for (int column = lib::kLineColumnItemKey; column <= lib::kLineColumnUnitPrice; ++column) {
      ShowFieldValue(column, line + 1);
    }
    return;
  }
  // The first line of the next page, through the work file.
  const int page = E().CurrentPage[2];
  if (page == E().PageCount[2]) AddBlankPage();
  const int record = page * kRowsPerPage + 1;
  std::string next = ReadWorkLine(record);
  if (!text::IsBlank(next.substr(0, records::EntryWorkLine::kLength))) return;
  frame::PutText(next, EntryWorkLine::kDescription, alternate);
  WriteWorkLine(record, next);
}

void OrderEntry::AddBlankPage() {
  // A new page starts blank, whatever an earlier order left in the file there.
  const std::string blank(lib::kLineBufferLength, ' ');
  // Raised before the loop because WorkRecords counts from it: going from 2 pages to 3 gives 45
  // records, and records 31 to 45 are blanked.
  ++E().PageCount[2];
  for (int n = WorkRecords() - kRowsPerPage + 1; n <= WorkRecords(); ++n) WriteWorkLine(n, blank);
}

double OrderEntry::AvailableAtLocation(std::string_view itemKey) {
  // Less what the open orders ("NN") of the order's location hold of the item, this order's
  // too when it is stored open.
  return lib::AvailableQuantity({quantities_[0], quantities_[1], quantities_[2], quantities_[3]}) -
         openOrders_.OpenQuantity(itemKey, orderLocation_);
}

void OrderEntry::CompleteQuantity() {
  // A remaining quantity already entered is kept; only a blank one takes over the quantity
  // ordered.
  if (!text::IsBlank(FieldText(lib::kLineColumnQtyRemaining, line_))) return;
  SetFieldText(lib::kLineColumnQtyRemaining, line_, FieldText(lib::kLineColumnQtyOrdered, line_));
  ColourPairNormal();
  ShowFieldValue(lib::kLineColumnQtyRemaining, line_);
  // The line is added at its present price first, so that the repricing that follows finds it in
  // the totals and can take it out before it writes a new price.
  RecalculateLine(line_, 1);
  LookUpLineItem(line_, true);
  field_ = lib::kLineColumnTaxCode;
}

void OrderEntry::SubstituteItem() {
  std::string& row = E().EditBuffer[line_ + 1];
  const std::string second = frame::GetText(row, EntryWorkLine::kSecondItemKey);
  if (text::IsBlank(second) || common_.IVInterface != "Y") {
    Signal();
    return;
  }
  // The substitute is tested at the order's location before the row is touched, so a refusal
  // leaves the line as it was.
  std::string key = second + orderLocation_;
  if (BtrieveCall(kSlotItemLocations, recman::kGetEqual, key, 0) != recman::kSuccess) {
    Signal();
    return;
  }
  // A column shown whole (the description) gives back the cells it covers first, so that
  // they do not paint the old price over the new one when the cursor moves on.
  UnhighlightField(field_, line_);
  SetFieldText(lib::kLineColumnItemKey, line_, second);
  // The normal look-up fills the rest of the row, including the substitute's own second item key.
  // Item A replaced by B therefore goes back to A on a repeat only if B names A.
  const int next = LookUpLineItem(line_, false);
  if (next > 0) {
    LeaveFieldTo(line_, next, false);
  } else {
    ShowField(field_, line_);
  }
}

void OrderEntry::DefaultTaxCode() {
  if (!text::IsBlank(FieldText(lib::kLineColumnTaxCode, line_))) return;
  const std::string itemKey = FieldText(lib::kLineColumnItemKey, line_);
  if (common_.IVInterface == "Y" && itemKeyRead_.compare(0, 18, itemKey) != 0) {
    // Blanked on a failed read, because the member would still hold the tax code of the item read
    // before.
    if (!ReadItemLocation(itemKey)) itemTaxCode_ = "    ";
  }
  const char rule = common_.TaxRule.empty() ? ' ' : common_.TaxRule[0];
  const std::string code = lib::DefaultLineTaxCode(rule, lineTaxCode_, itemTaxCode_);
  if (text::IsBlank(code)) return;
  SetFieldText(lib::kLineColumnTaxCode, line_, code);
  ColourPairNormal();
  ShowFieldValue(lib::kLineColumnTaxCode, line_);
  // Only the tax is added: the line's amount does not depend on the code and must not be counted
  // twice. The code has to be in the row by now, as the calculation takes it from there.
  RecalculateLine(line_, 1, true);
}

void OrderEntry::DefaultAccount() {
  // Both parts are tested together, so an account of which the clerk has typed only one part is
  // not replaced.
  if (!text::IsBlank(FieldText(lib::kLineColumnAccountPart1, line_) +
                     FieldText(lib::kLineColumnAccountPart2, line_))) {
    return;
  }
  const std::string itemKey = FieldText(lib::kLineColumnItemKey, line_);
  if (common_.IVInterface == "Y" && itemKeyRead_.compare(0, 18, itemKey) != 0) {
    // As with the tax code, a failed read must not pass on the account of an earlier item.
    if (!ReadItemLocation(itemKey)) itemAccount_ = std::string(8, ' ');
  }
  lib::LedgerAccountSources sources;
  sources.lastCodeAccount = lastCodeAccount_;
  sources.itemLocationAccount = itemAccount_;
  const char source = common_.GLAccountSource.empty() ? ' ' : common_.GLAccountSource[0];
  if (source == 'C') {
    // The class record is read only for source "C"; the other sources use what the members already
    // hold.
    std::string key = customerClass_;
    if (BtrieveCall(kSlotClasses, recman::kGetEqual, key, 0) == recman::kSuccess) {
      sources.classRecord = common_.FileBuffer[kSlotClasses];
    }
  }
  const std::string account = lib::DefaultLedgerAccount(source, sources);
  if (text::IsBlank(account)) return;
  using records::ChartAccount;
  SetFieldText(lib::kLineColumnAccountPart1, line_, account.substr(0, ChartAccount::kPartLength));
  SetFieldText(lib::kLineColumnAccountPart2, line_,
               account.substr(ChartAccount::kPartLength, ChartAccount::kPartLength));
  ColourPairNormal();
  ShowFieldValue(lib::kLineColumnAccountPart1, line_);
  ShowFieldValue(lib::kLineColumnAccountPart2, line_);
  // Checked only once both parts are in the row, since half an account cannot be found in the
  // chart.
  CheckAccount(line_);
  accountChecked_ = true;
}

}  // namespace so::entry
