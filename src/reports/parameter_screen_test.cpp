// The parameter screen's field table for each report and sort choice, and the rules of its
// fields: range keys, their order, the date and kind checks, and stored sets.
#include "reports/parameter_screen.h"

#include <gtest/gtest.h>

#include "records/order_files.h"

namespace so::reports {
namespace {

using lib::ScreenFieldTables;

// The report's table shaped for a choice, with the report adjustments, as a cycle makes it.
struct Shaped {
  // Shaping can raise the last field after the read, by two for each date bound split (report 3
  // goes from 14 to 18), so the table is made with kMaxParameterField and not with the count of
  // one report's definition.
  ScreenFieldTables screen{kMaxParameterField};
  ReportCommon values;
};
// Reads the unshaped table, applies the choice, then makes the report's own adjustments. The order
// matters: the read supplies the range fields that the choice relabels and resizes, and the
// adjustment for report 1 takes the last two fields of the table as it then stands. Choices count
// from 1 and the vector from 0, hence the minus one; a choice outside the list makes at() throw
// and ends the test.
Shaped Shape(int report, int choice) {
  Shaped s;
  ReadParameterFields(report, s.screen);
  const std::vector<SortChoice> choices = ReadSortChoices(report);
  ApplySortChoice(report, choice, choices.at(static_cast<std::size_t>(choice - 1)), s.values,
                  s.screen);
  AdjustForReport(report, choice, s.screen);
  return s;
}

TEST(ReportDefinitions, ReportTableAndSortChoices) {
  EXPECT_EQ(SelectReport(1).program, "SOTAGS");
  EXPECT_EQ(SelectReport(2).title, "INVENTORY COMMITMENT REPORT");
  EXPECT_EQ(SelectReport(2).dataFileNo, 0);
  EXPECT_EQ(SelectReport(3).program, "SOREGIST");
  EXPECT_EQ(SelectReport(3).dataFileNo, 16);
  EXPECT_EQ(SelectReport(4).program, "SOFORMS");
  EXPECT_EQ(SelectReport(4).pitchLetter, "S");
  EXPECT_EQ(SelectReport(7).number, 1);  // any other number is report 1
  EXPECT_EQ(SelectReport(0).title, "SHIPPING LABELS");

  EXPECT_EQ(ReadSortChoices(1).size(), 6u);
  EXPECT_EQ(ReadSortChoices(2).size(), 6u);
  EXPECT_EQ(ReadSortChoices(3).size(), 7u);
  ASSERT_EQ(ReadSortChoices(4).size(), 1u);
  // Index 5 is choice 6. Its type 7 is kSortTypeUnkeyedText, and the same type comes back as the
  // field type of report 1's P.O. bounds further down.
  const SortChoice po = ReadSortChoices(3)[5];
  EXPECT_EQ(po.name, "CUST P.O. ");
  EXPECT_EQ(po.keyNumber, -7);
  EXPECT_EQ(po.position, 417);
  EXPECT_EQ(po.length, 15);
  EXPECT_EQ(po.type, 7);
  EXPECT_EQ(kReportActionWords[9], " Output ");
  // The blanks around an action word belong to it, so " Prior " takes seven columns and the next
  // word starts at 61 + 7 = 68. A change to one word moves the columns of those behind it.
  EXPECT_EQ(kReportActionColumns[9], 68);  // right after " Prior " at 61
}

TEST(ParameterScreen, ReadAsDefinedBeforeAChoiceShapesIt) {
  ScreenFieldTables screen(kMaxParameterField);
  ReadParameterFields(3, screen);
  EXPECT_EQ(screen.lastField, 14);
  EXPECT_EQ(screen.groupCount, 5);
  EXPECT_EQ(screen.groupRowExtra, 1);
  EXPECT_EQ(screen.firstField, 2);
  EXPECT_EQ(screen.fields[1].fieldLabel,
            " Add  Change  Delete  Inquire  First  Last  Next  Prior  Output ");
  // Buffer positions count from 1 and the first parameter field starts at 2, so a field at
  // position p is found at index p - 1 of the buffer string.
  EXPECT_EQ(screen.fields[2].bufferOffset, 2);
  // The entry column is the label's column, plus the label's length, plus 3: here a label of 11
  // characters at column 3 gives 17.
  EXPECT_EQ(screen.fields[2].entryColumn, 3 + 11 + 3);
  EXPECT_EQ(screen.fields[4].fieldKeyNumber, 1);  // RPT TITLE is a key as DESCRIPTION is
  EXPECT_EQ(screen.fields[11].fieldKind, kKindLocation);
}

// Report 3 by ORDER DATE: both level-1 bounds become month, day and year, and every field behind
// them moves on; each stored value still sits where the buffer puts it.
TEST(ParameterScreen, ADateSequenceSplitsBothBoundsAndRenumbersTheFieldsBehind) {
  // Unshaped, report 3 ends at field 14 and has its location key at 11. Two split bounds add two
  // fields each, so these become 18 and 15.
  Shaped s = Shape(3, 3);
  const ScreenFieldTables& t = s.screen;
  EXPECT_EQ(s.values.SortKeyNo[1], -4);
  EXPECT_EQ(s.values.SortOffset[1], 375);
  EXPECT_EQ(s.values.SortType[1], 5);
  ASSERT_EQ(t.lastField, 18);

  struct Row {
    int field;
    const char* label;
    int length, kind, buffer, entryColumn;
  };
  // Each buffer position is the previous one plus the previous length: the title at 29 is 30 long,
  // so the first month is at 59, and the six date parts of two characters bring the first Y/N
  // field to 71. The 20-character date label puts the month at column 3 + 20 + 3 = 26, with day
  // and year at 29 and 32.
  const Row rows[] = {
      {4, "RPT TITLE  ", 30, -1, 29, 17},
      {5, "BEGINNING ORDER DATE", 2, kKindDateMonth, 59, 26},
      {6, "", 2, kKindBeginLevel1, 61, 29},
      {7, "", 2, kKindBeginLevel1, 63, 32},
      {8, "ENDING    ORDER DATE", 2, kKindDateMonth, 65, 26},
      {9, "", 2, kKindEndLevel1, 67, 29},
      {10, "", 2, kKindEndLevel1, 69, 32},
      {11, "PRINT RECURRING ONLY    (Y/N)", 1, kKindYesNo, 71, 35},
      {15, "PRINT FOR WHICH LOCATION KEY ", 5, kKindLocation, 75, 35},
      {16, "PRINT WHICH ORDERS (B/N/Q/C/S)", 5, -1, 80, 75},
      {18, "PRINT SELECTED ORDERS ONLY (Y/N)", 1, kKindYesNo, 88, 77},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    const lib::ScreenField& f = t.fields[row.field];
    EXPECT_EQ(f.fieldLabel, row.label);
    EXPECT_EQ(f.fieldLength, row.length);
    EXPECT_EQ(f.fieldKind, row.kind);
    EXPECT_EQ(f.bufferOffset, row.buffer);
    EXPECT_EQ(f.entryColumn, row.entryColumn);
    // The parts of a date are edited as text, type 3, although the sort type of the level stays 5.
    // Code that needs to know whether a bound is a date can't tell it from the field type.
    EXPECT_EQ(f.fieldType, 3);
  }
  EXPECT_EQ(t.fields[6].fieldRow, 13);
  EXPECT_EQ(t.fields[9].fieldRow, 14);
  // The last field is one character long at position 88, so the buffer ends there too.
  EXPECT_EQ(t.bufferLength, 88);
  // Groups: 2-4, the range 5-10, the four Y/N and the location 11-15, 16, 17-18.
  ASSERT_EQ(t.groups.size(), 5u);
  // The groups are indexed from 0 while the fields are numbered from 1. The range group grew from
  // two fields to six, and the groups behind it moved by four.
  EXPECT_EQ(t.groups[1].first, 5);
  EXPECT_EQ(t.groups[1].last, 10);
  EXPECT_EQ(t.groups[2].first, 11);
  EXPECT_EQ(t.groups[2].last, 15);
  EXPECT_EQ(t.groups[4].first, 17);
  EXPECT_EQ(t.groups[4].last, 18);

  EXPECT_EQ(FindLegendAnchors(3, t).location, 15);
  EXPECT_EQ(BoundField(t, 1), 5);
  EXPECT_EQ(BoundLastField(t, 2), 10);
  EXPECT_EQ(BoundKind(t, 7), 1);
  // Field 8 is the month part and carries kind 8 itself, so its range kind has to come from the
  // day and year parts behind it, which keep kind 2.
  EXPECT_EQ(BoundKind(t, 8), 2);
  EXPECT_EQ(BoundKind(t, 11), 0);
  EXPECT_EQ(SplitMonthOf(t, 10), 8);
  // Field 11 directly follows a year part but belongs to no bound, so both lookups must stop at
  // the third part and give 0.
  EXPECT_EQ(SplitMonthOf(t, 11), 0);
}

TEST(ParameterScreen, RangeFieldsFollowEachReportsChoices) {
  struct Case {
    int report, choice;
    int lastField, groups;
    int beginField;  // the first field of the level-1 beginning bound
    const char* beginLabel;
    int beginLength, beginType;
    int level2Field;  // 0: the screen has no level-2 range
    const char* level2Label;
    int level2Length;
    LegendAnchors anchors;
  };
  // The counts follow from the table as read. Report 1 has 16 fields: a sequence of one level
  // drops two and leaves 14, while a date choice splits two bounds and gives 20, moving the
  // level-2 range from 15 to 19. In report 2 the date is on level 2, so the level-1 bound stays at
  // field 4 and only what lies behind the range moves, the location key from 8 to 12. A split
  // bound shows length 2 and type 3, those of its month part.
  const Case cases[] = {
      // Report 1, one level: the level-2 range is left out.
      {1, 1, 14, 5, 4, "BEGINNING ORDER NO. ", 5, 3, 0, "", 0, {0, 8, 9}},
      {1, 2, 14, 5, 4, "BEGINNING CUSTOMER KEY", 5, 3, 0, "", 0, {0, 8, 9}},
      {1, 6, 14, 5, 4, "BEGINNING CUSTOMER P.O. ", 15, 7, 0, "", 0, {0, 8, 9}},
      // Report 1 by a date: both ranges, the level-1 bounds split.
      {1, 3, 20, 6, 4, "BEGINNING ORDER DATE", 2, 3, 19, "BEGINNING ORDER NO.", 5, {0, 12, 13}},
      {1, 5, 20, 6, 4, "BEGINNING CANCEL DATE", 2, 3, 19, "BEGINNING ORDER NO.", 5, {0, 12, 13}},
      // Report 2: the level-2 bounds split for the date choices.
      {2, 1, 9, 5, 4, "BEGINNING ITEM KEY", 18, 3, 6, "BEGINNING ORDER NO.", 5, {8, 0, 0}},
      {2, 2, 13, 5, 4, "BEGINNING ITEM KEY", 18, 3, 6, "BEGINNING REQ DATE ", 2, {12, 0, 0}},
      {2, 6, 13, 5, 4, "BEGINNING ITEM DESCRIP", 10, 3, 6, "BEGINNING CANCEL DATE", 2, {12, 0, 0}},
      {3, 1, 14, 5, 5, "BEGINNING ORDER NO. ", 5, 3, 0, "", 0, {11, 0, 0}},
      {3, 5, 18, 5, 5, "BEGINNING CANCEL DATE", 2, 3, 0, "", 0, {15, 0, 0}},
      {3, 7, 14, 5, 5, "BEGINNING SALESPERSON", 5, 3, 0, "", 0, {11, 0, 0}},
      {4, 1, 8, 4, 5, "BEGINNING ORDER NO. ", 5, 3, 0, "", 0, {8, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.report) + "/" + std::to_string(c.choice));
    Shaped s = Shape(c.report, c.choice);
    const ScreenFieldTables& t = s.screen;
    EXPECT_EQ(t.lastField, c.lastField);
    EXPECT_EQ(t.groupCount, c.groups);
    EXPECT_EQ(static_cast<int>(t.groups.size()), c.groups);
    EXPECT_EQ(BoundField(t, 1), c.beginField);
    EXPECT_EQ(t.fields[c.beginField].fieldLabel, c.beginLabel);
    EXPECT_EQ(t.fields[c.beginField].fieldLength, c.beginLength);
    EXPECT_EQ(t.fields[c.beginField].fieldType, c.beginType);
    EXPECT_EQ(BoundField(t, 3), c.level2Field);
    // A level-2 field of 0 means there is no such bound, and 0 must not be used as an index into
    // the fields.
    if (c.level2Field != 0) {
      EXPECT_EQ(t.fields[c.level2Field].fieldLabel, c.level2Label);
      EXPECT_EQ(t.fields[c.level2Field].fieldLength, c.level2Length);
    }
    const LegendAnchors anchors = FindLegendAnchors(c.report, t);
    EXPECT_EQ(anchors.location, c.anchors.location);
    EXPECT_EQ(anchors.whichOrders, c.anchors.whichOrders);
    EXPECT_EQ(anchors.firstYesNo, c.anchors.firstYesNo);
    // Every field lies right after the one before in the buffer.
    for (int f = 3; f <= t.lastField; ++f) {
      // The loop starts at 3 because field 2 is the first in the buffer and has no field before it
      // to be measured from.
      EXPECT_EQ(t.fields[f].bufferOffset,
                t.fields[f - 1].bufferOffset + t.fields[f - 1].fieldLength)
          << f;
    }
  }
}

TEST(ParameterScreen, SecondLevelOfEachReport) {
  struct Case {
    int report, choice;
    double offset, length, type;
  };
  // An order number as second level has length 5 and type 3; a date has length 6 and type 5. The
  // offset tells the two dates apart, 134 for choices 2 and 5 and 140 for choices 3 and 6.
  const Case cases[] = {{1, 3, 120, 5, 3}, {2, 1, 120, 5, 3}, {2, 4, 120, 5, 3}, {2, 2, 134, 6, 5},
                        {2, 5, 134, 6, 5}, {2, 3, 140, 6, 5}, {2, 6, 140, 6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.report) + "/" + std::to_string(c.choice));
    Shaped s = Shape(c.report, c.choice);
    EXPECT_EQ(s.values.SortOffset[2], c.offset);
    EXPECT_EQ(s.values.SortLength[2], c.length);
    EXPECT_EQ(s.values.SortDisplayLen[2], c.length);
    EXPECT_EQ(s.values.SortType[2], c.type);
  }
  ReportCommon values;
  // A marker value set beforehand: it can still be there after the call only if the call leaves
  // the level-2 offset alone.
  values.SortOffset[2] = 99;
  ScreenFieldTables screen(kMaxParameterField);
  ReadParameterFields(3, screen);
  ApplySortChoice(3, 1, ReadSortChoices(3)[0], values, screen);
  EXPECT_EQ(values.SortType[2], 3);
  EXPECT_EQ(values.SortOffset[2], 99);  // the order report sets nothing else for level 2
}

TEST(RangeKeys, BlankBoundsDatesAndTexts) {
  EXPECT_EQ(DefaultRangeKey(1, 3, 5), "     ");
  // Character 255 is the highest byte when bytes are compared unsigned, so no stored text sorts
  // above such an ending. Compared as signed char it would be -1 and sort below every letter.
  EXPECT_EQ(DefaultRangeKey(2, 3, 5), std::string(5, '\xFF'));
  EXPECT_EQ(DefaultRangeKey(4, 5, 6), std::string(6, '\xFF'));
  EXPECT_EQ(DefaultRangeKey(3, 1, 4), "0000");
  // A numeric key may be shorter than the length asked for: 15 places give eleven nines here,
  // while the 4 places above give four zeros.
  EXPECT_EQ(DefaultRangeKey(2, 4, 15), "99999999999");

  EXPECT_EQ(TextRangeKey("12   "), "00012");
  EXPECT_EQ(TextRangeKey("A?*  "), "A?*  ");
  // A wildcard keeps the text from being taken for a whole number. Padded with zeros, the "?"
  // would stand at another position and match other keys.
  EXPECT_EQ(TextRangeKey("1?   "), "1?   ");
  EXPECT_EQ(TextRangeKey("@    "), "@    ");
  EXPECT_EQ(TextRangeKey("!    "), "!    ");
  // With the year in front, comparing character by character also compares by date, as long as
  // both years are in the same century.
  EXPECT_EQ(DateRangeKey("031591"), "910315");
}

TEST(RangeKeys, BoundsInOrder) {
  struct Case {
    std::string begin;
    std::string end;
    int type;
    bool date;
    bool inOrder;
  };
  const std::string noUpperBound(5, '\xFF');
  const Case cases[] = {
      {"B    ", "A    ", 3, false, false},
      {"A    ", "B    ", 3, false, true},
      {"AB   ", "AA   ", 3, false, false},
      {"AB   ", "AB   ", 3, false, true},
      {"A5   ", "A?   ", 3, false, true},  // the "?" position is passed over
      {"B5   ", "A?   ", 3, false, false},
      {"A?   ", "A    ", 3, false, true},  // a beginning with "?" is not compared
      {"Z    ", "A*   ", 3, false, true},  // nor are bounds with "*"
      {"*    ", "A    ", 3, false, true},
      {"!    ", "A    ", 3, false, true},
      {"     ", "A    ", 3, false, true},  // a blank beginning comes first
      {"Z    ", noUpperBound, 3, false, true},
      {"~X   ", noUpperBound, 3, false, true},
      {"10", "9 ", 1, false, false},  // numbers compare as numbers
      {"9 ", "10", 1, false, true},
      {"991201", "000131", 5, true, true},  // 12/01/99 to 01/31/00 across the century
      {"000131", "991201", 5, true, false},
      {"910315", "910314", 5, true, false},
      {"991201", "9?1130", 5, true, false},
      {"991201", "??1231", 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin + " / " + c.end);
    EXPECT_EQ(BoundsInOrder(c.begin, c.end, c.type, c.date), c.inOrder);
  }
}

TEST(DateCheck, PartsMadeTwoDigitsAndCheckedOnTheCalendar) {
  // The text is cut into three pairs before blanks are looked at, and the blank may stand on
  // either side of the digit: "2 5 91" is "2 ", "5 ", "91", and "12 3 9" is "12", " 3", " 9".
  EXPECT_EQ(CheckedDate("2 5 91"), "020591");
  EXPECT_EQ(CheckedDate("12 3 9"), "120309");
  EXPECT_EQ(CheckedDate("023091"), std::nullopt);
  EXPECT_EQ(CheckedDate("130191"), std::nullopt);
  EXPECT_EQ(CheckedDate("022900"), "022900");  // 2000 is a leap year
  EXPECT_EQ(CheckedDate("022999"), std::nullopt);
  EXPECT_EQ(CheckedDate("022996"), "022996");
  // Six blanks are refused like a wrong date, so a caller that lets a bound stay blank has to test
  // for that before it calls.
  EXPECT_EQ(CheckedDate("      "), std::nullopt);
  EXPECT_EQ(CheckedDate("!     "), "!     ");
  // One "?" anywhere skips the calendar check, and the text comes back unchanged, without being
  // made into two-digit parts.
  EXPECT_EQ(CheckedDate("12??99"), "12??99");
  EXPECT_EQ(CheckedDate("@     "), "@     ");
  EXPECT_EQ(CheckedDate("@     ", "123126"), "123126");
}

TEST(KindChecks, AnswersByKind) {
  struct Case {
    int kind;
    const char* text;
    bool accepted;
  };
  // Lines between labels run from 0 to 13; labels per order refuse a negative number but accept
  // 25. Letter answers pass in either case, each kind with its own letters, and a blank is no
  // answer. A leading "!" is tested before the kind's own rule, so even "!9" passes for a number.
  const Case cases[] = {
      {kKindLinesBetween, "13", true},
      {kKindLinesBetween, "14", false},
      {kKindLinesBetween, "0 ", true},
      {kKindLinesBetween, "-1", false},
      {kKindLabelsPerOrder, "-1", false},
      {kKindLabelsPerOrder, "25", true},
      {kKindYesNo, "y", true},
      {kKindYesNo, "N", true},
      {kKindYesNo, " ", false},
      {kKindYesNo, "X", false},
      {kKindAllBackNewQuotes, "q", true},
      {kKindAllBackNewQuotes, "C", false},
      {kKindShortLong, "L", true},
      {kKindShortLong, "N", false},
      {kKindNewBackAllQuotes, "b", true},
      {kKindNewBackAllQuotes, "S", false},
      {kKindYesNo, "!", true},
      {kKindLinesBetween, "!9", true},
      {kKindFree, "zz", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.text);
    EXPECT_EQ(KindValueAccepted(c.kind, c.text), c.accepted);
  }
}

TEST(ParameterSets, PackAndUnpackRoundTripWithSplitDates) {
  Shaped s = Shape(3, 3);
  std::string buffer(static_cast<std::size_t>(s.screen.bufferLength), ' ');
  // The pieces follow fields 2 to 18 at their full lengths: 2 + 25 + 30 + 6 + 6 + 4 + 5 + 5 + 3 +
  // 1 = 87 characters. Put in at index 1 they fill the buffer of 88 exactly; a piece of another
  // length would shift all fields behind it.
  const std::string record = "AB" + std::string("MARCH ORDERS") + std::string(13, ' ') +
                             "MARCH 1991" + std::string(20, ' ') + "031591" + "033191" + "yNnY" +
                             "MAIN " + "BN   " + "NPp" + "n";
  buffer.replace(1, record.size(), record);
  ValuesFromBuffer(s.screen, buffer, s.values);
  EXPECT_EQ(s.values.ParamValue[2], "AB");
  EXPECT_EQ(s.values.ParamValue[5], "03");
  EXPECT_EQ(s.values.ParamValue[7], "91");
  EXPECT_EQ(s.values.ParamValue[10], "91");
  EXPECT_EQ(s.values.ParamValue[11], "Y");  // a lower-case answer is kept as its capital
  EXPECT_EQ(s.values.ParamValue[13], "N");
  EXPECT_EQ(s.values.ParamValue[17], "NPp");  // the status field is free entry
  EXPECT_EQ(s.values.ParamValue[18], "N");

  const std::string packed = PackParameterSet(s.screen, s.values);
  ASSERT_EQ(packed.size(), 255u);
  // The stored set begins with field 2 at index 0, so a field lies at its buffer position minus 2:
  // the first month, at 59, is at index 57.
  EXPECT_EQ(packed.substr(57, 12), "031591033191");
  EXPECT_EQ(packed.substr(69, 4), "YNNY");
  EXPECT_EQ(packed.substr(73, 13), "MAIN BN   NPp");
  EXPECT_EQ(packed.substr(87), std::string(255 - 87, ' '));

  ReportCommon back;
  // The record holds no field lengths, so it must be unpacked with a table shaped as it was for
  // packing. Under choice 1 the two bounds take 10 characters instead of 12, and every field
  // behind them would be read two places too early.
  UnpackParameterSet(s.screen, packed, back);
  for (int f = 2; f <= s.screen.lastField; ++f)
    EXPECT_EQ(back.ParamValue[f], s.values.ParamValue[f]) << f;
}

TEST(ParameterSets, NumbersOfNumericFields) {
  Shaped s = Shape(1, 1);
  std::string buffer(static_cast<std::size_t>(s.screen.bufferLength), ' ');
  // Lines between labels (field 6) at buffer 39, labels per order (field 7) at 41.
  buffer.replace(38, 4, "2 12");
  // Position 39 is index 38, and both fields are two characters wide, so "2 12" is cut into "2 "
  // and "12". The text keeps its trailing blank while the number is 2.
  ValuesFromBuffer(s.screen, buffer, s.values);
  EXPECT_EQ(s.values.ParamNumber[6], 2);
  EXPECT_EQ(s.values.ParamNumber[7], 12);
  EXPECT_EQ(s.values.ParamValue[6], "2 ");
}

}  // namespace
}  // namespace so::reports
