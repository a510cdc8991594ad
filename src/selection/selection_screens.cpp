/*
 * Keeps the layout of three screens as text and turns it into field tables. BuildSelectionScreens
 * works through that text with a single reader: the group row and the field rows of screen 1 come
 * first, then the two grid blocks, found by name. The resulting tables are returned by value in
 * one struct, and Screen picks one of them by its number.
 */
#include "selection/selection_screens.h"

#include <stdexcept>
#include <tuple>

#include "fieldentry/field_pack.h"

namespace so::selection {

// The rows carry no field number, so their order sets it: SHIP VIA is the seventh row and thus
// field 8, kFieldShipVia. A row added or moved shifts the kField constants after it. Key number -1
// marks a field that cannot start an inquiry.
const std::string_view kSelectionDefinition = R"(
# Order selection screen. Field 1, the action letter, is set by the program; the rows below
# are fields 2-20. Each date is three fields (month, day, year) of six contiguous characters.
# Group row: last field 20; three groups: the order, the shipment, the invoice.
20, 3,  2, 4,  5, 10,  11, 20
# label, row, label column, length, type, key number, continuation, look-up
"ORDER NO.   ",  7,  4,  5, 3,  0, 0, 0
"CUSTOMER    ",  8,  4,  5, 3,  1, 0, 1
"NAME        ",  9,  4, 30, 3,  1, 0, 1
"SHIP DATE   ", 12,  4,  2, 5, -1, 0, 0
"",             12, 19,  2, 3, -1, 1, 0
"",             12, 22,  2, 3, -1, 1, 0
"SHIP VIA    ", 13,  4,  1, 3, -1, 0, 1
"FREIGHT     ", 14,  4, 11, 4, -1, 0, 0
"INVOICE NO. ", 15,  4,  5, 3, -1, 0, 0
"INVOICE DATE",  7, 52,  2, 5, -1, 0, 0
"",              7, 67,  2, 3, -1, 1, 0
"",              7, 70,  2, 3, -1, 1, 0
"DUE DATE    ",  8, 52,  2, 5, -1, 0, 0
"",              8, 67,  2, 3, -1, 1, 0
"",              8, 70,  2, 3, -1, 1, 0
"LABELS      ",  9, 52,  2, 1, -1, 0, 0
"BACK ORDER  ", 10, 52,  1, 3, -1, 0, 0
"PAYMENT REF ", 11, 52,  5, 3, -1, 0, 0
"PAYMENT AMT ", 12, 52, 11, 4, -1, 0, 0

# Line grid, one row (row 5 is the first): item key, description, unit price, remaining
# quantity, shipped quantity. The item type (line work record position 77) is not shown.
# row, entry column, length, type, A, B
[Lines]
5
5,  1, 18, 3, 0, 0
5, 20, 35, 3, 0, 0
5, 56,  9, 4, 0, 0
5, 66,  7, 4, 0, 0
5, 74,  7, 4, 0, 0

# Serial grid, one row: item key, serial or lot number, quantity.
[Serials]
3
5,  5, 18, 3, 0, 0
5, 26, 20, 3, 0, 0
5, 49,  7, 4, 0, 0
)";

lib::ScreenFieldTables& SelectionScreens::Screen(int screenNo) {
  switch (screenNo) {
    case 1:
      return header;
    case 2:
      return lines;
    case 3:
      return serials;
    default:
      throw std::out_of_range("order selection has no screen " + std::to_string(screenNo));
  }
}

SelectionScreens BuildSelectionScreens(std::string_view definition) {
  SelectionScreens screens;
  lib::ScreenDefinitionReader reader(definition);

  // The action letter field: the action bar is its label.
  screens.header.fields[kFieldAction] = lib::ModeLetterField(
      kActionBar, kActionLetterRow, kActionLetterLabelColumn, kActionLetterEntryColumn);

  // The group row stands before the field rows in the text, so it has to be read first.
  lib::ReadScreenGroups(reader, screens.header);
  lib::RunningPosition header{1, 1};
  lib::ReadHeaderFieldDefs(reader, screens.header, lib::kOrderEntryFieldRows, header);
  // This is 2, the order number, because field 1 is the action letter.
  screens.header.firstField = kFirstField[1];

  // The two grids: a block each.
  for (const auto& [block, tables, first] :
       {std::tuple<const char*, lib::ScreenFieldTables*, int>{"Lines", &screens.lines, 2},
        {"Serials", &screens.serials, 3}}) {
    reader.Restore(block);
    lib::ReadColumnCount(reader, *tables);
    // Declared inside the loop, so the serial grid does not carry on from the line grid's
    // position.
    lib::RunningPosition running;
    lib::ReadLineColumnDefs(reader, *tables, lib::ColumnRowForm::kStandard, running);
    // Gives column 5, the shipped quantity, for the lines and column 1 for the serials.
    tables->firstField = kFirstField[first];
    tables->groupCount = -1;
  }
  return screens;
}

}  // namespace so::selection
