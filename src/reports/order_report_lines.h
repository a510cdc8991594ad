// The lines of the order report (SOREGIST), each laid out from an order header, its lines
// and the descriptions of its codes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/record_layout.h"

namespace so::reports {

// One printable order line, kept in SOORD.TMP (110-byte records, from record 1 for each
// order) until the order's block above it is printed.
struct OrderReportLine {
  static constexpr int kLength = 110;
  using F = frame::FieldForm;
  static constexpr frame::FieldSpec kItemKey{"ItemKey", 1, 18, F::kText};
  static constexpr frame::FieldSpec kDescription{"Description", 19, 40, F::kText};
  static constexpr frame::FieldSpec kQtyOrdered{"QtyOrdered", 59, 8, F::kReal8};
  static constexpr frame::FieldSpec kQtyRemaining{"QtyRemaining", 67, 8, F::kReal8};
  static constexpr frame::FieldSpec kUnitPrice{"UnitPrice", 75, 8, F::kReal8};
  static constexpr frame::FieldSpec kExtension{"Extension", 83, 8, F::kReal8};
  static constexpr frame::FieldSpec kTaxCode{"TaxCode", 91, 4, F::kText};
  static constexpr frame::FieldSpec kAccount{"Account", 95, 8, F::kText};  // two halves of 4
  static constexpr frame::FieldSpec kFields[] = {kItemKey,      kDescription, kQtyOrdered,
                                                 kQtyRemaining, kUnitPrice,   kExtension,
                                                 kTaxCode,      kAccount};
  static constexpr frame::RecordLayout kLayout{"OrderReportLine", kLength, kFields};
};

// An item key as the report prints it: a key of digits and blanks whose value lies between
// 0.005 and 999999999999999 as that number right-aligned in 18 characters ("000123" gives
// 15 blanks and "123"); any other key as it is.
std::string ReportItemKey(std::string_view itemKey);

// A sold-to or ship-to block of the order header: up to six lines of 35 characters - the
// customer or ship-to key, the name turned around its "/", the address lines, the city line
// and the attention line - with the blank ones left out.
using AddressBlock = std::array<std::string, 6>;
AddressBlock SoldToBlock(std::string_view header);
AddressBlock ShipToBlock(std::string_view header);

// The descriptions of an order's codes, as the report looked them up.
struct OrderDescriptions {
  std::string location, terms, fob, shipVia, territory, salesperson, customerClass;
};

// The money of an order as the report totals it.
struct OrderMoney {
  double lineTotal = 0;  // the extensions and the taxes of the lines
  double tax = 0;
  double discount = 0;  // the discount line's amount (negative)
};

// The status banner ("- N E W   O R D E R -" ...) centred on 132 columns; empty for a
// status that has none.
std::string StatusBanner(char orderStatus);

// The order block: the banner line, an empty line, the four information lines and the
// status line (seven lines).
std::vector<std::string> OrderBlock(std::string_view header, const OrderDescriptions& codes,
                                    const OrderMoney& money);

// The heading of the line columns and its rule, each placed as centred on 133 columns.
std::string LineColumnHeading();
std::string LineColumnRule();

// The account column, 20 characters: with the ledger interface off the account as its two
// halves with "-" between; with it on the description the chart of accounts gives, or the
// dashed account and " NOT FOUND" when the chart has no such account (no description).
std::string AccountText(std::string_view account, bool ledgerInterface,
                        const std::optional<std::string>& chartDescription);

}  // namespace so::reports
