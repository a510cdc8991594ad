/*
 * Feeds short inline definitions to the item reader and the table readers, then compares items,
 * table entries and error messages. The reader is tested alone first. The later tests chain
 * ReadScreenGroups or ReadColumnCount with a row reader, in that order, because the first call
 * sets lastField, which tells the row reader when to stop. Fault cases match a part of the
 * message, so rewording a message in the reader can break them.
 */
#include "lib/screen_defs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace so::lib {
namespace {

using ::testing::HasSubstr;

TEST(ScreenDefinitionReader, CountsItemsAcrossLinesAndSkipsComments) {
  // The text mixes the awkward forms: a comma inside quotes, blanks around an unquoted item, a
  // blank line, an indented comment, a CR LF line end and a last line without one.
  ScreenDefinitionReader reader(
      "# a comment\n"
      "  12, \"A, B\" ,-1\n"
      "\n"
      "   # another\n"
      "2.5,\"\",\"  x \"\r\n"
      "7");
  EXPECT_EQ(reader.ReadWholeNumber("a"), 12);
  EXPECT_EQ(reader.ReadText("b"), "A, B");
  EXPECT_EQ(reader.ReadWholeNumber("c"), -1);
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(reader.ReadNumber("d"), 2.5);
  EXPECT_EQ(reader.ReadText("e"), "");
  // Blanks inside the quotes belong to the text. The carriage return after the closing quote must
  // be dropped, or it would count as text following the quote.
  EXPECT_EQ(reader.ReadText("f"), "  x ");
  EXPECT_EQ(reader.ReadWholeNumber("g"), 7);
  // Reaching the end after seven items shows that the blank line and the comments produced no
  // items of their own.
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ScreenDefinitionReader, RestoresToTheStartOrToANamedBlockAndReadsOnThroughBlocks) {
  ScreenDefinitionReader reader("1, 2\n[Second]\n3\n[Third]\n4\n");
  EXPECT_EQ(reader.ReadWholeNumber("a"), 1);
  EXPECT_EQ(reader.ReadWholeNumber("b"), 2);
  EXPECT_EQ(reader.ReadWholeNumber("c"), 3);
  // Items 3 and 4 are reached without any Restore, so block lines neither stop the reader nor
  // count as items.
  EXPECT_EQ(reader.ReadWholeNumber("d"), 4);
  reader.Restore("Second");
  EXPECT_EQ(reader.ReadWholeNumber("c"), 3);
  reader.Restore("Third");
  EXPECT_EQ(reader.ReadWholeNumber("d"), 4);
  // The reader has moved past the last block by now, so this also shows that going back to the
  // start works from the end of the text.
  reader.Restore();
  EXPECT_EQ(reader.ReadWholeNumber("a"), 1);
  EXPECT_THROW(reader.Restore("Fourth"), ScreenDefinitionError);
}

TEST(ScreenDefinitionReader, FaultsOfFormNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A line end separates items by itself, so "1,\n2" has an empty item between the comma and the
  // line end. The unclosed text is reported at the line where its quote opens, and a repeated
  // block name at its second appearance.
  const Case cases[] = {
      {"1\n\"open", "line 2: a text without its closing quote"},
      {"1,,2", "line 1: an empty item"},
      {",1", "line 1: an empty item"},
      {"1,\n2", "line 1: an empty item"},
      {"\"A\" B, 1", "line 1: \"A\" is followed by something other than a comma"},
      {"[X]\n1\n[X]", "line 3: block [X] named twice"},
  };
  for (const Case& c : cases) {
    try {
      // Faults of form surface in the constructor, before any item is read, so building the reader
      // is the whole test.
      ScreenDefinitionReader reader(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ScreenDefinitionError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

TEST(ScreenDefinitionReader, AnItemOfTheWrongKindOrAMissingOneIsAnError) {
  struct Case {
    const char* text;
    char read;  // 'n' number, 'w' whole number, 't' text
    const char* message;
  };
  const Case cases[] = {
      {"\n\nABC", 'n', "line 3: row of field 5: expected a number, found ABC"},
      {"\"6\"", 'n', "expected a number, found \"6\""},
      {"1.2.3", 'n', "expected a number, found 1.2.3"},
      {"-", 'n', "expected a number, found -"},
      {"6.5", 'w', "expected a whole number, found 6.5"},
      {"1e3", 'w', "expected a number, found 1e3"},
      {"99999999999", 'w', "expected a whole number"},
      {"6", 't', "expected a text in quotes, found 6"},
      {"", 'n', "the definition ends where the row of field 5 belongs"},
  };
  for (const Case& c : cases) {
    ScreenDefinitionReader reader(c.text);
    try {
      // One of the three reads runs for each case. Its result is dropped, since the call is
      // expected to throw.
      if (c.read == 'n') reader.ReadNumber("row of field 5");
      if (c.read == 'w') reader.ReadWholeNumber("row of field 5");
      if (c.read == 't') reader.ReadText("row of field 5");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ScreenDefinitionError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

// The options screen's form: seven items a row, entry column + 3, buffer from 0.
TEST(ScreenFieldRows, SevenItemRowsFromPositionZero) {
  ScreenDefinitionReader reader(
      "3, 1, 1, 3\n"
      "\"Option one  \", 7, 10, 1, 3, -1, 0\n"
      "\"Two\", 9, 10, 4, 1, 0, 0\n"
      "\"\", 9, 20, 2, 3, -1, 1\n");
  // The table has room for fields 0 to 100, so reading must stop at lastField 3 and not at the
  // capacity.
  ScreenFieldTables screen(100);
  ReadScreenGroups(reader, screen);
  EXPECT_EQ(screen.lastField, 3);
  EXPECT_EQ(screen.groupCount, 1);
  ASSERT_EQ(screen.groups.size(), 1u);
  EXPECT_EQ(screen.groups[0].first, 1);
  EXPECT_EQ(screen.groups[0].last, 3);

  RunningPosition running;
  ReadHeaderFieldDefs(reader, screen, kOptionsFieldRows, running);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(running.field, 3);
  // The lengths 1 + 4 + 2 add up to 7: the running position stands on the last character used, and
  // a further field would begin at 8.
  EXPECT_EQ(running.buffer, 7);
  EXPECT_EQ(screen.bufferLength, 7);

  struct Expected {
    int field, row, labelColumn, entryColumn, length, type, key, continuation, offset;
  };
  // Entry column is label column + label length + 3: 10 + 12 + 3 = 25, 10 + 3 + 3 = 16 and 20 + 0
  // + 3 = 23. An offset is the offset before plus the length before: 1, 1 + 1 = 2, 2 + 4 = 6.
  const Expected expected[] = {
      {1, 7, 10, 25, 1, 3, -1, 0, 1},  // label of 12 characters, blanks counted
      {2, 9, 10, 16, 4, 1, 0, 0, 2},
      {3, 9, 20, 23, 2, 3, -1, 1, 6},  // a continuation: its own column + 3
  };
  for (const Expected& e : expected) {
    const ScreenField& f = screen.fields[static_cast<std::size_t>(e.field)];
    EXPECT_EQ(f.fieldRow, e.row) << e.field;
    EXPECT_EQ(f.labelColumn, e.labelColumn) << e.field;
    EXPECT_EQ(f.entryColumn, e.entryColumn) << e.field;
    EXPECT_EQ(f.fieldLength, e.length) << e.field;
    EXPECT_EQ(f.fieldType, e.type) << e.field;
    EXPECT_EQ(f.fieldKeyNumber, e.key) << e.field;
    EXPECT_EQ(f.continuationFlag, e.continuation) << e.field;
    EXPECT_EQ(f.bufferOffset, e.offset) << e.field;
  }
  EXPECT_EQ(screen.fields[1].fieldLabel, "Option one  ");
}

// The report parameter screens' form: an extra number in the group row, an eighth item of their
// own in the field rows, fields from 2 at buffer position 2.
TEST(ScreenFieldRows, ReportParameterGroupRowCarriesOneMoreNumber) {
  // Read as last field 16, extra number 1, count 6, then the pairs 2-3, 4-5, 6-7, 8-8, 9-14 and
  // 15-16. A group may consist of a single field, as 8-8 does.
  ScreenDefinitionReader reader("16,1,6,2,3,4,5,6,7,8,8,9,14,15,16");
  ScreenFieldTables screen(50);
  ReadScreenGroups(reader, screen, GroupRowForm::kReportParameters);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(screen.lastField, 16);
  EXPECT_EQ(screen.groupRowExtra, 1);
  EXPECT_EQ(screen.groupCount, 6);
  ASSERT_EQ(screen.groups.size(), 6u);
  EXPECT_EQ(screen.groups[3].first, 8);
  EXPECT_EQ(screen.groups[3].last, 8);
  EXPECT_EQ(screen.groups[5].first, 15);
  EXPECT_EQ(screen.groups[5].last, 16);
}

TEST(ScreenFieldRows, ReportParameterRowsReadWithTheirKinds) {
  ScreenDefinitionReader reader(
      "3,1,-1,2,3\n"
      "\"PARAM KEY  \",7,3,2,3,0,0,-1\n"
      "\"DETAIL\",22,63,1,3,-1,0,10\n");
  ScreenFieldTables screen(50);
  ReadScreenGroups(reader, screen, GroupRowForm::kReportParameters);
  // The sign is kept in groupCount while its absolute value sets how many pairs are read, here
  // one.
  EXPECT_EQ(screen.groupCount, -1);
  EXPECT_EQ(screen.groups.size(), 1u);
  // Field 1 and buffer position 1 count as taken, so the two rows fill fields 2 and 3.
  RunningPosition running{1, 1};
  ReadHeaderFieldDefs(reader, screen, kReportParameterFieldRows, running);
  EXPECT_EQ(screen.fields[2].bufferOffset, 2);
  // The two blanks that end the label count towards its length of 11.
  EXPECT_EQ(screen.fields[2].entryColumn, 3 + 11 + 3);
  EXPECT_EQ(screen.fields[2].fieldKind, -1);
  EXPECT_EQ(screen.fields[3].bufferOffset, 4);
  EXPECT_EQ(screen.fields[3].fieldKind, 10);
  // In this row form the eighth item goes to fieldKind, and the look-up flag keeps its default.
  EXPECT_EQ(screen.fields[3].lookUpFlag, 0);
  EXPECT_EQ(running.buffer, 4);
}

TEST(ScreenFieldRows, AtLeastOneRowIsReadEvenWhenTheLastFieldIsReached) {
  ScreenDefinitionReader reader("\"A\",1,1,3,3,-1,0\n\"B\",2,1,3,3,-1,0\n");
  ScreenFieldTables screen(10);
  // The end test comes after a row is read. With lastField 0 the first row still becomes field 1,
  // which is past the last field, and the second row stays unread.
  screen.lastField = 0;
  RunningPosition running;
  ReadHeaderFieldDefs(reader, screen, kOptionsFieldRows, running);
  EXPECT_EQ(running.field, 1);
  EXPECT_FALSE(reader.AtEnd());
}

TEST(ScreenColumnRows, LineChangeRowsBeginWithAnEmptyLabel) {
  // The empty label has to be consumed as an item. Otherwise the reader would meet a text where
  // the row number belongs.
  ScreenDefinitionReader reader(
      "3\n"
      "\"\",5,1,5,3,0,0\n"
      "\"\",5,26,40,3,46,20\n"
      "\"\",5,70,4,6,0,0\n");
  ScreenFieldTables screen(20);
  ReadColumnCount(reader, screen);
  EXPECT_EQ(screen.lastField, 3);
  RunningPosition running;
  ReadLineColumnDefs(reader, screen, ColumnRowForm::kWithLabel, running);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(screen.fields[2].entryColumn, 26);
  // Of the 40 characters 20 are hidden, so 20 are shown in columns 26 to 45, and 46 is the column
  // after them.
  EXPECT_EQ(screen.fields[2].visibleEndColumn, 46);
  EXPECT_EQ(screen.fields[2].hiddenChars, 20);
  EXPECT_EQ(screen.fields[2].bufferOffset, 6);
  EXPECT_EQ(screen.fields[3].fieldType, 6);
  // Column rows carry no key number, so the default of -1 remains.
  EXPECT_EQ(screen.fields[3].fieldKeyNumber, -1);
  // 5 + 40 + 4 = 49: hidden characters take up buffer space like shown ones.
  EXPECT_EQ(screen.bufferLength, 49);
}

TEST(ScreenTablesFaults, ClearErrorsForBadDefinitions) {
  struct Case {
    const char* what;
    const char* text;
    int maxField;
    const char* message;
  };
  const Case cases[] = {
      {"last field beyond the table", "49,1,1,49", 48,
       "last field 49 lies beyond the table of fields 0 to 48"},
      {"a row beyond the table", "0,0\n\"A\",1,1,1,3,-1,0", 0,
       "field 1 lies beyond the table of fields 0 to 0"},
      {"a row one item short", "2,-1,1,2\n\"A\",1,1,1,3,-1\n\"B\",1,1,1,3,-1,0", 5,
       "line 3: continuation flag of field 1: expected a number, found \"B\""},
      {"group pair beyond the table", "2,1,1,9", 5, "last field 9 lies beyond"},
      {"too many groups", "2,7", 5, "group count 7 exceeds"},
      {"a missing item", "1,-1,1,1\n\"A\",1,1,1,3,-1", 5,
       "the definition ends where the continuation flag of field 1 belongs"},
      {"a missing label", "2,-1,1,2\n1,1,1,3,-1,0", 5,
       "line 2: label of field 1: expected a text in quotes, found 1"},
      {"a text where a number belongs", "1,-1,1,1\n\"A\",\"1\",1,1,3,-1,0", 5,
       "row of field 1: expected a number"},
      {"a length below 1", "1,-1,1,1\n\"A\",1,1,-4,3,-1,0", 5,
       "length of field 1 must be at least 1"},
      {"a key number below -1", "1,-1,1,1\n\"A\",1,1,1,3,-2,0", 5, "key number of field 1"},
  };
  for (const Case& c : cases) {
    ScreenDefinitionReader reader(c.text);
    ScreenFieldTables screen(c.maxField);
    try {
      // Both readers run inside the try because some cases fail in the group row and others in the
      // field rows.
      ReadScreenGroups(reader, screen);
      RunningPosition running;
      ReadHeaderFieldDefs(reader, screen, kOptionsFieldRows, running);
      ADD_FAILURE() << "no error: " << c.what;
    } catch (const ScreenDefinitionError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.what;
    }
  }
}

TEST(ScreenTablesFaults, ColumnRowFaults) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Hiding all 40 characters of a 40-character column is refused, so at least one stays visible.
  // The table below holds fields 0 to 8, which makes a count of 9 the first one too large.
  const Case cases[] = {
      {"9\n5,1,18,3,0,0", "column count 9 lies beyond the table of fields 0 to 8"},
      {"2\n5,1,18,3,0,0\n5,20,40,3,40",
       "the definition ends where the hidden characters of column 2"},
      {"1\n5,20,40,3,40,40", "hidden characters of column 1 must lie from 0 to length - 1"},
      {"1\n5,20,40,3,40,-1", "hidden characters of column 1"},
  };
  for (const Case& c : cases) {
    ScreenDefinitionReader reader(c.text);
    ScreenFieldTables screen(8);
    try {
      ReadColumnCount(reader, screen);
      RunningPosition running;
      ReadLineColumnDefs(reader, screen, ColumnRowForm::kStandard, running);
      ADD_FAILURE() << "no error: " << c.text;
    } catch (const ScreenDefinitionError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

}  // namespace
}  // namespace so::lib
