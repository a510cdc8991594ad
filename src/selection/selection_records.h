// The records of order selection's two work files: the line work record (one order line as
// the line screen edits it, in SOPK2.TMP) and the serial work record (one serial or lot
// number of a line as the serial screen edits it, in SOPK3.TMP). Both files are plain random
// files of the station's work directory, kept in pages of 15 records.
#pragma once

#include <string>
#include <string_view>

#include "frame/record_layout.h"

namespace so::selection {

using frame::FieldForm;
using frame::FieldSpec;
using frame::RecordLayout;

// One order line, 77 bytes; positions 1-76 are the line screen's five columns. All text, as
// in the order line.
struct SelectionLine {
  static constexpr int kLength = 77;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  // The description's first 35 characters (order line 24-58).
  static constexpr FieldSpec kDescription{"Description", 19, 35, FieldForm::kText};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 54, 9, FieldForm::kNumberText};
  static constexpr FieldSpec kQtyRemaining{"QtyRemaining", 63, 7, FieldForm::kNumberText};
  // The quantity being selected for shipping.
  static constexpr FieldSpec kQtyShipped{"QtyShipped", 70, 7, FieldForm::kNumberText};
  // "Y" sold by serial number, "L" by lot; not shown.
  static constexpr FieldSpec kItemType{"ItemType", 77, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kItemKey,      kDescription, kUnitPrice,
                                          kQtyRemaining, kQtyShipped,  kItemType};
  static constexpr RecordLayout kLayout{"SelectionLine", kLength, kFields};
};

// The line work record of a stored order line (at least the 106 bytes through ItemType),
// with the line's stored shipped quantity.
std::string SelectionLineFromOrderLine(std::string_view orderLine);

// One serial or lot number, 45 bytes: positions 6-50 of the order serial record.
struct SerialWorkRecord {
  static constexpr int kLength = 45;
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};  // blank: no entry
  static constexpr FieldSpec kSerialNumber{"SerialNumber", 19, 20, FieldForm::kText};
  // 1 for a serial number; the shipped quantity (or what was typed) for a lot.
  static constexpr FieldSpec kQuantity{"Quantity", 39, 7, FieldForm::kNumberText};
  static constexpr FieldSpec kFields[] = {kItemKey, kSerialNumber, kQuantity};
  static constexpr RecordLayout kLayout{"SerialWorkRecord", kLength, kFields};
};

// Line item types that carry serial entries.
inline constexpr char kSerialItem = 'Y';
inline constexpr char kLotItem = 'L';

}  // namespace so::selection
