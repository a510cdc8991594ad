// The ledger files the menu reads: the ledger options (GLONE "R0") and the chart of
// accounts ("GLCHART." with the ledger company code as its extension, e.g. GLCHART.CO1),
// which the menu leaves open for the account look-ups of the other programs.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "records/receivables.h"

namespace so::records {

// GLONE "R0", 255 bytes.
struct GlOptions {
  static constexpr std::string_view kKind = "R0";
  static constexpr FieldSpec kLedgerCompany{"LedgerCompany", 154, 3, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kRecordKind, kLedgerCompany};
  static constexpr RecordLayout kLayout{"GlOptions", kControlRecordLength, kFields};
};

// An account of the chart, 128 bytes (only the account and its description are used here).
struct ChartAccount {
  static constexpr int kLength = 128;
  static constexpr FieldSpec kAccount{"Account", 1, 8, FieldForm::kText};
  // An account is typed and shown in two parts of four characters, which an order line keeps
  // in two fields.
  static constexpr int kPartLength = 4;
  static constexpr FieldSpec kDescription{"Description", 9, 30, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kAccount, kDescription};
  static constexpr RecordLayout kLayout{"ChartAccount", kLength, kFields};
};

namespace detail {
inline constexpr KeySegment kAccountKey[] = {{1, 8, KeyType::kText}};
inline constexpr KeyDefinition kAccountKeys[] = {{0, kAccountKey, false, false}};
}  // namespace detail

inline constexpr DataFileSpec kGloneFile{"GLONE", kControlRecordLength, detail::kKindKeys};
// The name's extension is the ledger company code.
inline constexpr DataFileSpec kGlchartFile{"GLCHART.", ChartAccount::kLength, detail::kAccountKeys};

}  // namespace so::records
