// The key loop of the field-entry engine: moving between fields, lines and groups, the editing
// keys, the action bar, and the points where the program's checks run.
#include <algorithm>

#include "fieldentry/field_entry.h"
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/key_text.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"

namespace so::fieldentry {
namespace {

namespace key = console;

// The index is the key number, so the order must match the kNumber constants below. Entry 0 is
// filler: key numbers start at 1, and 0 means a key that is not in the table.
constexpr int kKeyTable[kKeyTableSize + 1] = {0,
                                              key::kKeyF1,
                                              key::kKeyF2,
                                              key::kKeyF3,
                                              key::kKeyF4,
                                              key::kKeyF5,
                                              key::kKeyF6,
                                              key::kKeyF7,
                                              key::kKeyF8,
                                              key::kKeyF9,
                                              key::kKeyF10,
                                              key::kKeyUp,
                                              key::kKeyDown,
                                              key::kKeyRight,
                                              key::kKeyLeft,
                                              key::kKeyBackspace,
                                              17};

// KeyTable positions of the keys the actions name.
constexpr int kNumberF1 = 1, kNumberF2 = 2, kNumberF6 = 6, kNumberF7 = 7, kNumberF8 = 8,
              kNumberF9 = 9, kNumberF10 = 10, kNumberUp = 11, kNumberDown = 12, kNumberRight = 13,
              kNumberLeft = 14, kNumberBackspace = 15;

// Arrival by these keys runs no checks.
bool IsCursorOrPageKey(int code) {
  // Enter, Home and End are not in this list, so arriving by them does run the checks.
  return code == key::kKeyUp || code == key::kKeyDown || code == key::kKeyRight ||
         code == key::kKeyLeft || code == key::kKeyPgUp || code == key::kKeyPgDn;
}

// Only these are stored as data; any other key the engine does not handle is refused.
bool IsPrintable(int code) {
  return code >= 32 && code <= 126;
}

}  // namespace

int KeyNumberOf(int code) {
  for (int n = 1; n <= kKeyTableSize; ++n) {
    if (kKeyTable[n] == code) return n;
  }
  return 0;
}

FieldEntryProgram::FieldEntryProgram(rt::Station& station, std::string title)
    : Program(station, std::move(title)) {}

// Keeps a pointer to the tables, so they must outlive the form. Buffers that already exist keep
// their text, since resize only pads or cuts them. The stored values are replaced only when the
// number of fields differs.
void FieldEntryProgram::SetScreen(lib::ScreenFieldTables& tables, int lines, bool grid,
                                  bool modeLetter) {
  screen_ = &tables;
  modeFlag_.assign(1, grid ? 'G' : 'N');
  lineCount_ = grid ? std::max(1, lines) : 1;
  modeLetterField_ = modeLetter;
  if (static_cast<int>(values_.text.size()) != tables.MaxField() + 1) {
    values_ = FieldValues(tables.MaxField());
  }
  // Lines count from 1, so one more buffer than lines is kept and entry 0 stays unused.
  buffers_.resize(static_cast<std::size_t>(lineCount_) + 1);
  for (std::string& buffer : buffers_) {
    buffer.resize(static_cast<std::size_t>(std::max(0, tables.bufferLength)), ' ');
  }
}

void FieldEntryProgram::BlankBuffers() {
  for (std::string& buffer : buffers_) buffer.assign(buffer.size(), ' ');
}

std::string& FieldEntryProgram::LineBuffer(int line) {
  return buffers_.at(static_cast<std::size_t>(line));
}

// The result is exactly fieldLength characters, padded with blanks even where the buffer is too
// short. bufferOffset counts from 1: offset 5 with length 10 reads the characters at index 4 to
// 13.
std::string FieldEntryProgram::FieldText(int field, int line) {
  const lib::ScreenField& f = Field(field);
  const std::string& buffer = LineBuffer(line);
  std::string text;
  const std::size_t start = static_cast<std::size_t>(std::max(0, f.bufferOffset - 1));
  if (start < buffer.size()) text = buffer.substr(start, static_cast<std::size_t>(f.fieldLength));
  text.resize(static_cast<std::size_t>(f.fieldLength), ' ');
  return text;
}

void FieldEntryProgram::SetFieldText(int field, int line, std::string_view text) {
  const lib::ScreenField& f = Field(field);
  std::string& buffer = LineBuffer(line);
  const std::size_t end = static_cast<std::size_t>(f.bufferOffset - 1 + f.fieldLength);
  // The buffer grows first, so that the whole field lies inside it when the text is put there.
  if (buffer.size() < end) buffer.resize(end, ' ');
  frame::PutText(buffer, f.bufferOffset, f.fieldLength, text);
}

int FieldEntryProgram::FieldScreenRow(int field, int line) const {
  return Field(field).fieldRow + (IsGrid() ? line - 1 : 0);
}

// ----- The loop.

void FieldEntryProgram::FieldEntryLoop() {
  exitFlag_ = false;
  processed_ = false;
  // Leaves before the legend is shown, and without calling OnLoopEnd.
  if (screen_ == nullptr || FirstField() > LastField()) return;  // no field to enter
  legendNumber_ = 1;
  if (!IsGrid()) lineCount_ = 1;
  ShowKeyLegend(legendNumber_);
  ColourPairReverse();
  for (;;) {
    line_ = 1;
    field_ = FirstField();
    RunFieldLoops();
    // A one-record form starts again at its first field until the loop is ended; a grid
    // whose last field was typed past (and whose hook let the loop end) returns.
    if (exitFlag_ || IsGrid()) break;
  }
  // Esc on a form with the action bar skips OnLoopEnd, so the key field is not rewritten on that
  // way out.
  if (!IsGrid() && modeLetterField_ && lastKey_ == console::kKeyEsc) return;
  OnLoopEnd();
}

// Brings line and field back into range before each visit, so key handlers and checks may leave
// field_ one too high or too low. Past the last field the next line begins; past the last line the
// function returns, which makes a one-record form start over.
void FieldEntryProgram::RunFieldLoops() {
  while (!exitFlag_) {
    if (field_ > LastField()) {
      ++line_;
      field_ = FirstField();
    }
    if (line_ > lineCount_) return;
    if (line_ < 1) line_ = 1;
    if (field_ < FirstField()) field_ = FirstField();
    VisitField();
  }
}

// One stay on one field: the checks due on arrival, the keys until something asks to leave or ends
// the loop, then the leave hook and the move. lastKey_ still holds the key that brought the cursor
// here.
void FieldEntryProgram::VisitField() {
  previousField_ = field_;
  insertMode_ = false;
  const bool checks = !skipChecks_ && !IsCursorOrPageKey(lastKey_);
  // The request to skip holds for one arrival only, so it is cleared once it has been read.
  skipChecks_ = false;
  if (checks) ArrivalChecks();
  if (field_ < FirstField()) field_ = FirstField();
  if (field_ > LastField()) return;  // a check sent the cursor on: the loops go on from there

  previousField_ = field_;
  // The field and line are copied because handlers may change field_ while keys are read; the
  // clean-up below must name the field that was entered.
  const int field = field_;
  const int line = line_;
  if (HoldsNumber(Field(field).fieldType)) numericField_ = true;
  ShowField(field, line);
  fieldChanged_ = false;
  leaving_ = false;
  position_ = 1;
  while (!leaving_ && !exitFlag_) ReadAndAct();

  // A field edited at full length can lie over its neighbours, as a description of 10 that is
  // shown as 5 does. Their cells are put back before the field itself is un-highlighted.
  RestoreCoveredCells();
  // F1 (and a handler that ended the loop) un-highlighted the field already or repaints.
  if (!exitFlag_ || lastKey_ == console::kKeyEsc) UnhighlightField(field, line);
  OnFieldLeave(field, line, fieldChanged_);
  // The target is applied only after OnFieldLeave, so the hook still runs with the old position,
  // and a LeaveFieldTo made inside it replaces the target.
  if (leaving_) {
    line_ = targetLine_;
    field_ = targetField_;
    leaving_ = false;
  }
}

void FieldEntryProgram::ArrivalChecks() {
  operation_ = recman::kGetEqual;
  OnFieldArrival();
  FieldCheckDispatcher();
  // A date is checked on arrival at the field after its third part: arriving at 9 checks fields 6
  // to 8. Only the first part's type is tested. field_ is read after the dispatcher, which may
  // have moved it.
  const int month = field_ - 3;
  if (field_ > 5 && month >= 1 && month <= LastField() && Field(month).fieldType == kTypeDatePart) {
    CheckDateParts(month);
  }
}

// Checks the field before field_, as on arrival at the next one. For a browse field_ is raised by
// one first, so CheckField finds the same arrangement and the field under the cursor is the one
// checked. A routine that serves a browse must clear the browse flags, or the browse is refused
// below, and must set field_ itself, since the F7 and F8 code takes any difference as a move.
void FieldEntryProgram::FieldCheckDispatcher() {
  browseField_ = field_;
  const bool browsing = Browsing();
  if (browsing) ++field_;  // the field checked is then the current one
  checkedField_ = field_ - 1;
  if (checkedField_ >= 1 && checkedField_ <= LastField()) {
    const lib::ScreenField& checked = Field(checkedField_);
    // While browsing, the number test is passed over. Otherwise a number that fails it never
    // reaches CheckField.
    if (!browsing && IsNumericType(checked.fieldType) &&
        !NumericTextAcceptable(checked.fieldType, FieldText(checkedField_, line_))) {
      RefuseField();  // a number its field or its form cannot hold
    } else {
      CheckField(checkedField_);
    }
  }
  // A browse that no check routine served: the field has no look-up.
  if (Browsing()) {
    Signal();
    browseBackward_ = browseForward_ = false;
    position_ = 1;
    field_ = browseField_;
  }
}

// Relies on checkedField_ as the dispatcher set it. If field 3 is refused on arrival at 4, field_
// becomes 3 and VisitField carries on there.
void FieldEntryProgram::RefuseField() {
  Signal();
  field_ = checkedField_;
}

// Only records the move. The key loop in VisitField sees leaving_ and stops, and the position
// changes after the leave hook. Without checks, the next arrival runs none, so the cursor stays on
// the field it was sent to.
void FieldEntryProgram::LeaveFieldTo(int line, int field, bool checks) {
  leaving_ = true;
  targetLine_ = line;
  targetField_ = field;
  skipChecks_ = !checks;
}

// Passing false does not clear processed_; only the start of FieldEntryLoop does.
void FieldEntryProgram::EndLoop(bool processed) {
  exitFlag_ = true;
  if (processed) processed_ = true;
}

// Rewrites each part as two digits before testing the date, so a month typed as 1 and a blank
// becomes 01, and three blank parts become 000000, which is refused. A bad date is shown in the
// accent colour during the pause, then in the normal one, and the cursor returns to the month.
void FieldEntryProgram::CheckDateParts(int monthField) {
  std::string date;
  ColourPairNormal();
  for (int part = monthField; part <= monthField + 2; ++part) {
    const std::string digits =
        frame::ZeroPadNumber(frame::NumberTextValue(FieldText(part, line_)), 2);
    SetFieldText(part, line_, digits);
    ShowFieldValue(part, line_);
    date += digits;
  }
  if (frame::IsValidDate(date)) return;
  ColourPairAccent2();
  for (int part = monthField; part <= monthField + 2; ++part) ShowFieldValue(part, line_);
  errorFlag_ = true;
  Signal();
  st_.Pause(2000);
  ColourPairNormal();
  for (int part = monthField; part <= monthField + 2; ++part) ShowFieldValue(part, line_);
  field_ = monthField;
}

// ----- Keys.

void FieldEntryProgram::ReadAndAct() {
  CursorToField(field_, position_);
  const int code = ReadKey();
  lastKey_ = code;
  keyNumber_ = KeyNumberOf(code);
  // The program sees each key first, with lastKey_ and keyNumber_ already set; returning true
  // keeps the engine from acting on it.
  if (HandleKey(code)) return;
  if (keyWasAlt_) {
    if (modeLetterField_) {
      ChooseAction(code);
    } else {
      Signal();  // no action bar on this screen
    }
    // Alt keys stop here, so they never reach Act and cannot be typed as data.
    return;
  }
  Act(code);
}

void FieldEntryProgram::Act(int code) {
  const int length = Field(field_).fieldLength;
  const bool lastOfAll = field_ == LastField() && line_ == lineCount_;
  switch (code) {
    case console::kKeyEnter:
      if (!lastOfAll) LeaveToNextField();
      return;
    case console::kKeyEsc:
      if (!IsGrid() || (line_ == 1 && field_ == FirstField() && position_ == 1)) EndLoop(false);
      return;
    case console::kKeyHome:
      LeaveFieldTo(line_, FirstField());
      return;
    case console::kKeyPgUp:
      PageUp();
      return;
    case console::kKeyEnd:
      LeaveFieldTo(line_, LastField());
      return;
    case console::kKeyPgDn:
      PageDown();
      return;
    case console::kKeyIns:
      insertMode_ = !insertMode_;
      return;
    case console::kKeyDel:
      DeleteAtCursor();
      return;
    case console::kKeyCtrlLeft:
      if (position_ > 1) --position_;
      return;
    case console::kKeyCtrlRight:
      if (position_ < length) ++position_;
      return;
    default:
      break;
  }

  // VisitField counts on this for F1, where it does not un-highlight the field again. Keys F3 to
  // F8 that stay on the field must show it again afterwards.
  if (keyNumber_ >= kNumberF1 && keyNumber_ <= kNumberF8) UnhighlightField(field_, line_);
  switch (keyNumber_) {
    case kNumberF1:
      if (ValidatesOnProcess()) {
        int inError = 0;
        // The cursor and page keys run no checks, so an unfit number can still be in a field, such
        // as 40000 in an integer field left with PgDn. The scan stops at the first one, and
        // ValidateScreen runs only when there is none.
        for (int f = FirstField(); f <= LastField() && inError == 0; ++f) {
          const lib::ScreenField& checked = Field(f);
          if (IsNumericType(checked.fieldType) &&
              !NumericTextAcceptable(checked.fieldType, FieldText(f, line_))) {
            Signal();
            inError = f;
          }
        }
        if (inError == 0) inError = ValidateScreen();
        if (inError != 0) {
          LeaveFieldTo(line_, inError, false);
          return;
        }
      }
      EndLoop(true);
      return;
    case kNumberF2:
      ClearScreenKey();
      return;
    case kNumberF7:
    case kNumberF8: {
      (keyNumber_ == kNumberF7 ? browseBackward_ : browseForward_) = true;
      operation_ = keyNumber_ == kNumberF7 ? recman::kGetPrevious : recman::kGetNext;
      const int field = field_;
      FieldCheckDispatcher();
      if (field_ != field) {
        // The check routine sent the cursor elsewhere.
        const int target = field_;
        // field_ goes back to the field being left, because the move is made by VisitField after
        // the leave hook.
        field_ = field;
        LeaveFieldTo(line_, target, false);
        return;
      }
      ShowField(field_, line_);
      return;
    }
    case kNumberF9:
    case kNumberF10: {
      // Entry 0 of the words is not a choice, so the choices run from 1 to count and wrap: F9 on
      // word 1 gives 0, which becomes count.
      const int count = static_cast<int>(actionWords_.size()) - 1;
      if (!modeLetterField_ || count < 1) return;
      const int previous = actionChoice_;
      int next = keyNumber_ == kNumberF9 ? previous - 1 : previous + 1;
      if (next < 1) next = count;
      if (next > count) next = 1;
      HighlightAction(previous, next, line_);
      return;
    }
    case kNumberUp:
      if (!IsGrid()) {
        MoveLeft();
      } else if (line_ > 1) {
        LeaveFieldTo(line_ - 1, field_);
      }
      return;
    case kNumberDown:
      if (!IsGrid()) {
        if (!lastOfAll) LeaveToNextField();
      } else if (line_ < lineCount_) {
        LeaveFieldTo(line_ + 1, field_);
      }
      return;
    case kNumberRight:
      if (!lastOfAll) LeaveToNextField();
      return;
    case kNumberLeft:
      MoveLeft();
      return;
    case kNumberBackspace:
      if (position_ > 1) {
        --position_;
        DeleteAtCursor();
      }
      return;
    default:
      break;
  }
  if (keyNumber_ >= 3 && keyNumber_ <= kNumberF6) {
    ShowField(field_, line_);  // F3 to F6: no action
    return;
  }
  // A number field takes only what a number is written with.
  if (!IsPrintable(code) ||
      (IsTypedNumber(Field(field_).fieldType) && !NumberTextTypable(TypedText(code)))) {
    Signal();
    return;
  }
  TypeCharacter(code);
}

void FieldEntryProgram::MoveLeft() {
  if (field_ > FirstField()) {
    LeaveFieldTo(line_, field_ - 1);
  } else if (line_ == 1) {
    LeaveFieldTo(1, FirstField());
  } else {
    LeaveFieldTo(line_ - 1, LastField());
  }
}

// Changes nothing itself; Act tests this text and TypeCharacter stores it, so both see the same
// result. position_ must lie within the field. At position 2 of ABC, X gives AXC, or AXBC when
// inserting.
std::string FieldEntryProgram::TypedText(int code) {
  std::string text = FieldText(field_, line_);
  const std::size_t at = static_cast<std::size_t>(position_ - 1);
  if (!insertMode_) {
    // Over the first position the rest of the field goes blank.
    if (position_ == 1) text.assign(text.size(), ' ');
    text[at] = static_cast<char>(code);
  } else {
    text.insert(at, 1, static_cast<char>(code));
    text.pop_back();  // the last character falls off
  }
  return text;
}

// The text is built after BeforeFieldEdit, so it includes what that hook does to the buffer.
// NextPosition comes last because it may leave the field.
void FieldEntryProgram::TypeCharacter(int code) {
  const lib::ScreenField& f = Field(field_);
  BeforeFieldEdit();
  fieldChanged_ = true;
  const std::string text = TypedText(code);
  const std::size_t at = static_cast<std::size_t>(position_ - 1);
  const int row = FieldScreenRow(field_, line_);
  ColourPairReverse();
  if (!insertMode_) {
    PrintAt(row, f.entryColumn + position_ - 1, std::string(1, static_cast<char>(code)));
    if (position_ == 1) ClearFieldTail(field_, line_);
  } else {
    PrintAt(row, f.entryColumn + position_ - 1, text.substr(at));
  }
  SetFieldText(field_, line_, text);
  NextPosition();
}

// Replaces one character whatever the insert mode, without blanking the rest and without moving
// the cursor.
void FieldEntryProgram::TypeInPlace(int code) {
  BeforeFieldEdit();
  fieldChanged_ = true;
  std::string text = FieldText(field_, line_);
  text[static_cast<std::size_t>(position_ - 1)] = static_cast<char>(code);
  SetFieldText(field_, line_, text);
  ColourPairReverse();
  PrintAt(FieldScreenRow(field_, line_), Field(field_).entryColumn + position_ - 1,
          std::string(1, static_cast<char>(code)));
}

// Filling the last position leaves the field. At the very end of a grid TypedPastLastField
// decides: true keeps the cursor there, false lets it move on and the loop run out of lines.
void FieldEntryProgram::NextPosition() {
  ++position_;
  if (position_ <= Field(field_).fieldLength) return;
  if (IsGrid() && field_ == LastField() && line_ == lineCount_ && TypedPastLastField()) return;
  LeaveToNextField();
}

bool FieldEntryProgram::TypedPastLastField() {
  Signal();
  position_ = 1;
  return true;
}

void FieldEntryProgram::DeleteAtCursor() {
  const lib::ScreenField& f = Field(field_);
  BeforeFieldEdit();
  fieldChanged_ = true;
  std::string text = FieldText(field_, line_);
  const std::size_t at = static_cast<std::size_t>(position_ - 1);
  text.erase(at, 1);
  // The blank keeps the text at the field's length, and printing it wipes the old last character
  // from the screen.
  text.push_back(' ');
  SetFieldText(field_, line_, text);
  ColourPairReverse();
  PrintAt(FieldScreenRow(field_, line_), f.entryColumn + position_ - 1, text.substr(at));
}

// current counts from 1 while groups counts from 0, so groups[current] is already the next group.
// With groups 2-5 and 6-9, field 3 leads to 6, and field 6 wraps to 2. The search needs the groups
// in ascending order. Without groups it moves three fields on, and past the end to the first.
void FieldEntryProgram::PageDown() {
  const lib::ScreenFieldTables& s = *screen_;
  int target = 0;
  if (s.groupCount > 1 && !s.groups.empty()) {
    const int count = static_cast<int>(s.groups.size());
    int current = 0;  // the last group whose first field is not above the cursor's
    for (int g = 0; g < count; ++g) {
      if (s.groups[g].first <= field_) current = g + 1;
    }
    target = s.groups[current >= count ? 0 : current].first;
  } else {
    target = field_ + 3;
    if (target > LastField()) target = FirstField();
  }
  LeaveFieldTo(line_, target);
}

// Goes to the start of the group before, even from the middle of a group, and from the first group
// to the last. Without groups it stops at the first field and does not wrap: field 2 leads to 1.
void FieldEntryProgram::PageUp() {
  const lib::ScreenFieldTables& s = *screen_;
  int target = 0;
  if (s.groupCount > 1 && !s.groups.empty()) {
    const int count = static_cast<int>(s.groups.size());
    int current = 0;
    for (int g = 0; g < count; ++g) {
      if (s.groups[g].first <= field_) current = g + 1;
    }
    const int previous = current <= 1 ? count : current - 1;
    target = s.groups[previous - 1].first;
  } else {
    target = std::max(field_ - 3, FirstField());
  }
  LeaveFieldTo(line_, target);
}

// Finds the letter by trying each one's scan value plus the fixed offset; 0 means the code belongs
// to no letter.
char FieldEntryProgram::AltKeyLetter(int code) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (console::LetterScan(c) + 189 == code) return c;
  }
  return 0;
}

void FieldEntryProgram::ChooseAction(int code) {
  const char letter = AltKeyLetter(code);
  if (letter == 0) return;
  for (int word = 1; word < static_cast<int>(actionWords_.size()); ++word) {
    const std::string& text = actionWords_[word];
    // The words begin with a blank, so the letter compared is the second character. The first
    // match wins, and a letter that names no word changes nothing and gives no signal.
    if (text.size() > 1 && text[1] == letter) {
      HighlightAction(actionChoice_, word, line_);
      return;
    }
  }
}

// With a mode letter, only A and C have F1 validate the fields; without one, F1 validates every
// time.
bool FieldEntryProgram::ValidatesOnProcess() {
  if (!modeLetterField_) return true;
  const std::string& buffer = LineBuffer(1);
  const char mode = buffer.empty() ? ' ' : buffer[0];
  return mode == 'A' || mode == 'C';
}

void FieldEntryProgram::ClearScreenKey() {
  std::string& buffer = LineBuffer(1);
  buffer.assign(buffer.size(), ' ');
  // Otherwise RestoreCoveredCells would put cells of the old screen onto the new one when the
  // field is left.
  covered_.clear();  // the screen is painted anew
  PaintScreen();
  for (int line = 2; line <= lineCount_; ++line) ShowLineValues(line);
  lastKey_ = 0;
  keyNumber_ = 0;
  if (modeLetterField_) ShowTitle(rememberedKeyNumber_, currentKeyNumber_);
  ShowKeyLegend(legendNumber_);
  LeaveFieldTo(1, FirstField());
}

void FieldEntryProgram::OnLoopEnd() {
  ColourPairNormal();
  if (modeLetterField_ && LastField() >= 2 && Field(2).fieldType == kTypeText) {
    const std::string key = lib::KeyBufferPrepare(FieldText(2, 1));
    // A prepared key that is all zeros is not written back, so the field keeps the text it had.
    if (!lib::IsAllZeros(key)) {
      SetFieldText(2, 1, key);
      ShowFieldValue(2, 1);
    }
  }
}

}  // namespace so::fieldentry
