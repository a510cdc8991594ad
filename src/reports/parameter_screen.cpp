/*
 * Shapes the field table of a report's parameter screen, checks what is typed into it, and moves
 * the values between screen buffer, shared report values and stored records. ApplySortChoice gives
 * the range bounds the label, length and type of the chosen sort and splits each date bound into
 * month, day and year fields. The bound lookups hide that split from callers by treating the three
 * parts as one bound. A change to the number or length of fields must be followed by
 * RenumberBuffer, because ValuesFromBuffer reads by the offsets it sets.
 */
#include "reports/parameter_screen.h"

#include <algorithm>
#include <stdexcept>

#include "fieldentry/field_pack.h"
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/key_text.h"
#include "records/order_files.h"

namespace so::reports {
namespace {

using lib::ScreenField;
using lib::ScreenFieldTables;

constexpr int kLabelKept = 10;     // characters of a bound's own label before the choice's name
constexpr int kEntryGap = 3;       // entry column = label column + label length + 3
constexpr int kPartLength = 2;     // month, day and year of a split date bound
constexpr int kPartColumns = 3;    // from one part to the next on the row
constexpr int kNumberKeyMax = 11;  // characters of a numeric bound's default key
// The last position before the report code; packed values stop here so that they cannot overwrite
// it.
constexpr int kStoredFieldsEnd = records::ReportParameterSet::kReportCode.position - 1;

bool Holds(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

int LevelOfKind(int kind) {
  if (kind == kKindBeginLevel1 || kind == kKindEndLevel1) return 1;
  if (kind == kKindBeginLevel2 || kind == kKindEndLevel2) return 2;
  return 0;
}

bool IsRangeKind(int kind) {
  return LevelOfKind(kind) != 0;
}

void SetLevel2(ReportCommon& values, int position, int length, int type) {
  values.SortOffset[2] = position;
  values.SortLength[2] = length;
  values.SortDisplayLen[2] = length;
  values.SortType[2] = type;
}

// A date key with its year's century in front, when the year is two digits.
std::string WithCentury(std::string_view yymmdd) {
  const std::string key(yymmdd);
  if (key.size() < 2 || !text::IsDigit(key[0]) || !text::IsDigit(key[1])) return key;
  const int year = frame::CenturyYear((key[0] - '0') * 10 + (key[1] - '0'));
  return std::to_string(year / 100) + key;
}

bool TwoDigitYear(std::string_view key) {
  return key.size() >= 2 && text::IsDigit(key[0]) && text::IsDigit(key[1]);
}

}  // namespace

// ----- Shaping the table.

void ApplySortChoice(int report, int choice, const SortChoice& sort, ReportCommon& values,
                     ScreenFieldTables& screen) {
  values.SortKeyNo[1] = sort.keyNumber;
  values.SortOffset[1] = sort.position;
  values.SortLength[1] = sort.length;
  values.SortType[1] = sort.type;
  values.SortDisplayLen[1] = sort.displayLength;
  values.SortType[2] = fieldentry::kTypeText;
  // The second sort level is fixed by report and choice, not taken from the sort choice. For
  // reports other than 1 and 2 only its type is set, and its offset and lengths stay as they were.
  if (report == 1 || (report == 2 && (choice == 1 || choice == 4))) {
    SetLevel2(values, 120, 5, fieldentry::kTypeText);
  } else if (report == 2) {
    SetLevel2(values, choice == 2 || choice == 5 ? 134 : 140, 6, kSortTypeDate);
  }

  const std::size_t slash = sort.name.find('/');
  const std::string level1Name = sort.name.substr(0, slash);
  std::string level2Name;
  if (slash != std::string::npos) {
    level2Name = sort.name.substr(slash + 1);
    // Only the first two names between slashes are used: "A/B/C" gives "A" for level 1 and "B" for
    // level 2.
    level2Name = level2Name.substr(0, level2Name.find('/'));
  }
  for (int f = 2; f <= screen.lastField; ++f) {
    ScreenField& field = screen.fields[f];
    const int level = LevelOfKind(field.fieldKind);
    if (level == 0) continue;
    field.fieldLength = static_cast<int>(values.SortDisplayLen[level]);
    field.fieldType = static_cast<int>(values.SortType[level]);
    field.fieldLabel =
        field.fieldLabel.substr(0, kLabelKept) + (level == 1 ? level1Name : level2Name);
    field.entryColumn = field.labelColumn + static_cast<int>(field.fieldLabel.size()) + kEntryGap;
    if (field.fieldType == kSortTypeDate) {
      // The label and entry column must be final before the split, which places the day and year
      // from them. The split adds two fields, and f skips them: the last carries the bound's kind
      // and would otherwise be relabelled and split again.
      SplitRangeFields(screen, f);
      f += 2;
    }
  }
  RenumberBuffer(screen);
}

void SplitRangeFields(ScreenFieldTables& screen, int field) {
  if (screen.lastField + 2 > screen.MaxField()) {
    throw std::logic_error("the parameter screen has no room to split a date bound");
  }
  // Moves the later fields from the end backwards, so that none is overwritten before it is
  // copied.
  for (int f = screen.lastField; f > field; --f) screen.fields[f + 2] = screen.fields[f];
  ScreenField& month = screen.fields[field];
  const int kind = month.fieldKind;
  month.fieldLength = kPartLength;
  month.fieldType = fieldentry::kTypeText;
  // The month gives up the bound's kind, and both the day and year fields carry it instead.
  // BoundKind depends on this when it looks two fields past the month.
  month.fieldKind = kKindDateMonth;
  for (int part = 1; part <= 2; ++part) {
    ScreenField next;
    next.fieldRow = month.fieldRow;
    next.entryColumn = month.entryColumn + part * kPartColumns;
    next.labelColumn = next.entryColumn - kEntryGap;
    next.fieldLength = kPartLength;
    next.fieldType = fieldentry::kTypeText;
    next.fieldKeyNumber = -1;
    next.continuationFlag = 1;  // the month part's label stands for the whole bound
    next.fieldKind = kind;
    screen.fields[field + part] = next;
  }
  screen.lastField += 2;
  // A group after the split field moves as a whole, while one that contains it grows at its end.
  // Splitting field 3 turns groups 2-3 and 4-5 into 2-5 and 6-7.
  for (lib::ScreenGroup& group : screen.groups) {
    if (group.first > field) group.first += 2;
    if (group.last >= field) group.last += 2;
  }
}

// Lays the fields end to end from position 2. Lengths 5, 2 and 2 give offsets 2, 7 and 9 and a
// buffer length of 10.
void RenumberBuffer(ScreenFieldTables& screen) {
  int position = 2;
  for (int f = 2; f <= screen.lastField; ++f) {
    screen.fields[f].bufferOffset = position;
    position += screen.fields[f].fieldLength;
  }
  screen.bufferLength = position - 1;
}

void AdjustForReport(int report, int choice, ScreenFieldTables& screen) {
  const bool oneLevel = choice == 1 || choice == 2 || choice == 6;
  if (report != 1 || !oneLevel) return;
  // The last two fields stay in the array and are only hidden by the lower lastField, so the
  // buffer is numbered again to give up their space.
  screen.lastField -= 2;
  screen.groupCount -= 1;
  if (!screen.groups.empty()) screen.groups.pop_back();
  RenumberBuffer(screen);
}

LegendAnchors FindLegendAnchors(int report, const ScreenFieldTables& screen) {
  LegendAnchors anchors;
  for (int f = 2; f <= screen.lastField; ++f) {
    const int kind = screen.fields[f].fieldKind;
    if (kind == kKindLocation) anchors.location = f;
    if ((report == 1 && kind == kKindAllBackNewQuotes) ||
        (report == 4 && kind == kKindNewBackAllQuotes)) {
      anchors.whichOrders = f;
    }
  }
  if (report == 1 && anchors.whichOrders != 0) anchors.firstYesNo = anchors.whichOrders + 1;
  return anchors;
}

// ----- Range bounds.

int SplitMonthOf(const ScreenFieldTables& screen, int field) {
  if (field < 2 || field > screen.lastField) return 0;
  if (screen.fields[field].fieldKind == kKindDateMonth) return field;
  // Without this test an ordinary field standing just after a split date would be taken for one of
  // its parts.
  if (screen.fields[field].continuationFlag != 1) return 0;
  for (int month = field - 1; month >= std::max(2, field - 2); --month) {
    if (screen.fields[month].fieldKind == kKindDateMonth) return month;
  }
  return 0;
}

int BoundKind(const ScreenFieldTables& screen, int field) {
  if (field < 2 || field > screen.lastField) return 0;
  const int month = SplitMonthOf(screen, field);
  const int kind = screen.fields[month != 0 ? month + 2 : field].fieldKind;
  return IsRangeKind(kind) ? kind : 0;
}

int BoundField(const ScreenFieldTables& screen, int kind) {
  // Searches upward, so for a split date this is the month field; BoundLastField adds 2 to it to
  // reach the year.
  for (int f = 2; f <= screen.lastField; ++f) {
    if (BoundKind(screen, f) == kind) return f;
  }
  return 0;
}

int BoundLastField(const ScreenFieldTables& screen, int kind) {
  const int first = BoundField(screen, kind);
  if (first == 0) return 0;
  return SplitMonthOf(screen, first) == first ? first + 2 : first;
}

bool IsNumericBoundType(int type) {
  return type == fieldentry::kTypeInteger || type == fieldentry::kTypeSingle ||
         type == fieldentry::kTypeDouble;
}

// Odd kinds are beginnings and even kinds endings, so the kind constants must keep that parity. An
// ending numeric bound of length 15 gives eleven nines; an ending text bound is filled with the
// highest byte, which sorts after every other.
std::string DefaultRangeKey(int kind, int type, int length) {
  const bool beginning = kind % 2 == 1;
  if (IsNumericBoundType(type)) {
    return std::string(static_cast<std::size_t>(std::min(length, kNumberKeyMax)),
                       beginning ? '0' : '9');
  }
  return std::string(static_cast<std::size_t>(length), beginning ? ' ' : '\xFF');
}

std::string TextRangeKey(std::string_view text) {
  if (!text.empty() && (text[0] == '!' || text[0] == '@')) return std::string(text);
  return lib::KeyBufferPrepare(text);
}

std::string DateRangeKey(std::string_view mmddyy) {
  return frame::ToYYMMDD(mmddyy);
}

bool BoundsInOrder(std::string_view begin, std::string_view end, int type, bool date) {
  // With a wildcard or "!" here there is nothing definite to compare, so the range passes. A "?"
  // in the ending bound alone is not in this test, because the comparison below skips such
  // positions.
  if (Holds(begin, '*') || Holds(end, '*') || Holds(begin, '!') || Holds(end, '!') ||
      Holds(begin, '?')) {
    return true;
  }
  // Compared by value, since as text "9" would come after "10".
  if (IsNumericBoundType(type)) return frame::NumberTextValue(begin) <= frame::NumberTextValue(end);
  std::string b(begin), e(end);
  if (date && TwoDigitYear(b)) {
    // Years in their century (69-99 are 19xx), so that 12/01/99 comes before 01/31/00; an
    // ending year with a wildcard in it matches any century.
    if (TwoDigitYear(e)) {
      b = WithCentury(b);
      e = WithCentury(e);
    } else if (e.size() >= 2 && (e[0] == '?' || e[1] == '?')) {
      b = WithCentury(b);
      e = "??" + e;
    }
  }
  const std::size_t n = std::min(b.size(), e.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (e[i] == '?' || b[i] == e[i]) continue;
    // The first differing position decides. The unsigned comparison makes the \xFF filler of a
    // default ending key the highest value even where char is signed.
    return static_cast<unsigned char>(b[i]) < static_cast<unsigned char>(e[i]);
  }
  return true;
}

std::optional<std::string> CheckedDate(std::string_view mmddyy,
                                       std::optional<std::string_view> today) {
  std::string date(mmddyy);
  date.resize(6, ' ');
  if (date[0] == '!' || Holds(date, '?')) return date;
  if (date[0] == '@') return today ? std::string(*today) : date;
  std::string parts;
  for (int part = 0; part < 3; ++part) {
    // Each part is read as a number and padded again, so "1 2 99" becomes "010299" before the date
    // is checked.
    parts += frame::ZeroPadNumber(frame::NumberTextValue(date.substr(part * 2, 2)), 2);
  }
  if (!frame::IsValidDate(parts)) return std::nullopt;
  return parts;
}

bool KindValueAccepted(int kind, std::string_view text) {
  if (!text.empty() && text[0] == '!') return true;
  const char answer = text.empty() ? ' ' : text[0];
  auto oneOf = [answer](std::string_view allowed) {
    // A blank or empty answer is refused for the letter kinds, and small letters pass as well as
    // capitals.
    return answer != ' ' && allowed.find(answer) != std::string_view::npos;
  };
  switch (kind) {
    case kKindLinesBetween: {
      const double lines = frame::NumberTextValue(text);
      return lines >= 0 && lines <= 13;
    }
    case kKindLabelsPerOrder:
      return frame::NumberTextValue(text) >= 0;
    case kKindYesNo:
      return oneOf("YNyn");
    case kKindAllBackNewQuotes:
      return oneOf("AaBbNnQq");
    case kKindShortLong:
      return oneOf("SsLl");
    case kKindNewBackAllQuotes:
      return oneOf("nNbBaAqQ");
    default:
      return true;
  }
}

// ----- Values and stored sets.

void ValuesFromBuffer(const ScreenFieldTables& screen, std::string_view buffer,
                      ReportCommon& values) {
  std::string padded(buffer);
  if (static_cast<int>(padded.size()) < screen.bufferLength) {
    padded.resize(static_cast<std::size_t>(screen.bufferLength), ' ');
  }
  for (int f = 1; f <= screen.lastField && f <= kMaxParameterField; ++f) {
    const ScreenField& field = screen.fields[f];
    std::string text = frame::GetText(padded, field.bufferOffset, field.fieldLength);
    // Depends on the numeric order of the kind constants: those from kKindYesNo upward have their
    // letters raised to capitals, so a new kind's number decides whether this happens.
    if (field.fieldKind >= kKindYesNo) {
      for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
    }
    if (field.fieldType != fieldentry::kTypeText)
      values.ParamNumber[f] = frame::NumberTextValue(text);
    values.ParamValue[f] = std::move(text);
  }
}

// Values are stored end to end with no names or lengths, so a record can be read back only with a
// table of the same field lengths in the same order. Lengths 5 and 2 take positions 1-5 and 6-7.
// Packing stops at the first field that would reach the report code.
std::string PackParameterSet(const ScreenFieldTables& screen, const ReportCommon& values) {
  std::string record(records::ReportParameterSet::kLength, ' ');
  int position = 1;
  for (int f = 2; f <= screen.lastField && f <= kMaxParameterField; ++f) {
    const int length = screen.fields[f].fieldLength;
    if (position + length - 1 > kStoredFieldsEnd) break;
    frame::PutText(record, position, length, values.ParamValue[f]);
    position += length;
  }
  return record;
}

// Must walk the fields exactly as PackParameterSet does. Fields past the stopping point keep their
// present values, and only ParamValue is filled, not ParamNumber.
void UnpackParameterSet(const ScreenFieldTables& screen, std::string_view record,
                        ReportCommon& values) {
  std::string padded(record);
  padded.resize(records::ReportParameterSet::kLength, ' ');
  int position = 1;
  for (int f = 2; f <= screen.lastField && f <= kMaxParameterField; ++f) {
    const int length = screen.fields[f].fieldLength;
    if (position + length - 1 > kStoredFieldsEnd) break;
    values.ParamValue[f] = frame::GetText(padded, position, length);
    position += length;
  }
}

}  // namespace so::reports
