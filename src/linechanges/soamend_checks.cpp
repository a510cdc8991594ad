// The checks of the line change grid: the order of a row, its item with the price, the tax
// code and account defaults, and the account in the chart.
#include "frame/codec.h"
#include "frame/dates.h"
#include "lib/key_text.h"
#include "lib/line_defaults.h"
#include "lib/pricing.h"
#include "linechanges/soamend.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/inventory.h"
#include "records/ledger.h"
#include "records/order_records.h"
#include "records/receivables.h"

namespace so::linechanges {
namespace {

using records::Item;
using records::ItemLocation;
using records::OrderHeader;

// This is the row on which PaintScreen prints its labels and bars; the two constants must stay
// equal, and the columns used below must fit between those bars.
constexpr int kOrderInfoRow = 23;

}  // namespace

// ----- The order of a row.

void LineChangeEntry::CheckOrderNumber() {
  fieldentry::LookUpSpec spec;
  spec.file = kSlotHeaders;
  spec.keyNumber = 0;
  spec.showDescription = false;
  // A blank order number is reported as an empty key and not as a failed look-up, so TakeOrder can
  // clear the line without the message.
  spec.emptyKeyReadsNothing = true;
  const fieldentry::LookUpResult found = LookUpField(spec);
  TakeOrder(found.found ? std::optional<std::string>(found.record) : std::nullopt, found.emptyKey);
}

bool LineChangeEntry::EnsureRowOrder() {
  // The number is compared in its prepared form, the same form TakeOrder keeps, so two spellings
  // that prepare alike count as one order.
  const std::string number = lib::KeyBufferPrepare(FieldText(kColumnOrder, line_));
  // The cursor can reach a row without passing its order column, so the values held may belong to
  // another row. A failed read is remembered too: the same unknown number gives false again
  // without a second read.
  if (orderNumber_ && *orderNumber_ == number) return orderFound_;
  // The row names another order than the one checked last: read it, without the look-up's
  // refusal.
  std::optional<std::string> header;
  std::string key = number;
  if (!text::IsBlank(FieldText(kColumnOrder, line_)) &&
      BtrieveCall(kSlotHeaders, recman::kGetEqual, key, 0) == recman::kSuccess) {
    header = common_.FileBuffer[kSlotHeaders];
  }
  TakeOrder(header, text::IsBlank(FieldText(kColumnOrder, line_)));
  return orderFound_;
}

// This is the one place that sets the working values. Both the typed check and EnsureRowOrder end
// here, so the values and row 23 change together.
void LineChangeEntry::TakeOrder(const std::optional<std::string>& header, bool noOrder) {
  orderNumber_ = lib::KeyBufferPrepare(FieldText(kColumnOrder, line_));
  orderFound_ = header.has_value();
  // All values go blank before the header is looked at. An order that is not found must not leave
  // the last order's location or class to price this row.
  location_ = std::string(5, ' ');
  customerClass_ = std::string(5, ' ');
  orderDate_ = std::string(6, ' ');
  customerKey_ = std::string(5, ' ');
  customerTaxCode_ = std::string(4, ' ');
  ColourPairNormal();
  // The three blanks cover columns 7 to 36, 50 to 57 and 65 to 79, which spares the labels and the
  // bars in 37 and 58.
  PrintAt(kOrderInfoRow, 7, std::string(30, ' '));
  PrintAt(kOrderInfoRow, 50, std::string(8, ' '));
  PrintAt(kOrderInfoRow, 65, std::string(15, ' '));
  if (!header) {
    if (noOrder) return;
    ColourPairReverse();
    PrintAt(kOrderInfoRow, 7, kOrderNotFound);
    ColourPairNormal();
    return;
  }
  location_ = frame::GetText(*header, OrderHeader::kLocation);
  customerClass_ = frame::GetText(*header, OrderHeader::kCustomerClass);
  orderDate_ = frame::GetText(*header, OrderHeader::kOrderDate);
  customerKey_ = frame::GetText(*header, OrderHeader::kCustomerKey);
  std::string key = customerKey_;
  // The tax code comes from the customer's record and not from the header. When the customer is
  // missing it stays blank, and the order still counts as found.
  if (BtrieveCall(kSlotCustomers, recman::kGetEqual, key, 0) == recman::kSuccess) {
    customerTaxCode_ =
        frame::GetText(common_.FileBuffer[kSlotCustomers], records::Customer::kTaxCode);
  }
  PrintAt(kOrderInfoRow, 7, frame::GetText(*header, OrderHeader::kBillName));
  PrintAt(kOrderInfoRow, 50, frame::SlashedDate(orderDate_));
  PrintAt(kOrderInfoRow, 65, frame::GetText(*header, OrderHeader::kCustomerPO));
}

// ----- The item.

bool LineChangeEntry::ReadItemLocation(const std::string& itemKey) {
  // The old record is dropped first, so after a failure PriceRow finds nothing and cannot price
  // with the previous item. The key uses location_, so callers bring the row's order up to date
  // before they call.
  itemLocation_.reset();
  if (common_.IVInterface != "Y" || text::IsBlank(itemKey)) return false;
  std::string key = ItemLocationKey(itemKey, location_);
  // The key is kept because PriceRow builds the key of the special price from it.
  itemLocationKey_ = key;
  if (BtrieveCall(kAmendSlotItemLocations, recman::kGetEqual, key, 0) != recman::kSuccess) {
    return false;
  }
  itemLocation_ = common_.FileBuffer[kAmendSlotItemLocations];
  return true;
}

// The item is found in one of two ways, by the look-up or by the start of a typed description.
// Both then go through the same steps: the stock at the order's location, the row filled in, the
// price.
void LineChangeEntry::CheckItem(bool byDescription) {
  if (common_.IVInterface != "Y") return;
  const bool browsing = Browsing();
  fieldentry::LookUpSpec spec;
  spec.file = kAmendSlotItems;
  spec.keyNumber = byDescription ? 1 : 0;
  spec.showDescription = false;
  spec.emptyKeyReadsNothing = true;
  std::string item;
  if (byDescription && !browsing) {
    // The first 20 characters typed find the first item whose description begins with them;
    // a description no item has stays as typed.
    const std::string typed = text::TrimRight(FieldText(kColumnDescription, line_));
    if (typed.empty()) return;
    std::string key = typed.substr(0, Item::kDescriptionSearchLength);
    // This read returns the first item at or after the text, which need not begin with it. Typing
    // "BOLT" may return "BRACKET"; the comparison below then leaves the row as typed.
    if (BtrieveCall(kAmendSlotItems, recman::kGetGreaterOrEqual, key, 1) != recman::kSuccess) {
      return;
    }
    item = common_.FileBuffer[kAmendSlotItems];
    const std::string prefix = typed.substr(0, Item::kDescriptionSearchLength);
    if (frame::GetText(item, Item::kDescription).compare(0, prefix.size(), prefix) != 0) return;
  } else {
    const fieldentry::LookUpResult found = LookUpField(spec);
    if (found.emptyKey) return;
    if (!found.found) {
      // The description place says so; the cursor is back on the column.
      if (!byDescription) {
        ColourPairAccent1();
        // The text goes to the screen only; the description in the row's record is not touched.
        PrintAt(FieldScreenRow(kColumnDescription, line_), Field(kColumnDescription).entryColumn,
                found.description + std::string(20 - found.description.size(), ' '));
      }
      return;
    }
    item = found.record;
  }
  const std::string itemKey = frame::GetText(item, Item::kItemKey);
  // The location half of the stock key comes from the order, so the order must be settled before
  // the item location is read.
  EnsureRowOrder();
  if (!ReadItemLocation(itemKey)) {
    Signal();  // not stocked at the order's location: nothing is filled in
    return;
  }
  // This is a reference into the row buffers, so the texts below go straight into the record that
  // is later stored. The item type has no column in the grid and can only be set this way.
  std::string& row = LineBuffer(line_);
  using records::LineChange;
  frame::PutText(row, LineChange::kItemKey, frame::GetText(item, Item::kItemKey));
  frame::PutText(row, LineChange::kDescription, frame::GetText(item, Item::kDescription));
  // The change keeps the first letter of the item's line type.
  frame::PutText(row, LineChange::kItemType, frame::GetText(item, Item::kLineType));
  const std::string alternate = frame::GetText(item, Item::kAlternateDescription);
  if (common_.ArOptionNumber != 2 && !text::IsBlank(alternate)) PutAlternateDescription(alternate);
  ColourPairNormal();
  ShowFieldValue(kColumnItem, line_);
  ShowFieldValue(kColumnDescription, line_);
  // Pricing needs the item location just read and the customer class of the order, so it comes
  // last.
  const std::optional<lib::PricingResult> priced = PriceRow(false);
  // While browsing the cursor stays on the column, so that the next key can go on to the next
  // item.
  if (browsing || !priced) return;
  // On to the quantity; a price of 0 is for the clerk to type.
  field_ = priced->outcome == lib::PriceOutcome::kZeroPrice ? kColumnPrice : kColumnQuantity;
}

void LineChangeEntry::PutAlternateDescription(const std::string& alternate) {
  // The next row must be on the same page, as only that page is in the buffers: an item on row 4
  // puts its second description on row 5, one on row 17 puts none.
  if (line_ >= kRowsPerPage) return;
  const int next = line_ + 1;
  // A description already there is kept. This also means that checking the same item again does
  // not write the line twice.
  if (!text::IsBlank(FieldText(kColumnDescription, next))) return;
  SetFieldText(kColumnOrder, next, FieldText(kColumnOrder, line_));
  SetFieldText(kColumnDescription, next, alternate);
  ColourPairNormal();
  ShowFieldValue(kColumnOrder, next);
  ShowFieldValue(kColumnDescription, next);
}

// The list price, the special price and the class's price table are collected here, and PriceLine
// chooses among them. A special or table that is not on file is simply left unset. Nothing is
// returned when no item location is held.
std::optional<lib::PricingResult> LineChangeEntry::PriceRow(bool repricing) {
  if (!itemLocation_) return std::nullopt;
  const std::string& location = *itemLocation_;
  lib::LinePricing pricing;
  pricing.rules = lib::kLineChangePricing;
  pricing.listPrice = frame::GetNumber(location, ItemLocation::kListPrice);
  // A special price belongs to an item at a location for a customer class, so the class is added
  // to the item location key.
  std::string key = itemLocationKey_ + customerClass_;
  if (BtrieveCall(kSlotSpecials, recman::kGetEqual, key, 0) == recman::kSuccess) {
    pricing.special = lib::SpecialPriceOf(common_.FileBuffer[kSlotSpecials]);
  }
  key = customerClass_ + frame::GetText(location, ItemLocation::kPriceCode);
  if (BtrieveCall(kSlotPriceTables, recman::kGetEqual, key, 0) == recman::kSuccess) {
    pricing.table = lib::PriceTableOf(common_.FileBuffer[kSlotPriceTables]);
  }
  pricing.orderDate = orderDate_;
  pricing.priceColumn = FieldText(kColumnPrice, line_);
  pricing.remainingColumn = FieldText(kColumnQuantity, line_);  // the breaks see the change
  pricing.repricing = repricing;
  const lib::PricingResult result = lib::PriceLine(pricing);
  // A line price that is to be kept must not be written over, so the outcome is tested before the
  // column is filled; the column is redrawn only when the number was put in.
  if (result.outcome != lib::PriceOutcome::kKeepLinePrice &&
      PutNumberInField(kColumnPrice, line_, result.price)) {
    ColourPairNormal();
    ShowFieldValue(kColumnPrice, line_);
  }
  return result;
}

// ----- Arrival at the tax code: the row priced again for its quantity.

void LineChangeEntry::OnFieldArrival() {
  // The quantity is typed after the item's first pricing, and quantity breaks may change the
  // price. The tax code is the column after the quantity, so arriving there is the moment to price
  // again.
  if (field_ != kColumnTax || common_.IVInterface != "Y") return;
  const std::string itemKey = FieldText(kColumnItem, line_);
  if (text::IsBlank(itemKey)) return;
  EnsureRowOrder();
  if (ReadItemLocation(itemKey)) PriceRow(true);
}

// ----- Defaults.

void LineChangeEntry::DefaultTaxCode() {
  // A code already in the row is kept, and a row without an order gets none, as there is no
  // customer to take it from.
  if (!text::IsBlank(FieldText(kColumnTax, line_)) || text::IsBlank(FieldText(kColumnOrder, line_)))
    return;
  EnsureRowOrder();
  std::string itemTaxCode(4, ' ');
  // A row without an item, or with one not stocked at the location, goes on with a blank item tax
  // code.
  if (ReadItemLocation(FieldText(kColumnItem, line_))) {
    itemTaxCode = frame::GetText(*itemLocation_, ItemLocation::kItemTaxCode);
  }
  // Any setting other than "C" works as 'I', so a blank or unknown one still gives a definite
  // rule.
  const char rule = common_.TaxRule == "C" ? 'C' : 'I';
  SetFieldText(kColumnTax, line_, lib::DefaultLineTaxCode(rule, customerTaxCode_, itemTaxCode));
  ColourPairNormal();
  ShowFieldValue(kColumnTax, line_);
}

// True means that both parts were filled in, and CheckField then moves the cursor past part 2. On
// false the columns are unchanged.
bool LineChangeEntry::DefaultAccount() {
  if (!text::IsBlank(FieldText(kColumnAccount1, line_)) ||
      text::IsBlank(FieldText(kColumnOrder, line_))) {
    return false;
  }
  EnsureRowOrder();
  lib::LedgerAccountSources sources;
  if (ReadItemLocation(FieldText(kColumnItem, line_))) {
    sources.itemLocationAccount = frame::GetText(*itemLocation_, ItemLocation::kLedgerAccount);
  }
  const char source = common_.GLAccountSource == "C" ? 'C' : 'I';
  // The class record is read only when the accounts come from the customer class.
  if (source == 'C') {
    std::string key = customerClass_;
    if (BtrieveCall(kSlotClasses, recman::kGetEqual, key, 0) == recman::kSuccess) {
      sources.classRecord = common_.FileBuffer[kSlotClasses];
    }
  }
  const std::string account = lib::DefaultLedgerAccount(source, sources);
  if (text::IsBlank(account)) return false;
  using records::ChartAccount;
  SetFieldText(kColumnAccount1, line_, account.substr(0, ChartAccount::kPartLength));
  SetFieldText(kColumnAccount2, line_,
               account.substr(ChartAccount::kPartLength, ChartAccount::kPartLength));
  ColourPairNormal();
  ShowFieldValue(kColumnAccount1, line_);
  ShowFieldValue(kColumnAccount2, line_);
  return true;
}

// ----- The account in the chart.

bool LineChangeEntry::CheckAccount() {
  using records::ChartAccount;
  // Without the ledger interface or an open chart there is nothing to check against, so any
  // account passes.
  if (common_.GLInterface != "Y" || common_.FileState[kSlotChart] < frame::kStateOpen) return true;
  const bool browsing = Browsing();
  const std::string part1 = FieldText(kColumnAccount1, line_);
  const std::string part2 = FieldText(kColumnAccount2, line_);
  // A blank account passes as well, except in a browse, which may start from a blank one.
  if (text::IsBlank(part1 + part2) && !browsing) return true;
  // Each part is prepared by itself before the two are joined, so that a short first part does not
  // pull the second out of its place in the key.
  std::string key = lib::KeyBufferPrepare(part1) + lib::KeyBufferPrepare(part2);
  int operation = browsing ? BrowseOperation(key) : recman::kGetEqual;
  int status = BtrieveCall(kSlotChart, operation, key, 0);
  if (status == recman::kEndOfFile &&
      (operation == recman::kGetPrevious || operation == recman::kGetNext)) {
    // A browse past either end goes round to the other.
    operation = operation == recman::kGetPrevious ? recman::kGetLast : recman::kGetFirst;
    // If the chart is empty the second read fails too, and the account is shown as not found.
    status = BtrieveCall(kSlotChart, operation, key, 0);
  }
  const bool found = status == recman::kSuccess;
  std::string description = "NOT FOUND";
  if (found) {
    const std::string& record = common_.FileBuffer[kSlotChart];
    const std::string account = frame::GetText(record, ChartAccount::kAccount);
    SetFieldText(kColumnAccount1, line_, account.substr(0, ChartAccount::kPartLength));
    SetFieldText(kColumnAccount2, line_,
                 account.substr(ChartAccount::kPartLength, ChartAccount::kPartLength));
    // As much of the description as the "G/L ACCT: " line below shows.
    description = frame::GetText(record, ChartAccount::kDescription).substr(0, 26);
  } else {
    // The account that was looked up goes back into the columns in its prepared form, so the row
    // shows what was searched for.
    SetFieldText(kColumnAccount1, line_, key.substr(0, ChartAccount::kPartLength));
    SetFieldText(kColumnAccount2, line_,
                 key.substr(ChartAccount::kPartLength, ChartAccount::kPartLength));
  }
  // The ten characters of "G/L ACCT: " and these 26 fill columns 1 to 36, up to the bar in 37. The
  // padding wipes out a longer text printed there before.
  description.resize(26, ' ');
  ColourPairNormal();
  ShowFieldValue(kColumnAccount1, line_);
  ShowFieldValue(kColumnAccount2, line_);
  PrintAt(kOrderInfoRow, 1, "G/L ACCT: " + description);
  // The browse request is used up here; left set, it would make the next check browse again. The
  // cursor returns to the start of the column the browse began on.
  if (browsing) {
    browseBackward_ = browseForward_ = false;
    field_ = checkedField_;
    position_ = 1;
  }
  return found;
}

// ----- The check dispatcher's routines.

void LineChangeEntry::CheckField(int field) {
  // This is taken before the checks run, because CheckAccount clears the browse flags and a later
  // test would no longer see the browse.
  const bool browsing = Browsing();
  switch (field) {
    case kColumnOrder:
      CheckOrderNumber();
      return;
    case kColumnItem:
      CheckItem(false);
      return;
    case kColumnDescription:
      // Passing over the column without typing must not search: the item found would put its own
      // description and price into the row. The mark is used once and then cleared.
      if (descriptionTyped_ || browsing) CheckItem(true);
      descriptionTyped_ = false;
      return;
    case kColumnTax:
      if (!browsing) DefaultTaxCode();
      return;
    case kColumnAccount1:
      // A default account is taken as it is: the cursor goes on to the next row.
      if (!browsing && DefaultAccount()) {
        // On rows 1 to 16 the column number goes one past the last, which moves on to the next
        // row. Row 17 has none below it, so the cursor stops on part 2.
        field_ = line_ < kRowsPerPage ? LastField() + 1 : kColumnAccount2;
      }
      return;
    case kColumnAccount2:
      // A browse that finds nothing is not refused, since the clerk typed no account to correct.
      if (!CheckAccount() && !browsing) RefuseField();
      return;
    default:
      return;
  }
}

void LineChangeEntry::OnFieldLeave(int field, int line, bool changed) {
  // Leaving another column does not touch the mark, so it still tells whether the description was
  // typed when its check runs.
  if (field == kColumnDescription) descriptionTyped_ = changed;
}

void LineChangeEntry::BeforeFieldEdit() {
  // Escape reads this mark to decide whether to ask before leaving.
  changesMade_ = true;
}

}  // namespace so::linechanges
