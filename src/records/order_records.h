// The order files: the order header (SOHDR), the order line (SOLIN) and the line work file
// record order entry edits the lines in (SOSC2.TMP).
//
// Each record type is one layout table; the named specs are the fields its code addresses:
//   std::string header = OrderHeader::kLayout.BlankRecord();
//   frame::PutText(header, OrderHeader::kOrderNumber, "00042");
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

using frame::FieldForm;
using frame::FieldSpec;
using frame::RecordLayout;

// The order header, 540 bytes. Positions 1-483 hold the fields of the order header screen in
// screen order, so the header edit buffer holds the mode letter in its first character and
// header position p in its character p + 1.
struct OrderHeader {
  static constexpr int kLength = 540;

  // Bill-to block (screen fields 2-11).
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kBillName{"BillName", 6, 30, FieldForm::kText};
  static constexpr FieldSpec kBillAddress1{"BillAddress1", 36, 30, FieldForm::kText};
  static constexpr FieldSpec kBillAddress2{"BillAddress2", 66, 30, FieldForm::kText};
  static constexpr FieldSpec kBillAddress3{"BillAddress3", 96, 30, FieldForm::kText};
  static constexpr FieldSpec kBillCity{"BillCity", 126, 15, FieldForm::kText};
  static constexpr FieldSpec kBillState{"BillState", 141, 2, FieldForm::kText};
  static constexpr FieldSpec kBillZip{"BillZip", 143, 9, FieldForm::kText};
  static constexpr FieldSpec kBillCountry{"BillCountry", 152, 3, FieldForm::kText};
  static constexpr FieldSpec kBillAttention{"BillAttention", 155, 30, FieldForm::kText};
  // Ship-to block (screen fields 12-21); ShipToKey with CustomerKey is the ship-to file's key.
  static constexpr FieldSpec kShipToKey{"ShipToKey", 185, 3, FieldForm::kText};
  static constexpr FieldSpec kShipName{"ShipName", 188, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress1{"ShipAddress1", 218, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress2{"ShipAddress2", 248, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress3{"ShipAddress3", 278, 30, FieldForm::kText};
  static constexpr FieldSpec kShipCity{"ShipCity", 308, 15, FieldForm::kText};
  static constexpr FieldSpec kShipState{"ShipState", 323, 2, FieldForm::kText};
  static constexpr FieldSpec kShipZip{"ShipZip", 325, 9, FieldForm::kText};
  static constexpr FieldSpec kShipCountry{"ShipCountry", 334, 3, FieldForm::kText};
  static constexpr FieldSpec kShipAttention{"ShipAttention", 337, 30, FieldForm::kText};
  // Order block (screen fields 22-34). OrderNumber: five digits with leading zeros.
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 367, 5, FieldForm::kText};
  static constexpr FieldSpec kSelectFlag{"SelectFlag", 372, 1, FieldForm::kText};
  static constexpr FieldSpec kOrderStatus{"OrderStatus", 373, 1, FieldForm::kText};
  static constexpr FieldSpec kPrintStatus{"PrintStatus", 374, 1, FieldForm::kText};
  static constexpr FieldSpec kOrderDate{"OrderDate", 375, 6, FieldForm::kDate};
  static constexpr FieldSpec kRequestDate{"RequestDate", 381, 6, FieldForm::kDate};
  static constexpr FieldSpec kCancelDate{"CancelDate", 387, 6, FieldForm::kDate};
  static constexpr FieldSpec kBackOrderNumber{"BackOrderNumber", 393, 6, FieldForm::kText};
  // Screen fields 35-41. RecurKey is entered as a number but kept as the three typed characters.
  static constexpr FieldSpec kRecurKey{"RecurKey", 399, 3, FieldForm::kText};
  static constexpr FieldSpec kBuyer{"Buyer", 402, 15, FieldForm::kText};
  static constexpr FieldSpec kCustomerPO{"CustomerPO", 417, 15, FieldForm::kText};
  static constexpr FieldSpec kCheckNumber{"CheckNumber", 432, 5, FieldForm::kText};
  static constexpr FieldSpec kCheckAmount{"CheckAmount", 437, 11, FieldForm::kNumberText};
  static constexpr FieldSpec kCommissionOverride{"CommissionOverride", 448, 11,
                                                 FieldForm::kNumberText};
  static constexpr FieldSpec kLocation{"Location", 459, 5, FieldForm::kText};
  // Screen fields 42-48: codes in other files.
  static constexpr FieldSpec kTerritory{"Territory", 464, 5, FieldForm::kText};
  static constexpr FieldSpec kSalesperson{"Salesperson", 469, 5, FieldForm::kText};
  static constexpr FieldSpec kTermsCode{"TermsCode", 474, 1, FieldForm::kText};
  static constexpr FieldSpec kFobCode{"FobCode", 475, 1, FieldForm::kText};
  static constexpr FieldSpec kShipViaCode{"ShipViaCode", 476, 1, FieldForm::kText};
  static constexpr FieldSpec kCommentsKey{"CommentsKey", 477, 2, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 479, 5, FieldForm::kText};
  // Not on the screen. SecondAmount: the discount fraction of the discount line, 1 for none.
  static constexpr FieldSpec kFreight{"Freight", 484, 8, FieldForm::kReal8};
  static constexpr FieldSpec kSecondAmount{"SecondAmount", 492, 8, FieldForm::kReal8};
  static constexpr FieldSpec kShipDate{"ShipDate", 500, 6, FieldForm::kDate};
  // 506: blank. 507-539: the selection and invoice block (order entry keeps it as a whole).
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 507, 5, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 512, 6, FieldForm::kDate};
  static constexpr FieldSpec kDueDate{"DueDate", 518, 6, FieldForm::kDate};
  static constexpr FieldSpec kPaymentReference{"PaymentReference", 524, 5, FieldForm::kText};
  static constexpr FieldSpec kPaymentAmount{"PaymentAmount", 529, 8, FieldForm::kReal8};
  static constexpr FieldSpec kLabelCount{"LabelCount", 537, 2, FieldForm::kInt2};
  static constexpr FieldSpec kCompleteFlag{"CompleteFlag", 539, 1, FieldForm::kText};
  // 540: blank.

  // clang-format off
  static constexpr FieldSpec kFields[] = {
      kCustomerKey, kBillName, kBillAddress1, kBillAddress2, kBillAddress3, kBillCity, kBillState,
      kBillZip, kBillCountry, kBillAttention,
      kShipToKey, kShipName, kShipAddress1, kShipAddress2, kShipAddress3, kShipCity, kShipState,
      kShipZip, kShipCountry, kShipAttention,
      kOrderNumber, kSelectFlag, kOrderStatus, kPrintStatus, kOrderDate, kRequestDate, kCancelDate,
      kBackOrderNumber,
      kRecurKey, kBuyer, kCustomerPO, kCheckNumber, kCheckAmount, kCommissionOverride, kLocation,
      kTerritory, kSalesperson, kTermsCode, kFobCode, kShipViaCode, kCommentsKey, kCustomerClass,
      kFreight, kSecondAmount, kShipDate,
      kInvoiceNumber, kInvoiceDate, kDueDate, kPaymentReference, kPaymentAmount, kLabelCount,
      kCompleteFlag};
  // clang-format on
  static constexpr RecordLayout kLayout{"OrderHeader", kLength, kFields};

  // The part of the record that the header screen's fields fill: positions 1-483.
  static constexpr int kScreenPartLength = 483;
  static constexpr FieldSpec kScreenPart =
      frame::FieldBlock("ScreenPart", kCustomerKey, kCustomerClass);
  // Blocks of fields that order entry fills as one: the bill-to block as the customer record
  // holds it (1-184), its address without the customer key (6-184), the ship-to address
  // (188-366) and the order's default codes, Location through CustomerClass (459-483).
  static constexpr FieldSpec kBillTo = frame::FieldBlock("BillTo", kCustomerKey, kBillAttention);
  static constexpr FieldSpec kBillAddress =
      frame::FieldBlock("BillAddress", kBillName, kBillAttention);
  static constexpr FieldSpec kShipAddress =
      frame::FieldBlock("ShipAddress", kShipName, kShipAttention);
  static constexpr FieldSpec kDefaultCodes =
      frame::FieldBlock("DefaultCodes", kLocation, kCustomerClass);
  // The two status letters, OrderStatus and PrintStatus (373-374), with which key 2 begins.
  static constexpr FieldSpec kStatusPair =
      frame::FieldBlock("StatusPair", kOrderStatus, kPrintStatus);
  // The selection and invoice block, 507-539.
  static constexpr int kInvoiceBlockPosition = 507;
  static constexpr int kInvoiceBlockLength = 33;
};

// Order entry's header edit buffer: the mode letter in its first character, then the screen part
// of the order header, so that header position p is the buffer's character p + 1. Its fields are
// the header's, addressed through HeaderBufferField:
//   std::string& buffer = E().EditBuffer[1];
//   PutHeaderBufferText(buffer, OrderHeader::kOrderNumber, "00042");
struct HeaderEditBuffer {
  static constexpr int kModeLetterLength = 1;
  static constexpr int kLength = kModeLetterLength + OrderHeader::kScreenPartLength;  // 484
};

// Where the edit buffer holds a field (or block) of the header's screen part: the same field,
// kModeLetterLength positions on. A field beyond the screen part throws std::out_of_range.
constexpr FieldSpec HeaderBufferField(const FieldSpec& headerField) {
  if (headerField.position < 1 || headerField.End() > OrderHeader::kScreenPartLength) {
    throw std::out_of_range("the header edit buffer holds no header position past 483");
  }
  return {headerField.name, headerField.position + HeaderEditBuffer::kModeLetterLength,
          headerField.length, headerField.form};
}
// A header field's text as the edit buffer holds it, and the same field written into it (cut
// or blank padded as frame::PutText does). Both throw std::out_of_range as HeaderBufferField
// does, or when the buffer does not hold the whole field.
std::string GetHeaderBufferText(std::string_view buffer, const FieldSpec& headerField);
void PutHeaderBufferText(std::string& buffer, const FieldSpec& headerField, std::string_view text);

// Writes the selection and invoice block of a new order into the header: InvoiceNumber through
// PaymentReference blank, PaymentAmount 0, LabelCount 1, CompleteFlag "Y".
void SetNewOrderInvoiceBlock(std::string& header);

// The order line, 130 bytes. Prices, quantities and cost are number texts as the screen shows
// them; a line carries no line number: its place is its insertion order under key 0.
struct OrderLine {
  static constexpr int kLength = 130;

  static constexpr FieldSpec kOrderNumber{"OrderNumber", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kItemKey{"ItemKey", 6, 18, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 24, 40, FieldForm::kText};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 64, 9, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyOrdered{"QtyOrdered", 73, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyRemaining{"QtyRemaining", 80, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kTaxCode{"TaxCode", 87, 4, FieldForm::kText};
  static constexpr FieldSpec kAccountPart1{"AccountPart1", 91, 4, FieldForm::kText};
  static constexpr FieldSpec kAccountPart2{"AccountPart2", 95, 4, FieldForm::kText};
  static constexpr FieldSpec kQtyShipped{"QtyShipped", 99, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kItemType{"ItemType", 106, 1, FieldForm::kText};
  // A number text, or a rule of line characters when the cost column shows no cost.
  static constexpr FieldSpec kUnitCost{"UnitCost", 107, 9, FieldForm::kNumberText};
  // 116-130: blank.

  static constexpr FieldSpec kFields[] = {kOrderNumber,  kItemKey,      kDescription, kUnitPrice,
                                          kQtyOrdered,   kQtyRemaining, kTaxCode,     kAccountPart1,
                                          kAccountPart2, kQtyShipped,   kItemType,    kUnitCost};
  static constexpr RecordLayout kLayout{"OrderLine", kLength, kFields};
};

// The item key of the order's discount line.
inline constexpr std::string_view kDiscountItemKey = "DISCOUNT      LESS";

// One line of the order being edited: the 110-byte record area of a 128-byte record of the line
// work file. Positions 1-93 are the line-item screen's buffer, 1-102 with the cost column. All
// fields are text, as in the order line. Past the record area, positions 111-128 of the file
// record (and of order entry's 128-character line rows) hold SecondItemKey: the second item key
// of the item looked up on the line, which F10 puts in its place; it goes into no order line.
struct EntryWorkLine {
  static constexpr int kLength = 110;
  static constexpr int kFileRecordLength = 128;

  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 19, 40, FieldForm::kText};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 59, 9, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyOrdered{"QtyOrdered", 68, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyRemaining{"QtyRemaining", 75, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kTaxCode{"TaxCode", 82, 4, FieldForm::kText};
  static constexpr FieldSpec kAccountPart1{"AccountPart1", 86, 4, FieldForm::kText};
  static constexpr FieldSpec kAccountPart2{"AccountPart2", 90, 4, FieldForm::kText};
  static constexpr FieldSpec kUnitCost{"UnitCost", 94, 9, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyShipped{"QtyShipped", 103, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kItemType{"ItemType", 110, 1, FieldForm::kText};

  static constexpr FieldSpec kFields[] = {kItemKey,      kDescription, kUnitPrice,    kQtyOrdered,
                                          kQtyRemaining, kTaxCode,     kAccountPart1, kAccountPart2,
                                          kUnitCost,     kQtyShipped,  kItemType};
  static constexpr RecordLayout kLayout{"EntryWorkLine", kLength, kFields};

  static constexpr FieldSpec kSecondItemKey{"SecondItemKey", 111, 18, FieldForm::kText};
  static constexpr FieldSpec kFileFields[] = {
      kItemKey,      kDescription,  kUnitPrice, kQtyOrdered, kQtyRemaining, kTaxCode,
      kAccountPart1, kAccountPart2, kUnitCost,  kQtyShipped, kItemType,     kSecondItemKey};
  static constexpr RecordLayout kFileLayout{"EntryWorkRecord", kFileRecordLength, kFileFields};
};

// Where each work line field is kept in the order line. The order line's OrderNumber has no
// place in the work line.
struct WorkLineField {
  const FieldSpec& workLine;
  const FieldSpec& orderLine;
};
inline constexpr WorkLineField kWorkLineFields[] = {
    {EntryWorkLine::kItemKey, OrderLine::kItemKey},
    {EntryWorkLine::kDescription, OrderLine::kDescription},
    {EntryWorkLine::kUnitPrice, OrderLine::kUnitPrice},
    {EntryWorkLine::kQtyOrdered, OrderLine::kQtyOrdered},
    {EntryWorkLine::kQtyRemaining, OrderLine::kQtyRemaining},
    {EntryWorkLine::kTaxCode, OrderLine::kTaxCode},
    {EntryWorkLine::kAccountPart1, OrderLine::kAccountPart1},
    {EntryWorkLine::kAccountPart2, OrderLine::kAccountPart2},
    {EntryWorkLine::kUnitCost, OrderLine::kUnitCost},
    {EntryWorkLine::kQtyShipped, OrderLine::kQtyShipped},
    {EntryWorkLine::kItemType, OrderLine::kItemType},
};

// The 110-byte work line of a stored order line (a shorter record throws std::out_of_range).
std::string WorkLineFromOrderLine(std::string_view orderLine);
// The 130-byte order line of a work line under the given order number; QtyShipped is the work
// line's, and the caller that stores the remaining quantity as shipped puts it in afterwards.
std::string OrderLineFromWorkLine(std::string_view workLine, std::string_view orderNumber);

// Order status letters (OrderHeader position 373).
inline constexpr char kStatusNew = 'N';
inline constexpr char kStatusQuote = 'Q';
inline constexpr char kStatusBackOrder = 'B';
inline constexpr char kStatusCancelled = 'C';  // closed with open quantities
inline constexpr char kStatusShipped = 'S';    // fully shipped
// Print status letters (position 374); blank goes with "C" and "S".
inline constexpr char kPrintWorkOrderNotPrinted = 'N';
inline constexpr char kPrintWorkOrderPrinted = 'P';
inline constexpr char kPrintInvoicePrinted = 'p';  // invoice printed, not yet posted
// The status a new order receives when it is left blank, and the status of open orders.
inline constexpr std::string_view kNewOrderStatus = "NN";
// Select flag letters (position 372): blank also means not selected.
inline constexpr char kSelected = 'S';
inline constexpr char kUnselected = 'U';

// The files' keys, as whoever creates the files makes them.
using frame::DataFileSpec;
using frame::KeyDefinition;
using frame::KeySegment;
using frame::KeyType;

namespace detail {
inline constexpr KeySegment kHeaderKey0[] = {{367, 5, KeyType::kText}};
inline constexpr KeySegment kHeaderKey1[] = {{1, 5, KeyType::kText}};
inline constexpr KeySegment kHeaderKey2[] = {{373, 2, KeyType::kText}, {367, 5, KeyType::kText}};
inline constexpr KeySegment kHeaderKey3[] = {{372, 1, KeyType::kText}, {367, 5, KeyType::kText}};
inline constexpr KeySegment kLineKey0[] = {{1, 5, KeyType::kText}};
inline constexpr KeySegment kLineKey1[] = {{6, 18, KeyType::kText}, {1, 5, KeyType::kText}};

// Every key may change on Update: a changed order takes a new customer, status or number, and
// the programs that follow order entry set the status and the select flag in place.
inline constexpr KeyDefinition kHeaderKeys[] = {
    {0, kHeaderKey0, false, true},  // OrderNumber, unique
    {1, kHeaderKey1, true, true},   // CustomerKey
    {2, kHeaderKey2, true, true},   // OrderStatus and PrintStatus, then OrderNumber
    {3, kHeaderKey3, true, true},   // SelectFlag, then OrderNumber
};
inline constexpr KeyDefinition kLineKeys[] = {
    {0, kLineKey0, true, true},  // OrderNumber; an order's lines in insertion order
    {1, kLineKey1, true, true},  // ItemKey, then OrderNumber
};
}  // namespace detail

inline constexpr DataFileSpec kSohdrFile{"SOHDR", OrderHeader::kLength, detail::kHeaderKeys};
inline constexpr DataFileSpec kSolinFile{"SOLIN", OrderLine::kLength, detail::kLineKeys};

}  // namespace so::records
