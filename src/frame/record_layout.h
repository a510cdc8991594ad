// Record layouts: the one description of every fixed-length record type of the application.
//
// A layout names the record, gives its length and lists its fields; each field is a name, a
// 1-based position, a length and a stored form. Accessors, pack and unpack code and tests all
// address fields through these specs, and read and write them through the codec only:
//
//   inline constexpr FieldSpec kFields[] = {{"CustomerKey", 1, 5, FieldForm::kText}, ...};
//   inline constexpr RecordLayout kLayout{"OrderHeader", 540, kFields};
//   std::string record = kLayout.BlankRecord();
//   PutText(record, kFields[0], "00042");
//
// Positions not covered by a field are filler; a blank record holds blanks there.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace so::frame {

enum class FieldForm {
  kText,        // blank-padded text
  kInt2,        // 2-byte integer, low byte first
  kInt4,        // 4-byte integer, low byte first
  kReal4,       // 4-byte IEEE 754 real
  kReal8,       // 8-byte IEEE 754 real
  kNumberText,  // a number held as left-aligned text; blank reads 0
  kDate,        // six characters MMDDYY (blank allowed)
};

// The length a form requires, or 0 when any length is allowed (text, number text).
constexpr int FormLength(FieldForm form) {
  switch (form) {
    case FieldForm::kInt2:
      return 2;
    case FieldForm::kInt4:
    case FieldForm::kReal4:
      return 4;
    case FieldForm::kReal8:
      return 8;
    case FieldForm::kDate:
      return 6;
    case FieldForm::kText:
    case FieldForm::kNumberText:
      return 0;
  }
  return 0;
}

struct FieldSpec {
  std::string_view name;
  int position;  // 1-based
  int length;
  FieldForm form;

  constexpr int End() const { return position + length - 1; }  // last position of the field
};

// A text field over the positions of the fields first to last of one layout (first not after
// last), for a block of fields that is read or moved as one: the bill-to address, the codes of an
// order. It is not a field of the layout's table, whose fields never share a byte.
constexpr FieldSpec FieldBlock(std::string_view name, const FieldSpec& first,
                               const FieldSpec& last) {
  return {name, first.position, last.End() - first.position + 1, FieldForm::kText};
}

struct RecordLayout {
  std::string_view name;
  int recordLength;
  std::span<const FieldSpec> fields;

  // The field of that name; throws std::out_of_range when the layout has none.
  const FieldSpec& Field(std::string_view fieldName) const;
  // A record of the layout's length, all blanks.
  std::string BlankRecord() const {
    return std::string(static_cast<std::size_t>(recordLength), ' ');
  }
};

// Every fault of a layout, one sentence each: a field outside the record, two fields sharing a
// byte, a length that does not fit the form, an empty or repeated name. Empty when sound.
std::vector<std::string> LayoutProblems(const RecordLayout& layout);
// Throws std::logic_error listing LayoutProblems when there are any.
void CheckLayout(const RecordLayout& layout);

// Typed access. The record must hold the whole field (std::out_of_range otherwise, as in the
// codec); using a field of the wrong form is a program error (std::invalid_argument). A put that
// throws changes no byte.

// Text, date and number-text fields: the characters as stored, trailing blanks included.
std::string GetText(std::string_view record, const FieldSpec& field);
// Text, date and number-text fields: cut when longer, blank padded when shorter.
void PutText(std::string& record, const FieldSpec& field, std::string_view text);

// Integer, real and number-text fields as a number.
double GetNumber(std::string_view record, const FieldSpec& field);
// Integer fields take the value rounded half away from zero and refuse a value outside their
// range; a 4-byte real refuses a value beyond its range; a number-text field takes the value's
// decimal text (DecimalText without its leading blank), rounded to fewer decimals until it fits,
// and refuses a value whose whole part does not fit. Refusals throw std::out_of_range; a value that
// is not finite throws std::invalid_argument. A field never receives a number other than the one
// given, rounding of decimals aside.
void PutNumber(std::string& record, const FieldSpec& field, double value);

}  // namespace so::frame
