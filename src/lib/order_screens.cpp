/*
 * Turns a definition text into the field tables of the two order-entry screens and draws the fixed
 * lines of the line-item grid. The builder reads the text front to back with one reader: group
 * row, header fields, then one of two column blocks, so the order of its calls has to follow the
 * order of the text. The grid frame is kept apart from the definition as short run codes that are
 * expanded on request. Column positions therefore stand in both places, and a change to a column
 * has to be made in the definition, the frame runs and the heading together.
 */
#include "lib/order_screens.h"

#include <algorithm>
#include <stdexcept>

namespace so::lib {

// The order of the rows carries meaning: field numbers and buffer positions are counted up from
// row to row. Field 2 takes 5 characters from buffer position 2, so field 3 starts at 7; a row
// inserted, dropped or lengthened shifts all fields after it against the stored header record.
const std::string_view kOrderEntryDefinition = R"(
# Order header screen. Field 1, the mode letter, is set by the program; the rows below are
# fields 2-48, which fill header positions 1-483 in order.
# Group row: last field 48; five groups: bill-to, ship-to, order, and two columns of codes.
48, 5,  2, 11,  12, 21,  22, 34,  35, 41,  42, 48
# label, row, label column, length, type, key number, continuation, look-up
"KEY   ",        6,  2,  5, 3,  1, 0, 1
"NAME  ",        7,  2, 30, 3, -1, 0, 1
"ADDR 1",        8,  2, 30, 3, -1, 0, 0
"     2",        9,  2, 30, 3, -1, 0, 0
"     3",       10,  2, 30, 3, -1, 0, 0
"CITY  ",       11,  2, 15, 3, -1, 0, 0
"",             11, 32,  2, 3, -1, 1, 0
"ZIP   ",       12,  2,  9, 3, -1, 0, 0
"",             12, 32,  3, 3, -1, 1, 0
"ATTN. ",       13,  2, 30, 3, -1, 0, 0
"KEY   ",        6, 42,  3, 3, -1, 0, 1
"NAME  ",        7, 42, 30, 3, -1, 0, 0
"ADDR 1",        8, 42, 30, 3, -1, 0, 0
"     2",        9, 42, 30, 3, -1, 0, 0
"     3",       10, 42, 30, 3, -1, 0, 0
"CITY  ",       11, 42, 15, 3, -1, 0, 0
"",             11, 74,  2, 3, -1, 1, 0
"ZIP   ",       12, 42,  9, 3, -1, 0, 0
"",             12, 74,  3, 3, -1, 1, 0
"ATTN. ",       13, 42, 30, 3, -1, 0, 0
"ORD NO.",      15,  2,  5, 3,  0, 0, 0
"SEL S/U  ",    16,  1,  1, 3, -1, 0, 0
"STATUS   ",    17,  1,  2, 3, -1, 0, 0
"ORD  DATE",    18,  1,  2, 5, -1, 0, 0
"",             18, 13,  2, 3, -1, 1, 0
"",             18, 16,  2, 3, -1, 1, 0
"REQ  DATE",    19,  1,  2, 5, -1, 0, 0
"",             19, 13,  2, 3, -1, 1, 0
"",             19, 16,  2, 3, -1, 1, 0
"CNCL DATE",    20,  1,  2, 5, -1, 0, 0
"",             20, 13,  2, 3, -1, 1, 0
"",             20, 16,  2, 3, -1, 1, 0
"B/O   NO.",    21,  1,  6, 3, -1, 0, 0
"RECUR KEY",    15, 22,  3, 1, -1, 0, 1
"BUYER    ",    16, 22, 15, 3, -1, 0, 0
"CUST P.O.",    17, 22, 15, 3, -1, 0, 0
"CHECK NO.",    18, 22,  5, 3, -1, 0, 0
"CHECK AMT",    19, 22, 11, 4, -1, 0, 0
"COMM OVRD",    20, 22, 11, 4, -1, 0, 0
"LOCATION ",    21, 22,  5, 3, -1, 0, 1
"TERRITORY   ", 15, 50,  5, 3, -1, 0, 1
"SALESPERSON ", 16, 50,  5, 3, -1, 0, 1
"TERMS       ", 17, 50,  1, 3, -1, 0, 1
"FOB         ", 18, 50,  1, 3, -1, 0, 1
"SHIP-VIA    ", 19, 50,  1, 3, -1, 0, 1
"COMMENTS KEY", 20, 50,  2, 3, -1, 0, 1
"CUST CLASS  ", 21, 50,  5, 3, -1, 0, 1

# Line-item screen, one grid line (row 5 is the first line). Columns: item key, description,
# unit price, quantity ordered, quantity remaining, tax code, account first and second part.
# row, entry column, length, type, A (column after the visible part), B (characters not shown)
[Lines]
8
5,  1, 18, 3,  0,  0
5, 20, 40, 3, 40, 20
5, 41,  9, 4,  0,  0
5, 51,  7, 4,  0,  0
5, 59,  7, 4,  0,  0
5, 67,  4, 3,  0,  0
5, 72,  4, 6,  0,  0
5, 77,  4, 3,  0,  0

# The same with the unit cost as a ninth column; the description shows 10 characters.
[LinesWithCost]
9
5,  1, 18, 3,  0,  0
5, 20, 40, 3, 30, 30
5, 31,  9, 4,  0,  0
5, 41,  7, 4,  0,  0
5, 49,  7, 4,  0,  0
5, 57,  4, 3,  0,  0
5, 62,  4, 6,  0,  0
5, 67,  4, 3,  0,  0
5, 72,  9, 4,  0,  0
)";

// Returns a reference into this object, so it is valid no longer than the object itself.
const lib::ScreenFieldTables& OrderEntryScreens::Screen(int screenNo) const& {
  if (screenNo == 1) return header;
  if (screenNo == 2) return lines;
  throw std::out_of_range("order entry has no screen " + std::to_string(screenNo));
}

OrderEntryScreens BuildOrderEntryScreens(bool costColumn) {
  return BuildOrderEntryScreens(kOrderEntryDefinition, costColumn);
}

OrderEntryScreens BuildOrderEntryScreens(std::string_view definition, bool costColumn) {
  OrderEntryScreens screens;
  lib::ScreenDefinitionReader reader(definition);

  // The mode letter field: the action bar is its label; its value is the letter of the action.
  screens.header.fields[1] = lib::ModeLetterField(kActionBar, kModeLetterRow,
                                                  kModeLetterLabelColumn, kModeLetterEntryColumn);

  // The group row stands first in the text, so it has to be read before the field rows.
  lib::ReadScreenGroups(reader, screens.header);
  // Counting starts with field 1 and one character already taken by the mode letter, so the first
  // row read becomes field 2 at buffer position 2. The line screen has no such field and starts
  // from 0, 0.
  lib::RunningPosition header{1, 1};
  lib::ReadHeaderFieldDefs(reader, screens.header, lib::kOrderEntryFieldRows, header);
  screens.header.firstField = kFirstField[1];

  // Without the cost column the line block follows the header rows directly.
  if (costColumn) reader.Restore(kLinesWithCostBlock);
  // Either block opens with its number of columns, 8 or 9, so the count is read before the column
  // rows. Reading starts wherever the reader stands, which is why the choice of the block comes
  // first.
  lib::ReadColumnCount(reader, screens.lines);
  lib::RunningPosition line{0, 0};
  lib::ReadLineColumnDefs(reader, screens.lines, lib::ColumnRowForm::kStandard, line);
  screens.lines.firstField = kFirstField[2];
  return screens;
}

namespace {

// The frame lines written as runs separated by blanks: a count (1 when left out) and a character
// letter: H horizontal, V vertical, T down-tee, U up-tee, _ blank, - a dash. Element [line][0] is
// the line without the cost column, [line][1] the line with it.
constexpr std::string_view kFrameRuns[9][2] = {
    {"", ""},
    {"8_ V 30_ V 8_ V", "8_ V 30_ V 8_ V"},
    {"9_ V 10_ V 9_ V 17_ V 12_ V", "9_ V 10_ V 9_ V 17_ V 12_ V"},
    {"18H T 20H T 9H T 7H T 7H T 4H T 8H", "18H T 10H T 9H T 7H T 7H T 4H T 9H T 8H"},
    {"38H T 40H", "38H T 40H"},
    {"18_ V 20_ V 9_ V 7_ V 7_ V 4_ V 4_ -", "18_ V 10_ V 9_ V 7_ V 7_ V 4_ V 4_ - 4_ V"},
    {"38_ V", "38_ V"},
    {"18H U 20H U 9H U 7H U 7H U 4H U 8H", "18H U 10H U 9H U 7H U 7H U 4H U 9H U 8H"},
    {"38H U 40H", "38H U 40H"},
};

// Expands run codes into the characters of a frame line: "8_ V" gives eight blanks and a vertical
// bar. Runs must be separated by exactly one blank, because an empty run has no last character to
// read.
std::string FromRuns(std::string_view runs) {
  std::string text;
  while (!runs.empty()) {
    // find gives npos at the last run, so both the end and the cut below are limited to the size
    // of what is left.
    const std::size_t end = std::min(runs.find(' '), runs.size());
    const std::string_view run = runs.substr(0, end);
    runs.remove_prefix(std::min(end + 1, runs.size()));
    // The digits are all but the last character: "18H" gives 18 and H, while a lone "V" counts as
    // 1.
    const int count = run.size() > 1 ? std::stoi(std::string(run.substr(0, run.size() - 1))) : 1;
    // A letter without a case below stands for itself; the dash between the account parts gets
    // through this way.
    char character = run.back();
    switch (character) {
      case 'H':
        character = kBoxHorizontal;
        break;
      case 'V':
        character = kBoxVertical;
        break;
      case 'T':
        character = kBoxDownTee;
        break;
      case 'U':
        character = kBoxUpTee;
        break;
      case '_':
        character = ' ';
        break;
    }
    text.append(static_cast<std::size_t>(count), character);
  }
  return text;
}

}  // namespace

std::string LineFrameText(int line, bool costColumn) {
  if (line < 1 || line > 8) {
    throw std::out_of_range("the line-item frame has no line " + std::to_string(line));
  }
  // Element 0 of the table is empty, so the line number is the index without a shift.
  std::string text = FromRuns(kFrameRuns[line][costColumn ? 1 : 0]);
  // The boxes under the grid join the bottom lines at characters 32 and 56; with the cost
  // column line 7 gets no junctions there, only line 8 does.
  if (line == 8 || (line == 7 && !costColumn)) {
    text[31] = kBoxDownTee;
    text[55] = kBoxDownTee;
  }
  return text;
}

// Both texts are 79 characters wide, like the ruled lines of the frame; the cost heading takes its
// room from the blanks around DESCRIPTION.
std::string_view ColumnHeading(bool costColumn) {
  return costColumn
             ? "  ITEM KEY        DESCRIPTION UNIT PRICE QTY ORD QTY REMN TAX ACCOUNT   COST   "
             : "  ITEM KEY             DESCRIPTION     UNIT PRICE QTY ORD QTY REMN TAX ACCOUNT ";
}

std::string DividerText() {
  return std::string(79, kBoxHorizontal);
}

}  // namespace so::lib
