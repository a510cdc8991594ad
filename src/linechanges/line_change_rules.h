// The rules of the pending line changes that do not depend on a screen or a file: the pages
// of the line change program's scratch file, the form in which a change is recorded, what a
// change does to an order line, the records the update creates for an item missing from the
// inventory, and the amounts of the adjustment listing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/text.h"
#include "records/order_files.h"

namespace so::linechanges {

// ----- The pages of SOTRAN.TMP.

inline constexpr int kRowsPerPage = 17;

// The scratch file's record of page p, row r (both from 1).
constexpr long WorkRecordOf(int page, int row) {
  return static_cast<long>(page - 1) * kRowsPerPage + row;
}

// The pages that hold `changes` records: rounded up, and at least one.
constexpr int PageCountFor(long changes) {
  const long pages = (changes + kRowsPerPage - 1) / kRowsPerPage;
  return pages < 1 ? 1 : static_cast<int>(pages);
}

// ----- Recording.

// True for a row with nothing in its eight columns (positions 1-91): an empty row, whatever
// its hidden item type (position 92) still holds.
bool IsEmptyRow(std::string_view row);

// An account part as it is recorded: the whole number it holds as four digits with leading
// zeros, the last four of a longer number; a part that holds no number is "0000".
//   "12" -> "0012", "AB" -> "0000", "123456" -> "3456"
std::string RecordedAccountPart(std::string_view part);

// A row of the screen as it is recorded in SOTRAN: 92 characters, both account parts made
// four digits.
std::string RecordedChange(std::string_view row);

// ----- Applying a change.

// A change as the update works with it.
struct Adjustment {
  std::string orderNumber;  // 5
  std::string itemKey;      // 18, prepared as a key when not blank
  std::string description;  // 40
  std::string unitPrice;    // 9, the text as stored
  std::string changeText;   // 7, the text as stored
  double change = 0;        // its value
  std::string taxCode;      // 4
  std::string account;      // 8: both parts
  std::string itemType;     // 1
  // The shipped quantity of a line the change adds: the change text when the order option
  // fills shipped quantities with the remaining ones, otherwise blanks.
  std::string shippedText;  // 7

  // False for a change without an item (a line of text).
  bool HasItem() const { return !text::IsBlank(itemKey); }
};

// The key of an item at a location (IVLOC key 0): the item key in 18 characters, then the
// location in 5.
std::string ItemLocationKey(std::string_view itemKey, std::string_view location);

// The change record decoded; fillShipped: the order option "Fill SHIPPED with REMAINING".
Adjustment DecodeAdjustment(std::string_view record, bool fillShipped);

// True when the order line is the one the change is for: the same description, unit price
// text, tax code and account (item and order number are the key it was read by). The price
// text is compared as stored: "12.5" and "12.50" are different lines.
bool LineMatches(std::string_view orderLine, const Adjustment& change);

// The order line with the change added to its ordered and remaining quantities (and, with
// fillShipped, its shipped quantity made the new remaining one). Nothing when a new quantity
// does not fit its seven places even with fewer decimals: the line is then left alone.
std::optional<std::string> ChangedOrderLine(std::string_view orderLine, const Adjustment& change,
                                            bool fillShipped);

// The order line a change adds when its order has no line that matches (130 characters).
std::string NewOrderLine(const Adjustment& change);

// The IVMAST record made for an item that is not on file: the item key and the change's
// description, zeros in its binary fields, the line type "NF".
std::string NewItemRecord(const Adjustment& change);

// What the item location made for a missing item takes from the receivables options.
struct NewLocationSettings {
  std::string location;      // the order's location
  std::string priceCode;     // "R0" letters 8-12
  char accountSource = ' ';  // GLAccountSource: 'I' the change's account
  char taxRule = ' ';        // TaxRule: 'I' the change's tax code
  int recordLength = 240;    // the IVLOC file's own
};

// The IVLOC record made for an item that is not on file at the order's location: the list
// price is the change's unit price, every quantity and cost 0.
std::string NewItemLocationRecord(const Adjustment& change, const NewLocationSettings& settings);

// ----- The adjustment listing.

// A number in a field of `width` characters: blanks when it is below 0.0005 in absolute
// value; otherwise its plain decimal text right-aligned. With the decimal rule (unit prices),
// a value below 10000 whose text has at most two decimals is shown with two, through the
// width's picture mask ("#######.##" for 10).
//   12.5 (10, rule) -> "     12.50"; 12500 (10, rule) -> "     12500"
std::string AmountField(double value, int width, bool decimalRule);

// The two heading lines of the listing's columns.
inline constexpr std::string_view kListingHeading1 = "ORDER NO. CUSTOMER";
inline constexpr std::string_view kListingHeading2 =
    "          INVENTORY KEY                 DESCRIPTION                   UNIT PRICE   QTY "
    "ORDERED   TAX    ACCOUNT  ";

// The listing's line of an order: its number and the customer text.
std::string ListingOrderLine(std::string_view orderNumber, std::string_view customer);
// The listing's line of a change.
std::string ListingChangeLine(const Adjustment& change);

}  // namespace so::linechanges
