// The readable definitions of a company and what they become: the menu text as the menu
// definition file, the data texts as packed records, the look-up text as zoom definition
// records. Every fault names its origin and line.
//
// Data text: blocks of "field = value" lines, each block one record:
//   [ARCUST]            a record of the file (its only record kind)
//   [ARONE R8]          a record of a kind of a control file (the kind fills positions 1-2)
//   [UTSEC. @CLERK]     a record of a per-user file, for that user only (without "@USER": for
//                       every user)
//   BillName = ACME SUPPLY
// Field names are those of the record layouts (records/). Values: text as written (in
// double quotes to keep leading or trailing blanks); numbers for numeric fields; dates as
// MMDDYY or MM/DD/YY; "int2: 27, 69" packs 2-byte character codes into a text field.
// Numeric fields not given are 0; the rest is blank. "#" starts a comment line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lib/zoom.h"

namespace so::demo {

class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ----- Data.
struct DataRecord {
  std::string file;  // as the layouts name it ("ARONE", "UTSEC.")
  std::string user;  // empty: every user (per-user files), or not a per-user file
  std::string record;
  std::string origin;  // "customers.txt:12"
};
std::vector<DataRecord> ParseData(std::string_view text, const std::string& origin);

// ----- Menu definition.
//   title = S/O  SALES ORDER ENTRY        the application title
//   link-code = 900                       function code of the sub-menu links' rights
//   [menu 1]                              menus in order, 1, 2, ...
//   title = MAIN MENU
//   row = 8                               the row of the first item
//   help = 1
//   parent = 0, 0                         optional: parent menu and item
//   item = ORDER ENTRY | SOSTART | 1 | -1 | 3
//          text | program | function code | lock group (-1 none) | help number
// Returns the bytes of the 64-byte records.
std::string BuildMenuFile(std::string_view text, const std::string& origin);

// ----- Look-up definitions.
//   [definition CUSTOMERS]  |  [alias SOENTRY000001002]
//   title = CUSTOMERS
//   file = ARCUST
//   key = 0
//   window = 3, 10, 60, 15          top, left, width, list rows
//   heading = NUMBER   NAME
//   row = text 1 5 | text 6 30      the fields of a list row
//   result = text 1 5
//   keys = text 1 5
//   search = upper | none
//   definition = CUSTOMERS          (alias: the definition it names)
// A field: TYPE POSITION LENGTH [mask "..."] [whole] [sep bar|double|blank|none], TYPE one
// of text, integer, real, numbertext, nothing, position.
std::vector<std::string> BuildZoomRecords(std::string_view text, const std::string& origin);

// UTF-8 text in the PC character set (kept as it is when it cannot be converted).
std::string ToCp437(std::string_view utf8);

}  // namespace so::demo
