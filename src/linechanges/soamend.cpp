// The line change program: its files, the pages of the scratch file, the screen, the keys of
// the grid, and the recording of the session.
#include "linechanges/soamend.h"

#include "fieldentry/field_pack.h"
#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/zoom.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "records/order_files.h"

namespace so::linechanges {
namespace {

namespace keys = console;
using records::LineChange;

// The rule and bar characters are single bytes of the PC line-drawing set, so one char fills one
// screen cell and a string's index plus 1 is its column.
constexpr char kRule = '\xC4';     // character 196
constexpr char kBar = '\xB3';      // 179
constexpr char kDownTee = '\xC2';  // 194
constexpr char kUpTee = '\xC1';    // 193
constexpr int kOrderInfoRow = 23;

// The columns of the bars between the grid's columns, and of the "-" between the two parts
// of the account.
constexpr int kColumnBars[] = {6, 25, 46, 56, 64, 69};
// Part 1 of the account fills columns 70 to 73 and part 2 starts at 75, which leaves 74 for the
// dash.
constexpr int kAccountDash = 74;
// The bars of the order line (row 23) under the rule of row 22.
constexpr int kOrderInfoBars[] = {37, 58};

std::string Rule() {
  return std::string(79, kRule);
}

// A count below zero gives an empty string. Without the test the cast would turn it into a huge
// length: a page number of three digits asks for 2 - 3 = -1 blanks.
std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

}  // namespace

const std::string_view kLineChangeDefinition = R"(
# One row of the line change grid (row 5 is the first row): order number, item key,
# description (20 of its 40 characters shown), unit price, change of the quantity ordered,
# tax code, and the two parts of the ledger account.
# label, row, entry column, length, type, A (column after the visible part), B (not shown)
8
"", 5,  1,  5, 3,  0,  0
"", 5,  7, 18, 3,  0,  0
"", 5, 26, 40, 3, 46, 20
"", 5, 47,  9, 3,  0,  0
"", 5, 57,  7, 3,  0,  0
"", 5, 65,  4, 3,  0,  0
"", 5, 70,  4, 6,  0,  0
"", 5, 75,  4, 3,  0,  0
)";

// The reader is used up in order, the count row first and then the column rows. The tables are
// sized by the number of the last column, 8, so a new column needs a new count, a new row and a
// new last column number together.
lib::ScreenFieldTables BuildLineChangeScreen() {
  lib::ScreenDefinitionReader reader(kLineChangeDefinition);
  lib::ScreenFieldTables tables(kColumnAccount2);
  lib::ReadColumnCount(reader, tables);
  lib::RunningPosition running;
  lib::ReadLineColumnDefs(reader, tables, lib::ColumnRowForm::kWithLabel, running);
  tables.firstField = kColumnOrder;
  return tables;
}

LineChangeEntry::LineChangeEntry(rt::Station& station)
    : FieldEntryProgram(station, std::string(kAmendTitle)), tables_(BuildLineChangeScreen()) {
  // Row 0 is filled as well, though the grid counts from 1. Full-width blanks let the columns of a
  // row be read before anything is loaded.
  for (std::string& row : rows_) row.assign(LineChange::kLength, ' ');
}

void LineChangeEntry::Main() {
  OpenFiles();
  SetScreen(tables_, kRowsPerPage, true, false);
  legends_ = {"", std::string(kAmendLegend)};
  // Loading comes before painting, since the paint shows the row buffers and the page number that
  // loading sets.
  LoadLineChanges();
  PaintScreen();
  FieldEntryLoop();
  if (processed_) RecordSession();
}

// A line number below 1 gives row 1. One past the last row throws from at() instead of reaching
// beyond the array.
std::string& LineChangeEntry::LineBuffer(int line) {
  return rows_.at(static_cast<std::size_t>(line < 1 ? 1 : line));
}

// ----- Files and pages.

void LineChangeEntry::OpenFiles() {
  auto open = [&](int slot, std::string_view name, int state) {
    common_.FileName[slot] = std::string(name);
    common_.FileState[slot] = state;
    ownFiles_.push_back(slot);
    OpenDataFile(slot);
  };
  // The checks test this same flag before they read the three inventory slots, because without the
  // interface the slots are not opened here.
  if (common_.IVInterface == "Y") {
    open(kAmendSlotItems, "IVMAST", frame::kStateToOpen);
    open(kAmendSlotItemLocations, "IVLOC", frame::kStateToOpen);
    open(kAmendSlotLocations, "IVLOCD", frame::kStateToOpen);
  }
  open(kAmendSlotChanges, "SOTRAN", frame::kStateToOpen);
  plainRecordLength_ = LineChange::kLength;
  open(kAmendSlotWorkFile, kWorkFileName, frame::kStatePlainFile);
}

// Each record goes to up to three places: loaded_, which the recording compares with the file
// later; the scratch file, at its running number; and, for the first 17, the row buffers of page
// 1.
void LineChangeEntry::LoadLineChanges() {
  std::string key;
  long count = 0;
  int status = BtrieveCall(kAmendSlotChanges, recman::kGetFirst, key, 0);
  while (status == recman::kSuccess) {
    // A copy is taken because the next read of this slot replaces the buffer.
    const std::string record = common_.FileBuffer[kAmendSlotChanges];
    loaded_.push_back(record);
    ++count;
    common_.FileBuffer[kAmendSlotWorkFile] = record;
    PutRecord(kAmendSlotWorkFile, count);
    if (count <= kRowsPerPage) rows_[static_cast<std::size_t>(count)] = record;
    status = BtrieveCall(kAmendSlotChanges, recman::kGetNext, key, 0);
  }
  pageCount_ = PageCountFor(count);
  pageNumber_ = 1;
  // The rest of the last page is empty, whatever an earlier run left in the scratch file.
  common_.FileBuffer[kAmendSlotWorkFile] = LineChange::kLayout.BlankRecord();
  // With 20 changes there are two pages of 17 rows, so records 21 to 34 are blanked. The recording
  // reads up to the end of the last page and would otherwise store leftovers.
  for (long n = count + 1; n <= WorkRecordOf(pageCount_, kRowsPerPage); ++n) {
    PutRecord(kAmendSlotWorkFile, n);
  }
}

// The records are found by pageNumber_, so this must run before the number changes. Otherwise the
// rows would overwrite another page.
void LineChangeEntry::SwapPageOut() {
  for (int row = 1; row <= kRowsPerPage; ++row) {
    common_.FileBuffer[kAmendSlotWorkFile] = rows_[static_cast<std::size_t>(row)];
    PutRecord(kAmendSlotWorkFile, WorkRecordOf(pageNumber_, row));
  }
}

void LineChangeEntry::SwapPageIn() {
  for (int row = 1; row <= kRowsPerPage; ++row) {
    GetRecord(kAmendSlotWorkFile, WorkRecordOf(pageNumber_, row));
    std::string record = common_.FileBuffer[kAmendSlotWorkFile];
    // A record that comes back short is padded, so that each column of the row can be cut from it
    // at its fixed place.
    record.resize(LineChange::kLength, ' ');
    rows_[static_cast<std::size_t>(row)] = record;
  }
}

void LineChangeEntry::BlankPage(int page) {
  common_.FileBuffer[kAmendSlotWorkFile] = LineChange::kLayout.BlankRecord();
  for (int row = 1; row <= kRowsPerPage; ++row) {
    PutRecord(kAmendSlotWorkFile, WorkRecordOf(page, row));
  }
}

// The calls here ask at most for the page after the last, so the pages grow one at a time. A page
// added and left empty does no harm, because the recording skips empty rows.
void LineChangeEntry::GoToPage(int page, int line, int field) {
  // The field being edited gives back the cells it covers before the screen is built anew.
  UnhighlightField(field_, line_);
  SwapPageOut();
  if (page > pageCount_) {
    // The new page is written blank before it is read back, as its records may not exist yet or
    // may hold an earlier run's rows.
    pageCount_ = page;
    BlankPage(page);
  }
  pageNumber_ = page;
  SwapPageIn();
  PaintScreen();
  LeaveFieldTo(line, field, false);
}

// ----- The screen.

void LineChangeEntry::PaintScreen() {
  ColourPairNormal();
  ClearScreen();
  ColourPairReverse();
  PrintAt(1, 1, Spaces(79));
  // The title has 23 characters, so it starts in column (80 - 23) / 2 = 28.
  PrintAt(1, std::max(1, (80 - static_cast<int>(kAmendTitle.size())) / 2), kAmendTitle);
  ColourPairAccent1();
  const std::string page = std::to_string(pageNumber_);
  // The number is set to the right in two places: page 3 prints as "PAGE  3" and page 12 as "PAGE
  // 12", both ending in column 79.
  PrintAt(1, 73, "PAGE " + Spaces(2 - static_cast<int>(page.size())) + page);
  ColourPairNormal();
  PrintAt(2, 1, Rule());
  ColourPairReverse();
  PrintAt(3, 1, kAmendHeading);
  ColourPairNormal();
  std::string top = Rule(), grid = Spaces(79), bottom = Rule();
  // Screen columns count from 1 and string positions from 0: the bar of column 6 goes to position
  // 5.
  for (int column : kColumnBars) {
    top[static_cast<std::size_t>(column - 1)] = kDownTee;
    grid[static_cast<std::size_t>(column - 1)] = kBar;
    bottom[static_cast<std::size_t>(column - 1)] = kUpTee;
  }
  grid[kAccountDash - 1] = '-';
  // Columns 37 and 58 are not among the grid's bars, so these tees replace none of the upward ones
  // just set.
  for (int column : kOrderInfoBars) bottom[static_cast<std::size_t>(column - 1)] = kDownTee;
  PrintAt(4, 1, top);
  for (int row = 5; row < 5 + kRowsPerPage; ++row) PrintAt(row, 1, grid);
  PrintAt(22, 1, bottom);
  ColourPairAccent1();
  PrintAt(kOrderInfoRow, 1, "CUST:");
  PrintAt(kOrderInfoRow, 38, "ORDER DATE:");
  PrintAt(kOrderInfoRow, 59, "P.O.#:");
  ColourPairNormal();
  for (int column : kOrderInfoBars) PrintAt(kOrderInfoRow, column, std::string(1, kBar));
  ShowKeyLegend(1);
  for (int line = 1; line <= kRowsPerPage; ++line) ShowLineValues(line);
}

// ----- Keys.

bool LineChangeEntry::HandleKey(int key) {
  // True means the key is dealt with, false leaves it to the engine. Alt keys are settled first,
  // so that none of them reaches the tests for typed characters and function keys below.
  if (keyWasAlt_) {
    if (key == keys::kKeyAltZ) {
      ZoomColumn();
    } else {
      Signal();
    }
    return true;
  }
  const bool typed = key >= 32 && key <= 126;
  if (typed && (field_ == kColumnPrice || field_ == kColumnQuantity) &&
      !fieldentry::NumberTextTypable(TypedText(key))) {
    // The price and the quantity are read as numbers: a letter in them ("2O") would be read
    // as another number and, in a new order line, stored there as typed.
    Signal();
    return true;
  }
  if (typed && field_ == kColumnAccount2 && position_ == Field(kColumnAccount2).fieldLength) {
    // The last character of the account acts as Enter on it: the account is checked first.
    TypeInPlace(key);
    // On the last row the character is stored and the account checked, but the cursor stays, as
    // there is no next row on the page.
    if (AccountBeforeEnter() && line_ < kRowsPerPage) LeaveFieldTo(line_ + 1, kColumnOrder, true);
    return true;
  }
  switch (key) {
    case keys::kKeyEsc:
      Escape();
      return true;
    case keys::kKeyEnter:
      if (field_ != kColumnAccount2) return false;
      if (!AccountBeforeEnter()) return true;
      return line_ == kRowsPerPage;  // nothing after the last column of the last row
    case keys::kKeyHome:
      // Home works in two steps: first to the top of the current page, and from there to page 1.
      // End does the same towards the last row of the last page.
      if (line_ == 1 && field_ == kColumnOrder) {
        if (pageNumber_ != 1) GoToPage(1, 1, kColumnOrder);
      } else {
        LeaveFieldTo(1, kColumnOrder, false);
      }
      return true;
    case keys::kKeyEnd:
      if (line_ == kRowsPerPage && field_ == kColumnAccount2) {
        if (pageNumber_ != pageCount_) GoToPage(pageCount_, kRowsPerPage, kColumnAccount2);
      } else {
        LeaveFieldTo(kRowsPerPage, kColumnAccount2, false);
      }
      return true;
    case keys::kKeyPgDn:
      // There is no upper limit here: PgDn on the last page adds a page, which is how more rows
      // are made.
      GoToPage(pageNumber_ + 1, 1, kColumnOrder);
      return true;
    case keys::kKeyPgUp:
      if (pageNumber_ > 1) GoToPage(pageNumber_ - 1, 1, kColumnOrder);
      return true;
    case keys::kKeyLeft:
      return line_ == 1 && field_ == kColumnOrder;  // nothing before the first column
    case keys::kKeyBackspace:
      BackspaceBlank();
      return true;
    case keys::kKeyF1:
      // Process is taken on page 1 only, as is the leaving with Esc.
      if (pageNumber_ != 1) {
        Signal();
        return true;
      }
      UnhighlightField(field_, line_);
      // The rows on the screen live in the buffers alone, and the recording reads the scratch
      // file. Without this step the last edits to page 1 would be lost.
      SwapPageOut();
      EndLoop(true);
      return true;
    case keys::kKeyF2:
      ClearRow();
      return true;
    case keys::kKeyF4:
      ShowFieldWhole(kColumnDescription, keys::kKeyF4);
      return true;
    case keys::kKeyF7:
    case keys::kKeyF8:
      // A browse can fill in the row without any typing, so it counts as a change and Esc will ask
      // before leaving.
      changesMade_ = true;
      return false;  // the engine browses the column's look-up
    // These keys do nothing in the grid; true keeps them from the engine.
    case keys::kKeyF3:
    case keys::kKeyF5:
    case keys::kKeyF6:
    case keys::kKeyF9:
    case keys::kKeyF10:
      return true;
    default:
      return false;
  }
}

// From a later page Esc only goes back to page 1. There it leaves at once when nothing was
// changed, and otherwise asks first.
void LineChangeEntry::Escape() {
  if (pageNumber_ != 1) {
    GoToPage(1, 1, kColumnOrder);
    return;
  }
  if (!changesMade_) {
    EndLoop(false);
    return;
  }
  // Only Y or N ends the question. Esc or another answer puts it again, so a second press of Esc
  // cannot throw the entries away.
  for (;;) {
    const rt::MessageWindowAnswer answer =
        AskMessageWindow(std::string(kAbortQuestion), 1, "N", 25, 1);
    if (answer.key == keys::kKeyEsc) continue;
    if (answer.answer == "Y" || answer.answer == "y") {
      EndLoop(false);
      return;
    }
    if (answer.answer == "N" || answer.answer == "n") {
      ShowKeyLegend(1);
      return;
    }
  }
}

// The character before the cursor is blanked, not closed up: at position 4, position 3 becomes a
// space and the rest of the column stays where it was.
void LineChangeEntry::BackspaceBlank() {
  if (position_ <= 1) return;
  --position_;
  TypeInPlace(' ');
}

// The row keeps its place and the rows below do not move up. Since the recording skips empty rows,
// clearing a loaded row is the way to drop its pending change.
void LineChangeEntry::ClearRow() {
  UnhighlightField(field_, line_);
  ClearLineValues(line_);
  changesMade_ = true;
  LeaveFieldTo(line_, kColumnOrder, false);
}

bool LineChangeEntry::AccountBeforeEnter() {
  if (CheckAccount()) return true;
  Signal();
  return false;
}

void LineChangeEntry::ZoomColumn() {
  const int field = field_;
  const int line = line_;
  const bool account = field == kColumnAccount1 || field == kColumnAccount2;
  const int first = account ? kColumnAccount1 : field;
  std::string start = FieldText(field, line);
  std::string options;
  if (account) {
    // The account is zoomed as one value from either of its columns, so both parts are joined and
    // the choice is later spread from part 1 on.
    start = FieldText(kColumnAccount1, line) + FieldText(kColumnAccount2, line);
    options = lib::ZoomOption('f', common_.FileName[kSlotChart]);
  }
  // The id is the program, a fixed number and the column in three digits: the item column gives
  // "SOAMEND000001002".
  const std::string id =
      std::string(kAmendProgram) + "000001" + frame::ZeroPadNumber(static_cast<double>(field), 3);
  const std::string chosen = lib::ZoomWindow(st_, id, start, options);
  if (chosen.empty()) return;
  // The choice is put into the row without typing, so the change is noted by hand, and only after
  // an empty answer has returned.
  BeforeFieldEdit();
  const int target = SpreadOverFields(first, line, chosen);
  // The value chosen acts as Enter on the last column it filled.
  if (target != kColumnAccount2) {
    LeaveFieldTo(line, target + 1, true);
  } else if (AccountBeforeEnter() && line < kRowsPerPage) {
    LeaveFieldTo(line + 1, kColumnOrder, true);
  } else {
    LeaveFieldTo(line, kColumnAccount2, false);
  }
}

// ----- Recording.

void LineChangeEntry::RecordSession() {
  ColourPairReverse();
  PrintAt(25, 1, "RECORDING SESSION" + Spaces(62));
  ColourPairNormal();
  st_.Refresh();
  bool asLoaded = true;
  // The comparison must come before the purge, which deletes whatever the file holds: a record
  // added by another station is not in the scratch file and would be lost. The result is carried
  // out of the unit because the notice waits for a key, which should not hold the unit open.
  RunUnit(kAmendSlotChanges, [&] {
    asLoaded = ChangesAsLoaded();
    if (!asLoaded) return;
    PurgeChanges();
    RecordLineChanges();
  });
  if (!asLoaded) {
    st_.AlertSignal();
    st_.Notice("LINE CHANGES NOT RECORDED",
               {"The pending line changes were changed on another station",
                "since this session read them.  Nothing was recorded:",
                "enter the changes of this session again."},
               "<Enter>=Continue", {keys::kKeyEnter});
  }
}

// The file is walked by the same key as in loading, so the records must match one for one, byte
// for byte.
bool LineChangeEntry::ChangesAsLoaded() {
  std::string key;
  std::size_t count = 0;
  int status = BtrieveCall(kAmendSlotChanges, recman::kGetFirst, key, 0);
  while (status == recman::kSuccess) {
    // The count is tested first, so an added record ends the walk before loaded_ is read past its
    // end.
    if (count >= loaded_.size() || common_.FileBuffer[kAmendSlotChanges] != loaded_[count]) {
      return false;
    }
    ++count;
    status = BtrieveCall(kAmendSlotChanges, recman::kGetNext, key, 0);
  }
  // This catches records that are gone: with 3 loaded and the last one deleted elsewhere, the walk
  // ends at 2 without a mismatch.
  return count == loaded_.size();
}

void LineChangeEntry::PurgeChanges() {
  // The file is emptied where it stands, so its definition stays as it is.
  ColourPairReverse();
  PrintAt(25, 1, "PURGING FILE:");
  ColourPairNormal();
  PrintAt(25, 14, " " + common_.FileName[kAmendSlotChanges] + Spaces(8));
  PrintAt(13, 25, "Deleting Record");
  // The number loaded serves as the total, as the comparison has just shown that the file holds
  // exactly those records.
  const std::string total = std::to_string(loaded_.size());
  std::string key;
  long deleted = 0;
  int status = BtrieveCall(kAmendSlotChanges, recman::kGetFirst, key, 0);
  while (status == recman::kSuccess) {
    BtrieveCall(kAmendSlotChanges, recman::kDelete, key, 0);
    ++deleted;
    PrintAt(13, 41, " " + std::to_string(deleted) + " of " + total + "  ");
    // The walk relies on Get Next going on from the place of the record just deleted.
    status = BtrieveCall(kAmendSlotChanges, recman::kGetNext, key, 0);
  }
}

// The rows are stored in the order of the scratch file, page by page. Its last page was blanked to
// the end in loading, so each record read here was written in this session.
void LineChangeEntry::RecordLineChanges() {
  for (long n = 1; n <= WorkRecordOf(pageCount_, kRowsPerPage); ++n) {
    GetRecord(kAmendSlotWorkFile, n);
    const std::string row = common_.FileBuffer[kAmendSlotWorkFile];
    if (IsEmptyRow(row)) continue;
    common_.FileBuffer[kAmendSlotChanges] = RecordedChange(row);
    std::string key;
    BtrieveCall(kAmendSlotChanges, recman::kInsert, key, 0);
  }
}

}  // namespace so::linechanges
