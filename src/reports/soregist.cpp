/*
 * Prints the chosen orders one after another and ends with grand totals. Main walks the header
 * file in sequence; an order that is in range and passes Wanted goes to CollectLines, which works
 * out its money and writes its printable lines to the work file, and then to PrintOrder, which
 * prints the block and reads those lines back. The work file and lineCount_ hold one order at a
 * time, so CollectLines must run for a header before PrintOrder does. Descriptions, tax codes and
 * bracket tables all come through Record, which keeps what it has read for the whole run.
 */
#include "reports/soregist.h"

#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/line_amounts.h"
#include "lib/numfmt.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "records/order_records.h"
#include "reportout/output_selection.h"
#include "reports/parameter_screen.h"
#include "reports/picture.h"

namespace so::reports {
namespace {

using records::OrderHeader;
using records::OrderLine;

// The order report's files.
constexpr int kClassSlot = 5;        // ARCLASS, left open by the menu
constexpr int kTerritorySlot = 6;    // ARLEVEL
constexpr int kSalespersonSlot = 7;  // ARSALESP
constexpr int kWorkSlot = 14;        // SOORD.TMP
constexpr int kLinesSlot = 17;       // SOLIN, left open by the menu
constexpr int kLocationsSlot = 19;   // IVLOCD
constexpr int kIndexSlot = 20;       // the report index
constexpr int kDefaultsSlot = 21;    // ARDEFLTS
constexpr int kTaxSlot = 22;         // ARTAX
constexpr int kChartSlot = 30;       // the ledger chart, left open by the menu
constexpr char kWorkFileName[] = "SOORD.TMP";

constexpr char kNotOnFile[] = "NOT ON FILE  ";
// Lines a block needs on the page.
constexpr int kOrderBlockLines = 7;
constexpr int kAddressLines = 5;
// PrintLineColumnHeading prints three lines; the fourth leaves room for one order line, so that
// the heading does not stand alone at the foot of a page.
constexpr int kColumnHeadingLines = 4;
// Matches PrintTotals: an empty line, the title, four amounts and the count make seven. A total
// added there needs a higher number here, or the block can be split over two pages.
constexpr int kTotalsLines = 7;

// A letter among the letters typed in a parameter field (its blanks are no letters).
bool AmongLetters(std::string_view typed, char letter) {
  return letter != ' ' && typed.find(letter) != std::string_view::npos;
}

}  // namespace

// The field places are fixed here from the sort sequence, so the report block must hold the chosen
// sequence before the report is constructed.
OrderReport::OrderReport(rt::Station& station)
    : ReportProgram(station, station.Block<ReportCommon>().ReportTitle),
      fields_(static_cast<int>(station.Block<ReportCommon>().SortSequence)) {}

void OrderReport::Main() {
  TakeReportOutput();
  page_.ReportWidth = 132;
  OpenOwnFile(kTaxSlot, "ARTAX");
  OpenOwnFile(kDefaultsSlot, "ARDEFLTS");
  // Describe tests the same flag before it looks up a location, so this slot is not read when it
  // was not opened.
  if (common_.IVInterface == "Y") OpenOwnFile(kLocationsSlot, "IVLOCD");
  if (ReadsIndex()) OpenReportIndex(kIndexSlot);
  OpenWorkFile(kWorkSlot, kWorkFileName, OrderReportLine::kLength);
  SetUpHeading();

  const int dataSlot = static_cast<int>(R().DataFileNo);
  int status = FirstRecord(dataSlot);
  if (status == recman::kSuccess) ShowMessageWindow("Processing Order: ");
  bool aborted = false;
  for (; status == recman::kSuccess; status = NextRecord(dataSlot)) {
    // A copy of the file buffer, which the next read replaces; the methods called below take views
    // into it.
    const std::string header = common_.FileBuffer[dataSlot];
    const int range = TestLevelOneRange(header);
    // A header beyond the range ends the walk, while one merely outside it is skipped and the walk
    // goes on.
    if (range == kBeyondRange) break;
    if (range == kOutsideRange || !Wanted(header)) continue;
    PrintAt(13, 50, frame::GetText(header, OrderHeader::kOrderNumber));
    const OrderMoney money = CollectLines(header);
    if (!PrintOrder(header, money)) {
      aborted = true;
      break;
    }
  }

  EndColumnReport(aborted, [this] { PrintTotals(); });
}

void OrderReport::SetUpHeading() {
  const std::string typed = TrimRight(R().ParamValue[OrderReportFields::kTitle]);
  page_.HeadingTitle = R().ReportTitle;
  // An empty typed title leaves the report's own title as set above.
  if (!typed.empty()) {
    // The typed title with the sequence's part of the report title: "MY ORDERS BY: ...".
    const std::size_t by = R().ReportTitle.find("BY");
    // Starting one character before BY keeps the blank in front of it: in "ORDER REPORT BY: NAME"
    // BY is found at 13 and the text from 12, " BY: NAME", is appended. Not found or found at 0
    // must be tested first, because by - 1 would then lie outside the title and substr would
    // throw.
    page_.HeadingTitle =
        typed + (by == std::string::npos || by == 0 ? "" : R().ReportTitle.substr(by - 1));
  }
  std::string begin = R().RangeKey[1], end = R().RangeKey[2];
  // A date sequence has its bounds in parameters 5 to 7 and 8 to 10 as month, day and year; they
  // are joined and shown with slashes in place of the range keys.
  if (fields_.shift != 0) {
    const auto& v = R().ParamValue;
    begin = SlashedDate(v[5] + v[6] + v[7]);
    end = SlashedDate(v[8] + v[9] + v[10]);
  }
  page_.RangeTextBegin = "BEGINNING RANGE: " + (R().RangeFlag[1] == 1 ? "<FIRST>" : begin);
  page_.RangeTextEnd = "ENDING RANGE: " + (R().RangeFlag[2] == 1 ? "<LAST>" : end);
}

// The filters are joined by "and", and a blank parameter lets every order pass its filter. The two
// letter filters accept an order whose status is among the typed letters, so once letters are
// typed, an order with a blank status is refused.
bool OrderReport::Wanted(std::string_view header) const {
  const auto& v = R().ParamValue;
  auto letter = [&](const frame::FieldSpec& field) { return header[field.position - 1]; };
  const std::string& which = v[fields_.WhichOrders()];
  if (!IsBlank(which) && !AmongLetters(which, letter(OrderHeader::kOrderStatus))) return false;
  const std::string& printed = v[fields_.PrintStatuses()];
  if (!IsBlank(printed) && !AmongLetters(printed, letter(OrderHeader::kPrintStatus))) return false;
  if (IsYes(v[fields_.RecurringOnly()]) &&
      IsBlank(frame::GetText(header, OrderHeader::kRecurKey))) {
    return false;
  }
  const std::string& location = v[fields_.Location()];
  if (!IsBlank(location)) {
    // The typed location is cut or filled with blanks to the width of the header's field, because
    // the comparison covers every position: in a field of five, "MAIN" has to become "MAIN" and
    // one blank to match.
    std::string wanted = location.substr(0, OrderHeader::kLocation.length);
    wanted.resize(static_cast<std::size_t>(OrderHeader::kLocation.length), ' ');
    if (wanted != frame::GetText(header, OrderHeader::kLocation)) return false;
  }
  if (IsYes(v[fields_.SelectedOnly()]) && letter(OrderHeader::kSelectFlag) != records::kSelected) {
    return false;
  }
  return true;
}

// The amounts for the totals are gathered whether or not line detail is asked for; only the work
// records depend on it. An order without lines still gets its totals worked out, from an empty
// list.
OrderMoney OrderReport::CollectLines(std::string_view header) {
  const bool shippedItems = IsYes(R().ParamValue[fields_.ShippedItems()]);
  const bool detail = IsYes(R().ParamValue[fields_.LineDetail()]);
  const std::string orderNumber = frame::GetText(header, OrderHeader::kOrderNumber);
  OrderMoney money;
  std::vector<lib::OrderLineAmount> amounts;
  std::string printable;  // the order's lines for SOORD.TMP
  // Reset for each order, since PrintOrder takes a count above zero as the sign that there are
  // lines to print.
  lineCount_ = 0;
  std::string key = orderNumber;
  // Get Equal finds the order's first line and Get Next runs on through the file, so the
  // comparison with the start of the record is what stops the walk at the next order.
  for (int status = BtrieveCall(kLinesSlot, recman::kGetEqual, key, 0);
       status == recman::kSuccess &&
       common_.FileBuffer[kLinesSlot].compare(0, orderNumber.size(), orderNumber) == 0;
       status = BtrieveCall(kLinesSlot, recman::kGetNext, key, 0)) {
    const std::string& line = common_.FileBuffer[kLinesSlot];
    const std::string itemKey = frame::GetText(line, OrderLine::kItemKey);
    const std::string description = frame::GetText(line, OrderLine::kDescription);
    double price = frame::GetNumber(line, OrderLine::kUnitPrice);
    const double ordered = frame::GetNumber(line, OrderLine::kQtyOrdered);
    double remaining = frame::GetNumber(line, OrderLine::kQtyRemaining);
    std::string taxCode = frame::GetText(line, OrderLine::kTaxCode);
    const bool discountLine = lib::IsDiscountLine(itemKey);
    if (discountLine) {
      // The percentage stands where the remaining quantity does, the base (negated) where
      // the price does; the line is not taxed.
      const lib::DiscountLineValues values = lib::ReadDiscountLine(description);
      remaining = values.percentage / 100;
      price = -values.baseAmount;
      // With a base of 250.00 and 10 percent, price is -250.00 and remaining 0.10, which gives
      // -25.00; the same product becomes the line's extension below.
      money.discount = frame::RoundTo(price * remaining, 100);
      taxCode = std::string(4, ' ');
    }
    // Unless shipped items are asked for, a line with less than 0.005 remaining is left out of the
    // amounts as well as the listing.
    if (!shippedItems && std::fabs(remaining) < 0.005) continue;
    const double extension = frame::RoundTo(price * remaining, 100);
    amounts.push_back({extension, taxCode, discountLine, lib::IsDescriptionOnly<OrderLine>(line)});
    if (!detail) continue;
    std::string work = OrderReportLine::kLayout.BlankRecord();
    frame::PutText(work, OrderReportLine::kItemKey, ReportItemKey(itemKey));
    frame::PutText(work, OrderReportLine::kDescription, description);
    frame::PutNumber(work, OrderReportLine::kQtyOrdered, ordered);
    frame::PutNumber(work, OrderReportLine::kQtyRemaining, remaining);
    frame::PutNumber(work, OrderReportLine::kUnitPrice, price);
    frame::PutNumber(work, OrderReportLine::kExtension, extension);
    // The code as the line holds it, not taxCode, which was blanked for a discount line so that it
    // is not taxed.
    frame::PutText(work, OrderReportLine::kTaxCode, frame::GetText(line, OrderLine::kTaxCode));
    frame::PutText(work, OrderReportLine::kAccount,
                   frame::GetText(line, OrderLine::kAccountPart1) +
                       frame::GetText(line, OrderLine::kAccountPart2));
    // Records are joined without separators and PrintLines cuts them apart by kLength, so each
    // must have exactly that length.
    printable += work;
    ++lineCount_;
  }
  WriteWorkRecords(kWorkSlot, printable);
  const lib::OrderTotals totals =
      lib::ComputeOrderTotals(*this, frame::GetNumber(header, OrderHeader::kSecondAmount), amounts);
  money.lineTotal = totals.orderTotal;
  money.tax = totals.taxTotal;
  return money;
}

bool OrderReport::PrintOrder(std::string_view header, const OrderMoney& money) {
  // The first heading waits for the first order to be printed, so a run in which no order passes
  // does not start a page here.
  if (!page_.FirstPageDone) page_.PrintPageHeading();
  // A confirmed abort sends the closing codes and feeds the page out (not on the screen).
  if (page_.CheckAbortPrint()) return false;

  if (!page_.RoomFor(kOrderBlockLines)) page_.PrintPageHeading();
  const OrderDescriptions codes = Describe(header);
  PrintAddresses(header);
  // Tested again because the address lines have used up part of the room found above.
  if (!page_.RoomFor(kOrderBlockLines)) page_.PrintPageHeading();
  for (const std::string& line : OrderBlock(header, codes, money)) page_.PrintLine(line);

  const double freight = frame::GetNumber(header, OrderHeader::kFreight);
  // Added only after the block is printed, so an order at which the user aborts is in none of the
  // totals.
  freightTotal_ += freight;
  taxTotal_ += money.tax;
  discountTotal_ += money.discount;
  valueTotal_ += money.lineTotal + freight;
  ++ordersListed_;

  if (lineCount_ > 0) PrintLines();
  page_.PrintLine(std::string(132, '-'));
  page_.PrintLine();
  return true;
}

void OrderReport::PrintAddresses(std::string_view header) {
  const AddressBlock soldTo = SoldToBlock(header);
  const AddressBlock shipTo = ShipToBlock(header);
  page_.PrintLine(PlacedAt("SOLD TO:  " + soldTo[0], 71, "SHIP TO: " + shipTo[0]));
  // The label "SHIP TO: " is 9 characters wide, so text placed after it at column 71 begins at 80,
  // the column used for the further address lines below.
  page_.PrintLine(PlacedAt(std::string(10, ' ') + soldTo[1], 71, std::string(9, ' ') + shipTo[1]));
  if (!IsYes(R().ParamValue[fields_.CustomerAddress()])) return;
  if (!page_.RoomFor(kAddressLines)) page_.PrintPageHeading();
  for (std::size_t n = 2; n < soldTo.size(); ++n) {
    // A line is left out only when both sides are blank; one filled side is enough to print it.
    if (IsBlank(soldTo[n]) && IsBlank(shipTo[n])) continue;
    page_.PrintLine(PlacedAt(std::string(10, ' ') + soldTo[n], 80, shipTo[n]));
  }
}

void OrderReport::PrintLineColumnHeading() {
  if (!page_.RoomFor(kColumnHeadingLines)) page_.PrintPageHeading();
  page_.PrintLine();
  page_.PrintLine(LineColumnHeading());
  page_.PrintLine(LineColumnRule());
}

// Reads back the records CollectLines wrote for this order, in the same sequence, and repeats the
// column heading after each page break.
void OrderReport::PrintLines() {
  const bool ledger = common_.GLInterface == "Y";
  PrintLineColumnHeading();
  const std::string kept = ReadWorkRecords(kWorkSlot, lineCount_);
  for (int n = 0; n < lineCount_; ++n) {
    const std::string work = kept.substr(static_cast<std::size_t>(n) * OrderReportLine::kLength,
                                         OrderReportLine::kLength);
    if (!page_.RoomFor(1)) {
      page_.PrintPageHeading();
      PrintLineColumnHeading();
    }
    const double ordered = frame::GetNumber(work, OrderReportLine::kQtyOrdered);
    const double remaining = frame::GetNumber(work, OrderReportLine::kQtyRemaining);
    const double price = frame::GetNumber(work, OrderReportLine::kUnitPrice);
    page_.Print(frame::GetText(work, OrderReportLine::kItemKey) + " " +
                frame::GetText(work, OrderReportLine::kDescription) + "  ");
    if (std::fabs(ordered) < 0.005 && std::fabs(remaining) < 0.005 && std::fabs(price) < 0.005) {
      page_.PrintLine();  // a line of text alone
      continue;
    }
    if (lib::IsDiscountLine(frame::GetText(work, OrderReportLine::kItemKey))) {
      // Stands in for the three columns a discount line leaves empty: 9 + 1 + 9 + 1 + 10 + 1 = 31,
      // which keeps the extension in its column.
      page_.Print(std::string(31, ' '));
    } else {
      page_.PrintAmountField(ordered, 9);
      page_.Print(" ");
      page_.PrintAmountField(remaining, 9);
      page_.Print(" ");
      page_.PrintAmountField(price, 10);
      page_.Print(" ");
    }
    page_.DecimalFlag = "Y";
    page_.PrintAmountField(frame::GetNumber(work, OrderReportLine::kExtension), 11);
    const std::string account = frame::GetText(work, OrderReportLine::kAccount);
    std::optional<std::string> chart;
    // Without the ledger interface chart stays empty, just as for an account that is not found;
    // AccountText is given the ledger flag too, so it can tell the two apart.
    if (ledger) chart = Lookup(kChartSlot, 0, account, 9, 30);
    page_.PrintLine(" " + frame::GetText(work, OrderReportLine::kTaxCode) + " " +
                    AccountText(account, ledger, chart));
  }
}

void OrderReport::PrintTotals() {
  if (!page_.RoomFor(kTotalsLines)) page_.PrintPageHeading();
  page_.PrintLine();
  page_.PrintLine("Totals:");
  const std::pair<const char*, double> totals[] = {{"    Freight:      ", freightTotal_},
                                                   {"    Tax:          ", taxTotal_},
                                                   {"    Discounts:    ", discountTotal_},
                                                   {"    Order Value:  ", valueTotal_}};
  for (const auto& [label, value] : totals) {
    page_.PrintLine(label + lib::FitNumber(value, "########.##"));
  }
  // The picture is 11 characters wide like that of the amounts, and the labels are all 18, so the
  // count ends in the same column.
  page_.PrintLine("    Items Listed: " + lib::FitNumber(ordersListed_, "    #######"));
}

OrderDescriptions OrderReport::Describe(std::string_view header) {
  auto code = [&](const frame::FieldSpec& field) { return frame::GetText(header, field); };
  auto described = [&](int slot, const frame::FieldSpec& field) {
    return Lookup(slot, 0, code(field), 6, 30).value_or(kNotOnFile);
  };
  // A terms, FOB or ship-via code that is blank has no description: the defaults file holds
  // its other kinds of records under a blank code of this kind.
  auto defaults = [&](int keyNumber, const frame::FieldSpec& field) {
    const std::string c = code(field);
    if (IsBlank(c)) return std::string(15, ' ');
    return Lookup(kDefaultsSlot, keyNumber, c, 6, 15).value_or(std::string(15, ' '));
  };
  OrderDescriptions d;
  d.customerClass = described(kClassSlot, OrderHeader::kCustomerClass);
  d.territory = described(kTerritorySlot, OrderHeader::kTerritory);
  d.salesperson = described(kSalespersonSlot, OrderHeader::kSalesperson);
  d.location = common_.IVInterface == "Y" ? described(kLocationsSlot, OrderHeader::kLocation)
                                          : std::string("NOT ON FILE ");
  // Terms, FOB and ship-via codes share one file and differ by key number, 0 to 2;
  // ReadBracketTable uses key 3 of the same file.
  d.terms = defaults(0, OrderHeader::kTermsCode);
  d.fob = defaults(1, OrderHeader::kFobCode);
  d.shipVia = defaults(2, OrderHeader::kShipViaCode);
  return d;
}

// A code that could not be read is kept as an empty entry, so it is not tried again in this run.
// The returned reference stays good while further codes are read, because inserting into a
// std::map does not move its entries.
const std::optional<std::string>& OrderReport::Record(int slot, int keyNumber,
                                                      const std::string& code) {
  // Slot and key number are packed into one number, 21 and 2 giving 212; this stays unambiguous
  // only while key numbers are below 10.
  auto [found, inserted] = read_.try_emplace({slot * 10 + keyNumber, code});
  if (inserted) {
    std::string key = code;
    if (BtrieveCall(slot, recman::kGetEqual, key, keyNumber) == recman::kSuccess) {
      found->second = common_.FileBuffer[slot];
    }
  }
  return found->second;
}

std::optional<std::string> OrderReport::Lookup(int slot, int keyNumber, const std::string& code,
                                               int from, int length) {
  const std::optional<std::string>& record = Record(slot, keyNumber, code);
  if (!record) return std::nullopt;
  return frame::GetText(*record, from, length);
}

std::optional<std::string> OrderReport::ReadTaxCode(std::string_view taxCode) {
  if (IsBlank(taxCode)) return std::nullopt;  // a line without a tax code is not taxed
  return Record(kTaxSlot, 0, std::string(taxCode));
}

std::optional<std::string> OrderReport::ReadBracketTable(std::string_view tableCode) {
  return Record(kDefaultsSlot, 3, std::string(tableCode));
}

}  // namespace so::reports
