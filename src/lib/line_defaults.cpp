/*
 * Works out the tax code and ledger account an order line starts with, each chosen by a one-letter
 * setting. Codes are padded to their column width before they are compared or returned, so
 * trailing blanks make no difference. The functions keep no state.
 */
#include "lib/line_defaults.h"

#include "platform/text/text.h"

namespace so::lib {
namespace {

// Counted from 1, so the offset for substr is 51.
constexpr int kAccountPosition = 52;

}  // namespace

std::string DefaultLineTaxCode(char taxRule, std::string_view customerTaxCode,
                               std::string_view itemTaxCode) {
  const std::string customer = text::Padded(customerTaxCode, kTaxCodeLength);
  const std::string item = text::Padded(itemTaxCode, kTaxCodeLength);
  const std::string blank(kTaxCodeLength, ' ');
  switch (taxRule) {
    case 'X':
      return customer == item ? customer : blank;
    case 'C':
      return customer;
    case 'I':
      return item;
    default:
      if (text::IsBlank(customer) && text::IsBlank(item)) return blank;
      // 'B' does not fall back: with a blank customer code and an item code "CITY" the result is
      // blank.
      return taxRule == 'B' ? customer : item;
  }
}

std::optional<std::string> AccountOfCodeRecord(std::string_view record) {
  // 52 + 8 - 1 = 59 is the last position read; a shorter record is refused before substr could
  // throw or cut the account.
  if (record.size() < kAccountPosition + kLedgerAccountLength - 1) return std::nullopt;
  return std::string(record.substr(kAccountPosition - 1, kLedgerAccountLength));
}

std::string DefaultLedgerAccount(char accountSource, const LedgerAccountSources& sources) {
  switch (accountSource) {
    case 'T':
      return text::Padded(sources.lastCodeAccount, kLedgerAccountLength);
    case 'C': {
      const std::optional<std::string> account =
          sources.classRecord ? AccountOfCodeRecord(*sources.classRecord) : std::nullopt;
      return account ? *account : std::string(kLedgerAccountLength, '0');
    }
    default:
      return text::Padded(sources.itemLocationAccount, kLedgerAccountLength);
  }
}

}  // namespace so::lib
