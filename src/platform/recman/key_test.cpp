/*
 * Checks that encoded keys sort as their values do. A table of ascending values drives the
 * parameterized test, which compares neighbours in both directions; the separate tests cover mixed
 * directions, cutting segments from a record, and the sequences that follow duplicate keys. The
 * helpers build integers in the little-endian layout that the encoder expects.
 */
#include "platform/recman/key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/recman/status.h"

namespace so::recman {
namespace {

// The cast wraps negative values to two's complement, so -2 gives FE FF.
std::string Le16(int value) {
  auto v = static_cast<std::uint16_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Le32(std::int64_t value) {
  auto v = static_cast<std::uint32_t>(value);
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// The segment starts at position 1, since positions count from 1.
KeyDefinition OneSegment(SegmentType type, int length, bool descending = false) {
  return {{{1, length, type, descending}}, false, false};
}

// Each list is in ascending key order; the ordered forms must sort the same way under
// memcmp (std::string compares bytes as unsigned char).
struct OrderCase {
  const char* name;
  KeyDefinition key;
  std::vector<std::string> ascending;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a test reports
// its parameter.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KeyOrder, OrderedFormSortsLikeTheValues) {
  const OrderCase& c = GetParam();
  // Comparing neighbours is enough because the order is transitive. The bound is written as i + 1
  // so that an empty list does not wrap the unsigned size.
  for (size_t i = 0; i + 1 < c.ascending.size(); ++i) {
    std::string a = EncodeKey(c.key, c.ascending[i]);
    std::string b = EncodeKey(c.key, c.ascending[i + 1]);
    // The strict comparison also proves that different values never share an encoding.
    EXPECT_LT(a, b) << "entries " << i << " and " << i + 1;
    KeyDefinition descending = c.key;
    // With every segment inverted, the whole order must reverse exactly, which works because
    // segments have fixed lengths.
    for (KeySegment& segment : descending.segments) segment.descending = true;
    EXPECT_GT(EncodeKey(descending, c.ascending[i]), EncodeKey(descending, c.ascending[i + 1]))
        << "descending, entries " << i << " and " << i + 1;
  }
}

// The values sit where a wrong encoding would show. Text runs past 0x7F to catch signed
// comparison; the integers cross zero and byte borders, where raw little-endian bytes would put
// 256 (00 01) before 255 (FF 00). In the last case "B " with the lowest integer still comes last,
// because the first segment decides. The zero bytes need an explicit length, or the string would
// end at the first one.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyOrder,
    ::testing::Values(OrderCase{"Text",
                                OneSegment(SegmentType::kText, 3),
                                {std::string("\0\0\0", 3), "   ", "AB ", "ABC", "abc", "\x80zz",
                                 "\xFF\xFF\xFF"}},
                      OrderCase{"Int16",
                                OneSegment(SegmentType::kInt16, 2),
                                {Le16(-32768), Le16(-300), Le16(-1), Le16(0), Le16(1), Le16(255),
                                 Le16(256), Le16(32767)}},
                      OrderCase{"Int32",
                                OneSegment(SegmentType::kInt32, 4),
                                {Le32(-2147483648LL), Le32(-65536), Le32(-1), Le32(0), Le32(1),
                                 Le32(65536), Le32(2147483647)}},
                      OrderCase{"TextThenInt16",
                                KeyDefinition{{{1, 2, SegmentType::kText, false},
                                               {3, 2, SegmentType::kInt16, false}},
                                              false,
                                              false},
                                {"AA" + Le16(-5), "AA" + Le16(7), "AB" + Le16(-9), "AB" + Le16(0),
                                 "B " + Le16(-32768)}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Key, MixedDirectionsOrderEachSegmentOnItsOwn) {
  // Descending, 9 encodes as 7F F6 and -9 as 80 08, so the larger number comes first.
  KeyDefinition key{
      {{1, 1, SegmentType::kText, false}, {2, 2, SegmentType::kInt16, true}}, false, false};
  // First segment ascending, second descending.
  EXPECT_LT(EncodeKey(key, "A" + Le16(9)), EncodeKey(key, "A" + Le16(-9)));
  // The second segments alone would sort the other way here; the first one overrides them.
  EXPECT_LT(EncodeKey(key, "A" + Le16(-9)), EncodeKey(key, "B" + Le16(9)));
}

TEST(Key, ExtractsSegmentsFromTheRecordInKeyOrder) {
  // The key takes its segments in the opposite order to the record: the text at byte 6, then the
  // integer at byte 1.
  KeyDefinition key{
      {{6, 3, SegmentType::kText, false}, {1, 2, SegmentType::kInt16, false}}, false, false};
  std::string record = Le16(-2) + "xxxABCyy";
  EXPECT_EQ(ExtractKey(key, record), "ABC" + Le16(-2));
  // Encoding straight from the record must match extracting first, or a search with a stored key
  // would miss the entry.
  EXPECT_EQ(EncodeRecordKey(key, record), EncodeKey(key, ExtractKey(key, record)));
}

TEST(Key, SequencesOrderDuplicatesAndStayBelowTheUpperBound) {
  const std::string value = "K";
  // An entry of a file written before the file counters: its own 8-byte count, 0 first.
  const std::string earlier = value + std::string("\0\0\0\0\0\0\x12\x34", 8);
  // The older entry counts 0x1234, more than the first new sequences, yet must sort below them
  // because its first byte is 0.
  std::vector<std::string> entries = {earlier};
  for (std::uint64_t sequence :
       {1ULL, 2ULL, 255ULL, 256ULL, 65535ULL, 65536ULL, 1ULL << 56, ~0ULL}) {
    std::string entry = value;
    AppendSequence(entry, sequence);
    EXPECT_LT(entries.back(), entry) << sequence;
    // The largest sequence takes all 9 bytes, 08 and then eight FF, and still stays below the
    // bound at its first byte.
    EXPECT_LT(entry, UpperBound(value)) << sequence;
    EXPECT_GT(entry, value + std::string(1, '\0')) << sequence;
    entries.push_back(entry);
  }
  std::string one = value;
  AppendSequence(one, 1);
  EXPECT_EQ(one, value + std::string("\x01\x01", 2));
  std::string big = value;
  AppendSequence(big, 0x010203);
  EXPECT_EQ(big, value + std::string("\x03\x01\x02\x03", 4));
}

}  // namespace
}  // namespace so::recman
