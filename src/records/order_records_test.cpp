#include "records/order_records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/codec.h"
#include "records/inventory.h"
#include "records/receivables.h"

namespace so::records {
namespace {

TEST(OrderRecordLayouts, LieInsideTheirRecordsWithoutOverlap) {
  for (const RecordLayout* layout :
       {&OrderHeader::kLayout, &OrderLine::kLayout, &EntryWorkLine::kLayout}) {
    EXPECT_NO_THROW(frame::CheckLayout(*layout)) << layout->name;
  }
  EXPECT_EQ(OrderHeader::kLayout.recordLength, 540);
  EXPECT_EQ(OrderLine::kLayout.recordLength, 130);
  EXPECT_EQ(EntryWorkLine::kLayout.recordLength, 110);
}

// The positions a layout's fields cover, in order, with the uncovered ones as gaps.
std::set<int> Covered(const RecordLayout& layout) {
  std::set<int> positions;
  for (const FieldSpec& field : layout.fields) {
    for (int p = field.position; p <= field.End(); ++p) positions.insert(p);
  }
  return positions;
}

TEST(OrderRecordLayouts, CoverTheirRecordsExceptTheBlankFillers) {
  struct Case {
    const RecordLayout* layout;
    std::set<int> filler;
  };
  std::set<int> lineFiller;
  for (int p = 116; p <= 130; ++p) lineFiller.insert(p);
  const Case cases[] = {
      {&OrderHeader::kLayout, {506, 540}},
      {&OrderLine::kLayout, lineFiller},
      {&EntryWorkLine::kLayout, {}},
  };
  for (const Case& c : cases) {
    const std::set<int> covered = Covered(*c.layout);
    for (int p = 1; p <= c.layout->recordLength; ++p) {
      EXPECT_NE(covered.contains(p), c.filler.contains(p)) << c.layout->name << " position " << p;
    }
  }
}

TEST(OrderHeaderRecord, NewOrderInvoiceBlockReadsBackAndTouchesNothingElse) {
  std::string header(OrderHeader::kLength, 'x');
  SetNewOrderInvoiceBlock(header);
  EXPECT_EQ(header.substr(506, 22), std::string(22, ' '));
  EXPECT_EQ(frame::GetNumber(header, OrderHeader::kPaymentAmount), 0);
  EXPECT_EQ(frame::GetNumber(header, OrderHeader::kLabelCount), 1);
  EXPECT_EQ(frame::GetText(header, OrderHeader::kCompleteFlag), "Y");
  EXPECT_EQ(header.substr(0, 506), std::string(506, 'x'));
  EXPECT_EQ(header.substr(539), "x");
  EXPECT_EQ(OrderHeader::kInvoiceBlockPosition + OrderHeader::kInvoiceBlockLength - 1,
            OrderHeader::kCompleteFlag.End());
}

// A record whose every byte tells its position: 'A' + position modulo 26.
std::string Numbered(int length) {
  std::string record;
  for (int p = 1; p <= length; ++p) record += static_cast<char>('A' + p % 26);
  return record;
}

TEST(WorkLineMapping, EachWorkLinePositionComesFromOneOrderLinePosition) {
  EXPECT_EQ(std::size(kWorkLineFields), EntryWorkLine::kLayout.fields.size());
  std::set<int> workPositions;
  for (const WorkLineField& field : kWorkLineFields) {
    EXPECT_EQ(field.workLine.length, field.orderLine.length) << field.workLine.name;
    EXPECT_EQ(field.workLine.name, field.orderLine.name);
    for (int p = field.workLine.position; p <= field.workLine.End(); ++p) {
      EXPECT_TRUE(workPositions.insert(p).second) << "work line position " << p << " twice";
    }
  }
  EXPECT_EQ(workPositions.size(), 110u);

  const std::string orderLine = Numbered(OrderLine::kLength);
  const std::string workLine = WorkLineFromOrderLine(orderLine);
  // Work line 1-93 is order line 6-98, 94-102 is 107-115, 103-110 is 99-106.
  EXPECT_EQ(workLine, orderLine.substr(5, 93) + orderLine.substr(106, 9) + orderLine.substr(98, 8));
}

TEST(WorkLineMapping, RoundTripKeepsEveryFieldOfTheLine) {
  std::string orderLine = Numbered(OrderLine::kLength);
  orderLine.replace(115, 15, 15, ' ');  // the blank tail
  const std::string back =
      OrderLineFromWorkLine(WorkLineFromOrderLine(orderLine), orderLine.substr(0, 5));
  EXPECT_EQ(back, orderLine);

  const std::string workLine = Numbered(EntryWorkLine::kLength);
  const std::string line = OrderLineFromWorkLine(workLine, "00042");
  EXPECT_EQ(frame::GetText(line, OrderLine::kOrderNumber), "00042");
  EXPECT_EQ(WorkLineFromOrderLine(line), workLine);
}

TEST(HeaderEditBuffer, HoldsEachHeaderFieldOnePositionOnBehindTheModeLetter) {
  // Header position p is buffer position p + 1: the order number (367-371) at 368-372, the
  // customer class (479-483) at 480-484, the buffer's last position.
  EXPECT_EQ(HeaderBufferField(OrderHeader::kOrderNumber).position, 368);
  EXPECT_EQ(HeaderBufferField(OrderHeader::kOrderNumber).length, 5);
  EXPECT_EQ(HeaderBufferField(OrderHeader::kCustomerClass).End(), HeaderEditBuffer::kLength);
  EXPECT_EQ(HeaderEditBuffer::kLength, 484);
  // Freight (484) and everything after it are not on the header screen.
  for (const FieldSpec* past :
       {&OrderHeader::kFreight, &OrderHeader::kShipDate, &OrderHeader::kCompleteFlag}) {
    EXPECT_THROW(HeaderBufferField(*past), std::out_of_range) << past->name;
  }

  // Every byte tells its buffer position; the header read from the buffer is the buffer less its
  // first character, and each field reads as the header's.
  const std::string buffer = Numbered(HeaderEditBuffer::kLength);
  std::string header = GetHeaderBufferText(buffer, OrderHeader::kScreenPart);
  EXPECT_EQ(header, buffer.substr(1));
  header.resize(OrderHeader::kLength, ' ');
  for (const FieldSpec& field : OrderHeader::kFields) {
    if (field.End() > OrderHeader::kScreenPartLength) continue;
    EXPECT_EQ(GetHeaderBufferText(buffer, field), frame::GetText(header, field)) << field.name;
  }

  // A put changes the field's own characters, never the mode letter.
  std::string edited = std::string("A") + std::string(OrderHeader::kScreenPartLength, ' ');
  PutHeaderBufferText(edited, OrderHeader::kOrderNumber, "42");
  PutHeaderBufferText(edited, OrderHeader::kCustomerKey, "00100");
  EXPECT_EQ(edited.substr(0, 6), "A00100");
  EXPECT_EQ(edited.substr(367, 5), "42   ");
  EXPECT_EQ(edited.find_first_not_of(' ', 6), 367u);
  EXPECT_EQ(edited.find_first_not_of(' ', 369), std::string::npos);

  // A buffer without the mode letter's place is too short for the last field.
  std::string shortBuffer(OrderHeader::kScreenPartLength, ' ');
  EXPECT_THROW(PutHeaderBufferText(shortBuffer, OrderHeader::kCustomerClass, "RETAL"),
               std::out_of_range);
  EXPECT_EQ(shortBuffer, std::string(OrderHeader::kScreenPartLength, ' '));
}

// Where a field lies within its block: the same offset and length in two blocks means that a
// copy of one block onto the other puts the field onto its counterpart.
int OffsetIn(const FieldSpec& block, const FieldSpec& field) {
  EXPECT_GE(field.position, block.position) << field.name << " before " << block.name;
  EXPECT_LE(field.End(), block.End()) << field.name << " after " << block.name;
  return field.position - block.position;
}

TEST(HeaderBlocks, CopiesPutEachFieldOntoItsCounterpart) {
  struct Pair {
    const FieldSpec& fromBlock;
    const FieldSpec& from;
    const FieldSpec& toBlock;
    const FieldSpec& to;
  };
  const Pair pairs[] = {
      // The customer's bill-to block is the header's.
      {Customer::kBillTo, Customer::kCustomerKey, OrderHeader::kBillTo, OrderHeader::kCustomerKey},
      {Customer::kBillTo, Customer::kBillAttention, OrderHeader::kBillTo,
       OrderHeader::kBillAttention},
      // A ship-to record's address (9-187) onto the header's (188-366).
      {ShipTo::kShipAddress, ShipTo::kShipName, OrderHeader::kShipAddress, OrderHeader::kShipName},
      {ShipTo::kShipAddress, ShipTo::kShipCity, OrderHeader::kShipAddress, OrderHeader::kShipCity},
      {ShipTo::kShipAddress, ShipTo::kShipZip, OrderHeader::kShipAddress, OrderHeader::kShipZip},
      {ShipTo::kShipAddress, ShipTo::kShipAttention, OrderHeader::kShipAddress,
       OrderHeader::kShipAttention},
      // The bill-to address copied to the ship-to address.
      {OrderHeader::kBillAddress, OrderHeader::kBillName, OrderHeader::kShipAddress,
       OrderHeader::kShipName},
      {OrderHeader::kBillAddress, OrderHeader::kBillState, OrderHeader::kShipAddress,
       OrderHeader::kShipState},
      {OrderHeader::kBillAddress, OrderHeader::kBillAttention, OrderHeader::kShipAddress,
       OrderHeader::kShipAttention},
      // The header screen's part of the record is the edit buffer's.
      {OrderHeader::kScreenPart, OrderHeader::kCustomerClass, OrderHeader::kScreenPart,
       OrderHeader::kCustomerClass},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(p.fromBlock.length, p.toBlock.length) << p.fromBlock.name << " " << p.toBlock.name;
    EXPECT_EQ(OffsetIn(p.fromBlock, p.from), OffsetIn(p.toBlock, p.to)) << p.from.name;
    EXPECT_EQ(p.from.length, p.to.length) << p.from.name;
  }
  // 1-184, 6-184, 188-366, 459-483 and 1-483.
  EXPECT_EQ(OrderHeader::kBillTo.End(), 184);
  EXPECT_EQ(OrderHeader::kBillAddress.position, 6);
  EXPECT_EQ(OrderHeader::kShipAddress.position, 188);
  EXPECT_EQ(OrderHeader::kShipAddress.End(), 366);
  EXPECT_EQ(OrderHeader::kDefaultCodes.position, 459);
  EXPECT_EQ(OrderHeader::kDefaultCodes.length, 25);
  EXPECT_EQ(OrderHeader::kScreenPart.length, OrderHeader::kScreenPartLength);
  // The status pair is what key 2 begins with: 373-374.
  EXPECT_EQ(OrderHeader::kStatusPair.position, detail::kHeaderKey2[0].position);
  EXPECT_EQ(OrderHeader::kStatusPair.length, detail::kHeaderKey2[0].length);
}

TEST(EntryWorkLineRecord, TheSecondItemKeyFillsTheFileRecordBehindTheRecordArea) {
  EXPECT_NO_THROW(frame::CheckLayout(EntryWorkLine::kFileLayout));
  // 111-128: the rest of the 128-byte record, as long as the item's second key.
  EXPECT_EQ(EntryWorkLine::kSecondItemKey.position, EntryWorkLine::kLength + 1);
  EXPECT_EQ(EntryWorkLine::kSecondItemKey.End(), EntryWorkLine::kFileRecordLength);
  EXPECT_EQ(EntryWorkLine::kSecondItemKey.length, Item::kSecondItemKey.length);
  EXPECT_EQ(EntryWorkLine::kFileLayout.fields.size(), EntryWorkLine::kLayout.fields.size() + 1);
}

TEST(OrderFileKeys, SegmentsLieInsideTheRecordOnTheNamedFields) {
  for (const DataFileSpec* file : {&kSohdrFile, &kSolinFile}) {
    for (const KeyDefinition& key : file->keys) {
      for (const KeySegment& segment : key.segments) {
        EXPECT_GE(segment.position, 1) << file->name << " key " << key.number;
        EXPECT_LE(segment.position + segment.length - 1, file->recordLength)
            << file->name << " key " << key.number;
      }
    }
  }
  struct Start {
    const DataFileSpec* file;
    int key;
    const FieldSpec* field;
    bool duplicates;
  };
  const Start starts[] = {
      {&kSohdrFile, 0, &OrderHeader::kOrderNumber, false},
      {&kSohdrFile, 1, &OrderHeader::kCustomerKey, true},
      {&kSohdrFile, 2, &OrderHeader::kOrderStatus, true},
      {&kSohdrFile, 3, &OrderHeader::kSelectFlag, true},
      {&kSolinFile, 0, &OrderLine::kOrderNumber, true},
      {&kSolinFile, 1, &OrderLine::kItemKey, true},
  };
  for (const Start& s : starts) {
    const KeyDefinition& key = s.file->keys[static_cast<std::size_t>(s.key)];
    EXPECT_EQ(key.number, s.key);
    EXPECT_EQ(key.segments.front().position, s.field->position) << s.file->name << " " << s.key;
    EXPECT_EQ(key.duplicates, s.duplicates) << s.file->name << " " << s.key;
  }
  // Key 2 holds both status letters, so the availability scan can start at "NN".
  EXPECT_EQ(kSohdrFile.keys[2].segments.front().length, 2);
}

}  // namespace
}  // namespace so::records
