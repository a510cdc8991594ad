// The field-entry engine: the keyboard loop in which the user fills the fields of a screen
// described by its screen field tables, with the painting and display routines, the value
// tables with record pack and unpack, and the look-up of a field's code in another file.
//
// Every data-entry program of the application derives from FieldEntryProgram and runs the
// same loop; what differs between them goes into the hooks below:
//
//   CheckField         the program's check routine of a field, run when the cursor leaves it
//                      (on arrival at the next field) and for F7/F8 browsing
//   OnFieldArrival     actions on arriving at a field, before its predecessor is checked
//   OnFieldLeave       after the cursor left a field (told whether it was changed)
//   BeforeFieldEdit    before typing, Del or Backspace change the current field
//   HandleKey          the program's own keys, and overrides of the engine's
//   ValidateScreen     the whole-screen validation of F1
//   PaintScreen, ChooseAction, ClearScreenKey, CheckDateParts, OnLoopEnd,
//   TypedPastLastField, LineBuffer
//
// A screen is a one-record form (one line) or a grid of lines that share the field tables
// (the field row of line L is the table's row + L - 1). A maintenance screen has the mode
// letter as its field 1 and the action bar as that field's label.
//
// All positions are 1-based; fields and lines are numbered as the tables number them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fieldentry/field_pack.h"
#include "frame/program.h"
#include "lib/screen_defs.h"
#include "platform/console/screen.h"

namespace so::fieldentry {

// KeyTable: 1-10 F1-F10, 11 Up, 12 Down, 13 Right, 14 Left, 15 Backspace, 16 character 17.
inline constexpr int kKeyTableSize = 16;
// The index of a key in KeyTable, 0 when it is not there.
int KeyNumberOf(int key);

// The text that follows a message on row 25 while the program waits for Enter, and its
// column for a message of `messageLength` characters from column 1: in the middle of the room
// the message leaves, and never closer to the message than one blank.
inline constexpr std::string_view kPressEnter = "Press <ENTER> to continue ";
int PressEnterColumn(int messageLength);

// The parameters of one look-up of a field's code in another file.
struct LookUpSpec {
  int file = 0;                 // the slot of the file searched (open for the record manager)
  int keyNumber = 0;            // the key of that file
  int descriptionPosition = 1;  // where the description lies in its record
  int descriptionLength = 15;   // characters shown
  int descriptionOffset = 0;    // columns right of the field's entry column
  bool showDescription = true;  // false: not shown beside the field
  bool quiet = false;           // nothing is shown and no signal sounds
  // True: a key of zeros only (an empty field) reads nothing when not browsing.
  bool emptyKeyReadsNothing = false;
  // The records the look-up takes (none: every record). A record it refuses counts as not
  // found; a browse steps over such records, once round the file.
  std::function<bool(const std::string& record)> accept;
  std::string notFoundText = "** NOT FOUND **";
};

struct LookUpResult {
  bool found = false;
  bool emptyKey = false;  // nothing was read: the field was empty (emptyKeyReadsNothing)
  std::string description;
  std::string record;  // the record read (the file's buffer) when found
};

class FieldEntryProgram : public frame::Program {
 public:
  FieldEntryProgram(rt::Station& station, std::string title);

 protected:
  // ----- The screen. A program sets its screen up before it paints or runs the loop; the
  // tables stay the program's (or the common block's) and must outlive the loop.
  // lines: 1 for a one-record form; grid: the screen is a grid of `lines` lines; modeLetter:
  // field 1 is the mode letter and the action bar is shown (Alt keys, F9 and F10 choose it).
  void SetScreen(lib::ScreenFieldTables& tables, int lines, bool grid, bool modeLetter);
  // Every line buffer blanks, as long as the screen's edit buffer.
  void BlankBuffers();

  lib::ScreenFieldTables& Tables() { return *screen_; }
  const lib::ScreenField& Field(int field) const { return screen_->fields[field]; }
  int FirstField() const { return screen_->firstField < 1 ? 1 : screen_->firstField; }
  int LastField() const { return screen_->lastField; }
  bool IsGrid() const { return modeFlag_ != "N"; }

  // The edit buffer of line L. The engine's own by default; a program whose buffers live
  // elsewhere (the common block) gives them here.
  virtual std::string& LineBuffer(int line);
  // The text of a field in line L's buffer, and its replacement (cut or blank padded).
  std::string FieldText(int field, int line);
  void SetFieldText(int field, int line, std::string_view text);
  // A number into a field as order entry writes numbers (EntryNumberText, entry_texts.h);
  // false (the field unchanged) when its whole part does not fit.
  bool PutNumberInField(int field, int line, double value);
  // The screen row of a field on line L.
  int FieldScreenRow(int field, int line) const;

  // ----- The loop (field_entry_loop.cpp).
  // Runs until Esc, F1 (processed_), a key handler that ends it, or - in a grid whose hook
  // lets it - typing past the last field of the last line. On return the buffers hold the
  // typed values and lastKey_ tells how the loop ended.
  void FieldEntryLoop();

  // Services for the hooks.
  // The refusal signal.
  void Signal() { st_.AlertSignal(); }
  // A check routine's refusal: the signal, and the cursor goes back to the field checked.
  void RefuseField();
  // From a key handler: leave the current field for (line, field); the arrival checks run
  // unless the key was a cursor key or `checks` is false.
  void LeaveFieldTo(int line, int field, bool checks = true);
  // From a key handler: leave the current field for the next one.
  void LeaveToNextField() { LeaveFieldTo(line_, field_ + 1); }
  // From a key handler: end the loop; processed marks it as ended by processing.
  void EndLoop(bool processed);
  // From a key handler: type a printable character at the cursor as the engine does (overwrite
  // or insert) and move to the next position; after the last one the field is left.
  void TypeCharacter(int key);
  // From a key handler: store a character at the cursor, in place of the one there, without
  // moving on (a field's last position that keeps the cursor, a character blanked).
  void TypeInPlace(int key);
  // A text laid over the fields of line `line` from `first` on, each taking as many of its
  // characters as it is long, and shown; the last field that received some.
  int SpreadOverFields(int first, int line, std::string_view text);
  // Every line's whole text of a field shown shortened, over the columns after it, until
  // `untilKey` comes again (any other key is refused); then the screen as it was.
  void ShowFieldWhole(int field, int untilKey);
  // The current field's text as it would stand after the key is typed at the cursor.
  std::string TypedText(int key);
  // The routine that serves a look-up and its browsing: GenericLookUp, then, when a browse
  // flag is set, the flags cleared and the cursor back on the browsed field at position 1.
  LookUpResult LookUpField(const LookUpSpec& spec);
  // True while F7 or F8 browses the current field's look-up.
  bool Browsing() const { return browseBackward_ || browseForward_; }
  // A check routine that served a browse ends it: the flags cleared, the cursor back on the
  // browsed field at position 1 (the next F7 or F8 steps on from the code it holds now).
  void EndBrowse();

  // ----- The hooks.
  // The program's check routine for `field` of line line_ (the field just left, or the
  // browsed one). Refuse with RefuseField; the value stays in the buffer for correction.
  virtual void CheckField(int field) {}
  // Arrival at field_ by a key other than the cursor keys, before the dispatcher checks the
  // field before it. May move field_.
  virtual void OnFieldArrival() {}
  // After `field` of `line` was left; `changed`: typing, Del or Backspace changed it.
  virtual void OnFieldLeave(int field, int line, bool changed) {}
  // Before typing, Del or Backspace change the current field.
  virtual void BeforeFieldEdit() {}
  // A key, before the engine looks at it (keyNumber_ and keyWasAlt_ are set). True: the
  // program handled it (the engine reads the next key unless the handler left the field or
  // ended the loop); false: the engine acts on it as usual.
  virtual bool HandleKey(int key) { return false; }
  // Whether F1 runs the whole-screen validation: on a maintenance screen when the mode letter
  // is "A" or "C", on any other screen always.
  virtual bool ValidatesOnProcess();
  // The whole-screen validation of F1: 0, or the field in error (on the current line).
  virtual int ValidateScreen() { return 0; }
  // Alt with a letter: the action word whose second character is that letter.
  virtual void ChooseAction(int key);
  // The letter of an Alt+letter key code, 0 for any other code.
  static char AltKeyLetter(int key);
  // F2: the line-1 buffer blanks, the screen painted again, the key forgotten, the cursor on
  // the first field.
  virtual void ClearScreenKey();
  // The three parts of a date (month part `monthField` and the two after it) on line line_:
  // each made two digits with a leading zero, then checked on the calendar; a refused date
  // flashes in accent 2 and the cursor goes back to the month part.
  virtual void CheckDateParts(int monthField);
  // After the field loops, on F1 or Esc: colours back to normal and, on a maintenance screen
  // whose field 2 is text, field 2 prepared as a key.
  virtual void OnLoopEnd();
  // A grid: a character typed at the last position of the last field of the last line. True
  // (the default, after the signal and the cursor back to position 1 of that field): the loop
  // goes on; false: the loop ends.
  virtual bool TypedPastLastField();

  // ----- Painting and display (field_display.cpp).
  // The one-record screen: title band, group boxes, labels, date slashes, the action bar.
  virtual void PaintScreen();
  // The part of it below the title band: the group boxes (in the current colour pair), the
  // labels and the date slashes.
  void PaintGroupsAndLabels();
  // The stored values of line L (value tables) into its buffer, and shown. False when some
  // stored number did not fit its field (it shows the overflow marks).
  bool ShowFieldValues(int line);
  // The stored value of a field into its place in line L's buffer; false when it did not fit.
  bool FormatFieldValue(int field, int line);
  // Every field of line L as its buffer holds it, in the normal pair.
  void ShowLineValues(int line);
  // One field's value as the buffer holds it (its visible part) in the current pair.
  void ShowFieldValue(int field, int line);
  void ShowField(int field, int line);
  void UnhighlightField(int field, int line);
  void CursorToField(int field, int position);
  void ClearFieldTail(int field, int line);
  void ClearLineValues(int line);
  void ShowKeyLegend(int legendNumber);
  void HighlightAction(int previousWord, int currentWord, int line);
  void ShowTitle(int rememberedKeyNumber, int currentKeyNumber);
  // The labelled field of a field: itself, or the field before its continuations.
  int LabelledField(int field) const;

  // ----- Value tables and records (field_pack.cpp).
  int FirstPackedField() const { return modeLetterField_ ? 2 : 1; }
  void UnpackRecordFields(std::string_view record);
  int PackRecordFields(std::string& record);
  void ValuesFromBuffer(int line);

  // ----- Look-up (field_lookup.cpp).
  // The code of the checked field (field_ - 1 of line line_) looked up in another file with
  // operation_ (Get Equal, or Get Previous / Get Next while browsing): the description beside
  // the field, or the not-found text and the cursor back on the field. The browse flags are
  // left as they are (LookUpField clears them).
  LookUpResult GenericLookUp(const LookUpSpec& spec);
  // The operation for a browse, from the prepared key and the cursor position.
  int BrowseOperation(std::string_view key) const;

  // ----- Engine state, shared with the program as its hooks need it.
  lib::ScreenFieldTables* screen_ = nullptr;
  std::string modeFlag_ = "N";  // "N" a one-record form; anything else a grid
  int lineCount_ = 1;
  bool modeLetterField_ = false;
  std::string screenTitle_;
  std::vector<std::string> legends_{""};      // 1-based
  std::vector<std::string> actionWords_{""};  // 1-based
  std::vector<int> actionWordColumns_{0};
  int actionChoice_ = 1;
  double roundingFactor_ = 100;  // the display rounding of numbers
  FieldValues values_;

  int line_ = 1;           // L
  int field_ = 1;          // I
  int position_ = 1;       // P
  int previousField_ = 0;  // I when the field was entered
  int checkedField_ = 0;   // the field the dispatcher checks
  bool insertMode_ = false;
  int keyNumber_ = 0;  // KeyNumber of the last key
  int lastKey_ = 0;
  bool exitFlag_ = false;
  bool processed_ = false;
  bool browseBackward_ = false, browseForward_ = false;
  bool numericField_ = false;  // set on entering a numeric field, never cleared by the loop
  bool errorFlag_ = false;     // set by a refused date
  int operation_ = 0;          // the record manager operation of the look-up
  int legendNumber_ = 1;
  // The key numbers ShowTitle marks after F2: the one last used and the one in use.
  int rememberedKeyNumber_ = -1, currentKeyNumber_ = -1;

 private:
  void RunFieldLoops();
  void VisitField();
  void ArrivalChecks();
  void FieldCheckDispatcher();
  void ReadAndAct();
  void Act(int key);
  void NextPosition();
  void MoveLeft();
  void PageDown();
  void PageUp();
  void DeleteAtCursor();
  void SaveCoveredCells(int field, int line);
  void RestoreCoveredCells();

  std::vector<std::string> buffers_;
  // Leaving the current field: where to, and whether the arrival checks run there.
  bool leaving_ = false;
  int targetLine_ = 0, targetField_ = 0;
  bool skipChecks_ = false;
  bool fieldChanged_ = false;
  int browseField_ = 0;  // I remembered by the dispatcher during a browse
  // The cells a field shown whole covers while it is edited (a field shown shortened).
  std::vector<console::Cell> covered_;
  int coveredRow_ = 0, coveredColumn_ = 0;
};

}  // namespace so::fieldentry
