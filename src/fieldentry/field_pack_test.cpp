/*
 * Checks how a screen's field values get into a packed record and back, and how screen and key
 * texts are read. The pack tests build small screen tables, fill FieldValues, pack into a string
 * of a chosen length and look at the bytes directly or through the unpack. Fields and record
 * positions count from 1, substr on the record from 0. The last tests cover texts alone: the
 * buffer split into values, the range check and the zero filling of keys.
 */
#include "fieldentry/field_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/codec.h"
#include "lib/key_text.h"

namespace so::fieldentry {
namespace {

// One field of the given type and length per screen, field 1, buffer from position 1.
lib::ScreenFieldTables OneField(int type, int length) {
  lib::ScreenFieldTables screen(1);
  screen.lastField = 1;
  screen.firstField = 1;
  screen.fields[1].fieldType = type;
  screen.fields[1].fieldLength = length;
  screen.fields[1].bufferOffset = 1;
  screen.bufferLength = length;
  return screen;
}

// Types 1, 2 and 4 take their input from number, types 3 and 5 from text; the other member is a
// filler. In a refused case numberBack and textBack are not looked at.
struct PackCase {
  const char* name;
  int type;
  int length;  // field length
  double number;
  const char* text;
  bool refused;
  double numberBack;  // read back from the record
  const char* textBack;
};

TEST(PackRecordFields, EachTypeInItsRecordFormAndBack) {
  // Cut to a float, a third is 0.33333331..., and plain widening would give just that back. The
  // case asks for 0.3333333, so the unpack has to return the float's short decimal digits.
  const double third = 1.0 / 3.0;
  // The integer range applies to the rounded value: 32767.4 becomes 32767 and fits, 32767.5 would
  // be 32768 and is refused.
  const PackCase cases[] = {
      {"integer", 1, 6, 1234, "", false, 1234, ""},
      {"integer rounded half away", 1, 6, -2.5, "", false, -3, ""},
      {"integer at the top", 1, 6, 32767.4, "", false, 32767, ""},
      {"integer at the bottom", 1, 6, -32768, "", false, -32768, ""},
      {"integer above the range", 1, 6, 32767.5, "", true, 0, ""},
      {"integer below the range", 1, 6, -32768.6, "", true, 0, ""},
      {"single keeps its own digits", 2, 9, third, "", false, 0.3333333, ""},
      {"single beyond its range", 2, 9, 1e39, "", true, 0, ""},
      {"double exactly", 4, 11, 123456.789, "", false, 123456.789, ""},
      {"double that is no number", 4, 11, std::nan(""), "", true, 0, ""},
      {"text padded", 3, 5, 0, "ABC", false, 0, "ABC  "},
      {"text cut", 3, 2, 0, "ABC", false, 0, "AB"},
      {"date part", 5, 2, 0, "12", false, 0, "12"},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lib::ScreenFieldTables screen = OneField(c.type, c.length);
    FieldValues values(1);
    values.number[1] = c.number;
    values.text[1] = c.text;
    // A text takes its field length in bytes, a number twice its type number whatever the screen
    // length: types 1, 2 and 4 give 2, 4 and 8.
    const int width = c.type == 3 || c.type == 5 ? c.length : 2 * c.type;
    std::string record(static_cast<std::size_t>(width), 'x');
    const int refused = PackRecordFields(screen, 1, values, record);
    if (c.refused) {
      EXPECT_EQ(refused, 1);
      EXPECT_EQ(record, std::string(static_cast<std::size_t>(width), 'x'));  // left as it was
      continue;
    }
    ASSERT_EQ(refused, 0);
    FieldValues back(1);
    UnpackRecordFields(screen, 1, record, back);
    if (c.type == 3 || c.type == 5) {
      EXPECT_EQ(back.text[1], c.textBack);
    } else {
      EXPECT_DOUBLE_EQ(back.number[1], c.numberBack);
    }
  }
}

TEST(PackRecordFields, ASingleIsCutNotRoundedToItsPrecision) {
  const lib::ScreenFieldTables screen = OneField(2, 9);
  FieldValues values(1);
  values.number[1] = 2.0 / 3.0;  // rounding would give the float above, cutting the one below
  std::string record(4, ' ');
  ASSERT_EQ(PackRecordFields(screen, 1, values, record), 0);
  const float stored = frame::GetReal4(record, 1);
  // The two bounds pin a single float: stored is not above 2/3, but the next float up is. That is
  // about 0.66666663, where rounding would store about 0.66666669.
  EXPECT_LE(static_cast<double>(stored), 2.0 / 3.0);
  EXPECT_GT(static_cast<double>(std::nextafter(stored, 1.0f)), 2.0 / 3.0);
}

// Fields of every type one after the other: 1 integer, 2 text (3), 3 account (type 6),
// 4 double, 5 date part (2), 6 single.
lib::ScreenFieldTables MixedScreen() {
  lib::ScreenFieldTables screen(6);
  // Element 0 is a filler, so that f indexes arrays and screen tables alike. The lengths are
  // screen widths and give the buffer offsets 1, 6, 9, 13, 22 and 24, 30 characters in total.
  const int types[] = {0, 1, 3, 6, 4, 5, 2};
  const int lengths[] = {0, 5, 3, 4, 9, 2, 7};
  int offset = 1;
  for (int f = 1; f <= 6; ++f) {
    screen.fields[f].fieldType = types[f];
    screen.fields[f].fieldLength = lengths[f];
    screen.fields[f].bufferOffset = offset;
    offset += lengths[f];
  }
  screen.lastField = 6;
  screen.firstField = 1;
  screen.bufferLength = offset - 1;
  return screen;
}

TEST(PackRecordFields, FieldsFollowEachOtherByTheirRecordWidths) {
  const lib::ScreenFieldTables screen = MixedScreen();
  FieldValues values(6);
  values.number[1] = 7;
  values.text[2] = "ABC";
  values.number[3] = 99;  // type 6: not stored
  values.number[4] = 2.5;
  values.text[5] = "31";
  values.number[6] = 0.5;
  // 2 + 3 + 12 + 8 + 2 + 4 bytes.
  std::string record(31, 'x');
  ASSERT_EQ(PackRecordFields(screen, 1, values, record), 0);
  // In the record the fields start at 1, 3, 6, 18, 26 and 28, unlike their buffer offsets. The
  // unstored type 6 still takes 2 * 6 = 12 bytes; without them the fields behind it would shift.
  EXPECT_EQ(frame::GetInt2(record, 1), 7);
  EXPECT_EQ(record.substr(2, 3), "ABC");
  EXPECT_EQ(record.substr(5, 12), std::string(12, ' '));  // passed over, and blank
  EXPECT_EQ(frame::GetReal8(record, 18), 2.5);
  EXPECT_EQ(record.substr(25, 2), "31");
  EXPECT_EQ(frame::GetReal4(record, 28), 0.5f);

  FieldValues back(6);
  back.number[3] = 42;  // a type-6 value is not touched by the unpack
  UnpackRecordFields(screen, 1, record, back);
  EXPECT_EQ(back.number[1], 7);
  EXPECT_EQ(back.text[2], "ABC");
  EXPECT_EQ(back.number[3], 42);
  EXPECT_EQ(back.number[4], 2.5);
  EXPECT_EQ(back.text[5], "31");
  EXPECT_EQ(back.number[6], 0.5);
}

TEST(PackRecordFields, NeverLeavesOldContentAndSkipsFieldsBeyondTheRecord) {
  const lib::ScreenFieldTables screen = MixedScreen();
  FieldValues values(6);
  values.number[1] = 1;
  values.text[2] = "A";
  values.number[4] = 3;
  values.text[5] = "12";
  values.number[6] = 4;
  // Room for fields 1 to 4 only (2 + 3 + 12 + 8) and a part of field 5.
  std::string record(26, 'x');
  // The result is still 0: a field without room is left out, not refused. Field 5 would need bytes
  // 26 and 27.
  ASSERT_EQ(PackRecordFields(screen, 1, values, record), 0);
  EXPECT_EQ(record.size(), 26u);
  EXPECT_EQ(record.substr(2, 3), "A  ");
  EXPECT_EQ(record.substr(25), " ");  // field 5 does not fit: not stored, and no old byte left
}

TEST(ValuesFromBuffer, TextsAsTheyStandNumbersAsTheirTextReads) {
  const lib::ScreenFieldTables screen = MixedScreen();
  const std::string buffer = std::string("12A  ") + "AB " + "1234" + " -3.5E1  " + "07" + "x      ";
  FieldValues values(6);
  ValuesFromBuffer(screen, buffer, values);
  EXPECT_EQ(values.number[1], 12);  // "12A": reading stops at the letter
  EXPECT_EQ(values.text[2], "AB ");
  EXPECT_EQ(values.number[3], 1234);
  EXPECT_EQ(values.number[4], -35);
  EXPECT_EQ(values.text[5], "07");
  EXPECT_EQ(values.number[6], 0);  // nothing readable
}

TEST(NumericTextAcceptable, RefusesWhatTheFieldsFormCannotHold) {
  struct Case {
    int type;
    const char* text;
    bool acceptable;
  };
  // Apart from the asterisks the range decides, not the spelling: blanks pass, and so do digits
  // with a letter behind them. A single ends near 3.4E38, so 1E38 passes and 1E39 does not.
  const Case cases[] = {
      {1, "32767 ", true},     {1, "32768 ", false},
      {1, "-32768", true},     {1, "-40000", false},
      {1, "      ", true},     {1, "12A   ", true},
      {2, "1E39     ", false}, {2, "1E38     ", true},
      {4, "*********", false},  // the overflow marks of a number that did not fit
      {4, "1E300    ", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericTextAcceptable(c.type, c.text), c.acceptable)
        << c.type << " '" << c.text << "'";
  }
}

TEST(KeyBufferPrepare, WholeNumbersGetLeadingZerosOtherTextsStay) {
  struct Case {
    const char* text;
    const char* prepared;
  };
  // The length stays the same: the digits move to the right end and zeros fill the front. A sign,
  // a point or a blank between digits leaves the text as it was, trailing blanks included.
  const Case cases[] = {
      {"12   ", "00012"}, {"  12 ", "00012"}, {"00042", "00042"},
      {"     ", "00000"}, {"ABC  ", "ABC  "}, {"1 2  ", "1 2  "},
      {"-5   ", "-5   "}, {"1.5  ", "1.5  "}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lib::KeyBufferPrepare(c.text), c.prepared) << c.text;
  EXPECT_TRUE(lib::IsAllZeros("000"));
  EXPECT_FALSE(lib::IsAllZeros("010"));
  EXPECT_FALSE(lib::IsAllZeros(""));
}

}  // namespace
}  // namespace so::fieldentry
