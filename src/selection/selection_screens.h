// The three order selection screens: their definition, the screen field tables built from
// it, and the fixed texts of the selection block (titles, headings, legends, action words,
// messages).
//
// Screen 1 is the order selection screen (a one-record form whose field 1 is the action
// letter), screen 2 the line grid (15 rows of the line work record), screen 3 the serial grid
// (15 rows of the serial work record). Values kept per screen are arrays indexed by the
// screen number; element 0 is unused.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lib/screen_defs.h"

namespace so::selection {

// The definition text: screen 1's group row and field rows (fields 2-20), then the column
// blocks of screens 2 and 3.
extern const std::string_view kSelectionDefinition;

inline constexpr int kHeaderMaxField = 20;
inline constexpr int kLineColumns = 5;
inline constexpr int kSerialColumns = 3;

struct SelectionScreens {
  lib::ScreenFieldTables header{kHeaderMaxField};  // screen 1
  lib::ScreenFieldTables lines{kLineColumns};      // screen 2: one row of the grid
  lib::ScreenFieldTables serials{kSerialColumns};  // screen 3: one row of the grid

  // Screen 1, 2 or 3 (std::out_of_range otherwise).
  lib::ScreenFieldTables& Screen(int screenNo);
};

// The tables as the preparation step builds them (ScreenDefinitionError on a faulty text).
SelectionScreens BuildSelectionScreens(std::string_view definition = kSelectionDefinition);

// Screen 1 fields by number.
inline constexpr int kFieldAction = 1;
inline constexpr int kFieldOrderNumber = 2;
inline constexpr int kFieldCustomer = 3;
inline constexpr int kFieldCustomerName = 4;
inline constexpr int kFieldShipMonth = 5;  // 5-7 the ship date
inline constexpr int kFieldShipVia = 8;
inline constexpr int kFieldFreight = 9;
inline constexpr int kFieldInvoiceNumber = 10;
inline constexpr int kFieldInvoiceMonth = 11;  // 11-13 the invoice date
inline constexpr int kFieldDueMonth = 14;      // 14-16 the due date
inline constexpr int kFieldLabelCount = 17;
inline constexpr int kFieldCompleteFlag = 18;
inline constexpr int kFieldPaymentReference = 19;
inline constexpr int kFieldPaymentAmount = 20;

// Screen 2 and 3 columns.
inline constexpr int kLineColumnItemKey = 1;
inline constexpr int kLineColumnShipped = 5;
inline constexpr int kSerialColumnItemKey = 1;
inline constexpr int kSerialColumnSerial = 2;
inline constexpr int kSerialColumnQuantity = 3;

// The action bar: seven words whose second characters are the action letters.
inline constexpr int kActionWordCount = 7;
inline constexpr std::array<std::string_view, kActionWordCount + 1> kActionWord = {
    "", " Select ", " Unselect ", " Inquire ", " First ", " Last ", " Next ", " Prior "};
inline constexpr std::array<int, kActionWordCount + 1> kActionWordColumn = {0,  12, 20, 30,
                                                                            39, 46, 52, 58};
inline constexpr int kActionChoiceInquire = 3;
inline constexpr std::string_view kActionBar =
    " Select  Unselect  Inquire  First  Last  Next  Prior ";
inline constexpr int kActionLetterRow = 3;
inline constexpr int kActionLetterLabelColumn = 12;
inline constexpr int kActionLetterEntryColumn = 71;

inline constexpr std::string_view kProgramTitle = "ORDER SELECTION";
inline constexpr std::array<std::string_view, 4> kScreenTitle = {
    "", "ORDER SELECTION", "ORDER SELECTION - SHIPPED QUANTITIES",
    "ORDER SELECTION - SERIAL / LOT NUMBERS"};
inline constexpr std::array<std::string_view, 4> kColumnHeading = {
    "", "", "     ITEM KEY                  DESCRIPTION               PRICE   QTY REM QTY SHP",
    "         ITEM KEY        SERIAL / LOT NUMBER      QTY"};
inline constexpr std::array<std::string_view, 4> kScreenLegend = {
    "", "<F1>=Process, <F2>=Clear, <Alt-2>=Lines, <Alt-3>=Serials, <Esc>=Return to Menu",
    "<Alt-1>=Order, <Alt-3>=Serial #'s, <PgUp>,<PgDn>,<Home>,<End>",
    "<Alt-1>=Order, <Alt-2>=Lines, <F3>=Copy Above, <F7>,<F8>=Browse, <PgUp>,<PgDn>"};
inline constexpr std::array<int, 4> kFirstField = {0, 2, kLineColumnShipped, 1};
inline constexpr int kRowsPerPage = 15;

// Order entry's messages, which order selection shows for the same things.
inline constexpr std::string_view kRecordNotFoundText = "RECORD NOT FOUND";
inline constexpr std::string_view kNoKeyGivenText = "NO KEY GIVEN";
inline constexpr std::string_view kEndOfKeyText = "   END OF KEY - '";
inline constexpr std::string_view kStartOfKeyText = "   START OF KEY - '";
inline constexpr std::string_view kQuoteMarkText = "'";

// The days before each month of a year without 29 February.
inline constexpr std::array<double, 13> kMonthTable = {0,   0,   31,  59,  90,  120, 151,
                                                       181, 212, 243, 273, 304, 334};

inline constexpr double kDisplayScale = 100;
inline constexpr int kDueDateFromTerms = 1;

}  // namespace so::selection
