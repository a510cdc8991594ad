/*
 * Turns a pending line change, held as fixed-width text, into the records and print lines that
 * follow from it. IsEmptyRow and RecordedChange deal with the row as typed; the order line, new
 * inventory and listing rules work from the Adjustment that DecodeAdjustment builds. An existing
 * order line is tested with LineMatches and rewritten by ChangedOrderLine, while NewOrderLine
 * builds one from a blank record. Nothing here keeps state or opens a file: results are returned
 * by value and a record passed in is never altered.
 */
#include "linechanges/line_change_rules.h"

#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/entry_texts.h"
#include "lib/key_text.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"
#include "records/inventory.h"
#include "records/ledger.h"
#include "records/order_records.h"

namespace so::linechanges {
namespace {

using records::LineChange;
using records::OrderLine;

}  // namespace

std::string ItemLocationKey(std::string_view itemKey, std::string_view location) {
  return text::Padded(itemKey, 18) + text::Padded(location, 5);
}

bool IsEmptyRow(std::string_view row) {
  return text::IsBlank(row.substr(0, LineChange::kItemType.position - 1));
}

std::string RecordedAccountPart(std::string_view part) {
  // Only the whole digits count: a sign or a fraction typed into an account is no account.
  const double value = std::trunc(std::fabs(frame::NumberTextValue(part)));
  // An infinite or undefined value has no digits to pad, so it is recorded as 0, the same as a
  // part without a number.
  return frame::ZeroPadNumber(std::isfinite(value) ? value : 0, 4);
}

std::string RecordedChange(std::string_view row) {
  std::string record = text::Padded(row, LineChange::kLength);
  // Each part is normalized on its own, so "12" and "3" become "0012" and "0003" and nothing moves
  // from one part to the other. The other fields stay as typed.
  for (const frame::FieldSpec& part : {LineChange::kAccountPart1, LineChange::kAccountPart2}) {
    frame::PutText(record, part, RecordedAccountPart(frame::GetText(record, part)));
  }
  return record;
}

Adjustment DecodeAdjustment(std::string_view record, bool fillShipped) {
  const std::string padded = text::Padded(record, LineChange::kLength);
  Adjustment change;
  change.orderNumber = frame::GetText(padded, LineChange::kOrderNumber);
  change.itemKey = frame::GetText(padded, LineChange::kItemKey);
  // A blank key skips the preparation, so that HasItem() still sees a line of text as one without
  // an item.
  if (!text::IsBlank(change.itemKey)) change.itemKey = lib::KeyBufferPrepare(change.itemKey);
  change.description = frame::GetText(padded, LineChange::kDescription);
  change.unitPrice = frame::GetText(padded, LineChange::kUnitPrice);
  change.changeText = frame::GetText(padded, LineChange::kQtyChange);
  // The quantity is kept twice: the number is for adding to an existing line, the text is copied
  // as typed into a new one.
  change.change = frame::NumberTextValue(change.changeText);
  change.taxCode = frame::GetText(padded, LineChange::kTaxCode);
  change.account = frame::GetText(padded, LineChange::kAccount);
  change.itemType = frame::GetText(padded, LineChange::kItemType);
  change.shippedText = fillShipped ? change.changeText : std::string(7, ' ');
  return change;
}

bool LineMatches(std::string_view orderLine, const Adjustment& change) {
  const std::string line = text::Padded(orderLine, OrderLine::kLength);
  // The order line stores the account as two fields and the Adjustment as one string, so the parts
  // are joined before comparing. All comparisons here are on full field widths, trailing blanks
  // included.
  const std::string account = frame::GetText(line, OrderLine::kAccountPart1) +
                              frame::GetText(line, OrderLine::kAccountPart2);
  return frame::GetText(line, OrderLine::kDescription) == change.description &&
         frame::GetText(line, OrderLine::kUnitPrice) == change.unitPrice &&
         frame::GetText(line, OrderLine::kTaxCode) == change.taxCode && account == change.account;
}

std::optional<std::string> ChangedOrderLine(std::string_view orderLine, const Adjustment& change,
                                            bool fillShipped) {
  std::string line = text::Padded(orderLine, OrderLine::kLength);
  const int places = OrderLine::kQtyOrdered.length;
  // Both sums are worked out before anything is written, so a quantity that does not fit cannot
  // leave a line half changed. A change of -5 on ordered 10 and remaining 3 gives 5 and -2; a
  // negative result is kept, not raised to 0.
  const std::optional<std::string> ordered =
      lib::EntryNumberText(frame::GetNumber(line, OrderLine::kQtyOrdered) + change.change, places);
  const std::optional<std::string> remaining = lib::EntryNumberText(
      frame::GetNumber(line, OrderLine::kQtyRemaining) + change.change, places);
  if (!ordered || !remaining) return std::nullopt;
  frame::PutText(line, OrderLine::kQtyOrdered, *ordered);
  frame::PutText(line, OrderLine::kQtyRemaining, *remaining);
  // Shipped is replaced by the new remaining quantity, not increased by the change. Without the
  // option it keeps what it held.
  if (fillShipped) frame::PutText(line, OrderLine::kQtyShipped, *remaining);
  return line;
}

std::string NewOrderLine(const Adjustment& change) {
  std::string line = OrderLine::kLayout.BlankRecord();
  frame::PutText(line, OrderLine::kOrderNumber, change.orderNumber);
  frame::PutText(line, OrderLine::kItemKey, change.itemKey);
  frame::PutText(line, OrderLine::kDescription, change.description);
  frame::PutText(line, OrderLine::kUnitPrice, change.unitPrice);
  frame::PutText(line, OrderLine::kQtyOrdered, change.changeText);
  // Nothing has been delivered on a line just added, so remaining starts equal to ordered.
  frame::PutText(line, OrderLine::kQtyRemaining, change.changeText);
  frame::PutText(line, OrderLine::kTaxCode, change.taxCode);
  using records::ChartAccount;
  // The account is cut at kPartLength. It must be at least that long, as DecodeAdjustment makes
  // it, because substr throws when it starts past the end.
  frame::PutText(line, OrderLine::kAccountPart1,
                 change.account.substr(0, ChartAccount::kPartLength));
  frame::PutText(line, OrderLine::kAccountPart2, change.account.substr(ChartAccount::kPartLength));
  frame::PutText(line, OrderLine::kQtyShipped, change.shippedText);
  frame::PutText(line, OrderLine::kItemType, change.itemType);
  return line;
}

std::string NewItemRecord(const Adjustment& change) {
  using records::Item;
  std::string item = Item::kLayout.BlankRecord();
  frame::PutText(item, Item::kItemKey, change.itemKey);
  frame::PutText(item, Item::kDescription, change.description);
  frame::PutNumber(item, Item::kValue105, 0);
  frame::PutNumber(item, Item::kUnitWeight, 0);
  frame::PutNumber(item, Item::kValue117, 0);
  frame::PutText(item, Item::kLineType, "NF");
  return item;
}

std::string NewItemLocationRecord(const Adjustment& change, const NewLocationSettings& settings) {
  using records::ItemLocation;
  // The buffer reaches at least to the end of the last quantity even if the configured record
  // length is shorter, so the binary writes below stay inside it.
  std::string location(
      static_cast<std::size_t>(std::max(settings.recordLength, ItemLocation::kQuantity215.End())),
      ' ');
  frame::PutText(location, ItemLocation::kItemKey, change.itemKey);
  frame::PutText(location, ItemLocation::kLocation, settings.location);
  frame::PutText(location, ItemLocation::kPriceCode, settings.priceCode);
  if (settings.accountSource == 'I') {
    frame::PutText(location, ItemLocation::kLedgerAccount, change.account);
  }
  if (settings.taxRule == 'I') frame::PutText(location, ItemLocation::kItemTaxCode, change.taxCode);
  // The record starts out as spaces, and spaces in a binary field are not a zero, so each number
  // has to be written explicitly.
  frame::PutNumber(location, ItemLocation::kValue117, 0);
  frame::PutNumber(location, ItemLocation::kListPrice, frame::NumberTextValue(change.unitPrice));
  // The twelve quantities and costs from 127 to 222, the committed quantity among them.
  for (int position = ItemLocation::kCostA.position; position < ItemLocation::kQuantity215.End();
       position += 8) {
    // The step of 8 relies on these fields being adjacent 8-byte reals: 127, 135 and so on up to
    // 215.
    frame::PutReal8(location, position, 0);
  }
  return location;
}

std::string AmountField(double value, int width, bool decimalRule) {
  const std::size_t size = static_cast<std::size_t>(std::max(width, 0));
  // Tested before any formatting, so tiny remainders of either sign print as blanks instead of a
  // zero.
  if (std::fabs(value) < 0.0005) return std::string(size, ' ');
  std::string text = lib::NumberTextWithoutSignPlace(value);
  if (decimalRule && std::fabs(value) < 10000) {
    const std::size_t point = text.find('.');
    // Counts the characters after the point: "12.5" has one and goes through the mask, ".405" has
    // three and keeps its text, since two decimals would lose a digit.
    if (point == std::string::npos || text.size() - point - 1 <= 2) {
      // ".##" takes three characters of the field, so the decimal rule needs a width of at least
      // 3.
      const std::string mask = std::string(size - 3, '#') + ".##";
      return lib::FormatNumber(value, mask);
    }
  }
  // A text wider than its field loses decimals rather than digits.
  if (text.size() > size)
    text = lib::EntryNumberText(value, width).value_or(std::string(size, '*'));
  // The size is unsigned, so the text must be no wider than the field by now; the step above sees
  // to that.
  return std::string(size - text.size(), ' ') + text;
}

std::string ListingOrderLine(std::string_view orderNumber, std::string_view customer) {
  return std::string(orderNumber) + "    " + std::string(customer);
}

std::string ListingChangeLine(const Adjustment& change) {
  // The columns line up because the texts in an Adjustment keep their full field widths. Only the
  // price uses the decimal rule: a quantity of -5 prints as "-5", not "-5.00".
  return std::string(10, ' ') + change.itemKey + " " + change.description + " " +
         AmountField(frame::NumberTextValue(change.unitPrice), 10, true) + "    " +
         AmountField(change.change, 10, false) + "   " + change.taxCode + "  " +
         change.account.substr(0, records::ChartAccount::kPartLength) + "-" +
         change.account.substr(records::ChartAccount::kPartLength);
}

}  // namespace so::linechanges
