// The two order-entry screens: their definition, the screen field tables built from it, and the
// fixed texts of the order-entry block.
//
// Values kept per screen or per action word are arrays indexed as the program indexes them:
// element 1 is the header screen (the first action word), element 0 is unused.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lib/screen_defs.h"
#include "records/order_records.h"

namespace so::lib {

// The definition text: the header screen's group row and field rows (fields 2-48), then the
// line-item block without the cost column and, as block kLinesWithCostBlock, the one with it.
extern const std::string_view kOrderEntryDefinition;
inline constexpr std::string_view kLinesWithCostBlock = "LinesWithCost";

// Field tables hold fields 0 to 48 on both screens.
inline constexpr int kOrderEntryMaxField = 48;

struct OrderEntryScreens {
  lib::ScreenFieldTables header{kOrderEntryMaxField};  // screen 1
  lib::ScreenFieldTables lines{kOrderEntryMaxField};   // screen 2: one line of the grid

  // Screen 1 or 2 (std::out_of_range otherwise).
  const lib::ScreenFieldTables& Screen(int screenNo) const&;
  const lib::ScreenFieldTables& Screen(int screenNo) const&& = delete;  // would dangle
};

// Both screens' tables as the start-up program builds them: field 1 of the header screen is the
// mode letter field, fields 2-48 and the groups come from the definition; the line-item columns
// come from the block with the cost column when costColumn is set (the cost option above 0).
OrderEntryScreens BuildOrderEntryScreens(bool costColumn);
// The same from another definition text (ScreenDefinitionError on a faulty one).
OrderEntryScreens BuildOrderEntryScreens(std::string_view definition, bool costColumn);

// The line-item frame, lines 1 to 8, with or without the cost column (std::out_of_range for a
// line outside 1-8). Drawn in the PC character set's box characters.
std::string LineFrameText(int line, bool costColumn);
// The heading over the line-item columns.
std::string_view ColumnHeading(bool costColumn);

// The box characters of the frame lines.
inline constexpr char kBoxHorizontal = '\xC4';  // 196
inline constexpr char kBoxVertical = '\xB3';    // 179
inline constexpr char kBoxDownTee = '\xC2';     // 194
inline constexpr char kBoxUpTee = '\xC1';       // 193

// The action bar: its words, their screen columns, and the whole bar as the label of the mode
// letter field (the words one after the other from column 12).
inline constexpr int kActionWordCount = 8;
inline constexpr std::array<std::string_view, kActionWordCount + 1> kActionWord = {
    "", " Add ", " Change ", " Delete ", " Inquire ", " First ", " Last ", " Next ", " Prior "};
inline constexpr std::array<int, kActionWordCount + 1> kActionWordColumn = {0,  12, 17, 25, 33,
                                                                            42, 49, 55, 61};
inline constexpr int kActionChoiceAdd = 1;
inline constexpr std::string_view kActionBar =
    " Add  Change  Delete  Inquire  First  Last  Next  Prior ";

// The mode letter field, field 1 of the header screen.
inline constexpr int kModeLetterRow = 3;
inline constexpr int kModeLetterLabelColumn = 12;
inline constexpr int kModeLetterEntryColumn = 71;

inline constexpr std::string_view kProgramTitle = "ORDER ENTRY/MAINTENANCE";
inline constexpr std::array<std::string_view, 3> kScreenTitle = {
    "", "ORDER ENTRY/MAINTENANCE - Screen 1 of 2", "ORDER ENTRY/MAINTENANCE - Screen 2 of 2"};
inline constexpr std::array<std::string_view, 3> kScreenLegend = {
    "", "<F1>=Process, <F2>=Clear Screen, <Alt-2>=Line Items, <Esc>=Return to Menu",
    "<Alt-1>=Header Screen, <PgUp>,<PgDn>,<Home>,<End>"};
inline constexpr std::array<int, 3> kFirstField = {0, 2, 1};
inline constexpr std::array<int, 3> kLinesPerScreen = {0, 1, 15};
inline constexpr std::array<int, 3> kEditBufferBase = {0, -1, -1};

inline constexpr int kScreenWidth = 80;
inline constexpr double kPercentBase = 100;
inline constexpr double kDefaultRoundingFactor = 100;
// The mode letter and header positions 1-483.
inline constexpr int kHeaderBufferLength = records::HeaderEditBuffer::kLength;
inline constexpr int kLineBufferLength = 128;
inline constexpr int kWorkFileLines = 15;  // blank lines the start-up writes to the work file

inline constexpr std::string_view kPercentOnText = "     % ON           ";
inline constexpr std::string_view kDiscountLineText = records::kDiscountItemKey;
inline constexpr std::string_view kAmountMask = "##,###,###.##";
inline constexpr std::string_view kStateLabelText = "STATE:";
inline constexpr std::string_view kCountryLabelText = "COUNTRY:";
inline constexpr std::string_view kEscToMenuText = "Press <ESC> to return to MENU";
inline constexpr std::string_view kRecordNotFoundText = "RECORD NOT FOUND";
inline constexpr std::string_view kNoKeyGivenText = "NO KEY GIVEN";
inline constexpr std::string_view kEndOfKeyText = "   END OF KEY - '";
inline constexpr std::string_view kStartOfKeyText = "   START OF KEY - '";
inline constexpr std::string_view kQuoteMarkText = "'";

// A rule of 79 horizontal line characters.
std::string DividerText();

}  // namespace so::lib
