// The inventory files the menu reads: the inventory options (IVONE "R0").
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "records/receivables.h"

namespace so::records {

// IVONE "R0", 255 bytes: three one-letter options the menu keeps in the common block.
struct InventoryOptions {
  static constexpr std::string_view kKind = "R0";
  static constexpr FieldSpec kOption134{"Option134", 134, 1, FieldForm::kText};
  static constexpr FieldSpec kOption135{"Option135", 135, 1, FieldForm::kText};
  static constexpr FieldSpec kOption136{"Option136", 136, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kRecordKind, kOption134, kOption135, kOption136};
  static constexpr RecordLayout kLayout{"InventoryOptions", kControlRecordLength, kFields};
};

inline constexpr DataFileSpec kIvoneFile{"IVONE", kControlRecordLength, detail::kKindKeys};

}  // namespace so::records
