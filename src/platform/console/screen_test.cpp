/*
 * Exercises the screen through its public methods: writing, painting, boxes, shadows, saving and
 * the cursor. Tests start from fresh screens, so no result depends on an earlier test. The
 * expectations also look at cells just beside the written area, because a run that is not clipped
 * would show up there or in the next row.
 */
#include "platform/console/screen.h"

#include <gtest/gtest.h>

#include "platform/console/cp437.h"

namespace so::console {
namespace {

// Both attributes differ from the default 0x07 (this one is 0x1F, the shadow 0x08), so a changed
// cell can be told from an untouched one.
constexpr uint8_t kWhiteOnBlue = MakeAttribute(15, 1);
constexpr uint8_t kShadow = MakeAttribute(8, 0);

// `width` characters of a row from `column`, as UTF-8.
std::string Row(const Screen& screen, int row, int column, int width) {
  // The cut is made on CP437 bytes, where one byte is one column. After the conversion a box
  // character takes three bytes and offsets would no longer match columns.
  return Cp437ToUtf8(screen.RowText(row).substr(column - 1, width));
}

TEST(Screen, StartsBlankInLightGreyOnBlack) {
  Screen screen;
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(screen.RowText(row), std::string(kColumns, ' '));
  }
  EXPECT_EQ(screen.AttributeAt(25, 80), MakeAttribute(7, 0));
}

TEST(Screen, AttributesHoldForegroundAndBackground) {
  EXPECT_EQ(MakeAttribute(14, 1), 0x1E);
  EXPECT_EQ(Foreground(0x1E), 14);
  EXPECT_EQ(Background(0x1E), 1);
  // 9 is binary 1001; masking with 7 leaves 1, the same background as in the lines above.
  EXPECT_EQ(MakeAttribute(7, 9), 0x17);  // the background has three bits
}

TEST(Screen, PrintIsClippedAtTheEdgesAndNeverWraps) {
  struct Case {
    int row;
    int column;
    std::string_view text;
    int checkRow;
    std::string expected;  // the row's text from column 1, trailing blanks cut
  };
  // Texts cross the right edge, the left edge and the rows above and below the screen. With column
  // -1, A and B fall on columns -1 and 0 and C is the first to show. For rows 0 and 26 the nearest
  // real row is checked and must stay blank.
  const Case cases[] = {
      {1, 1, "HELLO", 1, "HELLO"}, {3, 78, "ABCDE", 3, std::string(77, ' ') + "ABC"},
      {3, 78, "ABCDE", 4, ""},  // nothing spilled into the next row
      {2, -1, "ABCDE", 2, "CDE"},  {0, 1, "ABCDE", 1, ""},
      {26, 1, "ABCDE", 25, ""},    {25, 80, "XY", 25, std::string(79, ' ') + "X"},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Print(c.row, c.column, c.text, kWhiteOnBlue);
    std::string text = screen.RowText(c.checkRow);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased and equals "".
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.expected) << "print at " << c.row << "," << c.column;
  }
}

TEST(Screen, PrintSetsTheAttributeOfEveryCellWrittenAndReturnsTheNextColumn) {
  Screen screen;
  EXPECT_EQ(screen.Print(5, 10, "ABC", kWhiteOnBlue), 13);
  EXPECT_EQ(screen.At(5, 10), (Cell{'A', kWhiteOnBlue}));
  EXPECT_EQ(screen.At(5, 12), (Cell{'C', kWhiteOnBlue}));
  // The cells on either side of the text, 13 and 9, must still be untouched defaults.
  EXPECT_EQ(screen.At(5, 13), Cell{});
  EXPECT_EQ(screen.At(5, 9), Cell{});
  // An empty text changes nothing.
  EXPECT_EQ(screen.Print(5, 20, "", kWhiteOnBlue), 20);
  EXPECT_EQ(screen.At(5, 20), Cell{});
}

TEST(Screen, PaintChangesAttributesOnlyWithinTheScreen) {
  Screen screen;
  screen.Print(2, 1, "ABCDEFGHIJ", kDefaultAttribute);
  screen.Paint(2, 3, 4, kWhiteOnBlue);
  EXPECT_EQ(screen.RowText(2).substr(0, 10), "ABCDEFGHIJ");
  for (int column = 1; column <= 10; ++column) {
    // Four cells from column 3 are columns 3 to 6; the loop also covers both neighbours to catch a
    // run that is one cell off.
    const bool painted = column >= 3 && column <= 6;
    EXPECT_EQ(screen.AttributeAt(2, column), painted ? kWhiteOnBlue : kDefaultAttribute) << column;
  }
  screen.Paint(7, 75, 1000000000, kWhiteOnBlue);  // a huge width stops at the edge
  EXPECT_EQ(screen.AttributeAt(7, 80), kWhiteOnBlue);
  // The cell after (7, 80) in the array is (8, 1), so an overlong run would spill there first.
  EXPECT_EQ(screen.AttributeAt(8, 1), kDefaultAttribute);
  screen.Paint(9, 1, 0, kWhiteOnBlue);
  EXPECT_EQ(screen.AttributeAt(9, 1), kDefaultAttribute);
}

TEST(Screen, CellsOutsideReadAsBlank) {
  Screen screen;
  // Clearing to another attribute makes the default returned for outside positions distinguishable
  // from a real cell.
  screen.Clear(kWhiteOnBlue);
  EXPECT_EQ(screen.At(0, 1), Cell{});
  EXPECT_EQ(screen.At(1, 81), Cell{});
  EXPECT_EQ(screen.At(1, 80), (Cell{' ', kWhiteOnBlue}));
}

TEST(Screen, DoubleAndSingleBoxes) {
  Screen screen;
  // The text starts at column 11, so its letters in columns 11-15 disappear under the box (columns
  // 10-15) while the "e" in column 16 stays visible beside the right border.
  screen.Print(4, 11, "old text under the box", kDefaultAttribute);
  screen.DrawBox(3, 10, 6, 4, BoxLine::kDouble, kWhiteOnBlue);
  EXPECT_EQ(Row(screen, 3, 9, 8), " ╔════╗ ");
  EXPECT_EQ(Row(screen, 4, 9, 8), " ║    ║e");  // the inside is blanked
  EXPECT_EQ(Row(screen, 5, 9, 8), " ║    ║ ");
  EXPECT_EQ(Row(screen, 6, 9, 8), " ╚════╝ ");
  EXPECT_EQ(Row(screen, 7, 9, 8), "        ");
  for (int row = 3; row <= 6; ++row) {
    for (int column = 10; column <= 15; ++column) {
      EXPECT_EQ(screen.AttributeAt(row, column), kWhiteOnBlue) << row << "," << column;
    }
  }

  screen.DrawBox(10, 1, 3, 3, BoxLine::kSingle, kDefaultAttribute);
  EXPECT_EQ(Row(screen, 10, 1, 3), "┌─┐");
  EXPECT_EQ(Row(screen, 11, 1, 3), "│ │");
  EXPECT_EQ(Row(screen, 12, 1, 3), "└─┘");
}

TEST(Screen, BoxesAtTheEdgeAreClippedAndTinyOnesAreNotDrawn) {
  Screen screen;
  // The box would cover rows 24-27 and columns 78-83. What is left is its upper left part: no
  // right border and no bottom line, rather than a smaller closed box.
  screen.DrawBox(24, 78, 6, 4, BoxLine::kDouble, kWhiteOnBlue);
  EXPECT_EQ(Row(screen, 24, 78, 3), "╔══");
  EXPECT_EQ(Row(screen, 25, 78, 3), "║  ");

  Screen tiny;
  // One box is too narrow and the other too low, so each of the two size limits is tested by
  // itself.
  tiny.DrawBox(5, 5, 1, 5, BoxLine::kDouble, kWhiteOnBlue);
  tiny.DrawBox(5, 5, 5, 1, BoxLine::kDouble, kWhiteOnBlue);
  EXPECT_EQ(tiny.RowText(5), std::string(kColumns, ' '));
  EXPECT_EQ(tiny.AttributeAt(5, 5), kDefaultAttribute);
}

TEST(Screen, ShadowRunsDownTheLeftAndUnderTheBoxKeepingCharacters) {
  Screen screen;
  screen.Clear(kWhiteOnBlue);
  screen.Print(8, 4, "XYZ", kWhiteOnBlue);
  // A box of width 6, height 4 at row 3, column 5: rows 3-6, columns 5-10.
  screen.PaintShadow(3, 5, 6, 4, kShadow);
  // The ranges reach past the shadow on all sides, so a cell painted in excess fails as surely as
  // a missing one.
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 12; ++column) {
      const bool side = column == 4 && row >= 4 && row <= 6;
      const bool under = row == 7 && column >= 4 && column <= 9;
      EXPECT_EQ(screen.AttributeAt(row, column), side || under ? kShadow : kWhiteOnBlue)
          << row << "," << column;
    }
  }
  EXPECT_EQ(screen.CharAt(8, 4), 'X');
}

TEST(Screen, ShadowOfABoxInColumnOneOrOnTheBottomRow) {
  // The shadow's column would be 0. The bottom run starts there as well and loses its first cell,
  // which leaves five of its six.
  Screen left;
  left.PaintShadow(3, 1, 6, 4, kShadow);
  // No side shadow; the row under the box is width - 1 cells from column 1.
  for (int column = 1; column <= 8; ++column) {
    EXPECT_EQ(left.AttributeAt(7, column), column <= 5 ? kShadow : kDefaultAttribute) << column;
  }
  // The side shadow must vanish, not move into the box's own first column.
  EXPECT_EQ(left.AttributeAt(4, 1), kDefaultAttribute);

  Screen bottom;
  bottom.PaintShadow(22, 10, 6, 4, kShadow);  // rows 22-25: nothing below to shade
  // The side covers rows 23-25 in column 9 and stays, although the run below would be on row 26.
  EXPECT_EQ(bottom.AttributeAt(25, 9), kShadow);
  EXPECT_EQ(bottom.AttributeAt(25, 10), kDefaultAttribute);
}

TEST(Screen, SaveAndRestoreRoundTripRowByRow) {
  Screen screen;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Neighbouring cells get different values, so a shifted cell or a swapped pair shows. The
      // casts wrap: at (25, 80) the character is 255 and the attribute 25 + 240 = 265, stored as
      // 9.
      screen.Put(
          row, column,
          Cell{static_cast<uint8_t>(row * 7 + column), static_cast<uint8_t>(row + column * 3)});
    }
  }
  SaveBuffer buffer{};
  screen.Save(buffer);
  // Character and attribute pairs, row by row.
  EXPECT_EQ(buffer[0], screen.CharAt(1, 1));
  EXPECT_EQ(buffer[1], screen.AttributeAt(1, 1));
  EXPECT_EQ(buffer[2], screen.CharAt(1, 2));
  EXPECT_EQ(buffer[2 * kColumns], screen.CharAt(2, 1));
  // The last byte: cell index 1999 puts its attribute at 2 * 1999 + 1.
  EXPECT_EQ(buffer[3999], screen.AttributeAt(25, 80));

  Screen other;
  // A position other than the initial (1, 1), so that a Restore which reset the cursor would be
  // noticed.
  other.SetCursor(10, 20);
  other.Restore(buffer);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Stops at the first differing cell instead of reporting up to 2000 of them.
      ASSERT_EQ(other.At(row, column), screen.At(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(other.CursorRow(), 10);  // the cursor is not part of a saved screen
  EXPECT_EQ(other.CursorColumn(), 20);
}

TEST(Screen, WhenTheCursorShows) {
  struct Case {
    bool visible;
    int row, column, start, stop;
    bool shown;
  };
  // The hidden cases switch off visibility, row, column and shape in turn. Start 32 is also above
  // its stop of 7, so that case fails on both shape conditions. Equal lines, 7 and 7, still show a
  // cursor one line high.
  const Case cases[] = {
      {true, 1, 1, 6, 7, true},   {true, 25, 80, 0, 7, true}, {false, 1, 1, 6, 7, false},
      {true, 26, 1, 6, 7, false}, {true, 1, 0, 6, 7, false},  {true, 1, 1, 32, 7, false},
      {true, 1, 1, 7, 6, false},  {true, 1, 1, 7, 7, true},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.ShowCursor(c.visible);
    screen.SetCursor(c.row, c.column);
    screen.SetCursorShape(c.start, c.stop);
    EXPECT_EQ(screen.CursorShown(), c.shown)
        << c.visible << " " << c.row << "," << c.column << " " << c.start << "-" << c.stop;
  }
}

}  // namespace
}  // namespace so::console
