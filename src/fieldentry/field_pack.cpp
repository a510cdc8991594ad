/*
 * Converts a screen's fields between packed record bytes, the number and text value tables, and
 * the edit buffer. Unpacking and packing walk the fields with a running 1-based position advanced
 * by one shared width rule, so both must start at the same field and step alike to agree on the
 * layout. Reading the edit buffer goes by each field's own offset instead. The engine's members at
 * the end pass their current screen and values to the free functions, and the text checks work on
 * a field's text alone.
 */
#include "fieldentry/field_pack.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fieldentry/field_entry.h"
#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/numfmt.h"

namespace so::fieldentry {
namespace {

// Bytes a field takes in the record: twice its type, except texts and date parts, which take
// their length.
int RecordWidth(const lib::ScreenField& field) {
  if (field.fieldType == kTypeText || field.fieldType == kTypeDatePart) return field.fieldLength;
  return 2 * field.fieldType;
}

bool Inside(std::string_view record, int position, int width) {
  // The sign tests come first, so the cast never sees a negative sum. At position 9 a width of 2
  // needs 10 bytes: 9 - 1 + 2.
  return position >= 1 && width >= 0 &&
         static_cast<std::size_t>(position - 1 + width) <= record.size();
}

// The 4-byte real as its decimal digits of that precision, read back as a double.
double ThroughSingleDigits(float value) {
  char text[32];
  // Widening 0.1 straight from a float would give 0.10000000149; going through seven digits gives
  // 0.1.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

// The 8-byte value cut (not rounded) to a 4-byte real's precision.
float CutToSingle(double value) {
  float single = static_cast<float>(value);
  // The cast rounds to the nearest float, which may lie farther from zero than the value; one step
  // towards zero then makes it a cut. The caller has already refused values beyond FLT_MAX.
  if (std::fabs(static_cast<double>(single)) > std::fabs(value)) {
    single = std::nextafter(single, 0.0f);
  }
  return single;
}

// Halves away from zero, as every real-to-whole conversion of the programs.
double WholeNumber(double value) {
  // Negatives are mirrored because floor(value + 0.5) alone would turn -2.5 into -2 instead of -3.
  return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

}  // namespace

void UnpackRecordFields(const lib::ScreenFieldTables& screen, int firstField,
                        std::string_view record, FieldValues& values) {
  int p = 1;
  for (int f = firstField; f <= screen.lastField; ++f) {
    const lib::ScreenField& field = screen.fields[f];
    const int width = RecordWidth(field);
    const bool inside = Inside(record, p, width);
    switch (field.fieldType) {
      case kTypeInteger:
        if (inside) values.number[f] = frame::GetInt2(record, p);
        break;
      case kTypeSingle:
        if (inside) values.number[f] = ThroughSingleDigits(frame::GetReal4(record, p));
        break;
      case kTypeText:
      case kTypeDatePart: {
        std::string text;
        // A 6-byte text at position 8 of a 10-byte record takes 3 bytes and gets 3 blanks. One
        // starting past the end becomes all blanks, whereas a number there keeps its old value.
        if (p >= 1 && static_cast<std::size_t>(p - 1) < record.size()) {
          text = std::string(
              record.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(width)));
        }
        text.resize(static_cast<std::size_t>(width), ' ');
        values.text[f] = text;
        break;
      }
      case kTypeDouble:
        if (inside) values.number[f] = frame::GetReal8(record, p);
        break;
      default:  // type 6: no record form
        break;
    }
    // The position moves on even for a field that was skipped, or every later field would be read
    // from the wrong place.
    p += width;
  }
}

int PackRecordFields(const lib::ScreenFieldTables& screen, int firstField,
                     const FieldValues& values, std::string& record) {
  // Packing into a separate string is what leaves the caller's record untouched when a field is
  // refused halfway.
  std::string packed(record.size(), ' ');
  int p = 1;
  for (int f = firstField; f <= screen.lastField; ++f) {
    const lib::ScreenField& field = screen.fields[f];
    const int width = RecordWidth(field);
    const bool inside = Inside(packed, p, width);
    const double number = values.number[f];
    switch (field.fieldType) {
      case kTypeInteger: {
        // NaN fails both range comparisons below and would reach the cast, so it is refused first.
        if (!std::isfinite(number)) return f;
        const double whole = WholeNumber(number);
        // The rounded value is tested: 32767.4 packs as 32767, while 32767.5 becomes 32768 and is
        // refused, even if the field lies outside the record.
        if (whole < -32768 || whole > 32767) return f;
        if (inside) frame::PutInt2(packed, p, static_cast<std::int16_t>(whole));
        break;
      }
      case kTypeSingle:
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return f;
        if (inside) frame::PutReal4(packed, p, CutToSingle(number));
        break;
      case kTypeText:
      case kTypeDatePart:
        // Unlike unpacking, a text that fits only partly is not written at all and stays blank.
        if (inside) frame::PutText(packed, p, width, values.text[f]);
        break;
      case kTypeDouble:
        if (!std::isfinite(number)) return f;
        if (inside) frame::PutReal8(packed, p, number);
        break;
      default:  // type 6: the 12 bytes stay blank
        break;
    }
    p += width;
  }
  record = std::move(packed);
  return 0;
}

void ValuesFromBuffer(const lib::ScreenFieldTables& screen, std::string_view buffer,
                      FieldValues& values) {
  for (int f = 1; f <= screen.lastField; ++f) {
    const lib::ScreenField& field = screen.fields[f];
    std::string text = frame::GetText(buffer, field.bufferOffset, field.fieldLength);
    // Type 6 counts as a number here, so its value comes from the buffer although the record
    // passes skip it.
    if (HoldsNumber(field.fieldType)) {
      values.number[f] = frame::NumberTextValue(text);
    } else {
      values.text[f] = std::move(text);
    }
  }
}

std::string OverflowText(int length) {
  return std::string(static_cast<std::size_t>(std::max(0, length)), '*');
}

bool IsOverflowText(std::string_view text) {
  // The search also finds nothing in an empty text, hence the separate test. A trailing blank
  // after the stars makes the answer false.
  return !text.empty() && text.find_first_not_of('*') == std::string_view::npos;
}

bool NumberTextTypable(std::string_view text) {
  int points = 0, signs = 0;
  bool figures = false;  // a digit or the point came before
  for (const char c : text) {
    if (c == '.') {
      ++points;
      figures = true;
    } else if (c == '+' || c == '-') {
      // Blanks do not clear the flag, so "5 -" is refused as well.
      if (figures) return false;  // "5-5" would read as 5
      ++signs;
    } else if (c >= '0' && c <= '9') {
      figures = true;
    } else if (c != ' ') {
      return false;
    }
  }
  return points <= 1 && signs <= 1;
}

bool NumericTextAcceptable(int fieldType, std::string_view text) {
  // Must precede the number reading, since stars hold nothing readable and would pass as 0.
  if (IsOverflowText(text)) return false;
  const double value = frame::NumberTextValue(text);
  switch (fieldType) {
    case kTypeInteger: {
      // Rounds as packing does, so both accept the same whole numbers.
      const double whole = WholeNumber(value);
      return whole >= -32768 && whole <= 32767;
    }
    case kTypeSingle:
      return std::fabs(value) <= FLT_MAX;
    default:
      return true;
  }
}

// ----- The engine's value tables.

void FieldEntryProgram::UnpackRecordFields(std::string_view record) {
  // The namespace qualifier is needed: the bare name would find this member, not the free
  // function.
  fieldentry::UnpackRecordFields(*screen_, FirstPackedField(), record, values_);
}

int FieldEntryProgram::PackRecordFields(std::string& record) {
  return fieldentry::PackRecordFields(*screen_, FirstPackedField(), values_, record);
}

void FieldEntryProgram::ValuesFromBuffer(int line) {
  fieldentry::ValuesFromBuffer(*screen_, LineBuffer(line), values_);
}

}  // namespace so::fieldentry
