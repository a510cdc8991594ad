/*
 * Finds faults in record layouts and moves text and numbers between fixed-length records and their
 * fields. Layout checks collect each fault as a sentence, and CheckLayout turns a non-empty list
 * into one exception. Field access first tests the field's form, then passes its position and
 * length to the codec routines that work on the record's bytes. Numbers going in are also tested
 * for range or fit before the codec is called, so a refused value leaves the record as it was.
 */
#include "frame/record_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "frame/codec.h"
#include "frame/formulas.h"

namespace so::frame {
namespace {

// Gives the name with its first and last position, so a field at position 1 of length 5 reads
// "CustomerKey (1-5)".
std::string FieldTitle(const FieldSpec& field) {
  return std::string(field.name) + " (" + std::to_string(field.position) + "-" +
         std::to_string(field.End()) + ")";
}

// Number text counts as a text form although GetNumber and PutNumber take it too, so PutNumber has
// to except it by name.
bool IsTextForm(FieldForm form) {
  return form == FieldForm::kText || form == FieldForm::kDate || form == FieldForm::kNumberText;
}

// Being noreturn, it lets GetNumber end with this call and no return value after its switch.
[[noreturn]] void WrongForm(const FieldSpec& field, const char* access) {
  throw std::invalid_argument(std::string(access) + " on field " + FieldTitle(field) +
                              ", which does not hold that form");
}

// The value as a plain number text ("-12.5", ".25", "0") when it is one, else empty.
std::string PlainNumberText(double value) {
  std::string text = DecimalText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // Any other character, such as an exponent letter, makes the result empty, which callers treat
  // as not fitting.
  const bool plain = !text.empty() && text.find_first_not_of("-.0123456789") == std::string::npos;
  return plain ? text : std::string();
}

// The text of value that fits length characters: the full decimal text, or the value rounded to
// fewer decimals. Empty when even the whole number does not fit.
std::string FittingNumberText(double value, int length) {
  const std::string text = PlainNumberText(value);
  if (!text.empty() && static_cast<int>(text.size()) <= length) return text;
  // RoundTo takes a scale rather than a count of decimals: 2 decimals pass 100.
  auto rounded = [value](int decimals) {
    return PlainNumberText(RoundTo(value, std::pow(10.0, decimals)));
  };
  // The decimal point takes one character, so a field of 5 can show at most 4 decimals, as in
  // ".1234".
  return FitWithFewerDecimals(length, std::max(length - 1, 0), rounded).value_or(std::string());
}

}  // namespace

// The reference points into the storage behind the layout's span and is good only as long as that
// storage.
const FieldSpec& RecordLayout::Field(std::string_view fieldName) const {
  for (const FieldSpec& field : fields) {
    if (field.name == fieldName) return field;
  }
  throw std::out_of_range(std::string(name) + " has no field " + std::string(fieldName));
}

std::vector<std::string> LayoutProblems(const RecordLayout& layout) {
  std::vector<std::string> problems;
  const std::string record = std::string(layout.name);
  if (layout.recordLength < 1) problems.push_back(record + ": record length below 1");

  std::set<std::string_view> names;
  for (const FieldSpec& field : layout.fields) {
    if (field.name.empty()) problems.push_back(record + ": a field without a name");
    // insert reports false in second when the name is already there, so a second nameless field is
    // listed as both nameless and repeated.
    if (!names.insert(field.name).second) {
      problems.push_back(record + ": field name " + std::string(field.name) + " used twice");
    }
    if (field.length < 1) {
      problems.push_back(record + ": " + FieldTitle(field) + " has no length");
    }
    if (field.position < 1 || field.End() > layout.recordLength) {
      problems.push_back(record + ": " + FieldTitle(field) + " lies outside the record of " +
                         std::to_string(layout.recordLength) + " bytes");
    }
    const int required = FormLength(field.form);
    if (required != 0 && field.length != required) {
      problems.push_back(record + ": " + FieldTitle(field) + " must be " +
                         std::to_string(required) + " bytes long for its form");
    }
  }

  // Pointers are sorted instead of the specs, which leaves the layout's own order alone.
  std::vector<const FieldSpec*> byPosition;
  for (const FieldSpec& field : layout.fields) byPosition.push_back(&field);
  std::sort(byPosition.begin(), byPosition.end(),
            [](const FieldSpec* a, const FieldSpec* b) { return a->position < b->position; });
  // Sorted by position, a field overlaps when it starts within the furthest-reaching field before
  // it (its neighbour alone would miss a short field inside a long one's span).
  const FieldSpec* reaching = nullptr;
  for (const FieldSpec* field : byPosition) {
    // End is inclusive, hence <=: after a field at 1-5, one starting at 5 shares a byte and one
    // starting at 6 does not. With 1-20, 3-4 and 10-12, the last is still compared with 1-20.
    if (reaching != nullptr && field->position <= reaching->End()) {
      problems.push_back(record + ": " + FieldTitle(*field) + " overlaps " + FieldTitle(*reaching));
    }
    if (reaching == nullptr || field->End() > reaching->End()) reaching = field;
  }
  return problems;
}

void CheckLayout(const RecordLayout& layout) {
  const std::vector<std::string> problems = LayoutProblems(layout);
  if (problems.empty()) return;
  std::string message = "record layout faults:";
  for (const std::string& problem : problems) message += "\n  " + problem;
  throw std::logic_error(message);
}

std::string GetText(std::string_view record, const FieldSpec& field) {
  if (!IsTextForm(field.form)) WrongForm(field, "GetText");
  // This picks the codec's overload by position and length, not this function again.
  return GetText(record, field.position, field.length);
}

void PutText(std::string& record, const FieldSpec& field, std::string_view text) {
  if (!IsTextForm(field.form)) WrongForm(field, "PutText");
  PutText(record, field.position, field.length, text);
}

double GetNumber(std::string_view record, const FieldSpec& field) {
  switch (field.form) {
    case FieldForm::kInt2:
      return GetInt2(record, field.position);
    case FieldForm::kInt4:
      return GetInt4(record, field.position);
    case FieldForm::kReal4:
      return GetReal4(record, field.position);
    case FieldForm::kReal8:
      return GetReal8(record, field.position);
    case FieldForm::kNumberText:
      return GetNumberText(record, field.position, field.length);
    case FieldForm::kText:
    case FieldForm::kDate:
      break;
  }
  WrongForm(field, "GetNumber");
}

void PutNumber(std::string& record, const FieldSpec& field, double value) {
  if (IsTextForm(field.form) && field.form != FieldForm::kNumberText) WrongForm(field, "PutNumber");
  // NaN compares false with both limits below and would slip through the range tests, so it is
  // stopped here.
  if (!std::isfinite(value)) {
    throw std::invalid_argument("PutNumber on field " + FieldTitle(field) +
                                ": the value is not a finite number");
  }
  auto refuse = [&field](const std::string& why) {
    throw std::out_of_range("PutNumber on field " + FieldTitle(field) + ": " + why);
  };
  switch (field.form) {
    case FieldForm::kInt2:
    case FieldForm::kInt4: {
      // Rounding comes before the range test: for a 2-byte field 32767.4 is stored as 32767, while
      // 32767.5 becomes 32768 and is refused.
      const double whole = std::round(value);
      const bool two = field.form == FieldForm::kInt2;
      const double low = two ? INT16_MIN : INT32_MIN;
      const double high = two ? INT16_MAX : INT32_MAX;
      if (whole < low || whole > high) refuse(DecimalText(value) + " is outside the integer range");
      if (two) {
        PutInt2(record, field.position, static_cast<std::int16_t>(whole));
      } else {
        PutInt4(record, field.position, static_cast<std::int32_t>(whole));
      }
      return;
    }
    case FieldForm::kReal4:
      // Tested before the cast, because converting a double beyond float's range is undefined.
      if (std::fabs(value) > FLT_MAX) refuse(DecimalText(value) + " is beyond a 4-byte real");
      PutReal4(record, field.position, static_cast<float>(value));
      return;
    case FieldForm::kReal8:
      PutReal8(record, field.position, value);
      return;
    case FieldForm::kNumberText: {
      // With length 6, 1234.567 is too long in full and is stored as "1234.6". PutText cuts text
      // that is too long, which would change the number, so the fit is settled first.
      const std::string text = FittingNumberText(value, field.length);
      if (text.empty()) refuse(DecimalText(value) + " does not fit");
      PutText(record, field.position, field.length, text);
      return;
    }
    // Both forms were already refused at the top; the cases only complete the switch.
    case FieldForm::kText:
    case FieldForm::kDate:
      break;
  }
}

}  // namespace so::frame
