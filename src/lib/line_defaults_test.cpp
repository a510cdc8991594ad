/*
 * Checks the tax code and ledger account defaults against literal results, using class records
 * made up by CodeRecord. The account source test changes one sources object as it goes, so the
 * order of its steps matters.
 */
#include "lib/line_defaults.h"

#include <gtest/gtest.h>

namespace so::lib {
namespace {

TEST(DefaultLineTaxCode, ByTheTaxRule) {
  struct Case {
    char rule;
    const char* customer;
    const char* item;
    const char* code;
  };
  // 'Z' and the blank letter stand for rules without a case of their own, which end at the item's
  // code.
  const Case cases[] = {
      {'X', "ST  ", "ST", "ST  "},  // the same code, trailing blanks aside
      {'X', "ST  ", "CITY", "    "}, {'C', "ST  ", "CITY", "ST  "}, {'C', "    ", "CITY", "    "},
      {'I', "ST  ", "CITY", "CITY"}, {'I', "ST  ", "    ", "    "}, {'B', "ST  ", "CITY", "ST  "},
      {'B', "    ", "CITY", "    "},  // B takes the customer's code even when it is blank
      {'B', "    ", "    ", "    "}, {'Z', "ST  ", "CITY", "CITY"}, {' ', "ST  ", "    ", "    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("rule '") + c.rule + "' customer '" + c.customer + "' item '" +
                 c.item + "'");
    EXPECT_EQ(DefaultLineTaxCode(c.rule, c.customer, c.item), c.code);
  }
}

std::string CodeRecord(std::size_t length, std::string_view account) {
  std::string record(length, ' ');
  // Offset 51 is position 52. The length must be at least 51, or replace throws, and an account
  // running past the end would lengthen the record: eight characters in a 58-character record make
  // it 59. That is why the 58-character records here get seven characters or fewer.
  record.replace(51, account.size(), account);
  return record;
}

TEST(DefaultLedgerAccount, ByTheAccountSource) {
  LedgerAccountSources sources;
  sources.lastCodeAccount = "40100200";
  sources.classRecord = CodeRecord(80, "40500000");
  sources.itemLocationAccount = "41000000";
  EXPECT_EQ(DefaultLedgerAccount('T', sources), "40100200");
  EXPECT_EQ(DefaultLedgerAccount('C', sources), "40500000");
  EXPECT_EQ(DefaultLedgerAccount('I', sources), "41000000");
  EXPECT_EQ(DefaultLedgerAccount(' ', sources), "41000000");

  sources.classRecord.reset();  // the class is not on file
  EXPECT_EQ(DefaultLedgerAccount('C', sources), "00000000");
  sources.classRecord = CodeRecord(58, "405000");  // too short to hold an account
  EXPECT_EQ(DefaultLedgerAccount('C', sources), "00000000");
  // Sources left at their defaults give eight blanks for 'T', not the zeros that 'C' gives when no
  // class record is there.
  EXPECT_EQ(DefaultLedgerAccount('T', LedgerAccountSources{}), "        ");
}

TEST(AccountOfCodeRecord, OnlyRecordsOf59CharactersOrMoreSupplyOne) {
  EXPECT_EQ(AccountOfCodeRecord(CodeRecord(58, "1234567")), std::nullopt);
  EXPECT_EQ(AccountOfCodeRecord(CodeRecord(59, "12345678")), "12345678");
  EXPECT_EQ(AccountOfCodeRecord(CodeRecord(120, "12345678")), "12345678");
}

}  // namespace
}  // namespace so::lib
