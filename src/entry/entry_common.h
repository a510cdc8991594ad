// The entry block of the common block: what the order entry start-up prepares for order entry
// and order entry keeps while it runs - the fixed texts, the frame lines, key legends and
// action bar, the screen field tables of the two order-entry screens, the cost column option,
// the rounding factor, the next order number seen at start-up, and the edit buffers.
//
// One object per station (Station::Block<EntryCommon>()), beside SessionCommon, kept across
// every transfer of control. Values kept per screen or per action word are arrays indexed as
// the programs index them: element 1 is the header screen (the first action word), element 2
// the line-item screen; element 0 is unused.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "lib/order_screens.h"

namespace so::entry {

inline constexpr int kEditBufferCount = 16;  // 1 the header, 2-16 the line rows of a page

struct EntryCommon {
  int ScreenWidth = lib::kScreenWidth;
  double PercentBase = lib::kPercentBase;
  // The order-entry rounding factor of prices: 100, or the first value of ARROUND.
  double RoundingFactor = lib::kDefaultRoundingFactor;
  std::string DividerText;  // 79 horizontal line characters
  std::array<int, 3> LinesPerScreen{};
  std::array<int, 3> EditBufferBase{};
  std::string PercentOnText, DiscountLineText, AmountMask;
  std::string StateLabelText, CountryLabelText, EscToMenuText;
  std::array<std::string, 9> LineFrameText;  // 1-8: the line-item frame
  std::string RecordNotFoundText, NoKeyGivenText, EndOfKeyText, StartOfKeyText, QuoteMarkText;
  std::array<std::string, 3> ScreenTitle;
  std::array<std::string, 3> ColumnHeading;  // element 2: the heading of the line columns
  // 0 no cost column; 1, 2, 3 the cost A, L or S of the item location; 4 a rule of line
  // characters in the cost column.
  int CostOption = 0;

  // The action bar of the header screen.
  std::array<std::string, lib::kActionWordCount + 1> ActionWord;
  std::array<int, lib::kActionWordCount + 1> ActionWordColumn{};
  int ActionWordCount = 0;
  int ActionChoice = 0;
  std::string ActionBar;  // the label of field 1, the mode letter field

  std::array<std::string, 3> ScreenLegend;

  // The screen field tables of both screens (field 1 of the header screen is the mode letter
  // field; FirstField, LastField and the groups of each screen are in its tables).
  lib::OrderEntryScreens Screens;

  // The next order number of the receivables control record "R9" as start-up read it; nothing
  // when there is no "R9" record (order entry then proposes and assigns no number).
  std::optional<double> NextOrderNumberSeen;
  int ArBlankPresent = 0;  // 1 when the company directory holds the file ARBLANK

  std::array<int, 3> PageCount{};
  std::array<int, 3> CurrentPage{};
  // Element 2: the record area of the line work file (its first 110 bytes), as start-up wrote
  // it to every line; FileBuffer of the work file's slot is the live area.
  std::array<std::string, 3> WorkLineBuffer;
  int HeaderBufferLength = 0;
  int LineBufferLength = 0;
  std::array<std::string, kEditBufferCount + 1> EditBuffer;  // 1 the header, 2-16 the lines
  int ScreenNo = 0;
};

}  // namespace so::entry
