/*
 * Prints, item by item, what the order lines commit at one stock location, next to the quantities
 * the location's own record holds. Main walks the items; for each one CollectDetails walks its
 * order lines, keeps those that pass the tests, adds them up and writes them to the work file, and
 * PrintItem prints the sums and, if asked for, reads the lines back. SetUpHeading has to run
 * before the first item because it sets location_, which CollectDetails compares and searches
 * with. The totals grow in PrintItem and are printed only after a run that was not aborted.
 */
#include "reports/soalloc.h"

#include <cmath>
#include <vector>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/names.h"
#include "lib/numfmt.h"
#include "lib/order_money.h"
#include "lib/sales_tax.h"
#include "platform/recman/recman.h"
#include "records/inventory.h"
#include "records/order_records.h"
#include "reports/picture.h"

namespace so::reports {
namespace {

using records::Item;
using records::ItemLocation;
using records::OrderHeader;
using records::OrderLine;

constexpr int kWorkSlot = 14;        // SOCMT.TMP
constexpr int kHeadersSlot = 16;     // SOHDR, left open by the menu
constexpr int kLinesSlot = 17;       // SOLIN, left open by the menu
constexpr int kQuantitiesSlot = 19;  // IVLOC
constexpr int kItemsSlot = 20;       // IVMAST
constexpr int kLocationsSlot = 21;   // IVLOCD
constexpr int kLineItemKey = 1;      // SOLIN: item key, then order number
constexpr char kWorkFileName[] = "SOCMT.TMP";
// Positions count from 1, so the half starts at offset 247, and a field at 260 in the header is at
// 260 - 248 + 1 = 13 in the half.
constexpr int kHeaderSecondHalf = 248;  // the level-2 field lies in the header from here

constexpr char kLocationHeading[] =
    "LOCATION:                                                      --------- ACTUAL QUANTITY "
    "----------   --------- REPORTED ----------";
constexpr char kColumnHeading[] =
    "ITEM-KEY                     DESCRIPTION           AVG. COST   ON HAND COMMITTED  ON ORDER "
    "AVAILABLE COMMITTED ORD. VALUE COM. VALUE";
constexpr int kReportWidth = 132;
constexpr int kDetailRuleLength = 105;
constexpr int kDetailColumn = 14;
constexpr int kItemLines = 3;
// Heading, rule and one detail line, so that a heading does not end a page with nothing under it.
constexpr int kDetailHeadingLines = 3;
constexpr int kTotalsLines = 6;

std::string DetailRule() {
  return CentredOn(kReportWidth, std::string(kDetailRuleLength, '-'));
}

}  // namespace

std::string CommitmentLocationHeading(std::string_view locationKey, std::string_view description) {
  std::string heading = kLocationHeading;
  std::string named = std::string(locationKey) + " - " + std::string(description);
  // Cutting or padding to exactly 40 keeps the captions to the right in their columns: a
  // 5-character key, the dash with its blanks and a 30-character description make 38, so two
  // blanks are added.
  named.resize(40, ' ');
  heading.replace(10, named.size(), named);
  return heading;
}

std::string CommitmentDetailHeading(bool cancelDates) {
  std::string heading =
      "ORDER CUSTOMER                       PO No.         ORDER DATE REQ. DATE COMMITTED UNIT "
      "PRICE   EXTENDED";
  // Both words have four characters, so the columns after them stay where they are.
  if (cancelDates) heading.replace(heading.find("REQ."), 4, "CNCL");
  return CentredOn(kReportWidth, heading);
}

std::string CommitmentItemText(std::string_view itemKey, std::string_view description) {
  return FormatPicture("\\                \\ \\                            \\ ",
                       {std::string(itemKey), std::string(description)});
}

std::string CommitmentDetailText(std::string_view detail) {
  return AtColumn(
      kDetailColumn,
      FormatPicture("\\   \\ \\                            \\ \\             \\ \\\\/\\\\/\\\\   "
                    "\\\\/\\\\/\\\\",
                    {frame::GetText(detail, CommitmentDetail::kOrderNumber),
                     lib::TurnedName(frame::GetText(detail, CommitmentDetail::kBillName)),
                     frame::GetText(detail, CommitmentDetail::kCustomerPO),
                     PictureDate{frame::GetText(detail, CommitmentDetail::kOrderDate)},
                     PictureDate{frame::GetText(detail, CommitmentDetail::kSecondDate)}}));
}

CommitmentReport::CommitmentReport(rt::Station& station)
    : ReportProgram(station, station.Block<ReportCommon>().ReportTitle),
      fields_(static_cast<int>(station.Block<ReportCommon>().SortSequence)) {}

void CommitmentReport::Main() {
  TakeReportOutput();
  page_.ReportWidth = kReportWidth;
  OpenOwnFile(kQuantitiesSlot, std::string(records::kIvLocFile.name));
  OpenOwnFile(kItemsSlot, std::string(records::kIvMastFile.name));
  OpenOwnFile(kLocationsSlot, std::string(records::kIvLocdFile.name));
  OpenWorkFile(kWorkSlot, kWorkFileName, CommitmentDetail::kLength);
  SetUpHeading();
  detailHeading_ = CommitmentDetailHeading(
      CommitmentReportFields::CancelDates(static_cast<int>(R().SortSequence)));

  ShowMessageWindow("Processing Item: ");
  bool aborted = false;
  for (int status = FirstRecord(kItemsSlot); status == recman::kSuccess;
       status = NextRecord(kItemsSlot)) {
    const std::string item = common_.FileBuffer[kItemsSlot];
    const int range = TestRange(R(), 1, RangeField(R(), 1, item));
    if (range == kBeyondRange) break;
    if (range == kOutsideRange) continue;
    // After "Processing Item: " (which ends at column 49), not over its colon at 48.
    PrintAt(13, 50, frame::GetText(item, Item::kItemKey));
    if (page_.CheckAbortPrint()) {
      aborted = true;
      break;
    }
    const ItemValues values = CollectDetails(item);
    // No kept line means no output at all for the item, and it does not count in the items listed.
    if (values.details == 0) continue;
    if (!PrintItem(item, values)) {
      aborted = true;
      break;
    }
  }

  EndColumnReport(aborted, [this] { PrintTotals(); });
}

void CommitmentReport::SetUpHeading() {
  const auto& v = R().ParamValue;
  location_ = v[fields_.Location()].substr(0, records::LocationRecord::kLocation.length);
  // The full width matters: the text is compared with the header's location field and joined to
  // the item key to find the quantities.
  location_.resize(records::LocationRecord::kLocation.length, ' ');
  std::string key = location_;
  std::string description(30, ' ');
  // A location that is not found leaves the description blank, and the report still runs.
  if (BtrieveCall(kLocationsSlot, recman::kGetEqual, key, 0) == recman::kSuccess) {
    description =
        frame::GetText(common_.FileBuffer[kLocationsSlot], records::LocationRecord::kDescription);
  }
  page_.HeadingTitle = R().ReportTitle;
  page_.RangeTextBegin =
      "BEGINNING RANGE: " + (R().RangeFlag[1] == 1 ? "<FIRST>" : R().RangeKey[1]);
  page_.RangeTextEnd = "ENDING RANGE: " + (R().RangeFlag[2] == 1 ? "<LAST>" : R().RangeKey[2]);
  std::string begin = v[6], end = v[7];
  if (fields_.dates) {
    begin = SlashedDate(v[6] + v[7] + v[8]);
    end = SlashedDate(v[9] + v[10] + v[11]);
  }
  if (R().RangeFlag[3] == 1) begin = "<FIRST>";
  if (R().RangeFlag[4] == 1) end = "<LAST>";
  page_.HeadingCentre = fields_.dates ? "FROM " + begin + " TO " + end
                                      : "FROM ORDER NO. " + begin + " TO ORDER NO. " + end;
  page_.HeadingLine1 = CommitmentLocationHeading(location_, description);
  page_.HeadingLine2 = kColumnHeading;
}

CommitmentReport::ItemValues CommitmentReport::CollectDetails(std::string_view item) {
  const bool cancelDates = CommitmentReportFields::CancelDates(static_cast<int>(R().SortSequence));
  const std::string itemKey = frame::GetText(item, Item::kItemKey);
  ItemValues values;
  std::string details;  // the item's committing lines for SOCMT.TMP
  // Ten blanks in place of the order number sort before any digit, so Get Greater or Equal lands
  // on the item's first line.
  std::string key = itemKey + std::string(10, ' ');
  for (int status = BtrieveCall(kLinesSlot, recman::kGetGreaterOrEqual, key, kLineItemKey);
       status == recman::kSuccess &&
       common_.FileBuffer[kLinesSlot].compare(OrderLine::kItemKey.position - 1, itemKey.size(),
                                              itemKey) == 0;
       status = BtrieveCall(kLinesSlot, recman::kGetNext, key, kLineItemKey)) {
    // A copy, since AboveDiscountLine puts record positions and other lines into this buffer.
    const std::string line = common_.FileBuffer[kLinesSlot];
    std::string headerKey = frame::GetText(line, OrderLine::kOrderNumber);
    if (BtrieveCall(kHeadersSlot, recman::kGetEqual, headerKey, 0) != recman::kSuccess) continue;
    const std::string header = common_.FileBuffer[kHeadersSlot];
    if (header[OrderHeader::kOrderStatus.position - 1] == records::kStatusQuote) continue;
    if (frame::GetText(header, OrderHeader::kLocation) != location_) continue;
    const std::string_view secondHalf = std::string_view(header).substr(kHeaderSecondHalf - 1);
    // A line beyond the level-2 range is only skipped: the lines come by order number, so with a
    // range of dates a later one may still be inside it.
    if (TestRange(R(), 2, RangeField(R(), 2, secondHalf)) != kInRange) continue;
    std::string quantitiesKey = itemKey + location_;
    if (BtrieveCall(kQuantitiesSlot, recman::kGetEqual, quantitiesKey, 0) != recman::kSuccess) {
      continue;
    }
    const std::string& at = common_.FileBuffer[kQuantitiesSlot];
    // The same record is read again for each line of the item, so these values are set, not added
    // up. The committed quantity here is the stored one; the reported one below is the sum of the
    // lines, and the report shows both.
    values.averageCost = frame::GetNumber(at, ItemLocation::kAverageCost);
    values.onHand = frame::GetNumber(at, ItemLocation::kOnHandQty);
    values.committed = frame::GetNumber(at, ItemLocation::kCommittedQty);
    // The commitment report's on-order quantity is the one at 159.
    values.onOrder = frame::GetNumber(at, ItemLocation::kQuantity159);

    const double quantity = frame::GetNumber(line, OrderLine::kQtyRemaining);
    // Anything nearer to zero than 0.005 counts as nothing remaining; because of fabs a quantity
    // of -2 is kept.
    if (std::fabs(quantity) < 0.005) continue;
    const double price = frame::GetNumber(line, OrderLine::kUnitPrice);
    // The value of a line above the order's discount line is what is left of it once the
    // discount is taken off (an order without a discount line has none above it).
    double factor = lib::TaxFactor(frame::GetNumber(header, OrderHeader::kSecondAmount));
    // Testing the factor first spares orders without a discount the walk through their lines. The
    // call has to come while this line is still the current record of its file.
    if (factor != 1 && !AboveDiscountLine(frame::GetText(header, OrderHeader::kOrderNumber))) {
      factor = 1;
    }
    const double extension = frame::RoundTo(quantity * price * factor, 100);

    std::string detail = CommitmentDetail::kLayout.BlankRecord();
    frame::PutText(detail, CommitmentDetail::kOrderNumber,
                   frame::GetText(header, OrderHeader::kOrderNumber));
    frame::PutText(detail, CommitmentDetail::kBillName,
                   frame::GetText(header, OrderHeader::kBillName));
    frame::PutText(detail, CommitmentDetail::kOrderDate,
                   frame::GetText(header, OrderHeader::kOrderDate));
    frame::PutText(
        detail, CommitmentDetail::kSecondDate,
        frame::GetText(header, cancelDates ? OrderHeader::kCancelDate : OrderHeader::kRequestDate));
    frame::PutNumber(detail, CommitmentDetail::kQuantity, quantity);
    frame::PutNumber(detail, CommitmentDetail::kUnitPrice, price);
    frame::PutNumber(detail, CommitmentDetail::kExtension, extension);
    frame::PutText(detail, CommitmentDetail::kCustomerPO,
                   frame::GetText(header, OrderHeader::kCustomerPO));
    // Records of one fixed length are strung together, so PrintItem finds detail n at n times that
    // length.
    details += detail;
    ++values.details;

    values.reported += quantity;
    values.orderValue += extension;
    // Rounded to cents at every step, as the value is carried from line to line.
    values.committedValue =
        frame::RoundTo(quantity * values.averageCost + values.committedValue, 100);
  }
  WriteWorkRecords(kWorkSlot, details);
  return values;
}

// Tells whether the current record of the lines file stands before its order's first discount
// line. Lines are known by their record position, and the positions of each order walked are kept
// in discountedOrders_ for its other lines. In an order without a discount line the answer is
// false.
bool CommitmentReport::AboveDiscountLine(const std::string& orderNumber) {
  std::string& buffer = common_.FileBuffer[kLinesSlot];
  std::string none;
  // Get Position writes the record's position over the first bytes of the buffer and does not move
  // the place in the file.
  BtrieveCall(kLinesSlot, recman::kGetPosition, none, kLineItemKey);
  const std::string position = buffer.substr(0, recman::kPositionLength);
  // A new order gets an empty entry here, so the test below fails to find the line and the order
  // is walked.
  OrderLinePositions& lines = discountedOrders_[orderNumber];
  // Walked once per order; again when the line is not among the positions walked (another
  // station saved the order again since).
  if (!lines.all.contains(position)) {
    lines = {};
    // The lines before the first discount line; none in an order without one.
    std::vector<std::string> before;
    bool discountMet = false;
    std::string key = orderNumber;
    for (int status = BtrieveCall(kLinesSlot, recman::kGetEqual, key, 0);
         status == recman::kSuccess && buffer.compare(0, orderNumber.size(), orderNumber) == 0;
         status = BtrieveCall(kLinesSlot, recman::kGetNext, key, 0)) {
      // Read before Get Position overwrites the start of the buffer; the order number in the
      // loop's test is likewise checked on a freshly read record.
      const bool discount = lib::IsDiscountLine(frame::GetText(buffer, OrderLine::kItemKey));
      BtrieveCall(kLinesSlot, recman::kGetPosition, none, 0);
      lines.all.insert(buffer.substr(0, recman::kPositionLength));
      // For lines A, B, discount, C the positions of A and B go into above; C, or a second
      // discount line, adds nothing to it.
      if (discount && !discountMet) lines.above.insert(before.begin(), before.end());
      discountMet |= discount;
      if (!discountMet) before.push_back(buffer.substr(0, recman::kPositionLength));
    }
    // The item walk goes on from its line.
    buffer.replace(0, recman::kPositionLength, position);
    BtrieveCall(kLinesSlot, recman::kGetDirect, none, kLineItemKey);
  }
  return lines.above.contains(position);
}

bool CommitmentReport::PrintItem(std::string_view item, const ItemValues& values) {
  // The first heading waits for the first item with something to print, so FirstPageDone stays
  // false on an empty run and EndColumnReport can tell.
  if (!page_.FirstPageDone) page_.PrintPageHeading();
  if (!page_.RoomFor(kItemLines)) page_.PrintPageHeading();
  if (page_.CheckAbortPrint()) return false;

  page_.Print(CommitmentItemText(frame::GetText(item, Item::kItemKey),
                                 frame::GetText(item, Item::kDescription)));
  page_.PrintAmountField(values.averageCost, 10);
  page_.Print(" ");
  // The fourth figure is what is available: 100 on hand with 30 committed gives 70. It uses the
  // stored committed quantity, not the sum of the lines, and leaves out what is on order.
  for (double quantity : {values.onHand, values.committed, values.onOrder,
                          values.onHand - values.committed, values.reported}) {
    page_.PrintAmountField(quantity, 9);
    page_.Print(" ");
  }
  page_.PrintLine(
      FormatPicture("#######.## #######.##", {values.orderValue, values.committedValue}));
  page_.PrintLine();
  // Added only once the item line is printed, so an item stopped by the abort test above is not in
  // the totals.
  reportedTotal_ += values.reported;
  committedValueTotal_ += values.committedValue;
  orderValueTotal_ += values.orderValue;
  ++itemsListed_;

  if (!IsYes(R().ParamValue[fields_.Detail()])) return true;
  PrintDetailHeading();
  const std::string kept = ReadWorkRecords(kWorkSlot, values.details);
  for (int n = 0; n < values.details; ++n) {
    if (!page_.RoomFor(1)) {
      page_.PrintPageHeading();
      PrintDetailHeading();
    }
    const std::string detail = kept.substr(static_cast<std::size_t>(n) * CommitmentDetail::kLength,
                                           CommitmentDetail::kLength);
    page_.Print(CommitmentDetailText(detail));
    page_.PrintAmountField(frame::GetNumber(detail, CommitmentDetail::kQuantity), 10);
    page_.Print(" ");
    page_.PrintAmountField(frame::GetNumber(detail, CommitmentDetail::kUnitPrice), 10);
    page_.Print(" ");
    page_.DecimalFlag = "Y";
    page_.PrintAmountField(frame::GetNumber(detail, CommitmentDetail::kExtension), 10);
    page_.PrintLine();
  }
  page_.PrintLine(DetailRule());
  page_.PrintLine();
  return true;
}

void CommitmentReport::PrintDetailHeading() {
  if (!page_.RoomFor(kDetailHeadingLines)) page_.PrintPageHeading();
  page_.PrintLine(detailHeading_);
  page_.PrintLine(DetailRule());
}

void CommitmentReport::PrintTotals() {
  if (!page_.RoomFor(kTotalsLines)) page_.PrintPageHeading();
  page_.PrintLine();
  page_.PrintLine("Totals:");
  // This is the sum of the remaining quantities on the kept lines, not of the committed quantities
  // stored for the location.
  page_.PrintLine("    Items Committed:              " +
                  lib::FitNumber(reportedTotal_, "########.##"));
  page_.PrintLine("    Cost of Committed Items:      " +
                  lib::FitNumber(committedValueTotal_, "########.##"));
  page_.PrintLine("    Sales Value of Listed Orders: " +
                  lib::FitNumber(orderValueTotal_, "########.##"));
  page_.PrintLine("    Items Listed:                 " +
                  lib::FitNumber(itemsListed_, "     ######"));
}

}  // namespace so::reports
