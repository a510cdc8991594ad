// The selection block of the common block: what the preparation step of order selection
// fills before the program proper starts, and what order selection keeps while it runs.
// In the order the program's part of the common block holds it, after SessionCommon.
//
// One object per station (Station::Block<SelectionCommon>()). Values kept per screen are
// arrays indexed by the screen number (1 the order, 2 the lines, 3 the serial numbers);
// element 0 is unused. The edit buffers of screens 2 and 3 are the record buffers of the
// line and serial work files (FileBuffer of slots 19 and 20).
#pragma once

#include <array>
#include <string>

#include "selection/selection_screens.h"

namespace so::selection {

// The row array: element 1 is the selection buffer (screen 1), 2-16 the rows of the page of
// screen 2 in memory, 17-31 those of screen 3.
inline constexpr int kRowArraySize = 1 + 2 * kRowsPerPage;
inline constexpr std::array<int, 4> kRowOffset = {0, 0, 1, 1 + kRowsPerPage};

struct SelectionCommon {
  std::string StartOfKeyText;
  int ActionChoice = 0;  // the current action word
  std::string DiscountItemKey;
  std::string EndOfKeyText;

  // The key and key number of the last order read (working values).
  std::string CurrentKey;
  int CurrentKeyNumber = 0;

  int ActionWordCount = 0;
  std::string NoKeyGivenText;
  std::string QuoteMarkText;  // placed after a field label in the start and end of key texts
  std::string RecordNotFoundText;

  double DisplayScale = 0;  // numbers written into fields are rounded to 1/DisplayScale
  std::string DividerText;  // the divider of the line and serial screens
  int ScreenNo = 1;         // the current screen (working value)
  // 1: a blank due date defaults to the invoice date plus the days of the order's terms.
  int DueDateOption = 0;

  std::array<std::string, kActionWordCount + 1> ActionWord;
  std::array<int, kActionWordCount + 1> ActionWordColumn{};

  // Per screen.
  std::array<int, 4> CurrentPage{};
  std::array<int, 4> PageCount{};
  std::array<std::string, 4> ColumnHeading;
  std::array<int, 4> LinesPerPage{};
  std::array<int, 4> RowOffset{};
  std::array<std::string, 4> ScreenTitle;
  // The screen field tables of the three screens, with each screen's first and last field,
  // its group count and the first field of each group.
  SelectionScreens Screens;

  std::array<std::string, kRowArraySize + 1> Rows;
  std::array<std::string, 4> ScreenLegend;

  // The days before each month of a year without 29 February (1-12), and a working copy. The
  // due date's day count is the date module's, on the calendar.
  std::array<double, 13> MonthTable{};
  std::array<double, 13> MonthWork{};
  std::array<double, 5> LevelTax{};  // 1-4: the taxes of the levels of the last line taxed
  // The record positions of the order's first line and first serial record (four bytes;
  // empty when none).
  std::string FirstLinePosition;
  std::string FirstSerialPosition;
};

}  // namespace so::selection
