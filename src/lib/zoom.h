// The look-up (zoom) window: a framed, scrollable list of the records of any data file, from
// which the user picks one; the window returns fields of the record picked. What is listed,
// how a row is laid out and what is returned come from a zoom definition record in a zoom
// definition file, not from the calling program.
//
// Zoom definition file: a record-manager file "<name>.ZDF" in the resource directory, where
// <name> is the application's zoom name (communication area, SetZoomName) or "UTZOOM";
// records of kZoomRecordLength bytes, key 0 = bytes 1-21 (kind and id). Positions 1-based.
//
// Kind "0", an alias: the id a program passes, naming the definition to use.
//
// | bytes  | field                                                        |
// |--------|--------------------------------------------------------------|
// | 1      | "0"                                                          |
// | 2-21   | zoom id as the program passes it (blank padded)              |
// | 22-41  | definition id to use (blank padded)                          |
// | 82-85  | window: top row, left column, width, list rows (a byte each) |
// | 86-125 | window title (blanks: the definition's title)                |
//
// Kind "1", a definition:
//
// | bytes   | field                                                                |
// |---------|----------------------------------------------------------------------|
// | 1       | "1"                                                                  |
// | 2-21    | definition id (blank padded)                                         |
// | 42-81   | window title (used when the alias gives none, and with option "D")   |
// | 82-85   | window geometry as in kind "0" (used with option "D")                |
// | 86-97   | data file name (blank padded)                                        |
// | 98      | key number (a byte)                                                  |
// | 100     | flags: bit 0 no typed search; bit 1 typed search turned upper case   |
// | 102-109 | four 2-byte integers: the lengths of texts 1 to 4                    |
// | 112 on  | text 1 (heading line), text 2 (row layout), text 3 (result layout),  |
// |         | text 4 (key layout), back to back                                    |
//
// A layout (texts 2, 3 and 4) is a list of field entries ended by a byte 255:
//
// | bytes    | field                                                              |
// |----------|--------------------------------------------------------------------|
// | 1        | type (ZoomFieldType)                                               |
// | 2-3      | not used (0)                                                       |
// | 4-5      | position of the field in the data record (2-byte integer)          |
// | 6        | length of the field                                                |
// | 7        | length n of the mask                                               |
// | 8        | flags: bit 0 lay out the whole mask (text); bits 1-2 the separator |
// | 9-(8+n)  | the mask                                                           |
//
// The next entry follows 8 + n bytes on. Every entry and text length is checked against the
// definition record and the data record: an entry that does not fit (or of an unknown type)
// ends its layout, a text that runs past the record is cut at its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recman/definition.h"
#include "platform/runtime/station.h"

namespace so::lib {

// ----- Zoom definition records.

inline constexpr int kZoomRecordLength = 1024;
inline constexpr int kZoomIdLength = 20;

// Field types of a layout entry.
enum ZoomFieldType : int {
  kZoomText = 0,         // text; with a mask, "#" takes the next character, others are copied
  kZoomInteger = 1,      // binary integer of 1 (unsigned), 2 or 4 bytes, formatted by the mask
  kZoomReal = 9,         // real of 4 bytes (length 4) or 8 bytes (any other length)
  kZoomNumberText = 80,  // a number held as text
  kZoomNothing = 99,     // no output
  kZoomPosition = 100,   // the record's 4-byte position
};

// What follows a field in the output (not after the last field).
enum class ZoomSeparator : int {
  kBar = 0,        // " " + character 179 + " "
  kDoubleBar = 1,  // " " + character 186 + " "
  kBlank = 2,      // " "
  kNone = 3,
};

struct ZoomField {
  int type = kZoomText;
  int position = 1;
  int length = 0;
  std::string mask;
  // Text with a mask: lay out the whole mask; otherwise the field's trailing blanks are
  // dropped first and the output stops where its characters run out.
  bool wholeMask = false;
  ZoomSeparator separator = ZoomSeparator::kBar;
};

struct ZoomGeometry {
  int top = 3;
  int left = 10;
  int width = 60;
  int listRows = 15;
};

struct ZoomDefinition {
  std::string id;
  std::string title;
  ZoomGeometry geometry;
  std::string dataFile;
  int keyNumber = 0;
  bool noSearch = false;
  bool upperCaseSearch = false;
  std::string heading;                  // text 1
  std::vector<ZoomField> rowLayout;     // text 2
  std::vector<ZoomField> resultLayout;  // text 3
  std::vector<ZoomField> keyLayout;     // text 4
};

struct ZoomAlias {
  std::string zoomId;
  std::string definitionId;
  ZoomGeometry geometry;
  std::string title;
};

// The definition of a zoom definition file (to create one).
recman::FileDefinition ZoomFileDefinition();
// A layout as its entries and the end byte.
std::string EncodeZoomLayout(const std::vector<ZoomField>& fields);
// The records of the two kinds, kZoomRecordLength bytes. Throw std::invalid_argument when a
// part does not fit its place (an id over 20 characters, a title over 40, a file name over
// 12, a value outside its byte, texts that overflow the record).
std::string BuildZoomDefinitionRecord(const ZoomDefinition& definition);
std::string BuildZoomAliasRecord(const ZoomAlias& alias);

// ----- The window.

// One option of ZoomWindow's option text: "D" alone, or "F", "f", "R", "T" followed by the
// length byte and the value (cut to 255 characters).
std::string ZoomOption(char letter, std::string_view value = {});

// Shows the look-up window for `zoomId` (its first 20 characters) and returns the result
// fields of the record chosen, or an empty text when the user leaves with Esc or there is
// nothing to show. `startValue` (trailing blanks dropped): the list starts at the first
// record at or after it. `options`, a sequence of ZoomOption texts:
//   "D"        the zoom id is the definition id itself (no alias is read);
//   "F" name   the zoom definition file (in place of the zoom name);
//   "f" name   the data file (in place of the definition's);
//   "R" prefix only records whose key layout begins with the prefix are listed;
//   "T" title  the window title ("@RESTRICT" in a title stands for the prefix).
// Keys: Up, Down, PgUp, PgDn; Home and End (twice: the first or last page); Left, Right and
// Ctrl+Left, Ctrl+Right scroll the columns (0 to 500); letters, digits and blanks search
// (Backspace takes the last one back); Enter chooses; Esc cancels.
std::string ZoomWindow(rt::Station& station, std::string_view zoomId,
                       std::string_view startValue = {}, std::string_view options = {});

// The zoom name of the running application (communication area, 8 characters).
void SetZoomName(rt::Station& station, std::string_view name);
std::string GetZoomName(const rt::Station& station);

// Whether the zoom utility that edits zoom definitions can be started here: it cannot.
bool UtilityAvailable(const rt::Station& station);

}  // namespace so::lib
