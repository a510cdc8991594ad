// Window frames, key legends and small screen helpers that every windowed routine uses:
// double-line boxes with a shadow, key legends on a box's bottom border or on the status
// line, printing a row and moving to the next, the colours of a screen cell, and the hook
// before every key wait.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/station.h"

namespace so::lib {

// `text` centred in a line of `width` blanks (cut to `width` when longer).
std::string StatusLineText(std::string_view text, int width);

// A double-line box in the current colour pair whose top-left corner is at (|row|, |column|),
// `width` columns wide with `rows` item rows inside (blanked). The title:
//   - column positive: " " + title + " " in the top border from its second character;
//   - column negative: on a line of its own under the top border, centred, followed by a
//     divider line.
// With a positive column and a title, or with a negative row, a divider and one blank row
// follow the item rows. A shadow runs down the left side (not for a box in column 1) and
// along the row under the box (when that row is above row 25).
void DrawBox(rt::Station& station, int row, int column, int rows, int width,
             std::string_view title = {});

// The columns a legend was written in on its row (first > last when nothing was written).
struct LegendSpan {
  int row = 0;
  int first = 0;
  int last = -1;
};

// A key legend: items separated by "|" are shown with a vertical bar between them, and "~U",
// "~D", "~L", "~R", "~H", "~V" become the arrows up, down, left, right, left-right and
// up-down. At row 25, column 1 it is the status line (centred, in that line's colours);
// otherwise it goes on the bottom border of the box whose top-left corner is at (row,
// column), found by its corners: the border is blanked between them and the legend centred
// in the frame's colours reversed. A legend longer than the room is shown as ">" + its
// start + "<". Nothing is written when no box is found. The current colour pair stays.
LegendSpan FrameLegend(rt::Station& station, int row, int column, std::string_view legend);

// Prints `text` at (row, column) in the current pair and moves `row` to the next row.
void PrintRow(rt::Station& station, int& row, int column, std::string_view text);

struct ScreenColour {
  int foreground = 0;  // attribute mod 16
  int background = 0;  // attribute div 16
};
ScreenColour GetScreenColour(rt::Station& station, int row, int column);

// Called before every key wait of a window.
void KeyWaitHook(rt::Station& station);

// The one-character key code of a key as WaitKey gives it (character 0 + scan code for an
// extended key).
int KeyCodeOf(std::string_view waitKey);

}  // namespace so::lib
