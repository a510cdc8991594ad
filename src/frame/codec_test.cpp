/*
 * Checks the byte forms and number texts of the record codec, mostly as tables of cases run
 * through a put and its matching get. Several tests write into a record with other bytes around
 * the field and compare the whole of it, so a write outside the field shows as well as a wrong
 * byte. Two tests need no record: DecimalText writes a double out, NumberTextValue reads a text
 * into one.
 */
#include "frame/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace so::frame {
namespace {

// Bytes as written in a record, from a list of byte values.
std::string Bytes(std::initializer_list<int> values) {
  // Appending byte by byte keeps 0x00 bytes, at which a C string would end.
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

struct IntCase {
  std::int32_t value;
  std::string bytes;
};

TEST(CodecIntegers, TwoByteFormIsLowByteFirstTwosComplement) {
  const IntCase cases[] = {
      {0, Bytes({0x00, 0x00})},      {1, Bytes({0x01, 0x00})},      {256, Bytes({0x00, 0x01})},
      {-1, Bytes({0xFF, 0xFF})},     {-2, Bytes({0xFE, 0xFF})},     {32767, Bytes({0xFF, 0x7F})},
      {-32768, Bytes({0x00, 0x80})}, {0x1234, Bytes({0x34, 0x12})},
  };
  for (const IntCase& c : cases) {
    std::string record = "ab..cd";
    PutInt2(record, 3, static_cast<std::int16_t>(c.value));
    // 0x1234 has to appear as 0x34, 0x12; the letters on both sides show that two bytes were
    // written and no more.
    EXPECT_EQ(record, "ab" + c.bytes + "cd") << c.value;
    EXPECT_EQ(GetInt2(record, 3), c.value);
  }
}

TEST(CodecIntegers, FourByteFormIsLowByteFirstTwosComplement) {
  const IntCase cases[] = {
      {1, Bytes({0x01, 0x00, 0x00, 0x00})},
      {-2, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {0x12345678, Bytes({0x78, 0x56, 0x34, 0x12})},
      {2147483647, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {-2147483647 - 1, Bytes({0x00, 0x00, 0x00, 0x80})},
  };
  for (const IntCase& c : cases) {
    std::string record(6, 'x');
    PutInt4(record, 2, c.value);
    EXPECT_EQ(record, "x" + c.bytes + "x") << c.value;
    EXPECT_EQ(GetInt4(record, 2), c.value);
  }
}

TEST(CodecReals, StoredAsLittleEndianIeee754) {
  std::string record(12, ' ');
  PutReal4(record, 1, 1.0f);
  PutReal8(record, 5, -2.5);
  // 1.0f has the bits 0x3F800000, -2.5 the bits 0xC004000000000000; with the low byte first, sign
  // and exponent come last.
  EXPECT_EQ(record.substr(0, 4), Bytes({0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(record.substr(4), Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}));
  EXPECT_EQ(GetReal4(record, 1), 1.0f);
  EXPECT_EQ(GetReal8(record, 5), -2.5);
}

TEST(CodecReals, ValuesComeBackBitForBit) {
  for (double value : {0.1, -1234567.89, 1e300, -0.0, 5e-324}) {
    std::string record(8, '\0');
    PutReal8(record, 1, value);
    // -0.0 compares equal to 0.0, so the value check alone would let a lost sign pass.
    EXPECT_EQ(std::signbit(GetReal8(record, 1)), std::signbit(value));
    EXPECT_EQ(GetReal8(record, 1), value);
  }
  for (float value : {0.1f, -3.25f, 16777216.0f}) {
    std::string record(4, '\0');
    PutReal4(record, 1, value);
    EXPECT_EQ(GetReal4(record, 1), value);
  }
}

TEST(CodecTexts, PutCutsOrPadsWithBlanks) {
  std::string record = "[......]";
  PutText(record, 2, 6, "ABC");
  EXPECT_EQ(record, "[ABC   ]");
  PutText(record, 2, 6, "LONGER THAN SIX");
  EXPECT_EQ(record, "[LONGER]");
  PutText(record, 2, 0, "X");
  EXPECT_EQ(record, "[LONGER]");
  EXPECT_EQ(GetText(record, 2, 3), "LON");
  EXPECT_EQ(GetText("A  ", 1, 3), "A  ");  // trailing blanks kept
  // A text taken from the record itself, overlapping the field it goes into.
  PutText(record, 3, 5, std::string_view(record).substr(1, 5));
  // The source LONGE starts one byte before its target, so PutText needs memmove: a plain forward
  // copy would overwrite bytes it has yet to read.
  EXPECT_EQ(record, "[LLONGE]");
}

// Every form refuses a field that does not lie wholly inside the record and leaves it unchanged.
TEST(CodecBounds, FieldsOutsideTheRecordAreRefused) {
  const std::string original = "0123456789";
  struct Case {
    int position;
    int length;
  };
  // Against 10 bytes: starts below 1, two bytes where one is left, a start just behind the end, a
  // length one too long, a negative length and a far position.
  const Case cases[] = {{0, 2}, {-1, 2}, {10, 2}, {11, 1}, {1, 11}, {3, -1}, {1000000, 4}};
  for (const Case& c : cases) {
    std::string record = original;
    SCOPED_TRACE(testing::Message() << "position " << c.position << " length " << c.length);
    EXPECT_THROW(GetText(record, c.position, c.length), std::out_of_range);
    EXPECT_THROW(PutText(record, c.position, c.length, "XXXXXXXXXXXX"), std::out_of_range);
    EXPECT_THROW(GetNumberText(record, c.position, c.length), std::out_of_range);
    EXPECT_THROW(PutNumberText(record, c.position, c.length, "1"), std::out_of_range);
    if (c.length == 2) {
      EXPECT_THROW(GetInt2(record, c.position), std::out_of_range);
      EXPECT_THROW(PutInt2(record, c.position, 1), std::out_of_range);
    }
    EXPECT_EQ(record, original);
  }
  std::string record = original;
  EXPECT_THROW(GetInt4(record, 8), std::out_of_range);
  EXPECT_THROW(PutInt4(record, 8, 1), std::out_of_range);
  EXPECT_THROW(GetReal4(record, 8), std::out_of_range);
  EXPECT_THROW(PutReal4(record, 8, 1), std::out_of_range);
  EXPECT_THROW(GetReal8(record, 4), std::out_of_range);
  EXPECT_THROW(PutReal8(record, 4, 1), std::out_of_range);
  EXPECT_EQ(record, original);
  // The last field that fits is accepted.
  EXPECT_NO_THROW(PutReal8(record, 3, 1));
  EXPECT_NO_THROW(GetInt2(record, 9));
  // An empty field just behind the last byte is accepted: offset 10 plus length 0 does not exceed
  // 10, whereas length 1 there was refused above.
  EXPECT_NO_THROW(GetText(record, 11, 0));
}

TEST(DecimalText, RunTimeForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Up to 16 digits are written out, zeros behind the point included: 1e-16 needs 15 zeros and a 1
  // and stays plain, 1e-17 would need 17 and takes the D form. In the same way 1e15 has 16 digits
  // and 1e16 has 17.
  const Case cases[] = {
      {0, " 0"},
      {3, " 3"},
      {-7, "-7"},
      {2.5, " 2.5"},
      {-0.25, "-.25"},
      {0.1, " .1"},
      {100, " 100"},
      {1234.505001, " 1234.505001"},
      {1.0 / 3, " .3333333333333333"},
      {-2.0 / 3, "-.6666666666666666"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {-12345678901234567.0, "-1.234567890123457D+16"},
      {1e100, " 1D+100"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {-1.5e-20, "-1.5D-20"},
      {1.0 / 3 / 100000, " 3.333333333333333D-06"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
  // However the values follow one another - asked again, among hundreds of others, and -0
  // beside 0 - each keeps its own text.
  for (int round = 0; round < 3; ++round) {
    // DecimalText keeps 64 texts, so 500 values push one another out, and a kept text may come
    // back only when the bits match. -0.0 differs from 0 in its bits and is computed separately,
    // with the same result.
    for (int n = 1; n <= 500; ++n) ASSERT_EQ(DecimalText(-n), "-" + std::to_string(n));
    for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
    EXPECT_EQ(DecimalText(-0.0), " 0");
  }
}

TEST(NumberTextValue, OrdinaryTextToNumberConversion) {
  struct Case {
    const char* text;
    double value;
  };
  // A sign must touch its digits, so "- 5" gives 0; an exponent letter without digits is dropped,
  // so "2E+" gives 2; "1e999" gives 0, not infinity.
  const Case cases[] = {
      {"", 0},       {"       ", 0},   {"12.5", 12.5},   {"12.5   ", 12.5}, {"   -3", -3},
      {"+4", 4},     {".25", 0.25},    {"-.25", -0.25},  {"5.", 5},         {"1.5 2", 1.5},
      {"12abc", 12}, {"abc", 0},       {"-", 0},         {".", 0},          {"- 5", 0},
      {"1E3", 1000}, {"2.5D-1", 0.25}, {" 1D+16", 1e16}, {"2E", 2},         {"2E+", 2},
      {"1e999", 0},  {"007", 7},       {"3-4", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberTextValue(c.text), c.value) << '"' << c.text << '"';
  // The equality above cannot tell -0 from 0; zero is returned before the sign is applied.
  EXPECT_FALSE(std::signbit(NumberTextValue("-0")));
}

TEST(CodecNumberText, WrittenLeftAlignedAndReadBack) {
  std::string record = "|.......|";
  EXPECT_TRUE(PutNumberText(record, 2, 7, " 12.5"));
  EXPECT_EQ(record, "|12.5   |");
  EXPECT_EQ(GetNumberText(record, 2, 7), 12.5);
  EXPECT_TRUE(PutNumberText(record, 2, 7, "-3"));
  EXPECT_EQ(record, "|-3     |");
  EXPECT_EQ(GetNumberText(record, 2, 7), -3);
  PutText(record, 2, 7, "");
  EXPECT_EQ(GetNumberText(record, 2, 7), 0);  // a blank field reads 0
}

TEST(CodecNumberText, CuttingDecimalsFitsCuttingDigitsDoesNot) {
  std::string record(5, '.');
  // The place of the point decides: in 123.4567 three digits stand before it, so only decimals are
  // lost. 12345.6 just fits with its point cut off, while 123456 has no point and counts six
  // digits against five.
  EXPECT_TRUE(PutNumberText(record, 1, 5, " 123.4567"));
  EXPECT_EQ(record, "123.4");
  EXPECT_TRUE(PutNumberText(record, 1, 5, "12345.6"));
  EXPECT_EQ(record, "12345");
  EXPECT_FALSE(PutNumberText(record, 1, 5, " 123456"));
  EXPECT_EQ(record, "12345");
  // The sign takes a place too: six characters for a field of five.
  EXPECT_FALSE(PutNumberText(record, 1, 5, "-12345"));
}

}  // namespace
}  // namespace so::frame
