/*
 * Draws boxes and legends on a test station, then reads the screen back as text and as colour
 * attributes. Character checks go through Cells, which lets the expected frames be written as they
 * look, while shadows show up in the attributes alone. The legend tests on a frame draw the box
 * first, because FrameLegend finds it by its corners. Table-driven box and text cases build a new
 * station each, so no drawing is left over from the case before.
 */
#include "lib/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/console/screen.h"
#include "station_fixture.h"

namespace so::lib {
namespace {

using so::testing::TestStation;

// Foreground 8 on background 0, the attribute a shadowed cell must have.
const uint8_t kShadow = console::MakeAttribute(8, 0);

// `count` cells of a row of the station's screen from `column`, as UTF-8.
std::string Cells(rt::Station& station, int row, int column, int count) {
  // Columns count from 1 and string positions from 0. The cut comes before the conversion because
  // a box character is one byte on the screen but three in UTF-8.
  return console::Cp437ToUtf8(station.Screen().RowText(row).substr(static_cast<size_t>(column - 1),
                                                                   static_cast<size_t>(count)));
}

TEST(StatusLineText, CentresAndCuts) {
  EXPECT_EQ(StatusLineText("AB", 8), "   AB   ");
  // Five blanks are left over: two go before the text and three after it.
  EXPECT_EQ(StatusLineText("ABC", 8), "  ABC   ");
  EXPECT_EQ(StatusLineText("ABCDEFGHIJ", 4), "ABCD");
  EXPECT_EQ(StatusLineText("", 3), "   ");
}

TEST(DrawBox, LinesForEachForm) {
  struct Case {
    const char* name;
    int row, column, rows, width;
    const char* title;
    std::vector<std::string> lines;  // from the top row, at |column|
  };
  // The number of lines follows from the form: item rows plus two borders, and two more lines when
  // there is a title or a negative row. In the last case width 8 leaves 6 cells for the framed
  // title, and the divider and blank row appear even with no item rows.
  const Case cases[] = {
      {"plain", 3, 5, 2, 10, "", {"╔════════╗", "║        ║", "║        ║", "╚════════╝"}},
      {"title in the top border, then divider and blank row",
       3,
       5,
       1,
       12,
       "AB",
       {"╔ AB ══════╗", "║          ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
      {"title inside under the top border",
       3,
       -5,
       1,
       12,
       "AB",
       {"╔══════════╗", "║    AB    ║", "╠══════════╣", "║          ║", "╚══════════╝"}},
      {"negative row: divider and blank row without a title",
       -3,
       5,
       1,
       10,
       "",
       {"╔════════╗", "║        ║", "╠════════╣", "║        ║", "╚════════╝"}},
      {"negative column without a title",
       3,
       -5,
       1,
       10,
       "",
       {"╔════════╗", "║        ║", "╚════════╝"}},
      {"a long title stays inside the top border",
       3,
       5,
       0,
       8,
       "ABCDEFGHIJ",
       {"╔ ABCDE╗", "╠══════╣", "║      ║", "╚══════╝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStation t;
    DrawBox(t.Station(), c.row, c.column, c.rows, c.width, c.title);
    const int top = std::abs(c.row), left = std::abs(c.column);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(Cells(t.Station(), top + static_cast<int>(i), left, c.width), c.lines[i]) << i;
    }
    // The row under the box must hold blanks, which catches a line too many. The shadow there
    // changes colours, not characters.
    EXPECT_EQ(Cells(t.Station(), top + static_cast<int>(c.lines.size()), left, c.width),
              std::string(static_cast<size_t>(c.width), ' '));
  }
}

TEST(DrawBox, ShadowDownTheLeftAndUnderTheBox) {
  TestStation t;
  console::Screen& screen = t.Station().Screen();
  DrawBox(t.Station(), 3, 5, 2, 10);  // rows 3-6
  // The side shadow begins one row below the top border.
  EXPECT_NE(screen.AttributeAt(3, 4), kShadow);
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(screen.AttributeAt(row, 4), kShadow) << row;
  // The bottom border is row 6, so the shadow lies in row 7. It takes 10 + 1 - 1 = 10 cells from
  // column 4 and stops short of the right corner's column, 14.
  for (int column = 4; column <= 13; ++column) EXPECT_EQ(screen.AttributeAt(7, column), kShadow);
  EXPECT_NE(screen.AttributeAt(7, 14), kShadow);
  EXPECT_NE(screen.AttributeAt(8, 4), kShadow);
  // The box itself keeps the current pair.
  EXPECT_EQ(screen.AttributeAt(4, 5), t.Station().CurrentAttribute());
}

TEST(DrawBox, NoSideShadowInColumnOne) {
  TestStation t;
  console::Screen& screen = t.Station().Screen();
  const uint8_t box = t.Station().CurrentAttribute();
  DrawBox(t.Station(), 3, 1, 1, 10);  // rows 3-5
  // There is no column to the left of the box, so its left border must keep the box colours and
  // not be shadowed.
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(screen.AttributeAt(row, 1), box) << row;
  // Without the side column the strip is one cell shorter: 9 cells from column 1.
  for (int column = 1; column <= 9; ++column) EXPECT_EQ(screen.AttributeAt(6, column), kShadow);
  EXPECT_NE(screen.AttributeAt(6, 10), kShadow);
}

TEST(DrawBox, NoShadowRowWhenTheBottomIsRow24) {
  const struct {
    int top;  // the bottom line is top + 2
    // Top 21 ends the box on row 23 and its shadow falls on row 24. Top 22 ends it on row 24, and
    // row 25 must stay untouched.
    bool shadowRow;
  } cases[] = {{21, true}, {22, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    TestStation t;
    console::Screen& screen = t.Station().Screen();
    DrawBox(t.Station(), c.top, 5, 1, 10);
    EXPECT_EQ(screen.AttributeAt(c.top + 3, 4) == kShadow, c.shadowRow);
    EXPECT_EQ(screen.AttributeAt(c.top + 3, 12) == kShadow, c.shadowRow);
    // The side shadow is expected in both cases; the limit applies to the row below the box.
    EXPECT_EQ(screen.AttributeAt(c.top + 2, 4), kShadow);
  }
}

TEST(FrameLegend, OnTheBottomBorderCentredInReversedColours) {
  TestStation t;
  rt::Station& s = t.Station();
  s.SetColourPair(14, 1);
  DrawBox(s, 5, 10, 3, 40);  // bottom line 9, corners at columns 10 and 49
  // The pair is changed after the box is drawn, so the checks below can tell the frame's colours
  // from the caller's.
  s.SetColourPair(2, 3);
  LegendSpan span = FrameLegend(s, 5, 10, "Enter=Select|Esc=Cancel|~U~D");

  const std::string shown = " Enter=Select │ Esc=Cancel │ ↑↓ ";  // 32 cells
  EXPECT_EQ(span.row, 9);
  // Between the corners lie 38 cells. The legend takes 32, leaving 3 on each side: 11 + 3 = 14,
  // and 14 + 31 = 45.
  EXPECT_EQ(span.first, 14);
  EXPECT_EQ(span.last, 45);
  EXPECT_EQ(Cells(s, 9, 10, 40), "╚   " + shown + "   ╝");
  const console::Screen& screen = s.Screen();
  // Low three bits of the frame's colours (14 -> 6), reversed for the legend.
  EXPECT_EQ(screen.AttributeAt(9, 14), console::MakeAttribute(1, 6));
  EXPECT_EQ(screen.AttributeAt(9, 45), console::MakeAttribute(1, 6));
  // Column 12 is a blanked part of the border: it has the frame's reduced colours, not reversed.
  EXPECT_EQ(screen.AttributeAt(9, 12), console::MakeAttribute(6, 1));
  // The caller's pair is left as it was.
  EXPECT_EQ(s.CurrentAttribute(), console::MakeAttribute(2, 3));
}

TEST(FrameLegend, TextForms) {
  struct Case {
    const char* legend;
    int width;
    const char* shown;  // the legend as written, without its blanks around
  };
  // An unknown code such as "~X" and a "~" at the very end are shown unchanged.
  const Case cases[] = {
      {"A|B", 30, "A │ B"},
      {"~L~R~H~V", 30, "←→↔↕"},
      {"~X and ~", 30, "~X and ~"},
      // Inner width 20 - 1 - 4 = 15: the first 13 characters between ">" and "<".
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, ">ABCDEFGHIJKLM<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    TestStation t;
    DrawBox(t.Station(), 2, 3, 1, c.width);
    LegendSpan span = FrameLegend(t.Station(), 2, 3, c.legend);
    // The box has its top on row 2 and one item row, so the border is on row 4. The span includes
    // the blank on either side of the legend.
    EXPECT_EQ(Cells(t.Station(), 4, span.first, span.last - span.first + 1),
              std::string(" ") + c.shown + " ");
  }
}

TEST(FrameLegend, FindsTheCornersFromARowAboveAndSingleLineBoxes) {
  TestStation t;
  rt::Station& s = t.Station();
  s.Screen().DrawBox(4, 20, 12, 5, console::BoxLine::kSingle, s.CurrentAttribute());
  // The search starts two rows above the box and meets its single-line corner on row 8.
  LegendSpan span = FrameLegend(s, 2, 20, "OK");
  EXPECT_EQ(span.row, 8);
  EXPECT_EQ(Cells(s, 8, 20, 12), "└    OK    ┘");
}

TEST(FrameLegend, NothingWithoutABox) {
  TestStation t;
  rt::Station& s = t.Station();
  s.PrintAtRowCol(10, 5, std::string(1, static_cast<char>(200)) + "     ");  // no right corner
  DrawBox(s, 15, 30, 1, 5);                                                  // inner width 0
  console::SaveBuffer before;
  s.SaveScreen(before);
  // The three places fail at different steps: column 40 has no left corner below row 3, the corner
  // found in column 5 has no right corner on its row, and the last box is too narrow (34 - 30 - 4
  // = 0).
  const int places[][2] = {{3, 40}, {3, 5}, {15, 30}};
  for (const auto& place : places) {
    LegendSpan span = FrameLegend(s, place[0], place[1], "Esc=Exit");
    EXPECT_GT(span.first, span.last) << place[0] << "," << place[1];
  }
  console::SaveBuffer after;
  s.SaveScreen(after);
  // Comparing the whole saved screens shows that a failed search changes nothing, not even a
  // colour.
  EXPECT_EQ(before, after);
}

TEST(FrameLegend, StatusLineAtRow25Column1) {
  TestStation t;
  rt::Station& s = t.Station();
  s.SetColourPair(0, 7);
  // Filling the row first shows that the blanks around the legend are really written.
  s.PrintAtRowCol(25, 1, std::string(80, 'x'));
  s.SetColourPair(7, 1);
  FrameLegend(s, 25, 1, "F1=Help|Esc=Exit");
  // The legend takes 18 cells, and (80 - 18) / 2 = 31 blanks go on each side.
  EXPECT_EQ(Cells(s, 25, 1, 80),
            std::string(31, ' ') + "F1=Help │ Esc=Exit" + std::string(31, ' '));
  // The colours come from the row as it was, 0 on 7, not from the current pair 7 on 1, and they
  // are not reversed as on a box.
  EXPECT_EQ(s.Screen().AttributeAt(25, 1), console::MakeAttribute(0, 7));
  EXPECT_EQ(s.Screen().AttributeAt(25, 40), console::MakeAttribute(0, 7));
}

TEST(PrintRow, PrintsAndMovesToTheNextRow) {
  TestStation t;
  rt::Station& s = t.Station();
  s.SetColourPair(14, 1);
  int row = 7;
  PrintRow(s, row, 3, "one");
  PrintRow(s, row, 3, "two");
  // The row is passed by reference, so two calls move it from 7 to 9 without any step by the
  // caller.
  EXPECT_EQ(row, 9);
  EXPECT_EQ(Cells(s, 7, 3, 3), "one");
  EXPECT_EQ(Cells(s, 8, 3, 3), "two");
  ScreenColour colour = GetScreenColour(s, 8, 4);
  EXPECT_EQ(colour.foreground, 14);
  EXPECT_EQ(colour.background, 1);
}

}  // namespace
}  // namespace so::lib
