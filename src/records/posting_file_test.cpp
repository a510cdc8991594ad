/*
 * Checks the byte layout of the posting file from both sides: what Pack writes is compared
 * position by position, then read back with Unpack. The first three tests work on records in
 * memory; the last writes a real file through PostingFile, closes it, looks at the raw bytes and
 * reads it again. Expected bytes are built by the two helpers and not by the codec, so an error
 * made alike in writing and reading still shows.
 */
#include "records/posting_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dos/files.h"
#include "station_fixture.h"

namespace so::records {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// A value as an 8-byte IEEE 754 real, low byte first.
std::string Real8(double value) {
  // The bytes are copied as the machine holds them, so the result is low byte first on a
  // little-endian machine.
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

TEST(PostingFileRecords, ControlRecordHoldsItsFieldsAtTheirPositionsAndBlanksToByte82) {
  InvoicePostingControl control;
  control.invoiceCount = 258;
  control.printRunDate = "123126";
  control.createMissingItems = "Y";
  control.newItemPriceCode = "RETL";
  const std::string record = control.Pack();
  ASSERT_EQ(record.size(), 82u);
  // 258 is 1 * 256 + 2, so a swapped byte order would show as 513.
  EXPECT_EQ(record.substr(0, 2), Bytes({2, 1}));  // 258, low byte first
  EXPECT_EQ(record.substr(2, 6), "123126");
  EXPECT_EQ(record.substr(8, 1), "Y");
  // The four letters are padded to the field's five, and the blank is still there after Unpack.
  EXPECT_EQ(record.substr(9, 5), "RETL ");
  EXPECT_EQ(record.substr(14), std::string(68, ' '));

  const InvoicePostingControl back = InvoicePostingControl::Unpack(record);
  EXPECT_EQ(back.invoiceCount, 258);
  EXPECT_EQ(back.printRunDate, "123126");
  EXPECT_EQ(back.createMissingItems, "Y");
  EXPECT_EQ(back.newItemPriceCode, "RETL ");
}

TEST(PostingFileRecords, EntryHoldsPositionsUnchangedAndNoPositionAsFourCharacters255) {
  InvoicePostingEntry entry;
  entry.invoiceNumber = "01200";
  entry.headerPosition = Bytes({7, 0, 0, 0});
  entry.customerKey = "00100";
  // Hex 10 27 is 10000, low byte first; as a position it is compared as bytes and not as a number.
  entry.salespersonPosition = Bytes({0x10, 0x27, 0, 0});
  // The territory is not on file: its position stays the marker.
  entry.termsDays = 30;
  entry.invoiceTotal = 123.45;
  entry.invoiceTaxTotal = 6.17;
  entry.orderNumber = "00601";
  const std::string record = entry.Pack();
  ASSERT_EQ(record.size(), 82u);
  EXPECT_EQ(record.substr(0, 1), " ");
  EXPECT_EQ(record.substr(1, 5), "01200");
  EXPECT_EQ(record.substr(6, 4), Bytes({7, 0, 0, 0}));
  EXPECT_EQ(record.substr(10, 5), "00100");
  EXPECT_EQ(record.substr(15, 4), Bytes({0x10, 0x27, 0, 0}));
  EXPECT_EQ(record.substr(19, 4), Bytes({255, 255, 255, 255}));
  EXPECT_TRUE(IsNoPosition(record.substr(19, 4)));
  EXPECT_EQ(record.substr(23, 2), Bytes({30, 0}));
  EXPECT_EQ(record.substr(25, 8), Real8(123.45));
  EXPECT_EQ(record.substr(33, 8), Real8(6.17));
  EXPECT_EQ(record.substr(41, 5), "00601");
  EXPECT_EQ(record.substr(46), std::string(36, ' '));

  const InvoicePostingEntry back = InvoicePostingEntry::Unpack(record);
  EXPECT_EQ(back.entryFlag, " ");
  EXPECT_EQ(back.invoiceNumber, "01200");
  EXPECT_EQ(back.headerPosition, Bytes({7, 0, 0, 0}));
  EXPECT_EQ(back.customerKey, "00100");
  EXPECT_EQ(back.salespersonPosition, Bytes({0x10, 0x27, 0, 0}));
  EXPECT_TRUE(IsNoPosition(back.territoryPosition));
  EXPECT_EQ(back.termsDays, 30);
  EXPECT_EQ(back.invoiceTotal, 123.45);
  EXPECT_EQ(back.invoiceTaxTotal, 6.17);
  EXPECT_EQ(back.orderNumber, "00601");
}

TEST(PostingFileRecords, TermsDaysZeroAndANewEntryWithoutPositionsAreZeroBytesAndMarkers) {
  // The three positions are never set here, so the markers come from the entry's default values.
  const std::string record = InvoicePostingEntry{}.Pack();
  EXPECT_EQ(record.substr(23, 2), Bytes({0, 0}));
  EXPECT_EQ(record.substr(6, 4), std::string(kNoPosition));
  EXPECT_EQ(record.substr(15, 4), std::string(kNoPosition));
  EXPECT_EQ(record.substr(19, 4), std::string(kNoPosition));
  // A negative day count (a terms code that asks posting for a due date rule) is kept.
  InvoicePostingEntry entry;
  entry.termsDays = -2;
  EXPECT_EQ(InvoicePostingEntry::Unpack(entry.Pack()).termsDays, -2);
}

TEST(PostingFile, ControlIsRecordOneAndEntryNIsRecordNPlusOneOfTheFile) {
  so::testing::TempDir dir;
  const std::filesystem::path path = dir.Path() / "SOBOOK.TMP";
  dos::RandomFile random = dos::RandomFile::Open(path, kPostingRecordLength);
  PostingFile file([&](long n) { return random.Read(n); },
                   [&](long n, const std::string& record) { random.Write(n, record); });

  // The entries go in before the control record, so record 2 is written while record 1 does not
  // exist yet. They get invoices 01200-01202 and orders 00601-00603.
  for (int n = 1; n <= 3; ++n) {
    InvoicePostingEntry entry;
    entry.invoiceNumber = "0120" + std::to_string(n - 1);
    entry.orderNumber = "0060" + std::to_string(n);
    file.WriteEntry(n, entry);
  }
  InvoicePostingControl control;
  control.invoiceCount = 3;
  control.printRunDate = "123126";
  file.WriteControl(control);
  // The file is closed first so that the stream below sees all that was written.
  random.Close();

  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string all = bytes.str();
  // One control record and three entries make 328 bytes.
  ASSERT_EQ(all.size(), 4u * 82);
  EXPECT_EQ(all.substr(0, 82), control.Pack());
  EXPECT_EQ(all.substr(82 + 1, 5), "01200");
  // Entry 3 is record 4 and starts at offset 3 * 82 = 246; its invoice number follows the one-byte
  // flag.
  EXPECT_EQ(all.substr(3 * 82 + 1, 5), "01202");
  EXPECT_EQ(all.substr(3 * 82 + 41, 5), "00603");

  // The callbacks hold a reference to this variable, so the same PostingFile works on the reopened
  // file.
  random = dos::RandomFile::Open(path, kPostingRecordLength);
  EXPECT_EQ(file.ReadControl().invoiceCount, 3);
  EXPECT_EQ(file.ReadEntry(2).invoiceNumber, "01201");
  EXPECT_EQ(file.ReadEntry(2).orderNumber, "00602");
}

}  // namespace
}  // namespace so::records
