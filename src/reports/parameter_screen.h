// The report parameter screen's field table and the rules of its fields that need no station:
// shaping the table for a sort choice (range fields sized by the sort key, date bounds split
// into month, day and year), the report adjustments and legend anchors, the range keys and
// their order, the date and kind checks, and moving values between the edit buffer, the
// report values and the stored parameter set.
//
// Field numbers are those of the shaped table: after a date bound is split, the fields
// behind it are numbered two higher, and ParamValue and ParamNumber follow that numbering.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/screen_defs.h"
#include "platform/text/text.h"
#include "reports/report_common.h"
#include "reports/report_definitions.h"

namespace so::reports {

// Field kinds.
inline constexpr int kKindFree = -1;
inline constexpr int kKindBeginLevel1 = 1;
inline constexpr int kKindEndLevel1 = 2;
inline constexpr int kKindBeginLevel2 = 3;
inline constexpr int kKindEndLevel2 = 4;
inline constexpr int kKindLocation = 5;
inline constexpr int kKindLinesBetween = 6;
inline constexpr int kKindLabelsPerOrder = 7;
inline constexpr int kKindDateMonth = 8;  // the month part of a split date bound
inline constexpr int kKindYesNo = 10;
inline constexpr int kKindAllBackNewQuotes = 12;
inline constexpr int kKindShortLong = 13;
inline constexpr int kKindNewBackAllQuotes = 14;

// Sort field types besides the field types of the screens.
inline constexpr int kSortTypeDate = 5;
inline constexpr int kSortTypeUnkeyedText = 7;

// The texts a blank bound shows.
inline constexpr std::string_view kFirstMark = "<< FIRST >>";
inline constexpr std::string_view kLastMark = "<< LAST >>";

// ----- Shaping the table.

// Takes the sort choice into the report values (levels 1 and 2) and reshapes the range fields:
// a level-1 bound takes the level-1 display length and type and a label of the first 10
// characters of its own followed by the choice's name up to its first "/"; a level-2 bound
// likewise with the name's part after the first "/" (up to a further one). A bound whose
// type becomes a date is split (SplitRangeFields). Buffer positions and entry columns follow.
void ApplySortChoice(int report, int choice, const SortChoice& sort, ReportCommon& values,
                     lib::ScreenFieldTables& screen);

// Splits the date bound at `field` into its month part (kind 8, the bound's label) and its day
// and year parts (no label, the bound's kind) on the same row, 3 and 6 columns on; the fields
// behind move two numbers up, the groups with them. The bound keeps its six buffer characters.
void SplitRangeFields(lib::ScreenFieldTables& screen, int field);

// Buffer positions from field 2 on, each field right after the one before, and the buffer
// length after the last.
void RenumberBuffer(lib::ScreenFieldTables& screen);

// The adjustments of a report made once per cycle: report 1 with a sequence of one level
// (choices 1, 2 and 6) leaves out its level-2 range (its last two fields and last group).
void AdjustForReport(int report, int choice, lib::ScreenFieldTables& screen);

// The fields the legends of the screen are placed by (0 where the report has none).
struct LegendAnchors {
  int location = 0;     // the location key field (reports 2, 3 and 4)
  int whichOrders = 0;  // report 1's A/B/N/Q field, report 4's N/B/A/Q field
  int firstYesNo = 0;   // report 1's first Y/N field
};
LegendAnchors FindLegendAnchors(int report, const lib::ScreenFieldTables& screen);

// ----- Range bounds.

// True for a text of blanks only (a field left blank): the text module's test.
using text::IsBlank;

// The range kind (1 to 4) of a field of a bound - its month, day or year part included - or 0.
int BoundKind(const lib::ScreenFieldTables& screen, int field);
// The month part of the split date bound that `field` belongs to, 0 when it is not a part of one.
int SplitMonthOf(const lib::ScreenFieldTables& screen, int field);
// The first field of the bound of kind k (its month part when split), 0 when the screen has none.
int BoundField(const lib::ScreenFieldTables& screen, int kind);
// The last field of the bound of kind k (its year part when split).
int BoundLastField(const lib::ScreenFieldTables& screen, int kind);
// True for the types whose bounds are compared as numbers.
bool IsNumericBoundType(int type);

// The key of a bound left blank: the bound's length of blanks (a beginning) or of character
// 255 (an ending, so that nothing is cut off above it) for text and date bounds, of "0" or "9"
// for the numeric types.
std::string DefaultRangeKey(int kind, int type, int length);

// The key of a text bound as typed: prepared as a record manager key (a whole number right
// aligned with leading zeros) unless it begins with "!" or "@"; wildcards stay.
std::string TextRangeKey(std::string_view text);

// The key of a date bound of six characters MMDDYY: YYMMDD.
std::string DateRangeKey(std::string_view mmddyy);

// Whether a beginning and an ending key are in order. Not compared (true) when either holds "*"
// or "!" or the beginning holds "?". Texts are compared character by character over the
// shorter length, passing over the positions where the ending holds "?"; the first position
// where they differ decides. Numbers (numeric types) are compared as numbers; dates (YYMMDD
// keys) compare their years through the century window first.
bool BoundsInOrder(std::string_view begin, std::string_view end, int type, bool date);

// The date check of a split bound's six characters MMDDYY. Nothing when the date is refused;
// otherwise the text to keep: as typed for a "!" first, a "?" anywhere or an "@" first (today's
// date instead when `today` is given); else the three parts as two digits each, which must
// form a date of the calendar.
std::optional<std::string> CheckedDate(std::string_view mmddyy,
                                       std::optional<std::string_view> today = std::nullopt);

// The check of a field of kind 6, 7 or 10 to 14 (true for any other kind, and for a value that
// begins with "!").
bool KindValueAccepted(int kind, std::string_view text);

// ----- Values and stored sets.

// The edit buffer into ParamValue and ParamNumber (fields 1 to the last): each field's text;
// its number when its type is not text; a lower-case answer of a field of kind 10 or more
// stored as its capital.
void ValuesFromBuffer(const lib::ScreenFieldTables& screen, std::string_view buffer,
                      ReportCommon& values);

// A stored set from the values of fields 2 to the last, one after the other from position 1,
// each at its field length; the rest of the 255 bytes blank (the report code is the caller's).
std::string PackParameterSet(const lib::ScreenFieldTables& screen, const ReportCommon& values);
// The reverse: ParamValue of fields 2 to the last from the record.
void UnpackParameterSet(const lib::ScreenFieldTables& screen, std::string_view record,
                        ReportCommon& values);

}  // namespace so::reports
