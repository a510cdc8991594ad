/*
 * Tests the check that finds unsound field lists, and then the reading and writing of fields in a
 * fixed-length record held in a string. The check runs over a table of small layouts with the
 * problems expected of them. The access tests mostly share one sound layout, kSample, start from
 * its blank record, write a field, read it back and compare the bytes around it. Positions count
 * from 1, so a field's first byte has the string index position - 1.
 */
#include "frame/record_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace so::frame {
namespace {

using ::testing::HasSubstr;

struct LayoutCase {
  const char* what;
  int recordLength;
  std::vector<FieldSpec> fields;
  std::vector<const char*> problems;  // a part of each expected problem, in order; none: sound
};

TEST(RecordLayoutCheck, FindsFieldsOutsideOverlappingOrOfTheWrongLength) {
  const LayoutCase cases[] = {
      {"fields end to end, a filler gap",
       10,
       {{"A", 1, 2, FieldForm::kInt2},
        {"B", 3, 3, FieldForm::kText},
        {"C", 9, 2, FieldForm::kText}},
       {}},
      {"listed out of position order",
       8,
       {{"B", 5, 4, FieldForm::kReal4}, {"A", 1, 4, FieldForm::kText}},
       {}},
      {"last byte past the end",
       10,
       {{"A", 6, 6, FieldForm::kDate}},
       {"lies outside the record of 10"}},
      {"position 0", 10, {{"A", 0, 2, FieldForm::kText}}, {"lies outside"}},
      {"sharing one byte",
       10,
       {{"A", 1, 4, FieldForm::kText}, {"B", 4, 2, FieldForm::kText}},
       {"B (4-5) overlaps A (1-4)"}},
      {"a short field inside a long one, after another inside it",
       20,
       {{"Long", 1, 10, FieldForm::kText},
        {"First", 2, 2, FieldForm::kText},
        {"Second", 6, 2, FieldForm::kText}},
       {"First (2-3) overlaps Long (1-10)", "Second (6-7) overlaps Long (1-10)"}},
      {"int2 four bytes long", 10, {{"A", 1, 4, FieldForm::kInt2}}, {"must be 2 bytes"}},
      {"real8 four bytes long", 10, {{"A", 1, 4, FieldForm::kReal8}}, {"must be 8 bytes"}},
      {"date of eight characters", 10, {{"A", 1, 8, FieldForm::kDate}}, {"must be 6 bytes"}},
      {"zero length", 10, {{"A", 3, 0, FieldForm::kText}}, {"has no length"}},
      {"name used twice",
       10,
       {{"A", 1, 1, FieldForm::kText}, {"A", 2, 1, FieldForm::kText}},
       {"used twice"}},
  };
  for (const LayoutCase& c : cases) {
    const RecordLayout layout{"Test", c.recordLength, c.fields};
    const std::vector<std::string> problems = LayoutProblems(layout);
    // This must be an ASSERT: the loop below indexes c.problems by the size of problems, so
    // differing counts could read past its end. A failure here ends the test, and the cases after
    // it do not run.
    ASSERT_EQ(problems.size(), c.problems.size()) << c.what;
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_THAT(problems[i], HasSubstr(c.problems[i])) << c.what;
    }
    // CheckLayout has to agree with LayoutProblems: it throws exactly for the layouts that have a
    // problem listed.
    if (c.problems.empty()) {
      EXPECT_NO_THROW(CheckLayout(layout)) << c.what;
    } else {
      EXPECT_THROW(CheckLayout(layout), std::logic_error) << c.what;
    }
  }
}

// The fields adjoin without gaps: 1-5, 6-7, 8-11, 12-15, 16-23, 24-32 and 33-38. With a record of
// 40 this leaves 39-40 as filler. The block test picks fields by index, so a new entry belongs at
// the end.
constexpr FieldSpec kSampleFields[] = {
    {"Code", 1, 5, FieldForm::kText},     {"Count", 6, 2, FieldForm::kInt2},
    {"Total", 8, 4, FieldForm::kInt4},    {"Rate", 12, 4, FieldForm::kReal4},
    {"Amount", 16, 8, FieldForm::kReal8}, {"Price", 24, 9, FieldForm::kNumberText},
    {"Date", 33, 6, FieldForm::kDate},
};
constexpr RecordLayout kSample{"Sample", 40, kSampleFields};

TEST(RecordLayoutAccess, FieldsByNameAndTheBlankRecord) {
  CheckLayout(kSample);
  EXPECT_EQ(kSample.Field("Price").position, 24);
  EXPECT_THROW(kSample.Field("Missing"), std::out_of_range);
  EXPECT_EQ(kSample.BlankRecord(), std::string(40, ' '));
}

TEST(RecordLayoutAccess, ABlockCoversItsFieldsAndTheFillerBetween) {
  // Count (6-7) to Rate (12-15): positions 6-15, ten bytes, the Total between them included.
  constexpr FieldSpec kBlock = FieldBlock("Block", kSampleFields[1], kSampleFields[3]);
  EXPECT_EQ(kBlock.position, 6);
  EXPECT_EQ(kBlock.length, 10);
  EXPECT_EQ(kBlock.form, FieldForm::kText);
  // One field alone is a block of its own positions.
  EXPECT_EQ(FieldBlock("Code", kSampleFields[0], kSampleFields[0]).End(), 5);

  // The number 7 in a four-byte integer includes zero bytes. The copy therefore succeeds only if
  // GetText and PutText go by the block's length and do not stop at a zero byte.
  std::string record = kSample.BlankRecord();
  PutNumber(record, kSample.Field("Total"), 7);
  std::string copy = kSample.BlankRecord();
  PutText(copy, kBlock, GetText(record, kBlock));
  EXPECT_EQ(GetNumber(copy, kSample.Field("Total")), 7) << "the block carries its binary fields";
  EXPECT_EQ(copy, record);
}

TEST(RecordLayoutAccess, EveryFormRoundTripsInItsOwnBytesOnly) {
  struct NumberCase {
    const char* field;
    double value;
  };
  // The values come back exactly, so EXPECT_EQ on doubles is enough: 0.5 loses nothing in a
  // four-byte real, and -12.75 fits the nine characters of Price. Count and Total are tried at the
  // limits of their ranges.
  const NumberCase numbers[] = {
      {"Count", -32768}, {"Count", 32767},        {"Total", -2147483648.0},
      {"Rate", 0.5},     {"Amount", 1234567.891}, {"Price", -12.75},
      {"Price", 0},
  };
  for (const NumberCase& c : numbers) {
    const FieldSpec& field = kSample.Field(c.field);
    std::string record = kSample.BlankRecord();
    PutNumber(record, field, c.value);
    EXPECT_EQ(GetNumber(record, field), c.value) << c.field;
    // Blanking the field's own bytes must give the blank record again. For Price, at position 24
    // with length 9, that replaces nine bytes from index 23; anything left over was written
    // outside the field.
    std::string others = record;
    others.replace(static_cast<std::size_t>(field.position - 1),
                   static_cast<std::size_t>(field.length), static_cast<std::size_t>(field.length),
                   ' ');
    EXPECT_EQ(others, kSample.BlankRecord()) << c.field << " wrote outside its bytes";
  }
  std::string record = kSample.BlankRecord();
  PutText(record, kSample.Field("Code"), "AB");
  PutText(record, kSample.Field("Date"), "123199");
  // A number text field also takes plain text, and GetNumber then reads it as 1.5 despite the
  // blanks that fill the field.
  PutText(record, kSample.Field("Price"), "1.5");
  EXPECT_EQ(GetText(record, kSample.Field("Code")), "AB   ");
  EXPECT_EQ(GetText(record, kSample.Field("Date")), "123199");
  EXPECT_EQ(GetNumber(record, kSample.Field("Price")), 1.5);
}

// The two signs together pin the rule down: rounding half to even would give 2 and -2, and
// rounding half up would give -2 for -2.5.
TEST(RecordLayoutAccess, IntegersRoundHalfAwayFromZero) {
  std::string record = kSample.BlankRecord();
  PutNumber(record, kSample.Field("Count"), 2.5);
  EXPECT_EQ(GetNumber(record, kSample.Field("Count")), 3);
  PutNumber(record, kSample.Field("Count"), -2.5);
  EXPECT_EQ(GetNumber(record, kSample.Field("Count")), -3);
}

// Decimals give way before whole digits do: 12345.678 in seven places keeps one decimal, while the
// sign of -12345.678 takes the place of the last one. A whole part too long after rounding is
// refused: 99999.5 in five places would become 100000.
TEST(RecordLayoutAccess, NumberTextRoundsDecimalsUntilTheNumberFits) {
  struct Case {
    double value;
    int length;
    const char* text;  // nullptr: refused, the field keeps its bytes
  };
  const Case cases[] = {
      {12.5, 7, "12.5   "},    {-3, 4, "-3  "},           {1.0 / 3, 7, ".333333"},
      {2.0 / 3, 7, ".666667"}, {12345.678, 7, "12345.7"}, {-12345.678, 7, "-12346 "},
      {9999999, 7, "9999999"}, {1e-20, 5, "0    "},       {99999.5, 5, nullptr},
      {12345678, 7, nullptr},  {1e300, 11, nullptr},
  };
  for (const Case& c : cases) {
    const FieldSpec field{"N", 1, c.length, FieldForm::kNumberText};
    // The fill of "x" shows that a written number also blanks the rest of its field, and that a
    // refused one touches nothing.
    std::string record(static_cast<std::size_t>(c.length), 'x');
    if (c.text == nullptr) {
      EXPECT_THROW(PutNumber(record, field, c.value), std::out_of_range) << c.value;
      EXPECT_EQ(record, std::string(static_cast<std::size_t>(c.length), 'x'));
    } else {
      PutNumber(record, field, c.value);
      EXPECT_EQ(record, c.text) << c.value;
    }
  }
}

TEST(RecordLayoutAccess, RefusedValuesLeaveTheRecordUnchanged) {
  struct Case {
    const char* field;
    double value;
  };
  // Each value lies just or far outside its field. -32768.5 rounds to -32769, one below the
  // two-byte range, and -999999999 needs ten characters with its sign where Price has nine.
  const Case cases[] = {
      {"Count", 32768}, {"Count", -32768.5}, {"Total", 3e9},
      {"Rate", 1e39},   {"Price", 1e9},      {"Price", -999999999},
  };
  for (const Case& c : cases) {
    std::string record = kSample.BlankRecord();
    EXPECT_THROW(PutNumber(record, kSample.Field(c.field), c.value), std::out_of_range)
        << c.field << " " << c.value;
    EXPECT_EQ(record, kSample.BlankRecord()) << c.field;
  }
  std::string record = kSample.BlankRecord();
  // NaN and infinity are refused as invalid arguments, a different exception from the one for
  // numbers that are merely too large.
  EXPECT_THROW(PutNumber(record, kSample.Field("Amount"), std::nan("")), std::invalid_argument);
  EXPECT_THROW(PutNumber(record, kSample.Field("Price"), 1.0 / 0.0), std::invalid_argument);
  EXPECT_EQ(record, kSample.BlankRecord());
}

TEST(RecordLayoutAccess, AFieldOfTheWrongFormOrOutsideTheRecordIsRefused) {
  std::string record = kSample.BlankRecord();
  EXPECT_THROW(GetText(record, kSample.Field("Count")), std::invalid_argument);
  EXPECT_THROW(PutText(record, kSample.Field("Amount"), "x"), std::invalid_argument);
  EXPECT_THROW(GetNumber(record, kSample.Field("Code")), std::invalid_argument);
  EXPECT_THROW(PutNumber(record, kSample.Field("Date"), 1), std::invalid_argument);
  // Twenty bytes give two cases: Amount (16-23) begins inside the record and ends past it, and
  // Price (24-32) lies wholly beyond it.
  std::string shortRecord(20, ' ');
  EXPECT_THROW(GetNumber(shortRecord, kSample.Field("Amount")), std::out_of_range);
  EXPECT_THROW(PutNumber(shortRecord, kSample.Field("Price"), 1), std::out_of_range);
  EXPECT_EQ(shortRecord, std::string(20, ' '));
  EXPECT_EQ(record, kSample.BlankRecord());
}

}  // namespace
}  // namespace so::frame
