// The application's own files besides the order header and lines: the option file SOONE,
// the order serial file SOSER and the report parameter file SOPARAMS (whose presence tells
// the menu that the company's data for this application exists).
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

namespace detail {
inline constexpr KeySegment kSerialKey0[] = {{1, 5, KeyType::kText}};
inline constexpr KeyDefinition kSerialKeys[] = {{0, kSerialKey0, true, true}};
// Both keys begin with the report code (report number and sort choice, 252-254). A set's
// PARAM KEY does not change once stored (an Update that changes it gets status 10); its
// description may.
inline constexpr KeySegment kParamsKey0[] = {{252, 3, KeyType::kText}, {1, 2, KeyType::kText}};
inline constexpr KeySegment kParamsKey1[] = {{252, 3, KeyType::kText}, {3, 25, KeyType::kText}};
inline constexpr KeyDefinition kParamsKeys[] = {{0, kParamsKey0, false, false},
                                                {1, kParamsKey1, true, true}};
}  // namespace detail

inline constexpr DataFileSpec kSooneFile{"SOONE", OrderOptions::kLength, detail::kKindKeys};
inline constexpr DataFileSpec kSoserFile{"SOSER", OrderSerial::kLength, detail::kSerialKeys};
inline constexpr DataFileSpec kSoparamsFile{"SOPARAMS", ReportParameterSet::kLength,
                                            detail::kParamsKeys};

}  // namespace so::records
