// The payables application's file that this application reads and changes: the purchased
// serial and lot numbers (APSERIAL). Only the positions used here are named; the rest belongs
// to the payables application.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// ----- APSERIAL: a serial or lot number received on a purchase, 80 bytes (the last position
// used is 69). Key 1 = item + serial number (the item's serials in order, browsed from
// either end), key 2 = the serial number (found as typed); key 0, which nothing here reads,
// is the first part of the purchase reference.
struct PurchasedSerial {
  static constexpr int kLength = 80;
  // The purchase reference a sold serial carries: 1-5 followed by 49-65.
  static constexpr frame::FieldSpec kReference1{"Reference1", 1, 5, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kItemKey{"ItemKey", 6, 18, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kSerialNumber{"SerialNumber", 29, 20, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kReference2{"Reference2", 49, 17, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kQuantity{"Quantity", 66, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kFields[] = {kReference1, kItemKey, kSerialNumber, kReference2,
                                                 kQuantity};
  static constexpr frame::RecordLayout kLayout{"PurchasedSerial", kLength, kFields};
};

namespace detail {
inline constexpr frame::KeySegment kPurchasedSerialKey0[] = {{1, 5, frame::KeyType::kText}};
inline constexpr frame::KeySegment kPurchasedSerialKey1[] = {{6, 18, frame::KeyType::kText},
                                                             {29, 20, frame::KeyType::kText}};
inline constexpr frame::KeySegment kPurchasedSerialKey2[] = {{29, 20, frame::KeyType::kText}};
inline constexpr frame::KeyDefinition kPurchasedSerialKeys[] = {
    {0, kPurchasedSerialKey0, true, false},
    {1, kPurchasedSerialKey1, true, false},
    {2, kPurchasedSerialKey2, true, false},  // one number may serve two items
};
}  // namespace detail

inline constexpr frame::DataFileSpec kApserialFile{"APSERIAL", PurchasedSerial::kLength,
                                                   detail::kPurchasedSerialKeys};

}  // namespace so::records
