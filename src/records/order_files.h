// The application's own files besides the order header and lines: the option file SOONE,
// the order serial file SOSER, the report parameter file SOPARAMS (whose presence tells
// the menu that the company's data for this application exists) and the pending line
// changes SOTRAN.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "records/receivables.h"

namespace so::records {

// SOONE "R0", 255 bytes: the eight order options, each one letter.
struct OrderOptions {
  static constexpr std::string_view kKind = "R0";
  static constexpr int kLength = 255;
  static constexpr FieldSpec kBinNumberOnOrder{"BinNumberOnOrder", 3, 1, FieldForm::kText};
  static constexpr FieldSpec kOrderForm{"OrderForm", 4, 1, FieldForm::kText};      // L or S
  static constexpr FieldSpec kInvoiceForm{"InvoiceForm", 5, 1, FieldForm::kText};  // L or S
  static constexpr FieldSpec kCompanyOnOrder{"CompanyOnOrder", 6, 1, FieldForm::kText};
  static constexpr FieldSpec kCompanyOnInvoice{"CompanyOnInvoice", 7, 1, FieldForm::kText};
  static constexpr FieldSpec kShippedOnOrder{"ShippedOnOrder", 8, 1, FieldForm::kText};
  static constexpr FieldSpec kShippedOnInvoice{"ShippedOnInvoice", 9, 1, FieldForm::kText};
  static constexpr FieldSpec kFillShipped{"FillShipped", 10, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kRecordKind,     kBinNumberOnOrder, kOrderForm,
                                          kInvoiceForm,    kCompanyOnOrder,   kCompanyOnInvoice,
                                          kShippedOnOrder, kShippedOnInvoice, kFillShipped};
  static constexpr RecordLayout kLayout{"OrderOptions", kLength, kFields};
};

// SOSER: one serial or lot number of an order line, 54 bytes.
struct OrderSerial {
  static constexpr int kLength = 54;
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kItemKey{"ItemKey", 6, 18, FieldForm::kText};
  static constexpr FieldSpec kSerialNumber{"SerialNumber", 24, 20, FieldForm::kText};
  static constexpr FieldSpec kQuantity{"Quantity", 44, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kFields[] = {kOrderNumber, kItemKey, kSerialNumber, kQuantity};
  static constexpr RecordLayout kLayout{"OrderSerial", kLength, kFields};
};

// SOPARAMS: a stored report parameter set, 255 bytes. The report's further parameter fields
// follow the description from position 28, each at its length in the order of the report's
// field rows (reports/report_definitions.h); the report number and the sort choice the set
// was stored for (the report code) end the record.
struct ReportParameterSet {
  static constexpr int kLength = 255;
  static constexpr FieldSpec kParamKey{"ParamKey", 1, 2, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 3, 25, FieldForm::kText};
  static constexpr FieldSpec kParameters{"Parameters", 28, 224, FieldForm::kText};
  static constexpr FieldSpec kReportNumber{"ReportNumber", 252, 2, FieldForm::kText};  // "01"
  static constexpr FieldSpec kSortChoice{"SortChoice", 254, 1, FieldForm::kText};
  static constexpr FieldSpec kReportCode{"ReportCode", 252, 3, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kParamKey, kDescription, kParameters, kReportNumber,
                                          kSortChoice};
  static constexpr RecordLayout kLayout{"ReportParameterSet", kLength, kFields};
};

// SOKEYS: the key definition of a sequence that has no record manager key of its own, 128
// bytes, read by the index builder; key 0 = the data file's name in 8 characters and the
// sequence's key number in two digits ("SOHDR   04"). Ten segment entries of 8 bytes from
// position 41; the entries before the first whose position is below 1 count. A segment's
// code is three digits: hundreds 1 = descending; units = the field type (1 2-byte integer,
// 2 4-byte real, 3 text, 4 8-byte real, 5 the two-digit year of a date, which the entry
// after it completes with month and day).
struct IndexKeyDefinition {
  static constexpr int kLength = 128;
  static constexpr int kSegments = 10;
  static constexpr int kFirstSegment = 41;
  static constexpr int kSegmentEntryLength = 8;
  static constexpr FieldSpec kKey{"Key", 1, 10, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 11, 30, FieldForm::kText};
  // Within a segment entry; bytes 7-8 are not used.
  static constexpr FieldSpec kSegmentPosition{"Position", 1, 2, FieldForm::kInt2};
  static constexpr FieldSpec kSegmentLength{"Length", 3, 2, FieldForm::kInt2};
  static constexpr FieldSpec kSegmentCode{"Code", 5, 2, FieldForm::kInt2};

  // The field of segment entry n (1-10) at its place in the record.
  static constexpr FieldSpec At(int segment, const FieldSpec& field) {
    return {field.name, kFirstSegment + kSegmentEntryLength * (segment - 1) + field.position - 1,
            field.length, field.form};
  }

  // Every field, the segments' fields named by their entry ("Segment2Length").
  // clang-format off
  static constexpr FieldSpec kFields[] = {
      kKey, kDescription,
      {"Segment1Position", 41, 2, FieldForm::kInt2},
      {"Segment1Length", 43, 2, FieldForm::kInt2},
      {"Segment1Code", 45, 2, FieldForm::kInt2},
      {"Segment2Position", 49, 2, FieldForm::kInt2},
      {"Segment2Length", 51, 2, FieldForm::kInt2},
      {"Segment2Code", 53, 2, FieldForm::kInt2},
      {"Segment3Position", 57, 2, FieldForm::kInt2},
      {"Segment3Length", 59, 2, FieldForm::kInt2},
      {"Segment3Code", 61, 2, FieldForm::kInt2},
      {"Segment4Position", 65, 2, FieldForm::kInt2},
      {"Segment4Length", 67, 2, FieldForm::kInt2},
      {"Segment4Code", 69, 2, FieldForm::kInt2},
      {"Segment5Position", 73, 2, FieldForm::kInt2},
      {"Segment5Length", 75, 2, FieldForm::kInt2},
      {"Segment5Code", 77, 2, FieldForm::kInt2},
      {"Segment6Position", 81, 2, FieldForm::kInt2},
      {"Segment6Length", 83, 2, FieldForm::kInt2},
      {"Segment6Code", 85, 2, FieldForm::kInt2},
      {"Segment7Position", 89, 2, FieldForm::kInt2},
      {"Segment7Length", 91, 2, FieldForm::kInt2},
      {"Segment7Code", 93, 2, FieldForm::kInt2},
      {"Segment8Position", 97, 2, FieldForm::kInt2},
      {"Segment8Length", 99, 2, FieldForm::kInt2},
      {"Segment8Code", 101, 2, FieldForm::kInt2},
      {"Segment9Position", 105, 2, FieldForm::kInt2},
      {"Segment9Length", 107, 2, FieldForm::kInt2},
      {"Segment9Code", 109, 2, FieldForm::kInt2},
      {"Segment10Position", 113, 2, FieldForm::kInt2},
      {"Segment10Length", 115, 2, FieldForm::kInt2},
      {"Segment10Code", 117, 2, FieldForm::kInt2},
  };
  // clang-format on
  static constexpr RecordLayout kLayout{"IndexKeyDefinition", kLength, kFields};
};

// SOTRAN: a pending change to an order line, 92 bytes; also the record of the line change
// program's scratch file SOTRAN.TMP. Positions 1-91 are the eight columns of the line change
// screen in order; numbers are held as text. The change adds QtyChange to the ordered and
// remaining quantities of the order's line with the same item, description, price, tax code
// and account, or becomes such a line.
struct LineChange {
  static constexpr int kLength = 92;
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kItemKey{"ItemKey", 6, 18, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 24, 40, FieldForm::kText};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 64, 9, FieldForm::kNumberText};
  // Signed: the change of the ordered (and remaining) quantity.
  static constexpr FieldSpec kQtyChange{"QtyChange", 73, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kTaxCode{"TaxCode", 80, 4, FieldForm::kText};
  // Four digits each, with leading zeros, as the line change program stores them.
  static constexpr FieldSpec kAccountPart1{"AccountPart1", 84, 4, FieldForm::kText};
  static constexpr FieldSpec kAccountPart2{"AccountPart2", 88, 4, FieldForm::kText};
  // The item's line type (IVMAST position 119), copied when the item is checked.
  static constexpr FieldSpec kItemType{"ItemType", 92, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kOrderNumber,  kItemKey,      kDescription,
                                          kUnitPrice,    kQtyChange,    kTaxCode,
                                          kAccountPart1, kAccountPart2, kItemType};
  static constexpr RecordLayout kLayout{"LineChange", kLength, kFields};
  // Both parts of the account as the update reads them: one eight-character account.
  static constexpr FieldSpec kAccount{"Account", 84, 8, FieldForm::kText};
};

namespace detail {
// The changes of one order come together, in the order they were recorded.
inline constexpr KeySegment kLineChangeKey0[] = {{1, 5, KeyType::kText}};
inline constexpr KeyDefinition kLineChangeKeys[] = {{0, kLineChangeKey0, true, true}};
inline constexpr KeySegment kSerialKey0[] = {{1, 5, KeyType::kText}};
inline constexpr KeyDefinition kSerialKeys[] = {{0, kSerialKey0, true, true}};
// Both keys begin with the report code (report number and sort choice, 252-254). A set's
// PARAM KEY does not change once stored (an Update that changes it gets status 10); its
// description may.
inline constexpr KeySegment kParamsKey0[] = {{252, 3, KeyType::kText}, {1, 2, KeyType::kText}};
inline constexpr KeySegment kParamsKey1[] = {{252, 3, KeyType::kText}, {3, 25, KeyType::kText}};
inline constexpr KeySegment kKeysKey0[] = {{1, 10, KeyType::kText}};
inline constexpr KeyDefinition kKeysKeys[] = {{0, kKeysKey0, false, false}};
inline constexpr KeyDefinition kParamsKeys[] = {{0, kParamsKey0, false, false},
                                                {1, kParamsKey1, true, true}};
}  // namespace detail

inline constexpr DataFileSpec kSooneFile{"SOONE", OrderOptions::kLength, detail::kKindKeys};
inline constexpr DataFileSpec kSoserFile{"SOSER", OrderSerial::kLength, detail::kSerialKeys};
inline constexpr DataFileSpec kSokeysFile{"SOKEYS", IndexKeyDefinition::kLength, detail::kKeysKeys};
inline constexpr DataFileSpec kSoparamsFile{"SOPARAMS", ReportParameterSet::kLength,
                                            detail::kParamsKeys};
inline constexpr DataFileSpec kSotranFile{"SOTRAN", LineChange::kLength, detail::kLineChangeKeys};

}  // namespace so::records
