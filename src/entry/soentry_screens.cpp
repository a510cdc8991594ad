// The two order-entry screens on the field-entry engine: painting, the keys of each screen,
// paging through the line work file, the checks that run when the cursor moves on, order
// entry's form of the field look-up, the zoom window and the standard comment lines.
#include <algorithm>

#include "entry/order_number.h"
#include "entry/soentry.h"
#include "entry/sostart.h"
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/entry_texts.h"
#include "lib/key_text.h"
#include "lib/line_amounts.h"
#include "lib/line_defaults.h"
#include "lib/pricing.h"
#include "lib/zoom.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/ledger.h"
#include "records/order_records.h"

namespace so::entry {
namespace {

namespace keys = console;

// PaintEntryFrame puts these two marks around the label of a header field whose fieldKeyNumber is
// not -1; other labels get a space on each side instead.
constexpr char kKeyMarkBefore = '\x10';
constexpr char kKeyMarkAfter = '\x11';

bool IsPrintable(int key) {
  return key >= 32 && key <= 126;
}

// Keys that edit the field under the cursor rather than move or command.
bool IsEditKey(int key) {
  // HandleLineKey does not run LeaveHook for these keys, so a line taken out of the totals stays
  // out while the user is still typing in the field.
  return IsPrintable(key) || key == keys::kKeyDel || key == keys::kKeyBackspace ||
         key == keys::kKeyIns || key == keys::kKeyCtrlLeft || key == keys::kKeyCtrlRight;
}

std::string ThreeDigits(int n) {
  return frame::ZeroPadNumber(static_cast<double>(n), 3);
}

// What F1 wants filled in modes A and C: the bill-to customer's number and the first part of its
// name, header positions 1-20.
constexpr frame::FieldSpec kBillToCustomer{"BillToCustomer", 1, 20, frame::FieldForm::kText};

}  // namespace

// ----- Buffers and screens.

std::string& OrderEntry::LineBuffer(int line) {
  // The header lives in EditBuffer[1] and grid row n in EditBuffer[n + 1], so row 1 is buffer 2.
  // The clamp keeps an out-of-range line on the page instead of letting it reach the header or run
  // past the last row.
  if (screenNo_ == 1) return E().EditBuffer[1];
  return E().EditBuffer[std::clamp(line, 1, kRowsPerPage) + 1];
}

// Unlike LineBuffer, this reads the grid row whichever screen is current, and it returns a copy,
// so changing the result does not change the row.
std::string OrderEntry::RowText(int line) {
  return E().EditBuffer[std::clamp(line, 1, kRowsPerPage) + 1];
}

void OrderEntry::UseScreen(int screenNo) {
  if (screenNo == 1) {
    SetScreen(E().Screens.header, 1, false, true);
  } else {
    SetScreen(E().Screens.lines, kRowsPerPage, true, false);
  }
  screenTitle_ = E().ScreenTitle[screenNo];
  legends_ = {"", E().ScreenLegend[screenNo]};
}

// One call runs one screen. Alt-1, Alt-2 and Esc set pendingScreen_ and end the loop; if it is
// still 0 afterwards, the loop ended for another reason and the screen stays as it was.
void OrderEntry::EditOrderScreens() {
  UseScreen(screenNo_);
  pendingScreen_ = 0;
  FieldEntryLoop();
  if (pendingScreen_ != 0) {
    // Rows typed on the current page are held in EditBuffer until SavePage writes them to the work
    // file, so this must come before screenNo_ changes.
    if (screenNo_ == 2) SavePage();
    screenNo_ = pendingScreen_;
    E().ScreenNo = screenNo_;
    repaint_ = true;
  }
}

void OrderEntry::PaintScreen() {
  PaintEntryFrame(screenNo_);
}

// Paints the fixed parts of a screen: title, rules, labels and key legend. Field values come from
// ShowAllFieldValues, apart from the freight and tax line on the header and the totals box on the
// lines. The header branch returns early, so the code after it belongs to the lines screen.
void OrderEntry::PaintEntryFrame(int screenNo) {
  ColourPairNormal();
  ClearScreen();
  const std::string title = E().ScreenTitle[screenNo];
  if (screenNo == 1) {
    ColourPairReverse();
    for (int row = 1; row <= 4; ++row) PrintAt(row, 1, text::Blanks(79));
    DrawScreenBox(1, 1, 79, 4);
    // Centres the title on 80 columns: a title of 20 characters starts at (80 - 20) / 2 = 30. The
    // max keeps a very long one from starting left of column 1.
    PrintAt(2, std::max(1, (80 - static_cast<int>(title.size())) / 2), title);
    ColourPairAccent1();
    for (int row : {5, 14, 22}) PrintAt(row, 1, E().DividerText);
    PrintAt(5, 20, "CUSTOMER:");
    PrintAt(5, 60, "SHIP TO:");
    const lib::ScreenFieldTables& s = E().Screens.header;
    for (int f = 1; f <= s.lastField; ++f) {
      const lib::ScreenField& field = s.fields[f];
      if (!field.fieldLabel.empty()) {
        ColourPairReverse();
        const bool key = field.fieldKeyNumber != -1;
        // Marked and unmarked labels both take one extra character in front, which is why they are
        // printed from labelColumn - 1; the label text itself then starts at labelColumn either
        // way. Field 1 is printed bare at its own column.
        std::string text(1, key ? kKeyMarkBefore : ' ');
        text += field.fieldLabel;
        text.push_back(key ? kKeyMarkAfter : ' ');
        if (f == 1) {
          PrintAt(field.fieldRow, field.labelColumn, field.fieldLabel);
        } else {
          PrintAt(field.fieldRow, field.labelColumn - 1, text);
        }
      }
      // The slashes go one column before the entry columns of the two fields that follow, which
      // hold the rest of the date. The test on f + 2 keeps both inside the field table.
      if (field.fieldType == fieldentry::kTypeDatePart && f + 2 <= s.lastField) {
        ColourPairAccent1();
        PrintAt(s.fields[f + 1].fieldRow, s.fields[f + 1].entryColumn - 1, "/");
        PrintAt(s.fields[f + 2].fieldRow, s.fields[f + 2].entryColumn - 1, "/");
      }
    }
    ColourPairNormal();
    for (int f : {8, 18}) {
      PrintAt(s.fields[f].fieldRow, s.fields[f].entryColumn - 7, E().StateLabelText);
    }
    for (int f : {10, 20}) {
      PrintAt(s.fields[f].fieldRow, s.fields[f].entryColumn - 9, E().CountryLabelText);
    }
    HighlightAction(1, actionChoice_, 1);
    MarkKeyFields();
    ShowKeyLegend(1);
    ShowFreightTaxLine();
    return;
  }
  ColourPairReverse();
  PrintAt(1, 1, text::Blanks(79));
  PrintAt(1, std::max(1, (80 - static_cast<int>(title.size())) / 2), title);
  ColourPairAccent1();
  PrintAt(1, 72, "PAGE " + frame::ZeroPadNumber(E().CurrentPage[2], 2));
  ColourPairReverse();
  PrintAt(3, 1, E().ColumnHeading[2]);
  ColourPairNormal();
  PrintAt(4, 1, E().LineFrameText[3]);
  for (int row = 5; row < 5 + kRowsPerPage; ++row) PrintAt(row, 1, E().LineFrameText[5]);
  PrintAt(5 + kRowsPerPage, 1, E().LineFrameText[7]);
  for (int row = 21; row <= 23; ++row) {
    PrintAt(row, 32, std::string(1, lib::kBoxVertical));
    PrintAt(row, 56, std::string(1, lib::kBoxVertical));
  }
  ShowKeyLegend(1);
  // ClearScreen has wiped whatever box was showing, so the flag is dropped before ShowTotalsBox
  // runs.
  boxShown_ = false;
  ShowTotalsBox();
}

void OrderEntry::ShowPageNumber() {
  ColourPairAccent1();
  PrintAt(1, 72, "PAGE " + frame::ZeroPadNumber(E().CurrentPage[2], 2));
}

void OrderEntry::ShowAllFieldValues(int screenNo) {
  ColourPairNormal();
  if (screenNo == 1) {
    for (int f = kFieldCustomer; f <= kFieldClass; ++f) ShowFieldValue(f, 1);
    return;
  }
  for (int line = 1; line <= kRowsPerPage; ++line) ShowLineValues(line);
  ShowTotalsBox();
}

// ----- The pages of the line work file.

void OrderEntry::SavePage() {
  // Work records are numbered from 1 straight through the pages: page 1 starts at record 1 and
  // page 2 at kRowsPerPage + 1. The target records follow from CurrentPage[2], so that must still
  // be the page the buffers were filled from.
  const int base = (E().CurrentPage[2] - 1) * kRowsPerPage;
  for (int row = 1; row <= kRowsPerPage; ++row) WriteWorkLine(base + row, E().EditBuffer[row + 1]);
}

// Overwrites the row buffers without saving them; GoToPage and InsertLine call SavePage first so
// that typed rows are not lost.
void OrderEntry::LoadPage(int page) {
  const int base = (page - 1) * kRowsPerPage;
  for (int row = 1; row <= kRowsPerPage; ++row) E().EditBuffer[row + 1] = ReadWorkLine(base + row);
}

// The page being left is saved before CurrentPage[2] changes, because SavePage works out its
// records from that number. A page past the end gets one AddBlankPage, which is enough because
// callers ask for at most one page beyond the last.
void OrderEntry::GoToPage(int page, int line, int field) {
  SavePage();
  if (page > E().PageCount[2]) AddBlankPage();
  E().CurrentPage[2] = page;
  LoadPage(page);
  ShowPageNumber();
  for (int row = 1; row <= kRowsPerPage; ++row) {
    ClearLineValues(row);  // the visible parts blanked, then the row shown
    // LoadPage has filled this buffer already, but ClearLineValues has run on the row since, so
    // the work line is read again before it is shown.
    E().EditBuffer[row + 1] = ReadWorkLine((page - 1) * kRowsPerPage + row);
    ShowLineValues(row);
  }
  LeaveFieldTo(line, field, false);
}

// Opens a blank line at the cursor by moving the lines from there down by one record. If the last
// work record is in use, a blank page is added first, so that the shift has somewhere to put it.
void OrderEntry::InsertLine() {
  SavePage();
  if (!text::IsBlank(ReadWorkLine(WorkRecords()).substr(0, records::EntryWorkLine::kLength))) {
    AddBlankPage();
  }
  const int page = E().CurrentPage[2];
  const int at = (page - 1) * kRowsPerPage + line_;
  // Runs from the bottom up so that each record is read before it is overwritten. With 10 records
  // and an insert at 8, record 9 goes to 10 and 8 to 9, then 8 is blanked below; running downwards
  // would copy record 8 over everything after it.
  for (int n = WorkRecords(); n > at; --n) WriteWorkLine(n, ReadWorkLine(n - 1));
  WriteWorkLine(at, std::string(lib::kLineBufferLength, ' '));
  if (discountRow_ != 0) {
    const int discount = (discountPage_ - 1) * kRowsPerPage + discountRow_;
    // A discount line at or below the insert moves down one record, and its remembered place must
    // follow. Here discount is the old record number counted from 1, so the new one is discount +
    // 1, giving row discount % kRowsPerPage + 1. From the last row of page 1 it lands on row 1 of
    // page 2.
    if (discount >= at) {
      discountRow_ = discount % kRowsPerPage + 1;
      discountPage_ = discount / kRowsPerPage + 1;
    }
  }
  LoadPage(page);
  for (int row = 1; row <= kRowsPerPage; ++row) {
    // Holds the row over ClearLineValues, which would otherwise decide what ShowLineValues finds
    // in the buffer.
    const std::string kept = E().EditBuffer[row + 1];
    ClearLineValues(row);
    E().EditBuffer[row + 1] = kept;
    ShowLineValues(row);
  }
  LeaveFieldTo(line_, lib::kLineColumnItemKey, false);
}

bool OrderEntry::AboveDiscountLine(int line) const {
  // Every line of an earlier page, and the rows above it on its own page.
  if (discountRow_ == 0) return false;
  // With the discount line on page 2, row 3, any line of page 1 counts as above it, and so do rows
  // 1 and 2 of page 2; row 3 itself does not.
  const int page = E().CurrentPage[2];
  return page < discountPage_ || (page == discountPage_ && line < discountRow_);
}

bool OrderEntry::KeepsItsColumns(int line) {
  // The lines above the discount line are in its base; the discount line itself goes only by
  // F2, which takes its discount with it - typed over, it would leave the order discounted
  // without it.
  return AboveDiscountLine(line) ||
         lib::IsDiscountLine(frame::GetText(RowText(line), records::EntryWorkLine::kItemKey));
}

// ----- Keys.

bool OrderEntry::HandleKey(int key) {
  // Both handlers return true for a key they have dealt with and false for one left to the
  // field-entry engine.
  return screenNo_ == 1 ? HandleHeaderKey(key) : HandleLineKey(key);
}

bool OrderEntry::HandleHeaderKey(int key) {
  switch (key) {
    case keys::kKeyAlt1:
      return true;
    case keys::kKeyAlt2:
      pendingScreen_ = 2;
      EndLoop(false);
      return true;
    case keys::kKeyHome:
      LeaveFieldTo(1, FirstField(), false);
      return true;
    case keys::kKeyEnd:
      LeaveFieldTo(1, LastField(), false);
      return true;
    case keys::kKeyAltZ:
      ZoomField();
      return true;
    case keys::kKeyF1:
      ProcessKey();
      return true;
    case keys::kKeyF2:
      ClearWholeOrder();
      return true;
    case keys::kKeyF3:
      Signal();
      return true;
    default:
      break;
  }
  // A character typed at the last position of the last header field is dealt with here instead of
  // going on to the engine: it is stored, the user hears the signal and the cursor returns to the
  // start of the field.
  if (IsPrintable(key) && !keyWasAlt_ && field_ == LastField() &&
      position_ == Field(field_).fieldLength) {
    TypeInPlace(key);
    Signal();
    position_ = 1;
    return true;
  }
  return false;
}

bool OrderEntry::HandleLineKey(int key) {
  // Every key but the editing ones settles a price, quantity or tax column first.
  const bool edited = fieldEdited_;
  // LeaveHook clears fieldEdited_, which is why its value was copied first; the Enter case still
  // needs to know whether the account was edited. A key pressed with Alt counts as a command even
  // if its code is printable.
  if (!IsEditKey(key) || keyWasAlt_) LeaveHook(field_, line_);
  if (keyWasAlt_ && key != keys::kKeyAlt1 && key != keys::kKeyAltZ) {
    Signal();
    return true;
  }
  const int page = E().CurrentPage[2];
  const int last = LastField();
  switch (key) {
    case keys::kKeyAlt1:
    case keys::kKeyEsc:
      pendingScreen_ = 1;
      EndLoop(false);
      return true;
    case keys::kKeyEnter:
      // On the last column, the second part of the account, the account is looked up first
      // (unless its default has just been looked up and left as it was).
      if (field_ == last && field_ == lib::kLineColumnAccountPart2 &&
          (!accountChecked_ || edited)) {
        CheckAccount(line_);
      }
      if (field_ == last && line_ == kRowsPerPage) {
        Signal();
        return true;
      }
      return false;
    case keys::kKeyHome:
      // The first Home goes to the top left of the page; pressed again there, it goes to page 1.
      // End works the same way towards the last row and the last page.
      if (line_ == 1 && field_ == FirstField()) {
        if (page != 1) GoToPage(1, 1, FirstField());
      } else {
        LeaveFieldTo(1, FirstField(), false);
      }
      return true;
    case keys::kKeyEnd:
      if (line_ == kRowsPerPage && field_ == last) {
        if (page != E().PageCount[2]) GoToPage(E().PageCount[2], kRowsPerPage, last);
      } else {
        LeaveFieldTo(kRowsPerPage, last, false);
      }
      return true;
    case keys::kKeyPgUp:
      if (page > 1) {
        GoToPage(page - 1, line_, field_);
      } else {
        Signal();
      }
      return true;
    case keys::kKeyPgDn:
      // On the last page this asks for a page that does not exist yet, and GoToPage then adds a
      // blank one, so PgDn is how an order grows beyond its pages.
      GoToPage(page + 1, line_, field_);
      return true;
    case keys::kKeyAltZ:
      ZoomField();
      return true;
    case keys::kKeyF1:
      // The order is processed from the header screen; on the lines F1 just signals.
      Signal();
      return true;
    case keys::kKeyF2:
      ClearCurrentLine();
      return true;
    case keys::kKeyF3:
      CopyFromAbove();
      return true;
    case keys::kKeyF4:
      ShowFullDescriptions();
      return true;
    case keys::kKeyF5:
      EnterFreight();
      return true;
    case keys::kKeyF6:
      MakeDiscountLine();
      return true;
    case keys::kKeyF9:
      InsertLine();
      return true;
    case keys::kKeyF10:
      // A line above the discount line keeps its item, and so does the discount line.
      if (KeepsItsColumns(line_)) {
        Signal();
      } else {
        SubstituteItem();
      }
      return true;
    case keys::kKeyF7:
    case keys::kKeyF8: {
      // The look-up columns browse their files; a tax code above the discount line stays, and
      // the discount line takes nothing from a file.
      const bool lookUpColumn =
          field_ == lib::kLineColumnItemKey || field_ == lib::kLineColumnDescription ||
          field_ == lib::kLineColumnTaxCode || field_ == lib::kLineColumnAccountPart1 ||
          field_ == lib::kLineColumnAccountPart2;
      // The account columns do not affect the amounts, so they may still be browsed on a line
      // above the discount line, where item, description and tax code may not.
      const bool changesMoney =
          field_ != lib::kLineColumnAccountPart1 && field_ != lib::kLineColumnAccountPart2;
      if (!lookUpColumn || (changesMoney && AboveDiscountLine(line_)) ||
          lib::IsDiscountLine(frame::GetText(RowText(line_), records::EntryWorkLine::kItemKey))) {
        Signal();
        position_ = 1;
        return true;
      }
      return false;
    }
    case keys::kKeyCtrlRight:
      // In the price and quantity columns moving right in the field counts as a change.
      if ((field_ == lib::kLineColumnUnitPrice || field_ == lib::kLineColumnQtyRemaining) &&
          position_ < Field(field_).fieldLength && !AboveDiscountLine(line_)) {
        BeforeFieldEdit();
      }
      return false;
    default:
      break;
  }
  if ((IsPrintable(key) || key == keys::kKeyDel || key == keys::kKeyBackspace) &&
      KeepsItsColumns(line_)) {
    Signal();
    return true;
  }
  if (IsPrintable(key) && field_ == lib::kLineColumnDescription &&
      position_ == Field(field_).fieldLength) {
    // The description keeps its last character; the cursor stays.
    TypeInPlace(key);
    Signal();
    return true;
  }
  return false;
}

// F1 on the header. For modes A and C the steps run from refusals that change nothing to the one
// that takes a number: bill-to customer present, user's rights, one discount line at most, credit
// check, header fields, order number. Mode D has just the rights check, and other modes go
// straight to ending the loop. Any refusal returns with the loop still running.
void OrderEntry::ProcessKey() {
  const char mode = E().EditBuffer[1][0];
  const bool addOrChange = mode == 'A' || mode == 'C';
  if (addOrChange &&
      text::IsBlank(records::GetHeaderBufferText(E().EditBuffer[1], kBillToCustomer))) {
    Signal();
    return;
  }
  // The user's rights come before anything is checked or numbered.
  if ((addOrChange || mode == 'D') && ReadOnlyUser()) {
    AccessDeniedMessage();
    return;
  }
  if (addOrChange) {
    // An order takes one discount off: with a second discount line it would bill more off
    // than its tax was reduced for. Nothing is stored (and no number taken) until one goes.
    if (DiscountLinesToStore() > 1) {
      ShowRefusal(lib::kDiscountLineTwice);
      return;
    }
    if (RunCreditCheck()) return;
    const int inError = RevalidateHeader();
    if (inError != 0) {
      LeaveFieldTo(1, inError, false);
      return;
    }
    // Comes last because a number taken for an order that a later check refused would be used up
    // for nothing. RevalidateHeader has already turned away a blank order number field.
    if (mode == 'A' && !AssignOrderNumber()) return;
  }
  UnhighlightField(field_, line_);
  EndLoop(true);
}

// Returns the number of the first field in error, or 0 if there is none. It gives the signal or
// message itself but leaves moving the cursor to ProcessKey.
int OrderEntry::RevalidateHeader() {
  for (int field = kFieldLocation; field <= kFieldClass; ++field) {
    // With false, CheckCodeField neither signals nor moves the cursor, so the user hears one
    // signal, given here.
    if (!CheckCodeField(field, false)) {
      Signal();
      return field;
    }
  }
  if (!StatusAccepted(E().EditBuffer[1][0])) {
    Signal();
    return kFieldStatus;
  }
  // CheckCodeField accepts an empty key, so a blank class has passed the loop above and needs its
  // own test.
  if (text::IsBlank(FieldText(kFieldClass, 1))) {
    Signal();
    return kFieldClass;
  }
  if (text::IsBlank(FieldText(kFieldOrderNumber, 1))) {
    // A new order without a proposal: why the counter gives no number.
    const CounterNumber counter = NumberFromCounter(E().NextOrderNumberSeen);
    if (E().EditBuffer[1][0] == 'A' && !proposal_ && counter.Refused()) {
      ShowRefusal(counter.refusal);
    } else {
      Signal();
    }
    return kFieldOrderNumber;
  }
  // After F2 has cleared the order, the dates are not checked until BeforeFieldEdit sees the first
  // edit and drops the flag.
  if (!clearJustUsed_) {
    for (int month : {kFieldOrderMonth, kFieldRequestMonth, kFieldCancelMonth}) {
      const std::string date =
          FieldText(month, 1) + FieldText(month + 1, 1) + FieldText(month + 2, 1);
      // The request and cancel dates may be left blank; a blank order date goes on to IsValidDate.
      if (month != kFieldOrderMonth && text::IsBlank(date)) continue;
      if (!frame::IsValidDate(date)) {
        Signal();
        return month;
      }
    }
  }
  return 0;
}

// F2 on the header: empties the header, the work file and the row buffers together and returns to
// a single page. The work file and the buffers must both go, because the next SavePage would write
// leftover rows back. The mode character at the front of the header is blanked as well.
void OrderEntry::ClearWholeOrder() {
  std::string& header = E().EditBuffer[1];
  header.assign(header.size(), ' ');
  BlankWorkFile();
  for (int line = 2; line <= kEditBufferCount; ++line) {
    E().EditBuffer[line].assign(lib::kLineBufferLength, ' ');
  }
  E().PageCount[2] = 1;
  E().CurrentPage[2] = 1;
  ResetOrderTotals();
  creditCheckFlag_ = 1;
  commentFlag_ = 0;
  // A cleared screen holds no order that Change or Delete could write to.
  savedPosition_.clear();
  savedFirstLinePosition_.clear();
  loadedHeader_.clear();
  rememberedKeyNumber_ = currentKeyNumber_;
  currentKeyNumber_ = 1;
  readKeyNumber_ = 1;
  savedKeyNumber_ = 1;
  currentKey_.clear();
  PaintEntryFrame(1);
  clearJustUsed_ = true;
  LeaveFieldTo(1, FirstField(), false);
}

// Tidies the header once the loop has really ended. A switch to the other screen also ends the
// loop, and the lines screen has no such keys, so both are left out here.
void OrderEntry::OnLoopEnd() {
  ColourPairNormal();
  if (pendingScreen_ != 0 || screenNo_ != 1) return;
  for (int field :
       {kFieldCustomer, kFieldOrderNumber, kFieldShipToCode, kFieldCheckNumber, kFieldClass}) {
    const std::string key = lib::KeyBufferPrepare(FieldText(field, 1));
    // A key that is empty or all zeros after preparation is left in the field just as it was
    // typed.
    if (lib::IsAllZeros(key)) continue;
    SetFieldText(field, 1, key);
    ShowFieldValue(field, 1);
  }
  // StatusAccepted lets a new order through with a blank status; this is where that blank is
  // replaced by the new-order status.
  if (E().EditBuffer[1][0] == 'A' && text::IsBlank(FieldText(kFieldStatus, 1))) {
    SetFieldText(kFieldStatus, 1, records::kNewOrderStatus);
    ShowFieldValue(kFieldStatus, 1);
  }
  if (numberAssigned_) {
    numberAssigned_ = false;
    // The pause lets the user see the number when the one assigned is not the one that was on the
    // screen before.
    if (FieldText(kFieldOrderNumber, 1) != numberShownBefore_) st_.Pause(10000);
  }
}

// ----- Arrival and leaving.

void OrderEntry::OnFieldArrival() {
  // Defaults are filled on arrival at the field after the one concerned, when it is known that the
  // user passed it by. The dates are tested on reaching the day, the proposed order number on
  // reaching the select field.
  if (screenNo_ == 1) {
    switch (field_) {
      case kFieldOrderMonth + 1:
      case kFieldRequestMonth + 1:
        DateDefault();
        break;
      case kFieldSelect:
        if (E().EditBuffer[1][0] == 'A' && proposal_ &&
            text::IsBlank(FieldText(kFieldOrderNumber, 1))) {
          SetFieldText(kFieldOrderNumber, 1, *proposal_);
          ColourPairNormal();
          ShowFieldValue(kFieldOrderNumber, 1);
        }
        break;
      case kFieldShipAddress1:
        CopyBillToAddress();
        break;
      case kFieldStatus: {
        const char select = FieldText(kFieldSelect, 1)[0];
        // The select field accepts S, U or a blank. Anything else is caught on arrival at the
        // status field, and the cursor is sent back.
        if (select != 'S' && select != 'U' && select != ' ') {
          Signal();
          field_ = kFieldSelect;
        }
        break;
      }
      default:
        break;
    }
    return;
  }
  // Cleared on each arrival at a line column, so that an account looked up during an earlier visit
  // does not let Enter skip the check now.
  accountChecked_ = false;
  switch (field_) {
    case lib::kLineColumnTaxCode:
      CompleteQuantity();
      break;
    case lib::kLineColumnAccountPart1:
      DefaultTaxCode();
      break;
    case lib::kLineColumnAccountPart2:
      DefaultAccount();
      break;
    default:
      break;
  }
}

// Called on arrival at the day, so field_ - 1 is the month. The order date defaults to the session
// date and the request date to the order date. A date with any part filled is left alone, and
// nothing is filled if the session date is too short.
void OrderEntry::DateDefault() {
  const int month = field_ - 1;
  const std::string date = FieldText(month, 1) + FieldText(month + 1, 1) + FieldText(month + 2, 1);
  if (!text::IsBlank(date)) return;
  std::string value;
  if (month == kFieldOrderMonth) {
    const std::string& session = common_.SessionDate;  // MM/DD/YY
    if (session.size() < 8) return;
    value = frame::UnslashedDate(session);
  } else {
    value = FieldText(kFieldOrderMonth, 1) + FieldText(kFieldOrderMonth + 1, 1) +
            FieldText(kFieldOrderMonth + 2, 1);
  }
  ColourPairNormal();
  for (int part = 0; part < 3; ++part) {
    // The value is six characters, MMDDYY, cut in pairs: part 0 takes characters 0-1 for the
    // month, part 1 takes 2-3 for the day and part 2 takes 4-5 for the year.
    SetFieldText(month + part, 1, value.substr(static_cast<std::size_t>(part * 2), 2));
    ShowFieldValue(month + part, 1);
  }
  // The whole date is filled, so the cursor skips the day and year and goes to the field after
  // them.
  field_ = month + 3;
}

void OrderEntry::CheckDateParts(int monthField) {
  // The cancel date may stay blank.
  if (screenNo_ == 1 && monthField == kFieldCancelMonth &&
      text::IsBlank(FieldText(monthField, line_) + FieldText(monthField + 1, line_) +
                    FieldText(monthField + 2, line_))) {
    return;
  }
  fieldentry::FieldEntryProgram::CheckDateParts(monthField);
}

// Runs before the first change to a field. In the price, quantity and tax columns it takes the
// line out of the order totals while its old values are still in the buffer; LeaveHook adds it
// back with the new ones. A line worth 50 changed to 60 thus goes -50, then +60. takenOut_ keeps
// the next keystrokes from subtracting it again.
void OrderEntry::BeforeFieldEdit() {
  clearJustUsed_ = false;
  if (screenNo_ != 2) return;
  fieldEdited_ = true;
  const bool amountColumn = field_ == lib::kLineColumnUnitPrice ||
                            field_ == lib::kLineColumnQtyRemaining ||
                            field_ == lib::kLineColumnTaxCode;
  if (!amountColumn || takenOut_ ||
      lib::IsDiscountLine(frame::GetText(RowText(line_), records::EntryWorkLine::kItemKey)))
    return;
  const bool taxColumn = field_ == lib::kLineColumnTaxCode;
  RecalculateLine(line_, -1, taxColumn, taxColumn);
  takenOut_ = true;
}

void OrderEntry::OnFieldLeave(int field, int line, bool changed) {
  // Kept for CheckHeaderField, which passes it to the ship-to look-up.
  lastFieldChanged_ = changed;
  if (screenNo_ == 2) LeaveHook(field, line);
}

// The second half of BeforeFieldEdit. HandleLineKey calls it for a command key and OnFieldLeave
// may call it again for the same move; because both flags are cleared, the second call does
// nothing and the line is not added twice.
void OrderEntry::LeaveHook(int field, int line) {
  if (takenOut_) {
    takenOut_ = false;
    RecalculateLine(line, 1, field == lib::kLineColumnTaxCode);
  }
  // A changed quantity makes the item be looked up again, after the line is back in the totals.
  // The flag is cleared before the call.
  if (fieldEdited_ && field == lib::kLineColumnQtyRemaining) {
    fieldEdited_ = false;
    LookUpLineItem(line, true);
  }
  fieldEdited_ = false;
}

void OrderEntry::ClearCurrentLine() {
  if (AboveDiscountLine(line_)) {
    Signal();
    return;
  }
  // If the line is already out of the totals, subtracting it again would count it off twice.
  if (!takenOut_) RecalculateLine(line_, -1);
  takenOut_ = false;
  fieldEdited_ = false;
  ClearLineValues(line_);
  LeaveFieldTo(line_, lib::kLineColumnItemKey, false);
}

void OrderEntry::CopyFromAbove() {
  const int column = field_;
  // On the description column the item key decides which line to copy from, and key and
  // description are then copied together so that they stay a pair.
  const int copied = column == lib::kLineColumnDescription ? lib::kLineColumnItemKey : column;
  int from = 0;
  // Searches upwards on the current page for the nearest row with something in the column: on row
  // 5, with rows 4 and 3 blank, it takes row 2. On row 1, or with nothing above, from stays 0 and
  // the key is refused.
  for (int line = line_ - 1; line >= 1 && from == 0; --line) {
    if (!text::IsBlank(FieldText(copied, line))) from = line;
  }
  // The discount line is never copied: an order holds one, and only F2 takes it away.
  if (from == 0 || KeepsItsColumns(line_) ||
      (copied == lib::kLineColumnItemKey &&
       lib::IsDiscountLine(frame::GetText(RowText(from), records::EntryWorkLine::kItemKey)))) {
    Signal();
    return;
  }
  const bool amount = column == lib::kLineColumnUnitPrice || column == lib::kLineColumnQtyRemaining;
  const bool tax = column == lib::kLineColumnTaxCode;
  // The old amount leaves the totals before the column is overwritten, and the new one is added
  // after the copy.
  if ((amount || tax) && !takenOut_ && !text::IsBlank(FieldText(column, line_))) {
    RecalculateLine(line_, -1, tax);
  }
  takenOut_ = false;
  ColourPairNormal();
  if (copied == lib::kLineColumnItemKey) {
    SetFieldText(lib::kLineColumnItemKey, line_, FieldText(lib::kLineColumnItemKey, from));
    SetFieldText(lib::kLineColumnDescription, line_, FieldText(lib::kLineColumnDescription, from));
    ShowFieldValue(lib::kLineColumnItemKey, line_);
    ShowFieldValue(lib::kLineColumnDescription, line_);
  } else {
    SetFieldText(column, line_, FieldText(column, from));
    ShowFieldValue(column, line_);
  }
  if (amount || tax) RecalculateLine(line_, 1, tax);
  // An item key copied onto a line that only described makes its tax code count.
  if (copied == lib::kLineColumnItemKey) RefreshOrderTotals();
  ShowField(field_, line_);
}

void OrderEntry::ShowFullDescriptions() {
  boxShown_ = false;
  ShowFieldWhole(lib::kLineColumnDescription, keys::kKeyF4);
}

// ----- Checks when the cursor moves on.

void OrderEntry::CheckField(int field) {
  if (screenNo_ == 1) {
    CheckHeaderField(field);
  } else {
    CheckLineField(field);
  }
}

void OrderEntry::CheckHeaderField(int field) {
  switch (field) {
    case kFieldCustomer:
      LookUpCustomer(false, false);
      return;
    case kFieldBillName:
      LookUpCustomer(true, false);
      return;
    case kFieldShipToCode:
      LookUpShipTo(false, false, lastFieldChanged_);
      return;
    case kFieldShipName:
      LookUpShipTo(true, false, false);
      return;
    case kFieldStatus:
      // While F7 or F8 is browsing, the status is not judged.
      if (!Browsing() && !StatusAccepted(E().EditBuffer[1][0])) RefuseField();
      return;
    case kFieldRecurKey: {
      OrderLookUp spec;
      spec.file = kSlotArRecur;
      spec.descriptionPosition = 4;
      spec.descriptionLength = 11;
      spec.descriptionOffset = 4;
      LookUpCode(spec);
      return;
    }
    default:
      if (field >= kFieldLocation && field <= kFieldClass) CheckCodeField(field, true);
      return;
  }
}

// A code in the status table, which counts from 1, is good in any mode. Otherwise a new order may
// have a blank status, a changed order must keep the one it was read with, and other modes accept
// either.
bool OrderEntry::StatusAccepted(char mode) {
  const std::string status = FieldText(kFieldStatus, 1);
  for (int n = 1; n <= common_.StatusCodeCount; ++n) {
    if (status == common_.StatusCodes[static_cast<std::size_t>(n)]) return true;
  }
  const bool blank = text::IsBlank(status);
  constexpr std::size_t kAt = records::OrderHeader::kOrderStatus.position - 1;
  // loadedHeader_ is empty after the order is cleared, and compare would throw for a start beyond
  // its end, so the size is tested first.
  const bool asRead = loadedHeader_.size() >= kAt + 2 && loadedHeader_.compare(kAt, 2, status) == 0;
  switch (mode) {
    case 'A':
      return blank;
    case 'C':
      return asRead;
    default:
      return blank || asRead;
  }
}

// Looks up one coded header field and remembers the outcome in codesShown_ for ValidateCodeFields.
// It returns true for a code on file and also for an empty one, so callers that need a value must
// test for blank themselves. Without the inventory interface the location is accepted unread.
bool OrderEntry::CheckCodeField(int field, bool interactive) {
  OrderLookUp spec;
  spec.field = field;
  spec.descriptionPosition = 6;
  spec.descriptionLength = 10;
  spec.descriptionOffset = 6;
  spec.moveCursor = interactive;
  spec.signalNotFound = interactive;
  switch (field) {
    case kFieldLocation:
      if (common_.IVInterface != "Y") return true;
      spec.file = kSlotLocations;
      break;
    case kFieldTerritory:
      spec.file = kSlotTerritories;
      break;
    case kFieldSalesperson:
      spec.file = kSlotSalespeople;
      break;
    case kFieldTerms:
    case kFieldFob:
    case kFieldShipVia:
      spec.file = kSlotArDefaults;
      // Terms, FOB and ship-via share one file and have keys 0, 1 and 2 in it, in field order. The
      // accept test below uses the same offset as the code's place in the record, so these three
      // fields must stay consecutive.
      spec.keyNumber = field - kFieldTerms;
      break;
    case kFieldComments:
      spec.file = kSlotComments;
      spec.descriptionPosition = 3;
      break;
    case kFieldClass:
      spec.file = kSlotClasses;
      break;
    default:
      return true;
  }
  if (field >= kFieldTerms && field <= kFieldShipVia) {
    // A record of another kind has this code place blank.
    const int place = field - kFieldTerms;
    spec.accept = [place](const std::string& record) {
      return static_cast<int>(record.size()) > place &&
             record[static_cast<std::size_t>(place)] != ' ';
    };
  }
  const bool browsing = Browsing();
  const fieldentry::LookUpResult result = LookUpCode(spec);
  // One slot for each field from kFieldLocation to kFieldClass, with the location in slot 0. The
  // code is stored as it stands after the look-up, which may have rewritten the field.
  CodeShown& shown = codesShown_[static_cast<std::size_t>(field - kFieldLocation)];
  shown = {FieldText(field, 1), result.found || result.emptyKey,
           result.emptyKey ? std::string(10, ' ') : result.description, std::nullopt};
  if (result.found &&
      (field == kFieldTerritory || field == kFieldSalesperson || field == kFieldClass)) {
    shown.account = lib::AccountOfCodeRecord(result.record);
    // The last code found with an account wins, so the order in which the fields are checked
    // matters.
    if (shown.account) lastCodeAccount_ = *shown.account;
  }
  // A browse that ended on no usable record may have left something in the field, so the code is
  // blanked instead of standing there unconfirmed.
  if (!result.found && browsing && field >= kFieldTerms && field <= kFieldShipVia) {
    SetFieldText(field, 1, " ");
    ColourPairNormal();
    ShowFieldValue(field, 1);
  }
  return result.found || result.emptyKey;
}

void OrderEntry::ValidateCodeFields() {
  // A code shown before in this order is shown again without reading its record again.
  for (int field = kFieldLocation; field <= kFieldClass; ++field) {
    const CodeShown& shown = codesShown_[static_cast<std::size_t>(field - kFieldLocation)];
    // The code is absent until the field has been looked up in this order, and ForgetOrderReads
    // makes it so again; either that or a different code leads to a fresh look-up.
    if (!shown.code || *shown.code != FieldText(field, 1)) {
      CheckCodeField(field, false);
      continue;
    }
    // Repeats what the look-up would have done, so that the last account comes out the same
    // whether the codes were read or remembered.
    if (shown.account) lastCodeAccount_ = *shown.account;
    if (field == kFieldLocation && common_.IVInterface != "Y") continue;
    ColourPairNormal();
    ShowFieldValue(field, 1);
    ColourPairAccent1();
    PrintAt(Field(field).fieldRow, Field(field).entryColumn + 6, shown.description);
  }
}

// These tables hold what was read for one order. Emptying them makes the next order read its
// records again, so changes made to the files in between are seen.
void OrderEntry::ForgetOrderReads() {
  taxCodes_.clear();
  bracketTables_.clear();
  accounts_.clear();
  specials_.clear();
  priceTables_.clear();
  for (CodeShown& shown : codesShown_) shown = {};
}

void OrderEntry::CheckLineField(int field) {
  switch (field) {
    case lib::kLineColumnItemKey:
    case lib::kLineColumnDescription: {
      // The discount line names no item to look up.
      if (lib::IsDiscountLine(FieldText(lib::kLineColumnItemKey, line_))) return;
      // A browse keeps the cursor on the column, so that the next F7 or F8 steps on.
      const bool browsing = Browsing();
      const int next = LookUpLineItem(line_, false, field == lib::kLineColumnDescription);
      // The look-up returns the column to go to next, or nothing above 0 if the cursor should
      // stay.
      if (next > 0 && !browsing) field_ = next;
      // An item key typed onto a line that only described, or taken off one, decides whether
      // its tax code counts.
      RefreshOrderTotals();
      return;
    }
    case lib::kLineColumnTaxCode: {
      if (Browsing()) {
        BrowseTaxCode();
        return;
      }
      if (text::IsBlank(FieldText(lib::kLineColumnTaxCode, line_))) return;
      // The tax must come off under the code as it stands, before the prepared form replaces it,
      // and goes on again under the new one. ReadTaxCode is asked last, so a refused code is
      // already displayed in its prepared form.
      RecalculateLine(line_, -1, true, true);
      const std::string code = lib::KeyBufferPrepare(FieldText(lib::kLineColumnTaxCode, line_));
      SetFieldText(lib::kLineColumnTaxCode, line_, code);
      ColourPairNormal();
      ShowFieldValue(lib::kLineColumnTaxCode, line_);
      RecalculateLine(line_, 1, true);
      // Not on file: the tax column's message says so; the cursor goes back to the code.
      if (!ReadTaxCode(code)) RefuseField();
      return;
    }
    case lib::kLineColumnAccountPart1:
      // Filled by the default just now, the account has been looked up already.
      if (Browsing() ||
          (!accountChecked_ && !text::IsBlank(FieldText(lib::kLineColumnAccountPart2, line_)))) {
        CheckAccount(line_);
      }
      return;
    case lib::kLineColumnAccountPart2:
      CheckAccount(line_);
      return;
    default:
      return;
  }
}

void OrderEntry::BrowseTaxCode() {
  // The tax of the code shown goes, the code browsed to brings its own.
  RecalculateLine(line_, -1, true, true);
  OrderLookUp spec;
  spec.file = kSlotArTax;
  spec.field = lib::kLineColumnTaxCode;
  spec.showDescription = false;
  LookUpCode(spec);
  RecalculateLine(line_, 1, true);
}

void OrderEntry::CheckAccount(int line) {
  // Without the general ledger interface, or with the chart file not open, accounts are accepted
  // as typed.
  if (common_.GLInterface != "Y" || common_.FileState[kSlotChart] < frame::kStateOpen) return;
  std::string part1 = lib::KeyBufferPrepare(FieldText(lib::kLineColumnAccountPart1, line));
  std::string part2 = lib::KeyBufferPrepare(FieldText(lib::kLineColumnAccountPart2, line));
  const bool browsing = Browsing();
  if (!browsing && text::IsBlank(FieldText(lib::kLineColumnAccountPart1, line) +
                                 FieldText(lib::kLineColumnAccountPart2, line))) {
    return;
  }
  const std::string account = part1 + part2;
  // The table remembers failures as well: an entry without a description means the account was not
  // on file. A browse passes it by, because it has to move through the file itself.
  auto cached = accounts_.find(account);
  if (cached != accounts_.end() && !browsing) {
    // Read before in this order.
    SetFieldText(lib::kLineColumnAccountPart1, line, part1);
    SetFieldText(lib::kLineColumnAccountPart2, line, part2);
    ColourPairNormal();
    ShowFieldValue(lib::kLineColumnAccountPart1, line);
    ShowFieldValue(lib::kLineColumnAccountPart2, line);
    if (!cached->second) {
      Signal();
      field_ = checkedField_ == lib::kLineColumnAccountPart1 ? lib::kLineColumnAccountPart1
                                                             : lib::kLineColumnAccountPart2;
    }
    // The blanks after the not-found text wipe the rest of a longer description shown there
    // before.
    PrintAt(23, 1,
            "G/L ACCT: " +
                cached->second.value_or(std::string(kLookUpNotFound) + std::string(12, ' ')));
    return;
  }
  OrderLookUp spec;
  spec.file = kSlotChart;
  spec.field = checkedField_ == lib::kLineColumnAccountPart1 ? lib::kLineColumnAccountPart1
                                                             : lib::kLineColumnAccountPart2;
  spec.line = line;
  spec.descriptionPosition = 9;
  spec.descriptionLength = 21;
  spec.showDescription = false;
  // The key joins two columns, so the look-up must not write it into one of them; both parts are
  // set below instead.
  spec.writeBack = false;
  spec.key = part1 + part2;
  const fieldentry::LookUpResult result = LookUpCode(spec);
  if (browsing && result.found) {
    // The account browsed to, in both parts.
    const std::string found = frame::GetText(result.record, records::ChartAccount::kAccount);
    using records::ChartAccount;
    // A browse brings a different account from the one the key was built from, so both parts are
    // cut anew from the record and the description is remembered under that account.
    part1 = found.substr(0, ChartAccount::kPartLength);
    part2 = found.substr(ChartAccount::kPartLength, ChartAccount::kPartLength);
    accounts_[part1 + part2] = result.description;
  } else if (!browsing) {
    accounts_[account] =
        result.found ? std::optional<std::string>(result.description) : std::nullopt;
  }
  SetFieldText(lib::kLineColumnAccountPart1, line, part1);
  SetFieldText(lib::kLineColumnAccountPart2, line, part2);
  ColourPairNormal();
  ShowFieldValue(lib::kLineColumnAccountPart1, line);
  ShowFieldValue(lib::kLineColumnAccountPart2, line);
  PrintAt(23, 1, "G/L ACCT: " + result.description);
}

// ----- Order entry's form of the field look-up.

fieldentry::LookUpResult OrderEntry::LookUpCode(const OrderLookUp& spec) {
  // The common path for checking and browsing: build the key, make one file call, go round once if
  // a browse ran off the end, then write back key and description as spec asks. A blank key
  // outside a browse is reported as emptyKey, with found still false.
  fieldentry::LookUpResult result;
  // A zero field or line in spec stands for the field being checked and the current line.
  const int field = spec.field != 0 ? spec.field : checkedField_;
  const int line = spec.line != 0 ? spec.line : line_;
  const lib::ScreenField& f = Field(field);
  const int row = FieldScreenRow(field, line);
  const std::size_t length = static_cast<std::size_t>(std::max(0, spec.descriptionLength));
  auto showDescription = [&](const std::string& text) {
    if (spec.quiet || !spec.showDescription) return;
    ColourPairAccent1();
    PrintAt(row, f.entryColumn + spec.descriptionOffset, text);
  };
  const bool browsing = Browsing();
  auto endBrowse = [&] {
    // Ends the browse after one step, so the next F7 or F8 starts a new one from the value now in
    // the field, with the cursor on the column it came from.
    if (!browsing) return;
    browseBackward_ = browseForward_ = false;
    field_ = checkedField_;
    position_ = 1;
  };
  if (spec.clearing) {
    showDescription(text::Blanks(length));
    return result;
  }
  std::string key = spec.key ? *spec.key : lib::KeyBufferPrepare(FieldText(field, line));
  // A key given in spec goes to the file even if it is all zeros; this test is for keys taken from
  // the field.
  if (!browsing && !spec.key && lib::IsAllZeros(key)) {
    result.emptyKey = true;
    showDescription(text::Blanks(length));
    return result;
  }
  int operation =
      spec.operation != 0 ? spec.operation : (browsing ? BrowseOperation(key) : operation_);
  int status = BtrieveCall(spec.file, operation, key, spec.keyNumber);
  // Reads status and the file buffer at the time it is called, so after the second file call below
  // it judges the new record. A record read successfully can still be refused by spec.accept.
  auto accepted = [&] {
    return status == recman::kSuccess &&
           (!spec.accept || spec.accept(common_.FileBuffer[spec.file]));
  };
  if (browsing && !accepted() && (status == recman::kEndOfFile || status == recman::kSuccess) &&
      (operation == recman::kGetPrevious || operation == recman::kGetNext ||
       !spec.customerPrefix.empty())) {
    // A browse past either end goes round to the other (within the customer for ship-to).
    if (!spec.customerPrefix.empty()) {
      // For ship-to codes the going round stays with one customer. Backwards starts from the
      // prefix plus "zzz", a key meant to sort after that customer's codes, and takes the nearest
      // at or below it; forwards starts from the bare prefix and takes the first at or above it.
      key = browseBackward_ ? spec.customerPrefix + "zzz" : spec.customerPrefix;
      operation = browseBackward_ ? recman::kGetLessOrEqual : recman::kGetGreaterOrEqual;
    } else {
      operation = browseBackward_ ? recman::kGetLast : recman::kGetFirst;
    }
    status = BtrieveCall(spec.file, operation, key, spec.keyNumber);
  }
  const std::string& record = common_.FileBuffer[spec.file];
  if (accepted()) {
    result.found = true;
    result.record = record;
    // Positions count from 1: position 6 with length 10 takes substr(5, 10). A record too short
    // for it gives blanks, as the resize pads the text to full length.
    const std::size_t start = static_cast<std::size_t>(std::max(0, spec.descriptionPosition - 1));
    if (start < record.size()) result.description = record.substr(start, length);
    result.description.resize(length, ' ');
  } else {
    result.description = std::string(kLookUpNotFound);
    // Padded to at least the description's width so that it covers the previous description on the
    // screen.
    result.description.resize(std::max(length, result.description.size()), ' ');
    if (spec.moveCursor && !browsing) field_ = field;
    if (spec.signalNotFound && !spec.quiet) Signal();
  }
  // A record that was read but not accepted leaves the field alone, since its key is not a valid
  // choice. keyToField drops the leading characters of the key that do not belong in the field,
  // and a key no longer than that blanks it.
  if (spec.writeBack && (result.found || status != recman::kSuccess)) {
    const std::size_t from = static_cast<std::size_t>(spec.keyToField);
    SetFieldText(field, line, from < key.size() ? key.substr(from) : std::string());
  }
  if (!spec.quiet) {
    ColourPairNormal();
    ShowFieldValue(field, line);
    showDescription(result.description);
  }
  endBrowse();
  return result;
}

// ----- Zoom.

void OrderEntry::ZoomField() {
  // Field and line are noted first, because the value chosen belongs to the place where the window
  // was opened.
  const int field = field_;
  const int line = line_;
  // The id is made of fixed-width parts: field 7 of screen 1 gives the program name followed by
  // 000, 001 and 007.
  const std::string id =
      std::string(kOrderEntryProgram) + "000" + ThreeDigits(screenNo_) + ThreeDigits(field);
  std::string start = FieldText(field, line);
  std::string options;
  if (screenNo_ == 1 && field == kFieldShipToCode) {
    options = lib::ZoomOption('R', FieldText(kFieldCustomer, 1));
  }
  const bool account = screenNo_ == 2 && (field == lib::kLineColumnAccountPart1 ||
                                          field == lib::kLineColumnAccountPart2);
  int first = field;
  // Both account columns open the same window with the joined account, and the choice is spread
  // from part 1 onwards even when the cursor was in part 2.
  if (account) {
    first = lib::kLineColumnAccountPart1;
    start = FieldText(lib::kLineColumnAccountPart1, line) +
            FieldText(lib::kLineColumnAccountPart2, line);
    options = lib::ZoomOption('f', common_.FileName[kSlotChart]);
  }
  const std::string chosen = lib::ZoomWindow(st_, id, start, options);
  if (chosen.empty()) return;
  // Tested after the window has closed, so the user can still look things up on a line that must
  // keep its columns; what is refused is taking the choice over.
  if (screenNo_ == 2 && KeepsItsColumns(line)) {
    Signal();
    return;
  }
  // Must come before the fields are overwritten: it takes the line's old amounts out of the
  // totals, just as for a typed change.
  BeforeFieldEdit();
  const int target = SpreadOverFields(first, line, chosen);
  // The value chosen acts as Enter on the last field it filled.
  if (target == LastField() && (screenNo_ == 1 || line == kRowsPerPage)) {
    LeaveFieldTo(line, target, false);
  } else {
    LeaveFieldTo(line, target + 1, true);
  }
}

// ----- Standard comment lines.

void OrderEntry::LoadStandardComments() {
  // Comments go into an order that has no lines yet, that is, one page with a blank first row;
  // otherwise they would overwrite entered lines.
  if (E().PageCount[2] != 1 ||
      !text::IsBlank(RowText(1).substr(0, records::EntryWorkLine::kLength))) {
    return;
  }
  const std::optional<std::string> name = lib::StandardCommentFileName(
      records::GetHeaderBufferText(E().EditBuffer[1], records::OrderHeader::kCustomerClass));
  if (!name) return;
  const std::string path =
      common_.FilePath[0] + common_.SessionDir + common_.SubDir[0] + "\\" + *name;
  // Read once in a run: the file is looked for at the first order of each class.
  auto cached = commentFiles_.find(*name);
  if (cached == commentFiles_.end()) {
    // Stays empty if the file is not there, and that is remembered too, so a class without a
    // comment file is not looked for again.
    std::optional<std::vector<std::string>> read;
    if (st_.FilePresent(path)) {
      constexpr int kChannel = 21;
      std::vector<std::string> text;
      Trap([&] {
        // Clearing the text here, and closing the channel on an exception, let the body be run
        // again from the start without doubled lines or a channel still open.
        text.clear();
        st_.OpenText(kChannel, path, dos::TextMode::kInput);
        try {
          while (!st_.Text(kChannel).Eof()) text.push_back(st_.Text(kChannel).ReadLine());
        } catch (...) {
          st_.CloseChannel(kChannel);
          throw;
        }
        st_.CloseChannel(kChannel);
      });
      read = std::move(text);
    }
    cached = commentFiles_.emplace(*name, std::move(read)).first;
  }
  if (!cached->second || cached->second->empty()) return;
  const std::vector<std::string>& lines = *cached->second;
  // Rounds up to whole pages: with 10 rows to a page, 25 lines would give (25 + 9) / 10 = 3.
  const int pages = (static_cast<int>(lines.size()) + kRowsPerPage - 1) / kRowsPerPage;
  while (E().PageCount[2] < pages) AddBlankPage();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string row = lines[n].substr(0, records::EntryWorkLine::kLength);
    // The text is cut to the work line's length and then padded to the full buffer, so the part of
    // the buffer after the text is blank.
    row.resize(lib::kLineBufferLength, ' ');
    WriteWorkLine(static_cast<int>(n) + 1, row);
    if (n < kRowsPerPage) E().EditBuffer[n + 2] = row;
  }
  commentFlag_ = 2;
  ShowAllFieldValues(2);
}

}  // namespace so::entry
