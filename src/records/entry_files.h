// The files the order entry start-up opens for order entry: the receivables control record
// "R9" of ARONE (the next numbers; ARONE itself is in records/receivables.h), the recurring entries
// (ARRECUR), the code tables and tax bracket tables (ARDEFLTS), the tax codes (ARTAX), and the
// inventory item master, item locations and location descriptions (IVMAST, IVLOC, IVLOCD, in
// records/inventory.h).
//
// These files belong to the receivables and inventory applications: a layout lists the
// fields this application reads or writes, the other positions are theirs. Where nothing
// else fixes a key or a record length, the choice is written beside it.
#pragma once

#include <string_view>

#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "records/inventory.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::records {

using frame::DataFileSpec;
using frame::FieldForm;
using frame::FieldSpec;
using frame::KeyDefinition;
using frame::KeySegment;
using frame::KeyType;
using frame::RecordLayout;

// ----- ARONE (records/receivables.h): record "R9", the next numbers. Positions 17-20 are the
// posting's and are never changed here.
struct NextNumbers {
  static constexpr std::string_view kKind = "R9";
  static constexpr FieldSpec kNextInvoiceNumber{"NextInvoiceNumber", 9, 4, FieldForm::kReal4};
  static constexpr FieldSpec kPostingCounter{"PostingCounter", 17, 4, FieldForm::kReal4};
  static constexpr FieldSpec kNextOrderNumber{"NextOrderNumber", 21, 4, FieldForm::kReal4};
  static constexpr FieldSpec kFields[] = {kRecordKind, kNextInvoiceNumber, kPostingCounter,
                                          kNextOrderNumber};
  static constexpr RecordLayout kLayout{"NextNumbers", kControlRecordLength, kFields};
};

// ----- ARRECUR: recurring entries, 60 bytes, key 0 = the code (1-3).
struct RecurringEntry {
  static constexpr int kLength = 60;
  static constexpr FieldSpec kCode{"Code", 1, 3, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 4, 30, FieldForm::kText};
  static constexpr FieldSpec kCycle{"Cycle", 34, 1, FieldForm::kText};  // "A" to "E"
  static constexpr FieldSpec kInterval{"Interval", 35, 2, FieldForm::kInt2};
  static constexpr FieldSpec kEndDate{"EndDate", 37, 6, FieldForm::kDate};  // "000000": none
  static constexpr FieldSpec kLimitedByAmount{"LimitedByAmount", 43, 1, FieldForm::kText};
  static constexpr FieldSpec kRemainingAmount{"RemainingAmount", 44, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kCode,    kDescription,     kCycle,          kInterval,
                                          kEndDate, kLimitedByAmount, kRemainingAmount};
  static constexpr RecordLayout kLayout{"RecurringEntry", kLength, kFields};
};

// ----- ARDEFLTS: the terms, FOB and ship-via code tables and the tax bracket tables, 140
// bytes (room for ten brackets). Each kind of record is found by a key of its own over its
// own code place: key 0 the terms code (1), key 1 the FOB code (2), key 2 the ship-via code
// (3), key 3 the bracket table code (4-5). A record fills its own code place and leaves the
// others blank, so the keys allow duplicates.
inline constexpr int kArDefaultsLength = 140;

struct CodeTable {
  static constexpr FieldSpec kTermsCode{"TermsCode", 1, 1, FieldForm::kText};
  static constexpr FieldSpec kFobCode{"FobCode", 2, 1, FieldForm::kText};
  static constexpr FieldSpec kShipViaCode{"ShipViaCode", 3, 1, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 6, 15, FieldForm::kText};
  static constexpr FieldSpec kTermsDays{"TermsDays", 21, 2, FieldForm::kInt2};  // terms only
  static constexpr FieldSpec kFields[] = {kTermsCode, kFobCode, kShipViaCode, kDescription,
                                          kTermsDays};
  static constexpr RecordLayout kLayout{"CodeTable", kArDefaultsLength, kFields};
};

// The tax codes (ARTAX) and the bracket tables of ARDEFLTS are described in tax_records.h.

namespace detail {
inline constexpr KeySegment kRecurKey0[] = {{1, 3, KeyType::kText}};
inline constexpr KeyDefinition kRecurKeys[] = {{0, kRecurKey0, false, false}};

inline constexpr KeySegment kDefaultsKey0[] = {{1, 1, KeyType::kText}};
inline constexpr KeySegment kDefaultsKey1[] = {{2, 1, KeyType::kText}};
inline constexpr KeySegment kDefaultsKey2[] = {{3, 1, KeyType::kText}};
inline constexpr KeySegment kDefaultsKey3[] = {{4, 2, KeyType::kText}};
inline constexpr KeyDefinition kDefaultsKeys[] = {
    {0, kDefaultsKey0, true, false},  // terms code
    {1, kDefaultsKey1, true, false},  // FOB code
    {2, kDefaultsKey2, true, false},  // ship-via code
    {3, kDefaultsKey3, true, false},  // tax bracket table code
};

inline constexpr KeySegment kTaxKey0[] = {{1, 4, KeyType::kText}};
inline constexpr KeyDefinition kTaxKeys[] = {{0, kTaxKey0, false, false}};
}  // namespace detail

inline constexpr DataFileSpec kArRecurFile{"ARRECUR", RecurringEntry::kLength, detail::kRecurKeys};
inline constexpr DataFileSpec kArDefaultsFile{"ARDEFLTS", kArDefaultsLength, detail::kDefaultsKeys};
inline constexpr DataFileSpec kArTaxFile{"ARTAX", SalesTax::kLength, detail::kTaxKeys};

}  // namespace so::records
