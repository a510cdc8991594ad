// The inventory application's files as this application reads and writes them: the options
// (IVONE "R0"), the item master (IVMAST), the items at their locations (IVLOC), the location
// descriptions (IVLOCD), the kit components (IVBOM), the cost layers (IVCOST), the period
// history (IVPDHST) and the inventory transactions (IVTRANH).
//
// A layout names the positions this application reads or writes; the others belong to the
// inventory application and stay as they are. A binary field that is named but not used (a
// 4-byte real a new record sets to 0) carries its position in its name. Where nothing else
// fixes a key or a record length, the choice is written beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/data_file.h"
#include "frame/dates.h"
#include "frame/record_layout.h"
#include "records/receivables.h"

namespace so::records {

// ----- IVONE "R0", 255 bytes: three one-letter options the menu keeps in the common block.
struct InventoryOptions {
  static constexpr std::string_view kKind = "R0";
  // "W" weighted average, "S" standard, "L" newest layer first, "F" oldest layer first,
  // blank: no costing.
  static constexpr FieldSpec kCostingMethod{"CostingMethod", 134, 1, FieldForm::kText};
  static constexpr FieldSpec kOption135{"Option135", 135, 1, FieldForm::kText};
  // "Y": the period history of every item and location is kept.
  static constexpr FieldSpec kPeriodHistoryFlag{"PeriodHistoryFlag", 136, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kRecordKind, kCostingMethod, kOption135,
                                          kPeriodHistoryFlag};
  static constexpr RecordLayout kLayout{"InventoryOptions", kControlRecordLength, kFields};
};

// ----- IVMAST: the item master, 150 bytes; key 0 = the item key (1-18), key 1 = the
// description (19-58, searched with its first 20 characters).
struct Item {
  static constexpr int kLength = 150;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 19, 40, FieldForm::kText};
  static constexpr FieldSpec kAlternateDescription{"AlternateDescription", 59, 40,
                                                   FieldForm::kText};
  static constexpr FieldSpec kValue105{"Value105", 105, 4, FieldForm::kReal4};
  static constexpr FieldSpec kUnitWeight{"UnitWeight", 109, 8, FieldForm::kReal8};
  static constexpr FieldSpec kValue117{"Value117", 117, 2, FieldForm::kInt2};
  // An order line carries the first letter ("Y" serial, "L" lot, ...); an item created for
  // an unknown key holds "NF" (not found).
  static constexpr FieldSpec kLineType{"LineType", 119, 2, FieldForm::kText};
  static constexpr FieldSpec kSecondItemKey{"SecondItemKey", 126, 18, FieldForm::kText};
  // A search by description (key 1) looks for the typed text's first 20 characters.
  static constexpr int kDescriptionSearchLength = 20;
  static constexpr FieldSpec kFields[] = {kItemKey,  kDescription,  kAlternateDescription,
                                          kValue105, kUnitWeight,   kValue117,
                                          kLineType, kSecondItemKey};
  static constexpr RecordLayout kLayout{"Item", kLength, kFields};
};

// ----- IVLOC: an item at a location, 240 bytes (some programs open it with 230; the length
// is the file's own); key 0 = item key (1-18) + location (19-23). Twelve 8-byte reals from
// 127 to 222, which a new record sets to 0.
struct ItemLocation {
  static constexpr int kLength = 240;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 19, 5, FieldForm::kText};
  static constexpr FieldSpec kPriceCode{"PriceCode", 24, 5, FieldForm::kText};
  static constexpr FieldSpec kLedgerAccount{"LedgerAccount", 95, 8, FieldForm::kText};
  static constexpr FieldSpec kItemTaxCode{"ItemTaxCode", 113, 4, FieldForm::kText};
  static constexpr FieldSpec kValue117{"Value117", 117, 2, FieldForm::kInt2};
  static constexpr FieldSpec kListPrice{"ListPrice", 119, 8, FieldForm::kReal8};
  // The three costs, named by the letters of order entry's cost column option.
  static constexpr FieldSpec kCostA{"CostA", 127, 8, FieldForm::kReal8};
  static constexpr FieldSpec kCostL{"CostL", 135, 8, FieldForm::kReal8};
  static constexpr FieldSpec kCostS{"CostS", 143, 8, FieldForm::kReal8};
  static constexpr FieldSpec kOnHandQty{"OnHandQty", 151, 8, FieldForm::kReal8};
  // The commitment report prints this one as the quantity on order, while order entry's
  // availability shows 167-174 as on order; the two readings differ.
  static constexpr FieldSpec kQuantity159{"Quantity159", 159, 8, FieldForm::kReal8};
  static constexpr FieldSpec kOnOrderQty{"OnOrderQty", 167, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQuantity175{"Quantity175", 175, 8, FieldForm::kReal8};
  static constexpr FieldSpec kCommittedQty{"CommittedQty", 183, 8, FieldForm::kReal8};
  static constexpr FieldSpec kBackOrderedQty{"BackOrderedQty", 191, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQuantity199{"Quantity199", 199, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQuantity207{"Quantity207", 207, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQuantity215{"Quantity215", 215, 8, FieldForm::kReal8};
  // What the costs are to costing: cost A the average, L the last, S the standard cost.
  static constexpr FieldSpec kAverageCost = kCostA;
  static constexpr FieldSpec kLastCost = kCostL;
  static constexpr FieldSpec kStandardCost = kCostS;
  static constexpr FieldSpec kFields[] = {
      kItemKey,        kLocation,    kPriceCode,   kLedgerAccount, kItemTaxCode,
      kValue117,       kListPrice,   kCostA,       kCostL,         kCostS,
      kOnHandQty,      kQuantity159, kOnOrderQty,  kQuantity175,   kCommittedQty,
      kBackOrderedQty, kQuantity199, kQuantity207, kQuantity215};
  static constexpr RecordLayout kLayout{"ItemLocation", kLength, kFields};
};

// ----- IVLOCD: location descriptions, 40 bytes (order entry opens it with 50; the length
// is the file's own); key 0 = the location code (1-5). Order entry shows the first 10
// characters of the description, the labels 20, the reports 30.
struct LocationRecord {
  static constexpr int kLength = 40;
  static constexpr FieldSpec kLocation{"Location", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 6, 30, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kLocation, kDescription};
  static constexpr RecordLayout kLayout{"LocationRecord", kLength, kFields};
};

// ----- IVBOM: the components of kits, 79 bytes, one record per component of a kit. Read by
// the kit item (Get Greater or Equal, then Get Next while the kit item is the same).
struct KitComponent {
  static constexpr int kLength = 79;
  static constexpr FieldSpec kKitItem{"KitItem", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kComponentItem{"ComponentItem", 24, 18, FieldForm::kText};
  static constexpr FieldSpec kQuantityPerKit{"QuantityPerKit", 42, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kKitItem, kComponentItem, kQuantityPerKit};
  static constexpr RecordLayout kLayout{"KitComponent", kLength, kFields};
};

// ----- IVCOST: cost layers, 45 bytes; key 0 = item + location + receipt date (1-29). The
// layers of an item at a location follow one another oldest first, so the receipt date is
// held in a form whose text sorts by age across the century: its day count (frame::DayCount,
// 1 for 01/01/69) in six digits. A YYMMDD text would put a layer of 1999 after one of 2000.
struct CostLayer {
  static constexpr int kLength = 45;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 19, 5, FieldForm::kText};
  static constexpr FieldSpec kReceiptDate{"ReceiptDate", 24, 6, FieldForm::kText};
  static constexpr FieldSpec kQuantity{"Quantity", 30, 8, FieldForm::kReal8};
  static constexpr FieldSpec kUnitCost{"UnitCost", 38, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kItemKey, kLocation, kReceiptDate, kQuantity, kUnitCost};
  static constexpr RecordLayout kLayout{"CostLayer", kLength, kFields};
};

// The receipt date of a cost layer as the file holds it, from the date (MMDDYY); six blanks
// for a date that is not valid.
inline std::string CostLayerReceipt(std::string_view mmddyy) {
  const std::optional<int> days = frame::DayCount(mmddyy);
  if (!days) return std::string(6, ' ');
  std::string text = std::to_string(*days);
  return std::string(6 - text.size(), '0') + text;
}
// The date (MMDDYY) of a receipt as the file holds it; empty when it holds none.
inline std::string CostLayerReceiptDate(std::string_view receipt) {
  if (receipt.size() != 6 || receipt.find_first_not_of("0123456789") != std::string_view::npos) {
    return {};
  }
  return frame::DateOfDayCount(std::stoi(std::string(receipt))).value_or("");
}

// ----- IVPDHST: the sales of an item at a location by period, 535 bytes; key 0 = item +
// location (1-23). Six dates, then thirteen periods of 36 bytes (PeriodField), period p
// (1-12 the months, 13 the year) at 24 + 36 p. Bytes 21-36 of a period and 528-535 belong
// to the inventory application.
struct PeriodHistory {
  static constexpr int kLength = 535;
  static constexpr int kPeriods = 13;
  static constexpr int kYearPeriod = 13;
  static constexpr int kDates = 6;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 19, 5, FieldForm::kText};
  // Within a period, positions relative to its start.
  static constexpr FieldSpec kQuantity{"Quantity", 1, 8, FieldForm::kReal8};
  static constexpr FieldSpec kAmount{"Amount", 9, 8, FieldForm::kReal8};
  static constexpr FieldSpec kValue{"Value", 17, 4, FieldForm::kReal4};  // kept as read

  static constexpr int PeriodStart(int period) { return 24 + 36 * period; }
  // Date n (1-6): dates 1 and 2 are the last invoice date.
  static constexpr FieldSpec Date(int n) { return kFields[1 + n]; }
  // The field of period p (1-13) at its place in the record.
  static constexpr FieldSpec At(int period, const FieldSpec& field) {
    return {field.name, PeriodStart(period) + field.position - 1, field.length, field.form};
  }

  // Every field, the periods' fields named by their period ("Period3Amount").
  // clang-format off
  static constexpr FieldSpec kFields[] = {
      kItemKey, kLocation,
      {"Date1", 24, 6, FieldForm::kDate}, {"Date2", 30, 6, FieldForm::kDate},
      {"Date3", 36, 6, FieldForm::kDate}, {"Date4", 42, 6, FieldForm::kDate},
      {"Date5", 48, 6, FieldForm::kDate}, {"Date6", 54, 6, FieldForm::kDate},
      {"Period1Quantity", 60, 8, FieldForm::kReal8}, {"Period1Amount", 68, 8, FieldForm::kReal8},
      {"Period1Value", 76, 4, FieldForm::kReal4},
      {"Period2Quantity", 96, 8, FieldForm::kReal8}, {"Period2Amount", 104, 8, FieldForm::kReal8},
      {"Period2Value", 112, 4, FieldForm::kReal4},
      {"Period3Quantity", 132, 8, FieldForm::kReal8}, {"Period3Amount", 140, 8, FieldForm::kReal8},
      {"Period3Value", 148, 4, FieldForm::kReal4},
      {"Period4Quantity", 168, 8, FieldForm::kReal8}, {"Period4Amount", 176, 8, FieldForm::kReal8},
      {"Period4Value", 184, 4, FieldForm::kReal4},
      {"Period5Quantity", 204, 8, FieldForm::kReal8}, {"Period5Amount", 212, 8, FieldForm::kReal8},
      {"Period5Value", 220, 4, FieldForm::kReal4},
      {"Period6Quantity", 240, 8, FieldForm::kReal8}, {"Period6Amount", 248, 8, FieldForm::kReal8},
      {"Period6Value", 256, 4, FieldForm::kReal4},
      {"Period7Quantity", 276, 8, FieldForm::kReal8}, {"Period7Amount", 284, 8, FieldForm::kReal8},
      {"Period7Value", 292, 4, FieldForm::kReal4},
      {"Period8Quantity", 312, 8, FieldForm::kReal8}, {"Period8Amount", 320, 8, FieldForm::kReal8},
      {"Period8Value", 328, 4, FieldForm::kReal4},
      {"Period9Quantity", 348, 8, FieldForm::kReal8}, {"Period9Amount", 356, 8, FieldForm::kReal8},
      {"Period9Value", 364, 4, FieldForm::kReal4},
      {"Period10Quantity", 384, 8, FieldForm::kReal8}, {"Period10Amount", 392, 8, FieldForm::kReal8},
      {"Period10Value", 400, 4, FieldForm::kReal4},
      {"Period11Quantity", 420, 8, FieldForm::kReal8}, {"Period11Amount", 428, 8, FieldForm::kReal8},
      {"Period11Value", 436, 4, FieldForm::kReal4},
      {"Period12Quantity", 456, 8, FieldForm::kReal8}, {"Period12Amount", 464, 8, FieldForm::kReal8},
      {"Period12Value", 472, 4, FieldForm::kReal4},
      {"Period13Quantity", 492, 8, FieldForm::kReal8}, {"Period13Amount", 500, 8, FieldForm::kReal8},
      {"Period13Value", 508, 4, FieldForm::kReal4},
  };
  // clang-format on
  static constexpr RecordLayout kLayout{"PeriodHistory", kLength, kFields};
};

// ----- IVTRANH: inventory transactions, one per costed portion of a line, 66 bytes (posting
// opens it with 60, but the record it builds is 66 long and the file holds it whole).
struct InventoryTransaction {
  static constexpr int kLength = 66;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 19, 5, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 24, 6, FieldForm::kDate};
  static constexpr FieldSpec kType{"Type", 30, 1, FieldForm::kText};  // "S" sale
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 31, 5, FieldForm::kText};
  static constexpr FieldSpec kQuantity{"Quantity", 36, 8, FieldForm::kReal8};
  static constexpr FieldSpec kUnitCost{"UnitCost", 44, 8, FieldForm::kReal8};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 52, 8, FieldForm::kReal8};
  // The receipt date of the layer consumed (MMDDYY), blank when none.
  static constexpr FieldSpec kLayerDate{"LayerDate", 60, 6, FieldForm::kDate};
  // "N" costed from a layer, "Y" at the average cost for want of a layer, blank for the
  // average and standard methods.
  static constexpr FieldSpec kLayerFlag{"LayerFlag", 66, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kItemKey,       kLocation, kInvoiceDate, kType,
                                          kInvoiceNumber, kQuantity, kUnitCost,    kUnitPrice,
                                          kLayerDate,     kLayerFlag};
  static constexpr RecordLayout kLayout{"InventoryTransaction", kLength, kFields};
};

namespace detail {
inline constexpr KeySegment kItemKey0[] = {{1, 18, KeyType::kText}};
inline constexpr KeySegment kItemKey1[] = {{19, 40, KeyType::kText}};
inline constexpr KeyDefinition kItemKeys[] = {
    {0, kItemKey0, false, false},  // item key, unique
    {1, kItemKey1, true, true},    // description
};

// Item + location, the key of every file kept per item and location.
inline constexpr KeySegment kItemLocationKey0[] = {{1, 18, KeyType::kText},
                                                   {19, 5, KeyType::kText}};
inline constexpr KeyDefinition kItemLocationKeys[] = {{0, kItemLocationKey0, false, false}};

inline constexpr KeySegment kLocationKey0[] = {{1, 5, KeyType::kText}};
inline constexpr KeyDefinition kLocationKeys[] = {{0, kLocationKey0, false, false}};

// Kit item, then component: each component once in a kit.
inline constexpr KeySegment kKitKey0[] = {{1, 18, KeyType::kText}, {24, 18, KeyType::kText}};
inline constexpr KeyDefinition kKitKeys[] = {{0, kKitKey0, false, false}};

// Two receipts of one day are two layers, kept in the order they came.
inline constexpr KeySegment kCostLayerKey0[] = {{1, 29, KeyType::kText}};
inline constexpr KeyDefinition kCostLayerKeys[] = {{0, kCostLayerKey0, true, false}};

// Nothing reads the transactions back here; by item and location, in the order written.
inline constexpr KeyDefinition kTransactionKeys[] = {{0, kItemLocationKey0, true, false}};
}  // namespace detail

inline constexpr DataFileSpec kIvoneFile{"IVONE", kControlRecordLength, detail::kKindKeys};
inline constexpr DataFileSpec kIvMastFile{"IVMAST", Item::kLength, detail::kItemKeys};
inline constexpr DataFileSpec kIvLocFile{"IVLOC", ItemLocation::kLength, detail::kItemLocationKeys};
inline constexpr DataFileSpec kIvLocdFile{"IVLOCD", LocationRecord::kLength, detail::kLocationKeys};
inline constexpr DataFileSpec kIvBomFile{"IVBOM", KitComponent::kLength, detail::kKitKeys};
inline constexpr DataFileSpec kIvCostFile{"IVCOST", CostLayer::kLength, detail::kCostLayerKeys};
inline constexpr DataFileSpec kIvPdHstFile{"IVPDHST", PeriodHistory::kLength,
                                           detail::kItemLocationKeys};
inline constexpr DataFileSpec kIvTranhFile{"IVTRANH", InventoryTransaction::kLength,
                                           detail::kTransactionKeys};

}  // namespace so::records
