// The report menu's parameter screen: painting with its fixed legends, showing values and
// bounds, and the checks of the fields when the user leaves them and of the whole screen.
#include <algorithm>

#include "fieldentry/field_pack.h"
#include "lib/key_text.h"
#include "platform/recman/recman.h"
#include "records/entry_files.h"
#include "records/order_files.h"
#include "reports/parameter_screen.h"
#include "reports/sorepdef.h"

namespace so::reports {
namespace {

constexpr char kKeyMark = '\x10';                                             // character 16
// Each is one byte that fills one screen column, so the length of a string built from them is also
// its width on the screen.
constexpr char kRule = '\xC4';                                                // 196
constexpr char kBar = '\xB3';                                                 // 179
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomRight = '\xD9';  // 218, 191, 217

// n must not be negative: the cast to an unsigned size would turn it into an enormous length.
std::string Rule(int n) {
  return std::string(static_cast<std::size_t>(n), kRule);
}

// A line of a legend box: the bars and the text between them.
std::string Boxed(std::string_view text) {
  return kBar + std::string(text) + kBar;
}

// The range test relies on the kinds from kKindYesNo to kKindNewBackAllQuotes standing next to
// each other in their definition; a kind put between them is checked as well.
bool IsKindChecked(int kind) {
  return kind == kKindLinesBetween || kind == kKindLabelsPerOrder ||
         (kind >= kKindYesNo && kind <= kKindNewBackAllQuotes);
}

constexpr std::string_view kAllLocations = "Print All Locations";
constexpr std::string_view kNotOnFile = "-Not on file-";

}  // namespace

// ----- Painting.

void ReportMenu::PaintScreen() {
  ColourPairNormal();
  ClearScreen();
  ShowTitleLine();
  DrawLegendBoxes();
  ColourPairNormal();
  PaintGroupsAndLabels();
  ColourPairAccent1();
  // Stopping two short of the last field keeps f + 1 and f + 2 inside the table. Only the month
  // field of a split date is its own month, so each such date gets its two slashes once, in the
  // columns just left of the day and the year.
  for (int f = 2; f + 2 <= LastField(); ++f) {
    if (SplitMonthOf(tables_, f) != f) continue;
    PrintAt(Field(f + 1).fieldRow, Field(f + 1).entryColumn - 1, "/");
    PrintAt(Field(f + 2).fieldRow, Field(f + 2).entryColumn - 1, "/");
  }
  HighlightAction(1, actionChoice_, 1);
  // The markers come after the labels because they print the labels of the key fields again in
  // other colours.
  ShowKeyMarkers();
}

void ReportMenu::ShowTitleLine() {
  ColourPairNormal();
  // The row is blanked first, so a shorter title leaves nothing of a longer one behind.
  PrintAt(2, 1, std::string(79, ' '));
  const int length = static_cast<int>(R().ReportTitle.size());
  // A title of 28 characters starts in column (80 - 28) / 2 = 26. One of 79 or more would come out
  // at 0 or below and is held at column 1.
  PrintAt(2, std::max(1, (80 - length) / 2), R().ReportTitle);
}

void ReportMenu::ShowKeyMarkers() {
  for (int f = 2; f <= LastField(); ++f) {
    const lib::ScreenField& field = Field(f);
    if (field.fieldKeyNumber == -1) continue;
    // The key of the last access is highlighted. After ClearScreenKey that number is 0, so the
    // field of key 0 gets the highlight.
    if (field.fieldKeyNumber == accessKeyNumber_) {
      ColourPairAccent3();
    } else {
      ColourPairReverse();
    }
    PrintAt(field.fieldRow, field.labelColumn - 1, std::string(1, kKeyMark) + field.fieldLabel);
  }
  ColourPairNormal();
}

// The legends hang on fields, not on fixed rows and numbers, because every split date bound moves
// the fields after it two numbers on.
void ReportMenu::DrawLegendBoxes() {
  ColourPairNormal();
  const LegendAnchors anchors = FindLegendAnchors(reportNumber_, tables_);
  // Draws text the given number of rows above a field, counted from its label column. A field
  // number outside 2 to the last draws nothing, so an anchor that is out of range needs no test by
  // the caller.
  auto above = [&](int field, int rows, int offset, std::string_view text) {
    if (field < 2 || field > LastField()) return;
    PrintAt(Field(field).fieldRow - rows, Field(field).labelColumn + offset, text);
  };
  auto after = [&](int field, std::string_view text) {
    if (field < 2 || field > LastField()) return;
    const lib::ScreenField& f = Field(field);
    PrintAt(f.fieldRow, f.entryColumn + f.fieldLength + 2, text);
  };
  switch (reportNumber_) {
    case 1:
      above(anchors.whichOrders, 2, 2, "- Print which Orders - ");
      above(anchors.firstYesNo, 2, -1, "- Print (Y/N) ? -");
      break;
    case 2:
      above(anchors.location + 1, 2, -2, "- Print (Y/N) ? -");
      break;
    case 3: {
      const int location = anchors.location;
      // Field(location) is read directly below, without the range test of the helpers, and the two
      // boxes hang on the next two fields, so all three must exist.
      if (location < 2 || location + 2 > LastField()) break;
      after(location, std::string("<") + Rule(2) + kTopRight);
      const lib::ScreenField& f = Field(location);
      // The corner of the arrow is its fourth character, at offset 2 + 3 = 5 from the end of the
      // field; this text starts right under it.
      PrintAt(f.fieldRow + 1, f.entryColumn + f.fieldLength + 5, "Blank=All Locations");
      const std::string orders[] = {
          kTopLeft + Rule(29) + kTopRight, Boxed(" N= New            Q= Quotes "),
          Boxed(" B= Back Orders    C=Canceled"), Boxed(" S= Fully Shipped            "),
          kBar + std::string(24, ' ') + kTopLeft + Rule(4) + kBottomRight};
      // The first line stands six rows above the field and the fifth two rows above it. All five
      // are 31 columns wide, so the borders meet.
      for (int line = 0; line < 5; ++line) above(location + 1, 6 - line, 6, orders[line]);
      const std::string status[] = {
          kTopLeft + Rule(28) + kTopRight, Boxed(" N= Work order not printed  "),
          Boxed(" P= Work order printed      "), Boxed(" p= Invoice printed/unposted")};
      for (int line = 0; line < 4; ++line) above(location + 2, 5 - line, 3, status[line]);
      break;
    }
    case 4:
      above(anchors.whichOrders, 2, -2, "- Print which Orders - ");
      after(anchors.location, "<" + Rule(2) + "BLANK= All");
      break;
    default:
      break;
  }
}

void ReportMenu::ShowParameterValues() {
  ColourPairNormal();
  for (int f = 2; f <= LastField(); ++f) {
    SetFieldText(f, 1, R().ParamValue[f]);
    ShowFieldValue(f, 1);
  }
}

// Odd kinds are beginnings and even kinds endings. Nothing is drawn while the parameter screen is
// not up, so a stored set can be checked without touching the lists.
void ReportMenu::ShowBound(int kind) {
  const int first = BoundField(tables_, kind);
  if (!screenShown_ || first == 0) return;
  const int last = BoundLastField(tables_, kind);
  const lib::ScreenField& start = Field(first);
  // The width runs from the first column of the first part to the end of the last: two-digit
  // month, day and year with their slashes make 8.
  const int width = Field(last).entryColumn + Field(last).fieldLength - start.entryColumn;
  const std::string_view mark = kind % 2 == 1 ? kFirstMark : kLastMark;
  // The room is at least as long as kFirstMark, and the same room serves kLastMark. A mark longer
  // than the room would make the padding count below wrap round.
  const int room = std::max(width, static_cast<int>(kFirstMark.size()));
  ColourPairNormal();
  if (IsBlank(BoundText(kind))) {
    PrintAt(start.fieldRow, start.entryColumn,
            std::string(mark) + std::string(static_cast<std::size_t>(room) - mark.size(), ' '));
    return;
  }
  // Wipes a mark shown earlier. That takes the slashes of a date with it, so they are drawn again
  // between the parts.
  PrintAt(start.fieldRow, start.entryColumn, std::string(static_cast<std::size_t>(room), ' '));
  for (int f = first; f <= last; ++f) {
    if (f > first) {
      ColourPairAccent1();
      PrintAt(Field(f).fieldRow, Field(f).entryColumn - 1, "/");
      ColourPairNormal();
    }
    ShowFieldValue(f, 1);
  }
}

// ----- Engine hooks.

bool ReportMenu::ValidatesOnProcess() {
  // Only Add, Change and Output have the whole screen checked; an inquiry or a delete goes ahead
  // with the other fields unchecked.
  const char letter = LineBuffer(1).empty() ? ' ' : LineBuffer(1)[0];
  return letter == 'A' || letter == 'C' || letter == 'O';
}

int ReportMenu::ValidateScreen() {
  // For Output the report is about to start: a date "@" becomes today's.
  processing_ = LineBuffer(1)[0] == 'O';
  const int failed = CheckWholeScreen();
  // The flag must not outlast this check: with it set, a "!" is refused and "@" is replaced by
  // today's date, which would also hit Add, Change and the leaving of a single field.
  processing_ = false;
  return failed;
}

void ReportMenu::ClearScreenKey() {
  accessKey_.clear();
  accessKeyNumber_ = 0;
  savedKey_.clear();
  savedKeyNumber_ = 0;
  // The set read last is forgotten with its key: Change and Delete on the cleared screen find
  // no set to act on instead of one the screen no longer shows.
  shownSet_.clear();
  FieldEntryProgram::ClearScreenKey();
}

void ReportMenu::CheckField(int field) {
  if (Browsing()) return;  // no field has a look-up list: the engine refuses F7 and F8
  // Entry goes on at the field the check names, which can lie before the one just left: a reversed
  // range sends the user from the ending back to the beginning.
  if (!CheckParameter(field)) field_ = checkFailedAt_;
}

// ----- The checks.

bool ReportMenu::Fail(int field) {
  Signal();
  checkFailedAt_ = field;
  return false;
}

// The parts of a split date are joined in field order, so 03, 15 and 91 give "031591". A bound the
// screen does not have gives an empty text.
std::string ReportMenu::BoundText(int kind) {
  std::string text;
  const int first = BoundField(tables_, kind);
  if (first == 0) return text;
  for (int f = first; f <= BoundLastField(tables_, kind); ++f) text += FieldText(f, 1);
  return text;
}

// Works out the key without a signal and without changing the edit buffer or the report values, so
// EditParameterField can use it to compare both bounds.
std::string ReportMenu::BoundKey(int kind) {
  const int first = BoundField(tables_, kind);
  const std::string text = BoundText(kind);
  if (first == 0 || text.find('!') != std::string::npos) return text;
  const bool split = SplitMonthOf(tables_, first) == first;
  const int type = split ? kSortTypeDate : Field(first).fieldType;
  if (IsBlank(text)) return DefaultRangeKey(kind, type, static_cast<int>(text.size()));
  if (split) {
    // Here "@" always counts as today, even outside Output. A text that is no date is passed on as
    // typed, since reporting it is the task of CheckDate.
    const std::optional<std::string> date = CheckedDate(text, today_);
    return DateRangeKey(date ? *date : text);
  }
  return IsNumericBoundType(type) ? text : TextRangeKey(text);
}

bool ReportMenu::EditParameterField(int kind) {
  const int first = BoundField(tables_, kind);
  if (first == 0) return true;  // the screen has no such bound (report 1 with one level)
  const bool split = SplitMonthOf(tables_, first) == first;
  const int type = split ? kSortTypeDate : Field(first).fieldType;
  const std::string text = BoundText(kind);
  if (text.find('!') != std::string::npos) return true;  // asked for when the set runs
  if (IsBlank(text)) {
    // The flag tells the report that the bound is open, and the key still gets a value: for a
    // five-character order number, five blanks as the beginning and five characters 0xFF as the
    // ending.
    R().RangeFlag[kind] = 1;
    R().RangeKey[kind] = DefaultRangeKey(kind, type, static_cast<int>(text.size()));
  } else {
    R().RangeFlag[kind] = 0;
    if (split) {
      if (!CheckDate(first)) return false;
      // The text is read again because CheckDate has written the completed parts back: a day typed
      // as 1 is now 01, and 12/01/90 becomes the key "901201".
      R().RangeKey[kind] = DateRangeKey(BoundText(kind));
    } else if (IsNumericBoundType(type)) {
      R().RangeKey[kind] = text;
    } else {
      const std::string key = TextRangeKey(text);
      // The key also goes back into the field, so the value shown and stored is the one the range
      // uses.
      SetFieldText(first, 1, key);
      R().RangeKey[kind] = key;
    }
  }
  ShowBound(kind);
  // The order is tested from the ending only, when both bounds have been entered. With 03/15/91
  // and 03/14/91 the keys 910315 and 910314 are reversed, and entry returns to the beginning.
  const bool ending = kind % 2 == 0;
  // The bounds compared by what they stand for: a date "@" is today's date.
  if (ending && !BoundsInOrder(BoundKey(kind - 1), BoundKey(kind), type, split)) {
    return Fail(BoundField(tables_, kind - 1));
  }
  return true;
}

bool ReportMenu::CheckDate(int monthField) {
  std::string text;
  for (int f = monthField; f <= monthField + 2; ++f) text += FieldText(f, 1);
  // today_ is handed over only during the check for Output, so "@" becomes a fixed day when the
  // report starts and not when the field is left.
  const std::optional<std::string> date =
      CheckedDate(text, processing_ ? std::optional<std::string_view>(today_) : std::nullopt);
  // The date fails as a whole: for 02/30/91 entry returns to the month, although the day is what
  // does not fit.
  if (!date) return Fail(monthField);
  for (int part = 0; part < 3; ++part) {
    SetFieldText(monthField + part, 1, date->substr(static_cast<std::size_t>(part) * 2, 2));
  }
  return true;
}

bool ReportMenu::CheckKind(int field) {
  if (KindValueAccepted(Field(field).fieldKind, FieldText(field, 1))) return true;
  return Fail(field);
}

bool ReportMenu::CheckLocationKey(int field) {
  const std::string text = FieldText(field, 1);
  // Without the locations file, or with a value still to be asked for, the field passes without a
  // look-up.
  if (!locationsOpen_ || text.find('!') != std::string::npos) return true;
  const lib::ScreenField& f = Field(field);
  const int area = reportNumber_ == 2 ? 30 : 20;
  bool found = true;
  std::string description;
  // A blank location means every location except on report 2, where it is looked up like a typed
  // one and refused if not on file.
  if (reportNumber_ != 2 && IsBlank(text)) {
    description = std::string(kAllLocations);
  } else {
    std::string key = lib::KeyBufferPrepare(text);
    // A prepared key of all zeros is not written back, so the field keeps what the user entered.
    if (!lib::IsAllZeros(key)) {
      SetFieldText(field, 1, key);
      ColourPairNormal();
      if (screenShown_) ShowFieldValue(field, 1);
    }
    if (BtrieveCall(kLocationsSlot, recman::kGetEqual, key, 0) == recman::kSuccess) {
      std::string record = common_.FileBuffer[kLocationsSlot];
      // Padded to the full record length, so the description can be taken from it even if the
      // buffer came back shorter.
      record.resize(records::LocationRecord::kLength, ' ');
      description = frame::GetText(record, records::LocationRecord::kDescription);
    } else {
      found = false;
      description = std::string(kNotOnFile);
    }
  }
  // Always the full width, so a short text covers a longer one shown before; a longer description
  // is cut.
  description.resize(static_cast<std::size_t>(area), ' ');
  if (screenShown_) {
    ColourPairAccent1();
    if (reportNumber_ == 3) {
      // One row down and one column left of the "Blank=All Locations" legend: the 20 columns cover
      // its 19 characters completely.
      PrintAt(f.fieldRow + 1, f.entryColumn + f.fieldLength + 4, description);
    } else {
      PrintAt(f.fieldRow, f.entryColumn + f.fieldLength + 2, description);
    }
    ColourPairNormal();
  }
  // A location that fails is reported only after "-Not on file-" has been put beside it.
  return found || Fail(field);
}

bool ReportMenu::CheckParameter(int field) {
  if (const int kind = BoundKind(tables_, field); kind != 0) {
    // A split date bound is checked as one, when its year part is left.
    return field != BoundLastField(tables_, kind) || EditParameterField(kind);
  }
  if (Field(field).fieldKind == kKindLocation) return CheckLocationKey(field);
  if (IsKindChecked(Field(field).fieldKind)) return CheckKind(field);
  return true;
}

int ReportMenu::CheckWholeScreen() {
  for (int f = 2; f <= LastField(); ++f) {
    const std::string text = FieldText(f, 1);
    // A set may be stored with values still to be asked for ("!"), but a report does not
    // start on one: a range bound would keep the bounds of the report run before it.
    const bool asked = (f >= kFirstAskedField && text[0] == '!') ||
                       (BoundKind(tables_, f) != 0 && text.find('!') != std::string::npos);
    // Add and Change let the "!" through, since it belongs in a stored set; only Output stops, at
    // the first such field.
    if (asked && processing_) {
      Fail(f);
      return f;
    }
    // A split date with "!" in its month skips that part here, and its year part reaches
    // EditParameterField, which finds the "!" in the joined text and passes it.
    if (text[0] == '!') continue;
    // Returns the field the check chose, not f, because a failed ending can point back to its
    // beginning.
    if (!CheckParameter(f)) return checkFailedAt_;
  }
  return 0;
}

}  // namespace so::reports
