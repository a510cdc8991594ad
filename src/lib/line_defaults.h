// The defaults an order line receives when the clerk reaches its tax code and account columns
// with them blank: the tax code by the receivables tax rule, the ledger account by the account
// source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

inline constexpr int kTaxCodeLength = 4;
inline constexpr int kLedgerAccountLength = 8;

// The default tax code (four characters) by the tax rule letter: 'X' the customer's code when it
// is the item's, else blank; 'C' the customer's; 'I' the item's; any other letter blank when both
// are blank, else the customer's for 'B' and the item's otherwise. The customer's code is the
// order's default line tax code (the ship-to's when it has one).
std::string DefaultLineTaxCode(char taxRule, std::string_view customerTaxCode,
                               std::string_view itemTaxCode);

// The ledger account at positions 52-59 of a territory, salesperson or class record, which only
// a record of 59 characters or more supplies.
std::optional<std::string> AccountOfCodeRecord(std::string_view record);

struct LedgerAccountSources {
  // The account the last territory, salesperson or class look-up of the header supplied (blank
  // when none did).
  std::string lastCodeAccount = std::string(kLedgerAccountLength, ' ');
  // The order's customer class record; nothing when the class is not on file.
  std::optional<std::string> classRecord;
  std::string itemLocationAccount;  // the account of the item at the order's location
};

// The default ledger account (eight characters, both account columns) by the account source
// letter: 'T' the account of the code record read last; 'C' the sales account of the customer
// class, "00000000" when the class is not on file or its record holds none; any other letter
// the item location's account.
std::string DefaultLedgerAccount(char accountSource, const LedgerAccountSources& sources);

}  // namespace so::lib
