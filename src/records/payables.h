// The purchasing application's serial file as the order programs read it: APSERIAL, one
// record per serial number (or lot) bought. Order selection looks the serial numbers of a
// shipment up in it; posting reduces or deletes what was sold. The file belongs to the
// purchasing application: only the positions this application reads or writes are named,
// and the record length and keys are chosen here to hold them.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// APSERIAL, 80 bytes. Positions 1-5 and 49-65 are the purchase reference posting copies into
// the sold serial; 24-28 belong to the purchasing application.
struct PurchasedSerial {
  static constexpr int kLength = 80;
  static constexpr frame::FieldSpec kPurchaseOrder{"PurchaseOrder", 1, 5, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kItemKey{"ItemKey", 6, 18, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kSerialNumber{"SerialNumber", 29, 20, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kReference{"Reference", 49, 17, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kQuantity{"Quantity", 66, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kFields[] = {kPurchaseOrder, kItemKey, kSerialNumber,
                                                 kReference, kQuantity};
  static constexpr frame::RecordLayout kLayout{"PurchasedSerial", kLength, kFields};
};

namespace detail {
inline constexpr frame::KeySegment kPurchasedKey0[] = {{1, 5, frame::KeyType::kText}};
// An item's serial numbers in their order: the item's first serial is the first record at
// or after the item key, its last the last at or before the item key and twenty "z".
inline constexpr frame::KeySegment kPurchasedKey1[] = {{6, 18, frame::KeyType::kText},
                                                       {29, 20, frame::KeyType::kText}};
inline constexpr frame::KeySegment kPurchasedKey2[] = {{29, 20, frame::KeyType::kText}};
inline constexpr frame::KeyDefinition kPurchasedKeys[] = {
    {0, kPurchasedKey0, true, true},  // purchase order
    {1, kPurchasedKey1, true, true},  // item key, then serial number
    {2, kPurchasedKey2, true, true},  // serial number: two items may hold the same number
};
}  // namespace detail

inline constexpr frame::DataFileSpec kApserialFile{"APSERIAL", PurchasedSerial::kLength,
                                                   detail::kPurchasedKeys};

}  // namespace so::records
