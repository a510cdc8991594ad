// SOOPEN: the open-order quantity kept per item and location (lib/open_orders.h owns it). One
// record per item and location whose open orders hold a quantity other than 0, and one record
// of a blank item at a blank location that marks the file as built from the stored orders.
#pragma once

#include <string_view>

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// SOOPEN, 32 bytes; key 0 = item key + location (1-23), unique.
struct OpenOrderQuantity {
  static constexpr int kLength = 32;
  static constexpr frame::FieldSpec kItemKey{"ItemKey", 1, 18, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kLocation{"Location", 19, 5, frame::FieldForm::kText};
  // The QtyOrdered of the open orders' lines of the item at the location, summed.
  static constexpr frame::FieldSpec kQuantity{"Quantity", 24, 8, frame::FieldForm::kReal8};
  // 32: blank.
  static constexpr frame::FieldSpec kFields[] = {kItemKey, kLocation, kQuantity};
  static constexpr frame::RecordLayout kLayout{"OpenOrderQuantity", kLength, kFields};
  static constexpr int kKeyLength = 23;
};

namespace detail {
inline constexpr frame::KeySegment kOpenOrderKey0[] = {{1, 23, frame::KeyType::kText}};
inline constexpr frame::KeyDefinition kOpenOrderKeys[] = {{0, kOpenOrderKey0, false, false}};
}  // namespace detail

inline constexpr frame::DataFileSpec kSoopenFile{"SOOPEN", OpenOrderQuantity::kLength,
                                                 detail::kOpenOrderKeys};

}  // namespace so::records
