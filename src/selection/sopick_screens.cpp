// The three order selection screens on the field-entry engine: painting, the keys of each
// screen, paging through the work files, the checks that run when the cursor moves on, the
// date defaults, the look-ups and the zoom window.
#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/key_text.h"
#include "lib/numfmt.h"
#include "lib/zoom.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/receivables.h"
#include "selection/selection_records.h"
#include "selection/selection_rules.h"
#include "selection/sopick.h"

namespace so::selection {
namespace {

namespace keys = console;

// Line-drawing characters of code page 437. The down tee hangs from the rule above the grid, the
// up tee stands on the rule below it.
constexpr char kBoxVertical = '\xB3';  // 179
constexpr char kDownTee = '\xC2';      // 194
constexpr char kUpTee = '\xC1';        // 193

// Pads to a fixed width, so 2 becomes 002 and the parts of a zoom id keep their places.
std::string ThreeDigits(int n) {
  return frame::ZeroPadNumber(static_cast<double>(n), 3);
}

bool IsPrintable(int key) {
  return key >= 32 && key <= 126;
}

// Keys that take the cursor off a grid cell or the grid.
bool LeavesCell(int key) {
  // Alt-2 is not among them: the question is asked only on the line screen, where Alt-2 leads
  // nowhere and the cursor stays.
  switch (key) {
    case keys::kKeyEnter:
    case keys::kKeyRight:
    case keys::kKeyLeft:
    case keys::kKeyUp:
    case keys::kKeyDown:
    case keys::kKeyHome:
    case keys::kKeyEnd:
    case keys::kKeyPgUp:
    case keys::kKeyPgDn:
    case keys::kKeyEsc:
    case keys::kKeyAlt1:
    case keys::kKeyAlt3:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ----- Buffers and screens.

std::string& OrderSelection::LineBuffer(int line) {
  // The order screen has one buffer, whatever line is asked for. The grids share the row array:
  // rows 2 to 16 hold the page of lines and the rows from 17 the page of serials, so the offset of
  // the screen must be added. The clamp keeps a line outside 1 to 15 from reaching the other
  // grid's rows.
  if (screenNo_ == 1) return S().Rows[1];
  return S().Rows[std::clamp(line, 1, kRowsPerPage) + S().RowOffset[screenNo_]];
}

// Points the field engine at a screen's table, line count, title and legend. It leaves screenNo_
// alone, so callers keep the two in agreement. The legend list starts with an empty entry because
// legends are numbered from 1.
void OrderSelection::UseScreen(int screenNo) {
  SetScreen(S().Screens.Screen(screenNo), screenNo == 1 ? 1 : kRowsPerPage, screenNo != 1,
            screenNo == 1);
  screenTitle_ = S().ScreenTitle[screenNo];
  legends_ = {"", S().ScreenLegend[screenNo]};
  S().ScreenNo = screenNo;
}

// Runs the field loop once for the current screen. SwitchToScreen only notes the wanted screen in
// pendingScreen_; the change is made here after the loop has returned, so whatever runs while the
// loop ends still sees the old screen. The repaint flag then has the new one drawn.
void OrderSelection::LineSelectionLoop() {
  UseScreen(screenNo_);
  pendingScreen_ = 0;
  FieldEntryLoop();
  if (pendingScreen_ != 0) {
    screenNo_ = pendingScreen_;
    S().ScreenNo = screenNo_;
    repaint_ = true;
  }
}

void OrderSelection::PaintScreen() {
  PaintOrderScreen(screenNo_);
}

void OrderSelection::PaintOrderScreen(int screenNo) {
  UseScreen(screenNo);
  if (screenNo == 1) {
    FieldEntryProgram::PaintScreen();
  } else {
    PaintLineFrame(screenNo);
  }
  ShowKeyLegend(1);
}

// Draws a grid screen without its values; GoToPage calls ShowAllFieldValues afterwards to fill it
// in.
void OrderSelection::PaintLineFrame(int screenNo) {
  const lib::ScreenFieldTables& tables = S().Screens.Screen(screenNo);
  ColourPairNormal();
  ClearScreen();
  const std::string& title = S().ScreenTitle[screenNo];
  ColourPairReverse();
  PrintAt(1, 1, std::string(79, ' '));
  // Centres the title: 21 characters give (80 - 21) / 2 = 29 as the starting column. The lower
  // limit of 1 covers a title as wide as the screen.
  PrintAt(1, std::max(1, (80 - static_cast<int>(title.size())) / 2), title);
  ShowPageNumber();
  ColourPairNormal();
  PrintAt(2, 1, S().DividerText);
  ColourPairReverse();
  PrintAt(3, 1, S().ColumnHeading[screenNo]);
  // The column boundaries: one column after each column's last (two on the serial screen).
  std::string top = S().DividerText;
  std::string bottom = S().DividerText;
  for (int column = 1; column <= tables.lastField; ++column) {
    const lib::ScreenField& f = tables.fields[column];
    // A field of 5 at column 10 fills columns 10 to 14, so its boundary is column 15, or 16 on the
    // serial screen. The range test drops a boundary that falls outside the rule.
    const int boundary = f.entryColumn + f.fieldLength + (screenNo == 3 ? 1 : 0);
    if (boundary >= 1 && boundary <= static_cast<int>(top.size())) {
      top[static_cast<std::size_t>(boundary - 1)] = kDownTee;
      bottom[static_cast<std::size_t>(boundary - 1)] = kUpTee;
    }
  }
  // Set after the loop so that these joints win over an up tee at the same place; the vertical
  // lines of rows 21 to 23 hang from them.
  for (int column : {32, 56}) bottom[static_cast<std::size_t>(column - 1)] = kDownTee;
  ColourPairNormal();
  PrintAt(4, 1, top);
  PrintAt(20, 1, bottom);
  for (int row = 21; row <= 23; ++row) {
    PrintAt(row, 32, std::string(1, kBoxVertical));
    PrintAt(row, 56, std::string(1, kBoxVertical));
  }
  // The order the grid belongs to.
  const std::string& order = S().Rows[1];
  const lib::ScreenFieldTables& header = S().Screens.header;
  // Reads the order's buffer directly through the header table, since the active table is the
  // grid's. Offsets count from 1. The length may run over several adjoining fields: six characters
  // from the ship month take in the whole date.
  auto text = [&](int field, int length) {
    const lib::ScreenField& f = header.fields[field];
    std::string part = order.substr(static_cast<std::size_t>(f.bufferOffset - 1),
                                    static_cast<std::size_t>(length));
    part.resize(static_cast<std::size_t>(length), ' ');
    return part;
  };
  const std::string ship = text(kFieldShipMonth, 6);
  ColourPairReverse();
  PrintAt(21, 2, "CUST: " + text(kFieldCustomerName, 25));
  PrintAt(22, 2, "ORDER: " + text(kFieldOrderNumber, 5) + std::string(19, ' '));
  PrintAt(23, 2, std::string(31, ' '));
  // The middle block is 23 wide, columns 33 to 55 between the two vertical lines: 11 for the
  // label, 8 for the date and 4 blanks. The freight block is 23 as well, 9 for the label and 14
  // for the number.
  PrintAt(21, 33, "SHIP DATE: " + frame::SlashedDate(ship) + std::string(4, ' '));
  PrintAt(22, 33, std::string(23, ' '));
  PrintAt(23, 33, std::string(23, ' '));
  PrintAt(21, 57,
          "FREIGHT: " +
              lib::FormatNumber(frame::NumberTextValue(text(kFieldFreight, 11)), "###,###,###.##"));
  PrintAt(22, 57, std::string(23, ' '));
  PrintAt(23, 57, std::string(23, ' '));
  ColourPairNormal();
}

// Must follow the title bar, which blanks columns 1 to 79 and would wipe the number out.
void OrderSelection::ShowPageNumber() {
  ColourPairAccent1();
  PrintAt(1, 72, "PAGE " + frame::ZeroPadNumber(S().CurrentPage[screenNo_], 2));
}

// The values are shown through the active table, so the screen passed must be the one UseScreen
// last set.
void OrderSelection::ShowAllFieldValues(int screenNo) {
  ColourPairNormal();
  if (screenNo == 1) {
    for (int f = FirstField(); f <= LastField(); ++f) ShowFieldValue(f, 1);
    return;
  }
  for (int line = 1; line <= kRowsPerPage; ++line) ShowLineValues(line);
}

// ----- Paging.

void OrderSelection::SwapPageOut(int screenNo) {
  const int slot = screenNo == 2 ? kSlotWorkLines : kSlotWorkSerials;
  // Work records are numbered through the pages: page 3 has base 30 and holds records 31 to 45.
  const int base = (S().CurrentPage[screenNo] - 1) * kRowsPerPage;
  for (int row = 1; row <= kRowsPerPage; ++row) {
    WriteWork(slot, base + row, S().Rows[row + S().RowOffset[screenNo]]);
  }
  // The count covers whole pages, blank rows included: two pages give 30 entries.
  if (screenNo == 3) entryCount_ = S().PageCount[3] * kRowsPerPage;
}

// Overwrites the rows in memory without saving them, so SwapPageOut has to come first, while
// CurrentPage still names the old page.
void OrderSelection::SwapPageIn(int screenNo) {
  const int slot = screenNo == 2 ? kSlotWorkLines : kSlotWorkSerials;
  const int base = (S().CurrentPage[screenNo] - 1) * kRowsPerPage;
  for (int row = 1; row <= kRowsPerPage; ++row) {
    S().Rows[row + S().RowOffset[screenNo]] = ReadWork(slot, base + row);
  }
}

// Saves the page on show before CurrentPage changes, as the page number decides which records are
// written. A page beyond the last one raises the page count and starts blank; it reaches the work
// file when it is swapped out in turn.
void OrderSelection::GoToPage(int page, int line, int field) {
  if (page < 1) return;
  const int k = screenNo_;
  SwapPageOut(k);
  S().CurrentPage[k] = page;
  if (page > S().PageCount[k]) {
    S().PageCount[k] = page;
    const std::size_t length = k == 2 ? SelectionLine::kLength : SerialWorkRecord::kLength;
    // A new page is blanked rather than read: the file may have no records there, or still hold
    // rows of an earlier order, because ClearScreenKey blanks just the first page of each file.
    for (int row = 1; row <= kRowsPerPage; ++row) {
      S().Rows[row + S().RowOffset[k]] = std::string(length, ' ');
    }
  } else {
    SwapPageIn(k);
  }
  PaintLineFrame(k);
  ShowAllFieldValues(k);
  ShowKeyLegend(1);
  LeaveFieldTo(line, std::max(field, FirstColumnOf(line)), false);
}

// The answer depends on what the row holds: a serial row with an item key starts at the serial
// number, a blank one at column 1. It must therefore be asked again once another page has been
// swapped in.
int OrderSelection::FirstColumnOf(int line) {
  if (screenNo_ == 2) return kLineColumnShipped;
  if (screenNo_ == 3 && !IsBlank(FieldText(kSerialColumnItemKey, line))) return kSerialColumnSerial;
  return 1;
}

// Raises the target to the first column the row allows. Of the grid keys only Enter asks for the
// checks; the arrows, Home and End move without them.
void OrderSelection::MoveInGrid(int line, int field, bool checks) {
  LeaveFieldTo(line, std::max(field, FirstColumnOf(line)), checks);
}

// ----- Keys.

bool OrderSelection::HandleKey(int key) {
  return screenNo_ == 1 ? HandleOrderKey(key) : HandleGridKey(key);
}

// Saves what the present screen holds, makes the target ready, and ends the loop with
// pendingScreen_ set. LineSelectionLoop does the actual change.
void OrderSelection::SwitchToScreen(int screenNo) {
  // The serial screen only for a list it can hold; the clerk stays where he is.
  if (screenNo == 3 && !SerialEntriesFit()) return;
  // Typed grid values live only in the row array until this point. The page is written out before
  // BuildSerialList runs, so the work files are up to date by then.
  if (screenNo_ != 1) SwapPageOut(screenNo_);
  if (screenNo == 2) {
    TakeFreight();
    if (screenNo_ == 1) ShowSelectionStatus();
  }
  if (screenNo == 3) {
    BuildSerialList(false);
    // An empty list still gets one page, since the paging arithmetic counts from page 1.
    S().PageCount[3] = std::max(1, S().PageCount[3]);
  }
  pendingScreen_ = screenNo;
  EndLoop(false);
}

// True means the key is dealt with; false hands it on to the field engine. Alt-1 is swallowed
// because its screen is already showing.
bool OrderSelection::HandleOrderKey(int key) {
  switch (key) {
    case keys::kKeyAlt1:
      return true;
    case keys::kKeyAlt2:
      SwitchToScreen(2);
      return true;
    case keys::kKeyAlt3:
      SwitchToScreen(3);
      return true;
    case keys::kKeyAltZ:
      ZoomField();
      return true;
    case keys::kKeyF1:
      ProcessKey();
      return true;
    case keys::kKeyF5:
    case keys::kKeyF6:
      Signal();
      return true;
    default:
      return false;
  }
}

// The order of the tests matters: refusals come first, so that a refused key neither moves the
// cursor nor changes screen, then the Alt keys with a fixed meaning, then the action letters, and
// movement last.
bool OrderSelection::HandleGridKey(int key) {
  const int last = LastField();
  const int page = S().CurrentPage[screenNo_];
  // A shipped quantity that needs more serial entries than the serial screen holds is
  // refused before the cursor leaves it; what is typed next replaces it.
  if (screenNo_ == 2 && shippedTyped_ && LeavesCell(key) && !SerialEntriesFit()) {
    position_ = 1;
    ShowField(field_, line_);
    return true;
  }
  if (screenNo_ == 3 && RefusedOnSerialRow(key)) return true;
  switch (key) {
    case keys::kKeyAlt1:
    case keys::kKeyEsc:
      SwitchToScreen(1);
      return true;
    case keys::kKeyAlt2:
      if (screenNo_ == 3) SwitchToScreen(2);
      return true;
    case keys::kKeyAlt3:
      if (screenNo_ == 2) SwitchToScreen(3);
      return true;
    case keys::kKeyAltZ:
      ZoomField();
      return true;
    default:
      break;
  }
  // Alt-1, Alt-2, Alt-3 and Alt-Z have returned by now; placed earlier, this test would take them
  // for action letters.
  if (keyWasAlt_) {
    ChooseAction(key);
    return true;
  }
  switch (key) {
    case keys::kKeyEnter:
    case keys::kKeyRight:
      // Runs along the row and then to the start of the next one. At the last column of row 15 the
      // key is used up without moving or turning the page.
      if (field_ < last) {
        MoveInGrid(line_, field_ + 1, key == keys::kKeyEnter);
      } else if (line_ < kRowsPerPage) {
        MoveInGrid(line_ + 1, FirstColumnOf(line_ + 1), key == keys::kKeyEnter);
      }
      return true;
    case keys::kKeyLeft:
      if (field_ > FirstColumnOf(line_)) {
        MoveInGrid(line_, field_ - 1, false);
      } else if (line_ > 1) {
        MoveInGrid(line_ - 1, last, false);
      } else {
        MoveInGrid(1, FirstColumnOf(1), false);
      }
      return true;
    case keys::kKeyUp:
      if (line_ > 1) MoveInGrid(line_ - 1, field_, false);
      return true;
    case keys::kKeyDown:
      if (line_ < kRowsPerPage) MoveInGrid(line_ + 1, field_, false);
      return true;
    case keys::kKeyHome:
      // The first Home goes to the top of the page, and a second one pressed there goes to page 1.
      // End works the same way towards the last page.
      if (line_ == 1 && field_ == FirstColumnOf(1) && position_ == 1) {
        if (page != 1) GoToPage(1, 1, FirstColumnOf(1));
      } else {
        MoveInGrid(1, FirstColumnOf(1), false);
      }
      return true;
    case keys::kKeyEnd:
      if (line_ == kRowsPerPage && field_ == last) {
        if (page != S().PageCount[screenNo_])
          GoToPage(S().PageCount[screenNo_], kRowsPerPage, last);
      } else {
        MoveInGrid(kRowsPerPage, last, false);
      }
      return true;
    case keys::kKeyPgUp:
      if (page > 1) GoToPage(page - 1, line_, field_);
      return true;
    // There is no upper limit here: past the last page GoToPage adds a blank one.
    case keys::kKeyPgDn:
      GoToPage(page + 1, line_, field_);
      return true;
    case keys::kKeyF1:
    case keys::kKeyF2:
    case keys::kKeyF5:
    case keys::kKeyF6:
    case keys::kKeyF9:
    case keys::kKeyF10:
      Signal();
      return true;
    case keys::kKeyF3:
      if (screenNo_ != 3) return false;
      CopyFromAbove();
      return true;
    default:
      return false;
  }
}

void OrderSelection::ChooseAction(int key) {
  if (screenNo_ == 1) {
    FieldEntryProgram::ChooseAction(key);
    return;
  }
  // Chosen on a grid, the action word is shown when the order screen is painted again; its
  // letter goes into the selection buffer, not into the row being edited.
  const char letter = AltKeyLetter(key);
  // Words count from 1 and carry their letter as the second character. With the letters S U I F L
  // N P, Alt-F sets choice 4 and puts F where ProcessKey looks for it. A letter of 0 ends the
  // search at once.
  for (int word = 1; letter != 0 && word < static_cast<int>(actionWords_.size()); ++word) {
    if (actionWords_[word].size() > 1 && actionWords_[word][1] == letter) {
      actionChoice_ = word;
      S().Rows[1][0] = letter;
      return;
    }
  }
}

bool OrderSelection::RefusedOnSerialRow(int key) {
  // F3 and Alt-Z count as edits because they too put a value into the field. Other keys pass, so
  // the cursor can still leave a refused row.
  const bool edits = IsPrintable(key) || key == keys::kKeyDel || key == keys::kKeyBackspace ||
                     key == keys::kKeyF3 || key == keys::kKeyAltZ;
  if (!edits) return false;
  const std::size_t entry =
      static_cast<std::size_t>((S().CurrentPage[3] - 1) * kRowsPerPage + line_ - 1);
  // A number on a row without an entry would be stored for no line; a serial number's entry
  // is one unit, whatever is typed over its quantity.
  const bool refused = entry >= entryTypes_.size() ||
                       (field_ == kSerialColumnQuantity && entryTypes_[entry] == kSerialItem);
  if (refused) Signal();
  return refused;
}

// On the line screen, marks the shipped quantity as touched. Until OnFieldLeave clears
// shippedTyped_, leaving the cell is tested against the room on the serial screen.
void OrderSelection::BeforeFieldEdit() {
  if (screenNo_ != 2) return;
  linesChanged_ = true;
  shippedTyped_ = true;
}

// The action letter is the first character of the order buffer. Select must pass the serial and
// field checks, and a failure returns with the loop still running so the clerk can correct it. The
// other letters skip those checks.
void OrderSelection::ProcessKey() {
  const char letter = S().Rows[1][0];
  // A user who may only look (rights letter "R") finds and shows orders but writes none.
  if ((letter == 'S' || letter == 'U') && ReadOnlyUser()) {
    AccessDeniedMessage();
    ShowKeyLegend(1);
    return;
  }
  if (letter == 'S') {
    if (!SerialsComplete()) return;
    const int inError = ValidateSelection();
    if (inError != 0) {
      LeaveFieldTo(1, inError, false);
      return;
    }
  }
  UnhighlightField(field_, line_);
  // Freight may have been typed without the cursor leaving its field, so it is taken from the
  // buffer again before the status is shown.
  TakeFreight();
  ShowSelectionStatus();
  st_.Locate(25, 80);
  EndLoop(true);
}

// Returns the number of the first field to correct, or 0 when all is in order. ProcessKey uses the
// number to place the cursor.
int OrderSelection::ValidateSelection() {
  for (int f = FirstField(); f <= LastField(); ++f) {
    const lib::ScreenField& field = Field(f);
    if (fieldentry::IsNumericType(field.fieldType) &&
        !fieldentry::NumericTextAcceptable(field.fieldType, FieldText(f, 1))) {
      Signal();
      return f;
    }
  }
  if (!DateAcceptedCheck(kFieldShipMonth)) return kFieldShipMonth;
  // Unlike the ship date, these two may stay blank; only a date that has been entered must be
  // valid.
  for (int month : {kFieldInvoiceMonth, kFieldDueMonth}) {
    if (!IsBlank(DateOfFields(month)) && !DateAcceptedCheck(month)) return month;
  }
  // Capitals only: a blank or a small y is refused.
  const char complete = FieldText(kFieldCompleteFlag, 1)[0];
  if (complete != 'Y' && complete != 'N') {
    Signal();
    return kFieldCompleteFlag;
  }
  return 0;
}

// Shows a bad date in the accent colour, pauses, and paints it normal again. The field passed must
// be the month, with the other two parts numbered directly after it.
bool OrderSelection::DateAcceptedCheck(int monthField) {
  if (frame::IsValidDate(DateOfFields(monthField))) return true;
  ColourPairAccent2();
  for (int part = monthField; part <= monthField + 2; ++part) ShowFieldValue(part, 1);
  Signal();
  st_.Pause(2000);
  ColourPairNormal();
  for (int part = monthField; part <= monthField + 2; ++part) ShowFieldValue(part, 1);
  return false;
}

// Joins the parts in field order: 03, 15 and 99 give 031599. Three blank parts give a blank date,
// which callers test for before judging it.
std::string OrderSelection::DateOfFields(int monthField) {
  return FieldText(monthField, 1) + FieldText(monthField + 1, 1) + FieldText(monthField + 2, 1);
}

void OrderSelection::ClearScreenKey() {
  SelectionCommon& s = S();
  // Fills with blanks at the present size instead of emptying, because field offsets and work
  // records rely on the full length.
  for (int row = 1; row <= kRowArraySize; ++row) s.Rows[row].assign(s.Rows[row].size(), ' ');
  // Back to page 1 before the swaps below, or the blanks would land on whichever page was last on
  // show.
  for (int screen : {2, 3}) {
    s.PageCount[screen] = 1;
    s.CurrentPage[screen] = 1;
  }
  // The first pages of the work files are blanked too, so that nothing of the order cleared
  // reaches the serial list.
  SwapPageOut(2);
  SwapPageOut(3);
  // SwapPageOut has just set this to 15 for one page, so the zero has to come after it.
  entryCount_ = 0;
  freight_ = orderTotal_ = taxTotal_ = 0;
  multiplier_ = 1;
  linesChanged_ = false;
  orderLoaded_ = false;
  statusPair_ = "  ";
  selectFlag_ = ' ';
  PaintOrderScreen(1);
  savedKey_.clear();
  // Remembered before the current number is cleared just below; the other way round it would hold
  // 0.
  rememberedKeyNumber_ = currentKeyNumber_;
  savedKeyNumber_ = 0;
  currentKeyNumber_ = 0;
  MarkKeyFields();
  ClearSerialFlags();
  lastKey_ = 0;
  keyNumber_ = 0;
  ShowKeyLegend(1);
  LeaveFieldTo(1, FirstField(), false);
}

// Rewrites the order number and customer in their prepared key form, leaving a key of all zeros as
// it was typed. The grids return early because these field numbers belong to the order screen.
void OrderSelection::OnLoopEnd() {
  ColourPairNormal();
  if (screenNo_ != 1) return;
  for (int field : {kFieldOrderNumber, kFieldCustomer}) {
    const std::string key = lib::KeyBufferPrepare(FieldText(field, 1));
    if (lib::IsAllZeros(key)) continue;
    SetFieldText(field, 1, key);
    ShowFieldValue(field, 1);
  }
}

// ----- Arrival and leaving.

void OrderSelection::OnFieldArrival() {
  if (screenNo_ == 3) {
    // Passes over the item key of a filled row, however the cursor came there.
    if (field_ == kSerialColumnItemKey) field_ = FirstColumnOf(line_);
    return;
  }
  if (screenNo_ != 1) return;
  // The part after the month is the trigger: by then the month has been passed, and if it was left
  // blank the whole date can be supplied.
  if (field_ == kFieldShipMonth + 1 || field_ == kFieldInvoiceMonth + 1 ||
      field_ == kFieldDueMonth + 1) {
    DateDefault();
  }
}

void OrderSelection::OnFieldLeave(int field, int line, bool changed) {
  if (shippedTyped_) {
    // Left by typing it full: refused as the keys that leave it are, the cursor back on it.
    if (!exitFlag_ && !SerialEntriesFit()) {
      // shippedTyped_ stays set on this path, so the next attempt to leave is tested again. It is
      // cleared only once the entries fit.
      LeaveFieldTo(line, field, false);
      return;
    }
    shippedTyped_ = false;
  }
  if (screenNo_ == 1 && field == kFieldFreight) {
    TakeFreight();
    ShowSelectionStatus();
  }
}

// Expects the cursor on the part after the month, and leaves a partly typed date alone. The
// defaults form a chain: the ship date comes from the session, the invoice date from the ship
// date, and the due date from the invoice date.
void OrderSelection::DateDefault() {
  const int month = field_ - 1;
  if (!IsBlank(DateOfFields(month))) return;
  std::string value;
  if (month == kFieldShipMonth) {
    const std::string& session = common_.SessionDate;  // MM/DD/YY
    if (session.size() < 8) return;
    value = frame::UnslashedDate(session);
  } else if (month == kFieldInvoiceMonth) {
    value = DateOfFields(kFieldShipMonth);
  } else {
    value = DateOfFields(kFieldInvoiceMonth);
    if (S().DueDateOption == kDueDateFromTerms) value = TermsDueDate(value);
  }
  ColourPairNormal();
  for (int part = 0; part < 3; ++part) {
    // Takes two characters for each part: from 031599 the middle part starts at offset 2 and is
    // 15.
    SetFieldText(month + part, 1, value.substr(static_cast<std::size_t>(part * 2), 2));
    ShowFieldValue(month + part, 1);
  }
  // On past the year part; a defaulted due date is not checked until Select.
  field_ = month == kFieldDueMonth ? kFieldCompleteFlag : month + 3;
}

// The days stay 0 when the code is blank or its record is not found, so the due date is then the
// invoice date itself. Terms of 30 days turn 030199 into 033199.
std::string OrderSelection::TermsDueDate(const std::string& date) {
  // Records of the other kinds have a blank terms code place: a blank code has no terms.
  double days = 0;
  std::string key(1, termsCode_);
  if (termsCode_ != ' ' &&
      BtrieveCall(kSlotArDefaults, recman::kGetEqual, key, 0) == recman::kSuccess) {
    days = frame::GetNumber(common_.FileBuffer[kSlotArDefaults], records::CodeTable::kTermsDays);
  }
  return DaysFromDate(date, days);
}

// Goes through the header table and the order's own buffer, since SwitchToScreen also calls this
// while a grid is the active screen.
void OrderSelection::TakeFreight() {
  const lib::ScreenField& f = S().Screens.header.fields[kFieldFreight];
  freight_ = frame::NumberTextValue(frame::GetText(S().Rows[1], f.bufferOffset, f.fieldLength));
}

void OrderSelection::PutNumberInField(double number, int field) {
  FieldEntryProgram::PutNumberInField(field, 1, frame::RoundTo(number, S().DisplayScale));
}

// ----- Checks when the cursor moves on.

void OrderSelection::CheckField(int field) {
  // The line screen has no check here; its quantities are tested as the cursor leaves them.
  if (screenNo_ == 3) {
    if (field == kSerialColumnSerial) SerialLotField();
    return;
  }
  if (screenNo_ != 1) return;
  switch (field) {
    case kFieldCustomer:
      LookUpCustomer(false);
      return;
    case kFieldCustomerName:
      LookUpCustomer(true);
      return;
    case kFieldShipVia:
      LookUpShipVia(true);
      return;
    default:
      return;
  }
}

// Finds a customer by number on key 0 or by name on key 1, then fills both fields so that they
// agree. A blank field is refused unless the clerk is browsing.
void OrderSelection::LookUpCustomer(bool byName) {
  const int field = byName ? kFieldCustomerName : kFieldCustomer;
  const bool browsing = Browsing();
  if (!browsing && IsBlank(FieldText(field, 1))) {
    RefuseField();
    return;
  }
  fieldentry::LookUpSpec spec;
  spec.file = kSlotCustomers;
  spec.keyNumber = byName ? 1 : 0;
  spec.showDescription = false;
  if (byName && !browsing) {
    // The first customer whose name begins with the first ten characters typed.
    const std::string typed = text::TrimRight(FieldText(field, 1).substr(0, 10));
    spec.accept = [typed](const std::string& record) {
      return record.compare(records::Customer::kBillName.position - 1, typed.size(), typed) == 0;
    };
    // Lands on the first name at or after the typed text, and the accept test then demands a
    // matching start: SMI takes SMITH, but is turned down if the next name is SNOW.
    operation_ = recman::kGetGreaterOrEqual;
  }
  const fieldentry::LookUpResult found = LookUpField(spec);
  if (!found.found) return;
  SetFieldText(kFieldCustomer, 1, frame::GetText(found.record, records::Customer::kCustomerKey));
  SetFieldText(kFieldCustomerName, 1, frame::GetText(found.record, records::Customer::kBillName));
  ColourPairNormal();
  ShowFieldValue(kFieldCustomer, 1);
  ShowFieldValue(kFieldCustomerName, 1);
  // A typed customer sends the cursor straight to the ship date; while browsing it stays, so the
  // clerk can go on.
  if (!browsing) field_ = kFieldShipMonth;
}

// Works in two ways: interactively it looks up what the clerk entered, otherwise it only shows the
// description for the code in the buffer. Both use the same test for the kind of record.
void OrderSelection::LookUpShipVia(bool interactive) {
  // The description's fifteen characters: as long as the not-found text, which it replaces.
  constexpr int kDescriptionOffset = 6;
  constexpr int kDescriptionLength = 15;
  const lib::ScreenField& f = S().Screens.header.fields[kFieldShipVia];
  // A record of another kind has its ship-via code place blank.
  auto shipVia = [](const std::string& record) {
    return record.size() > 2 && record[records::CodeTable::kShipViaCode.position - 1] != ' ';
  };
  if (interactive) {
    fieldentry::LookUpSpec spec;
    spec.file = kSlotArDefaults;
    spec.keyNumber = 2;
    spec.descriptionPosition = records::CodeTable::kDescription.position;
    spec.descriptionLength = kDescriptionLength;
    spec.descriptionOffset = kDescriptionOffset;
    spec.emptyKeyReadsNothing = true;
    spec.accept = shipVia;
    // With no code entered, the description of an earlier one must be wiped from the screen.
    if (LookUpField(spec).emptyKey) {
      ColourPairNormal();
      PrintAt(f.fieldRow, f.entryColumn + kDescriptionOffset, std::string(kDescriptionLength, ' '));
    }
    return;
  }
  // The description of the code of the order on screen.
  std::string description(kDescriptionLength, ' ');
  std::string key = FieldText(kFieldShipVia, 1);
  if (!IsBlank(key)) {
    const int status = BtrieveCall(kSlotArDefaults, recman::kGetEqual, key, 2);
    const std::string& record = common_.FileBuffer[kSlotArDefaults];
    description =
        status == recman::kSuccess && shipVia(record)
            ? frame::GetText(record, records::CodeTable::kDescription.position, kDescriptionLength)
            : std::string("** NOT FOUND **");
  }
  ColourPairAccent1();
  PrintAt(f.fieldRow, f.entryColumn + kDescriptionOffset, description);
  ColourPairNormal();
}

// ----- Zoom.

void OrderSelection::ZoomField() {
  const int field = field_;
  const int line = line_;
  // Screen 3, field 2 gives the program name followed by 000003002.
  const std::string id =
      std::string(kProgramName) + "000" + ThreeDigits(screenNo_) + ThreeDigits(field);
  std::string options;
  if (screenNo_ == 3 && field == kSerialColumnSerial) {
    options = lib::ZoomOption('R', FieldText(kSerialColumnItemKey, line));
  }
  const std::string chosen = lib::ZoomWindow(st_, id, FieldText(field, line), options);
  if (chosen.empty()) return;
  // The window's value does not come through typing, so the edit is announced here; without it a
  // zoomed shipped quantity would escape the serial check.
  BeforeFieldEdit();
  // The value fills the field and the continuation fields after it.
  std::size_t at = 0;
  ColourPairNormal();
  // A 14-character choice in a field of 10 puts ten there and four in the continuation field. The
  // loop stops at the first field that is not a continuation, and what is left over is dropped.
  for (int f = field; f <= LastField() && at < chosen.size(); ++f) {
    if (f != field && Field(f).continuationFlag != 1) break;
    const std::size_t width = static_cast<std::size_t>(Field(f).fieldLength);
    SetFieldText(f, line, chosen.substr(at, width));
    ShowFieldValue(f, line);
    at += width;
  }
  ShowField(field, line);
}

}  // namespace so::selection
