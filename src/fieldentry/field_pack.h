// Moving a record's fields between the record text, the value tables and the edit buffer of
// a screen, by field type. The layout of such a record follows from the screen's field tables
// alone: the fields lie one after the other in field order, each in the record form of its
// type:
//
// | type | record form                | width        | value table  |
// |------|----------------------------|--------------|--------------|
// | 1    | 2-byte integer             | 2            | number       |
// | 2    | 4-byte real                | 4            | number       |
// | 3, 5 | text                       | field length | text         |
// | 4    | 8-byte real                | 8            | number       |
// | 6    | none: 12 bytes passed over | 12           | not touched  |
//
// A number is never stored as a different number: a type-1 value outside -32768..32767, a
// type-2 value beyond the 4-byte real's range and a value that is not finite are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/screen_defs.h"

namespace so::fieldentry {

// The value tables of a maintenance screen: a text and an 8-byte real per field.
struct FieldValues {
  explicit FieldValues(int maxField = 0)
      : text(static_cast<std::size_t>(maxField) + 1),
        number(static_cast<std::size_t>(maxField) + 1, 0.0) {}
  std::vector<std::string> text;
  std::vector<double> number;
};

// Field types.
inline constexpr int kTypeInteger = 1;
inline constexpr int kTypeSingle = 2;
inline constexpr int kTypeText = 3;
inline constexpr int kTypeDouble = 4;
inline constexpr int kTypeDatePart = 5;
inline constexpr int kTypeAccount = 6;

// True for every type but text and date part: such a field's value is a number in the value
// tables, and entering it sets the numeric-field indicator.
constexpr bool HoldsNumber(int fieldType) {
  return fieldType != kTypeText && fieldType != kTypeDatePart;
}

// True for the types whose record form is a number or that show one (1, 2, 4 and 6): the
// engine refuses such a field when its text cannot be kept as a number.
constexpr bool IsNumericType(int fieldType) {
  return fieldType == kTypeInteger || fieldType == kTypeSingle || fieldType == kTypeDouble ||
         fieldType == kTypeAccount;
}

// The record text into the value tables, fields firstField to lastField. A 4-byte real comes
// back as its decimal digits of 4-byte precision (1/3 gives 0.3333333). A field that does not
// lie wholly inside the record is left as it was (a text takes what there is of it).
void UnpackRecordFields(const lib::ScreenFieldTables& screen, int firstField,
                        std::string_view record, FieldValues& values);

// The value tables into the record text: the text is first made blanks (its length stays),
// then every field that lies wholly inside it is written; type 6 leaves its 12 bytes blank.
// Returns 0, or the number of the first field whose value its form cannot hold; the record
// is then left as it was.
int PackRecordFields(const lib::ScreenFieldTables& screen, int firstField,
                     const FieldValues& values, std::string& record);

// An edit buffer into the value tables, fields 1 to lastField: texts as they stand, numbers
// as their text reads (leading blanks passed over, reading stops at the first character that
// cannot continue a number, nothing readable is 0).
void ValuesFromBuffer(const lib::ScreenFieldTables& screen, std::string_view buffer,
                      FieldValues& values);

// The text a field shows when its stored number does not fit it: the field filled with "*".
// The engine refuses a numeric field that holds it, so that the number is corrected rather
// than stored as another.
std::string OverflowText(int length);
bool IsOverflowText(std::string_view text);

// True for the types whose value is a number the clerk types (1, 2 and 4): such a field takes
// only the characters of NumberTextTypable.
constexpr bool IsTypedNumber(int fieldType) {
  return fieldType == kTypeInteger || fieldType == kTypeSingle || fieldType == kTypeDouble;
}

// Whether a number field may hold the text as typed: digits and blanks, at most one decimal
// point and at most one sign ("+" or "-") before them. Any other character, or a sign after a
// figure, would be stored as typed and read as a different number ("2X5" and "2-5" read 2).
bool NumberTextTypable(std::string_view text);

// Why a numeric field's text cannot be kept: a type-1 value outside -32768..32767 once rounded
// to a whole number, a type-2 value beyond the 4-byte real, the overflow marks.
bool NumericTextAcceptable(int fieldType, std::string_view text);

}  // namespace so::fieldentry
