// The line change tests' company: the demo company with three orders and their lines, and
// the keys that reach the two programs from the menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/codec.h"
#include "platform/text/text.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "soentry_fixture.h"

namespace so::linechanges::testing {

using entry::testing::EntryStation;
using entry::testing::KeyStep;

// From the menu: ORDER LINE CHANGES, then its first or second item. Back from either
// program the menu shows the same item again, so "{Enter}" runs it once more.
inline constexpr char kToAmend[] = "{Down}{Down}{Down}{Enter}{Enter}";
inline constexpr char kToApply[] = "{Down}{Down}{Down}{Enter}{Down}{Enter}";

// 00101: a retail order at the main warehouse, 00102: a wholesale one at the north branch,
// 00103: an order whose customer class is not on file.
inline constexpr char kOrders[] = R"(
[SOHDR]
OrderNumber = 00101
CustomerKey = 00100
BillName = HARBOUR MARINE SUPPLY
OrderStatus = N
PrintStatus = N
OrderDate = 061526
CustomerPO = PO-7731
Location = MAIN
CustomerClass = RETL

[SOLIN]
OrderNumber = 00101
ItemKey = BOLT-SS-025
Description = STAINLESS BOLT 1/4 INCH
UnitPrice = .45
QtyOrdered = 10
QtyRemaining = 3
TaxCode = NH
AccountPart1 = 4000
AccountPart2 = 0000
QtyShipped = 3
ItemType = S

[SOLIN]
OrderNumber = 00101
ItemKey = KIT-MOORING
Description = MOORING KIT COMPLETE
UnitPrice = 149
QtyOrdered = 2
QtyRemaining = 2
TaxCode = NH
AccountPart1 = 4010
AccountPart2 = 0000
QtyShipped = 2
ItemType = K

[SOHDR]
OrderNumber = 00102
CustomerKey = 00200
BillName = NORTHWIND/OUTFITTERS
OrderStatus = N
PrintStatus = N
OrderDate = 070126
CustomerPO = NW-2
Location = NORTH
CustomerClass = WHSL

[SOHDR]
OrderNumber = 00103
CustomerKey = 00300
BillName = GRANITE STATE HARDWARE
OrderStatus = N
PrintStatus = N
OrderDate = 070126
Location = MAIN
CustomerClass = NOCL
)";

// A SOTRAN record of the data text.
inline std::string ChangeText(const std::string& order, const std::string& item,
                              const std::string& description, const std::string& price,
                              const std::string& quantity, const std::string& tax,
                              const std::string& account1, const std::string& account2,
                              const std::string& type) {
  return "\n[SOTRAN]\nOrderNumber = " + order + "\nItemKey = " + item +
         "\nDescription = " + description + "\nUnitPrice = " + price + "\nQtyChange = " + quantity +
         "\nTaxCode = " + tax + "\nAccountPart1 = " + account1 + "\nAccountPart2 = " + account2 +
         "\nItemType = " + type + "\n";
}

// The demo company with the orders, and with `more` (a data text) besides.
class LineChangeCompany : public entry::testing::EntryCompany {
 public:
  explicit LineChangeCompany(const std::string& more = "", const std::string& settings = "")
      : EntryCompany("MANAGER", settings, [&](demo::Definitions& definitions) {
          definitions.data.emplace_back("orders-test.txt", std::string(kOrders) + more);
        }) {}

  std::vector<std::string> Changes() const {
    return Records("SOTRAN", 0, records::LineChange::kLength);
  }
  std::vector<std::string> Lines() const {
    return Records("SOLIN", 0, records::OrderLine::kLength);
  }

  // One option of a control record (ARONE, SOONE) changed in place.
  void SetControl(const std::string& file, const std::string& kind, const frame::FieldSpec& field,
                  const std::string& value) {
    auto control = Other(file);
    if (control->Read(kind, true) != 0) return;
    frame::PutText(control->Record(), field, value);
    control->Update();
  }
};

// A field of a record without its trailing blanks.
inline std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

}  // namespace so::linechanges::testing
