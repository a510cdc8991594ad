#include "records/order_records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/codec.h"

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
