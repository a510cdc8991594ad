// Painting a screen from its field tables, and showing, highlighting and formatting fields.
#include <algorithm>
#include <cmath>

#include "fieldentry/field_entry.h"
#include "frame/formulas.h"
#include "lib/entry_texts.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"

namespace so::fieldentry {
namespace {

// Turns field tables and line buffers into what stands on the screen, and stored numbers into
// buffer text. A stored value takes two steps: FormatFieldValue writes it into the line's buffer,
// and ShowFieldValue prints the visible part of that buffer. The colour pair is station state that
// many routines here leave changed, so a caller that needs a certain pair sets it first. ShowField
// and UnhighlightField enclose the editing of a field: the first saves the cells that a shortened
// field will cover, the second puts them back.
constexpr char kKeyMarkBefore = '\x10';  // character 16
constexpr char kKeyMarkAfter = '\x11';   // character 17
constexpr char kRule = '\xC4';           // character 196

// The part of a field shown when it is not being edited.
int VisibleLength(const lib::ScreenField& field) {
  // Hidden characters are the field's last ones: length 30 with 10 hidden shows 20. The lower
  // limit of 0 matters because ShowFieldValue casts the result to an unsigned type.
  return field.hiddenChars > 0 ? std::max(0, field.fieldLength - field.hiddenChars)
                               : field.fieldLength;
}

}  // namespace

// A message of 20 characters gives 20 + 33 / 2 + 1 = 37. One of 60 would give 60 - 3 + 1 = 58,
// inside the message, so the lower limit 62 is taken.
int PressEnterColumn(int messageLength) {
  // The text is 27 columns with the cursor's place after it; the room the message leaves on
  // the 80 columns is shared out on both sides. A message too long for that still gets its
  // blank: "...NOTHING WRITTEN Press", never "...NOTHING WRITTENPress".
  const int centred = messageLength + (80 - messageLength - 27) / 2 + 1;
  return std::max(centred, messageLength + 2);
}

// Walks back over continuations and stops at field 1 even if that is flagged as one.
int FieldEntryProgram::LabelledField(int field) const {
  while (field > 1 && Field(field).continuationFlag == 1) --field;
  return field;
}

// The order counts: boxes and labels go over the cleared screen, and the action word is
// highlighted last because field 1's label, the whole action bar, is printed over the same row.
void FieldEntryProgram::PaintScreen() {
  ColourPairNormal();
  ClearScreen();
  ColourPairReverse();
  // The title band: three rows, four on a maintenance screen (the action bar is its row 3).
  const int band = modeLetterField_ ? 4 : 3;
  for (int row = 1; row <= band; ++row) PrintAt(row, 1, text::Blanks(79));
  DrawScreenBox(1, 1, 79, band);
  // A title of 40 characters starts at column 20; one of 79 or more would come out at 0 or less
  // and starts at column 1.
  PrintAt(2, std::max(1, (80 - static_cast<int>(screenTitle_.size())) / 2), screenTitle_);
  PaintGroupsAndLabels();
  if (modeLetterField_) HighlightAction(1, actionChoice_, 1);
}

void FieldEntryProgram::PaintGroupsAndLabels() {
  const lib::ScreenFieldTables& s = *screen_;
  // The count serves just as a switch, with -1 for no boxes. The loop runs over the whole group
  // table, and entries whose field numbers are out of range are skipped.
  if (s.groupCount != -1) {
    for (const lib::ScreenGroup& group : s.groups) {
      if (group.first < 1 || group.first > s.MaxField() || group.last < 1 ||
          group.last > s.MaxField()) {
        continue;
      }
      const lib::ScreenField& first = Field(group.first);
      const int top = first.fieldRow - 1;
      // The box reaches from the row above the first field to the row below the last: fields on
      // rows 6 to 9 give top 5 and height 6.
      const int height = Field(group.last).fieldRow + 1 - top + 1;
      DrawScreenBox(top, first.labelColumn - 2, static_cast<int>(first.fieldLabel.size()) + 4,
                    height);
    }
  }

  for (int f = 1; f <= LastField(); ++f) {
    const lib::ScreenField& field = Field(f);
    if (!field.fieldLabel.empty()) {
      if (field.continuationFlag == 1) {
        ColourPairNormal();
      } else {
        ColourPairReverse();
      }
      // A label without a key gets blanks in place of the marks, so both kinds take up two columns
      // more than their text.
      const bool key = field.fieldKeyNumber != -1;
      std::string text(1, key ? kKeyMarkBefore : ' ');
      text += field.fieldLabel;
      text.push_back(key ? kKeyMarkAfter : ' ');
      PrintAt(field.fieldRow, field.labelColumn - 1, text);
    }
    // The two parts after the first get a slash in the column before their entry and are then
    // skipped, so labels of their own would not be painted.
    if (field.fieldType == kTypeDatePart && f + 2 <= LastField()) {
      ColourPairAccent1();
      PrintAt(Field(f + 1).fieldRow, Field(f + 1).entryColumn - 1, "/");
      PrintAt(Field(f + 2).fieldRow, Field(f + 2).entryColumn - 1, "/");
      f += 2;
    }
  }
}

bool FieldEntryProgram::ShowFieldValues(int line) {
  bool allFit = true;
  // Starts at the first entry field, so a mode letter in field 1 keeps its place in the buffer. A
  // number that does not fit does not stop the loop.
  for (int f = FirstField(); f <= LastField(); ++f) {
    if (!FormatFieldValue(f, line)) allFit = false;
    ColourPairNormal();
    ShowFieldValue(f, line);
  }
  return allFit;
}

bool FieldEntryProgram::FormatFieldValue(int field, int line) {
  const lib::ScreenField& f = Field(field);
  if (!HoldsNumber(f.fieldType)) {
    SetFieldText(field, line, values_.text[field]);
    return true;
  }
  double value = values_.number[field];
  if (roundingFactor_ > 0 && std::isfinite(value)) value = frame::RoundTo(value, roundingFactor_);
  // The value table keeps the rounded value from here on, not the one it held before.
  values_.number[field] = value;
  // Tiny values of either sign become a plain "0": -0.0004 shows no minus.
  if (std::fabs(value) < 0.001) {
    SetFieldText(field, line, "0");
    return true;
  }
  const std::optional<std::string> text = lib::FitNumberText(value, f.fieldLength);
  if (!text) {
    // The marks replace the number in the buffer as well as on the screen; the value table still
    // holds it.
    SetFieldText(field, line, OverflowText(f.fieldLength));
    return false;
  }
  SetFieldText(field, line, *text);
  return true;
}

bool FieldEntryProgram::PutNumberInField(int field, int line, double value) {
  // The one rule for a number a program writes into a field.
  const std::optional<std::string> text = lib::EntryNumberText(value, Field(field).fieldLength);
  // Unlike FormatFieldValue, a number that does not fit leaves the buffer alone. The value table
  // is not touched either way, and showing the field is left to the caller.
  if (!text) return false;
  SetFieldText(field, line, *text);
  return true;
}

void FieldEntryProgram::ShowLineValues(int line) {
  ColourPairNormal();
  for (int f = 1; f <= LastField(); ++f) ShowFieldValue(f, line);
}

void FieldEntryProgram::ShowFieldValue(int field, int line) {
  const lib::ScreenField& f = Field(field);
  // A field checked against another file shows its value in the look-up colour where others
  // show theirs in the normal pair.
  const std::uint8_t normal =
      console::MakeAttribute(common_.ColourNormalFore, common_.ColourNormalBack);
  // The look-up colour replaces the normal pair and no other, so a caller that has set a highlight
  // keeps it. For the same reason going back to the normal pair afterwards restores what was
  // there.
  const bool lookUpColour = f.lookUpFlag == 1 && st_.CurrentAttribute() == normal;
  if (lookUpColour) st_.SetColourPair(common_.ColourLookup, common_.ColourNormalBack);
  PrintAt(FieldScreenRow(field, line), f.entryColumn,
          FieldText(field, line).substr(0, static_cast<std::size_t>(VisibleLength(f))));
  if (lookUpColour) ColourPairNormal();
}

// UnhighlightField has to follow before another shortened field is shown, because the saved cells
// are held until they are put back.
void FieldEntryProgram::ShowField(int field, int line) {
  const int labelled = LabelledField(field);
  const lib::ScreenField& label = Field(labelled);
  ColourPairAccent1();
  PrintAt(FieldScreenRow(labelled, line), label.labelColumn, label.fieldLabel);
  // A field shown shortened is edited whole, over the cells after its visible part.
  SaveCoveredCells(field, line);
  ColourPairReverse();
  const lib::ScreenField& f = Field(field);
  const int row = FieldScreenRow(field, line);
  PrintAt(row, f.entryColumn, FieldText(field, line));
  st_.Locate(row, f.entryColumn);
  st_.CursorOn(true);
  st_.CursorShape(static_cast<int>(common_.CursorStart), static_cast<int>(common_.CursorStop));
}

void FieldEntryProgram::UnhighlightField(int field, int line) {
  // Comes first, so that the neighbouring columns are back before the field is printed in its
  // short form.
  RestoreCoveredCells();
  const int labelled = LabelledField(field);
  const lib::ScreenField& label = Field(labelled);
  ColourPairReverse();
  PrintAt(FieldScreenRow(labelled, line), label.labelColumn, label.fieldLabel);
  ColourPairNormal();
  ShowFieldValue(field, line);
}

void FieldEntryProgram::CursorToField(int field, int position) {
  ColourPairReverse();
  // Position 1 is the entry column itself; the row comes from the current line, as no line is
  // passed.
  st_.Locate(FieldScreenRow(field, line_), Field(field).entryColumn + position - 1);
  st_.CursorOn(true);
  st_.CursorShape(static_cast<int>(common_.CursorStart), static_cast<int>(common_.CursorStop));
}

void FieldEntryProgram::ClearFieldTail(int field, int line) {
  const lib::ScreenField& f = Field(field);
  if (f.fieldLength <= 1) return;
  PrintAt(FieldScreenRow(field, line), f.entryColumn + 1, text::Blanks(f.fieldLength - 1));
  std::string text = FieldText(field, line);
  SetFieldText(field, line, text.substr(0, 1));  // the field's first character stays
}

void FieldEntryProgram::ClearLineValues(int line) {
  std::string& buffer = LineBuffer(line);
  // The length is kept, because the offsets in the field tables count on it.
  buffer.assign(buffer.size(), ' ');
  ColourPairNormal();
  // The visible part of each field only: a shortened field's hidden part lies under the
  // columns after it.
  for (int f = 1; f <= LastField(); ++f) {
    PrintAt(FieldScreenRow(f, line), Field(f).entryColumn, text::Blanks(VisibleLength(Field(f))));
  }
}

void FieldEntryProgram::ShowKeyLegend(int legendNumber) {
  legendNumber_ = legendNumber;
  ColourPairAccent1();
  PrintAt(24, 1, std::string(79, kRule));
  ColourPairReverse();
  PrintAt(25, 1, text::Blanks(79));
  // A number outside the table gives an empty legend, which leaves row 25 blank.
  const std::string legend = legendNumber >= 0 && legendNumber < static_cast<int>(legends_.size())
                                 ? legends_[static_cast<std::size_t>(legendNumber)]
                                 : std::string();
  // A legend of 50 characters gets 15 blanks before it.
  PrintAt(25, 1, text::Blanks(std::abs(80 - static_cast<int>(legend.size())) / 2) + legend);
}

void FieldEntryProgram::HighlightAction(int previousWord, int currentWord, int line) {
  // Element 0 is a filler, so the last word's number is the size less one.
  const int count = static_cast<int>(actionWords_.size()) - 1;
  if (currentWord < 1 || currentWord > count) return;
  const int row = Field(1).fieldRow;
  // A previous word out of range means there is nothing to set back. If it equals the current
  // word, the accent colour below wins.
  if (previousWord >= 1 && previousWord <= count) {
    ColourPairReverse();
    PrintAt(row, actionWordColumns_[previousWord], actionWords_[previousWord]);
  }
  ColourPairAccent1();
  PrintAt(row, actionWordColumns_[currentWord], actionWords_[currentWord]);
  actionChoice_ = currentWord;
  std::string& buffer = LineBuffer(line);
  if (!buffer.empty() && actionWords_[currentWord].size() > 1) {
    // The words start with a blank, so the second character is the mode letter: " Inquire " puts
    // "I" into the buffer's first position.
    buffer[0] = actionWords_[currentWord][1];
  }
}

void FieldEntryProgram::ShowTitle(int rememberedKeyNumber, int currentKeyNumber) {
  for (int f = 2; f <= LastField(); ++f) {
    const lib::ScreenField& field = Field(f);
    if (field.fieldKeyNumber == -1) continue;
    auto marks = [&] {
      PrintAt(field.fieldRow, field.labelColumn - 1, std::string(1, kKeyMarkBefore));
      PrintAt(field.fieldRow, field.labelColumn + static_cast<int>(field.fieldLabel.size()),
              std::string(1, kKeyMarkAfter));
    };
    if (field.fieldKeyNumber == rememberedKeyNumber) {
      ColourPairReverse();
      marks();
    }
    // A separate test, not an else: when both key numbers are the same, the current key's colour
    // is painted last and stays.
    if (field.fieldKeyNumber == currentKeyNumber) {
      ColourPairAccent3();
      marks();
    }
  }
}

// A text of 50 characters over two fields of 30 fills the first and puts 20 into the second, which
// is returned. An empty text changes no field and returns the first; text beyond the last field is
// dropped.
int FieldEntryProgram::SpreadOverFields(int first, int line, std::string_view text) {
  std::size_t at = 0;
  int last = first;
  ColourPairNormal();
  for (int f = first; f <= LastField() && at < text.size(); ++f) {
    const std::size_t width = static_cast<std::size_t>(Field(f).fieldLength);
    SetFieldText(f, line, text.substr(at, width));
    ShowFieldValue(f, line);
    at += width;
    last = f;
  }
  return last;
}

void FieldEntryProgram::ShowFieldWhole(int field, int untilKey) {
  console::SaveBuffer saved;
  // The whole screen is saved because the full texts run over the columns beside the field on all
  // lines.
  st_.SaveScreen(saved);
  ColourPairNormal();
  for (int line = 1; line <= lineCount_; ++line) {
    PrintAt(FieldScreenRow(field, line), Field(field).entryColumn, FieldText(field, line));
  }
  while (ReadKey() != untilKey) Signal();
  st_.RestoreScreen(saved);
}

void FieldEntryProgram::SaveCoveredCells(int field, int line) {
  const lib::ScreenField& f = Field(field);
  // Cells already saved are kept: a second save would pick up the field's own text, which now
  // covers them.
  if (f.hiddenChars <= 0 || !covered_.empty()) return;
  coveredRow_ = FieldScreenRow(field, line);
  // Entry column 10, length 30 and 10 hidden characters give columns 30 to 39.
  coveredColumn_ = f.entryColumn + VisibleLength(f);
  for (int column = coveredColumn_; column < f.entryColumn + f.fieldLength; ++column) {
    covered_.push_back(st_.Screen().At(coveredRow_, column));
  }
}

void FieldEntryProgram::RestoreCoveredCells() {
  for (std::size_t i = 0; i < covered_.size(); ++i) {
    st_.Screen().Put(coveredRow_, coveredColumn_ + static_cast<int>(i), covered_[i]);
  }
  // Emptying the list allows the next save. With nothing saved the routine does nothing, so
  // UnhighlightField can call it for a field of any kind.
  covered_.clear();
}

}  // namespace so::fieldentry
