// The serial and lot numbers of an order: the serial list that follows the shipped
// quantities of the lines, the look-up of a serial number among the purchased ones, F3 on the
// serial screen, and the test Select makes that every entry has its number.
#include <algorithm>
#include <vector>

#include "frame/codec.h"
#include "lib/numfmt.h"
#include "platform/recman/recman.h"
#include "records/payables.h"
#include "selection/selection_records.h"
#include "selection/selection_rules.h"
#include "selection/sopick.h"

namespace so::selection {
namespace {

using records::PurchasedSerial;

constexpr int kMessageRow = 8;
constexpr int kMessageColumn = 45;

}  // namespace

void OrderSelection::ClearSerialFlags() {
  listBuilt_ = false;
  linesChanged_ = false;
  entryCountBefore_ = 0;
  entryTypes_.clear();
}

std::vector<std::string> OrderSelection::LineWorkRecords() {
  const SelectionCommon& s = S();
  const int onScreen = screenNo_ == 2 ? s.CurrentPage[2] : 0;
  std::vector<std::string> lines;
  for (int n = 1; n <= s.PageCount[2] * kRowsPerPage; ++n) {
    const int page = (n - 1) / kRowsPerPage + 1;
    lines.push_back(page == onScreen ? s.Rows[n - (page - 1) * kRowsPerPage + s.RowOffset[2]]
                                     : ReadWork(kSlotWorkLines, n));
  }
  return lines;
}

std::vector<std::string> OrderSelection::SerialWorkRecords() {
  std::vector<std::string> entries;
  const int records = std::max(entryCount_, S().PageCount[3] * kRowsPerPage);
  for (int n = 1; n <= records; ++n) entries.push_back(ReadWork(kSlotWorkSerials, n));
  return entries;
}

bool OrderSelection::SerialEntriesFit() {
  if (SerialEntriesNeeded(LineWorkRecords()) <= kMaxSerialEntries) return true;
  WaitOnMessage(kTooManySerials);
  ShowKeyLegend(1);
  return false;
}

void OrderSelection::BuildSerialList(bool checkMode) {
  SelectionCommon& s = S();
  if (!listBuilt_) {
    listBuilt_ = true;
  } else if (!linesChanged_) {
    return;
  }
  entryCountBefore_ = entryCount_;
  entryCount_ = 0;
  const int offset = s.RowOffset[3];
  if (!checkMode) {
    for (int row = 1; row <= kRowsPerPage; ++row) {
      s.Rows[row + offset] = SerialWorkRecord::kLayout.BlankRecord();
    }
  }
  std::vector<std::string> previous;
  for (int n = 1; n <= entryCountBefore_; ++n) previous.push_back(ReadWork(kSlotWorkSerials, n));

  const std::vector<std::string> entries =
      BuildSerialEntries(LineWorkRecords(), previous, &entryTypes_);
  const int first = (s.CurrentPage[3] - 1) * kRowsPerPage + 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    WriteWork(kSlotWorkSerials, n, entries[i]);
    if (!checkMode && n >= first && n < first + kRowsPerPage) {
      s.Rows[n - first + 1 + offset] = entries[i];
    }
  }
  entryCount_ = static_cast<int>(entries.size());
  // The pages of the new list; blank records to the end of the later of the old and the new
  // last page, so that nothing of the list before is left behind (also in check mode, so
  // that the check reads exactly the entries built).
  const int pages = std::max(1, (entryCount_ + kRowsPerPage - 1) / kRowsPerPage);
  const int oldPages = (entryCountBefore_ + kRowsPerPage - 1) / kRowsPerPage;
  const std::string blank = SerialWorkRecord::kLayout.BlankRecord();
  for (int n = entryCount_ + 1; n <= std::max(pages, oldPages) * kRowsPerPage; ++n) {
    WriteWork(kSlotWorkSerials, n, blank);
  }
  s.PageCount[3] = pages;
  linesChanged_ = false;
}

bool OrderSelection::SerialsComplete() {
  if (!SerialEntriesFit()) return false;
  BuildSerialList(true);
  // The list as the lines make it, with the numbers of the work file at their places: every
  // entry needs its number, and the quantity on the serial screen must be what its line
  // ships (a lot's quantity typed otherwise would be taken off the lot when posted).
  const std::vector<std::string> work = SerialWorkRecords();
  const std::vector<std::string> entries = BuildSerialEntries(LineWorkRecords(), work);
  bool complete = true;
  for (std::size_t n = 0; n < entries.size() && complete; ++n) {
    complete = n < work.size() &&
               !IsBlank(frame::GetText(entries[n], SerialWorkRecord::kSerialNumber)) &&
               frame::NumberTextValue(frame::GetText(work[n], SerialWorkRecord::kQuantity)) ==
                   frame::NumberTextValue(frame::GetText(entries[n], SerialWorkRecord::kQuantity));
  }
  if (complete) return true;
  // The message stands a moment where the order screen has room, then what was there again.
  console::SaveBuffer covered;
  st_.SaveScreen(covered);
  ColourPairAccent2();
  Signal();
  PrintAt(kMessageRow, kMessageColumn, std::string(kSerialsNotFilled));
  st_.Pause(100000);  // about a second
  st_.RestoreScreen(covered);
  ColourPairNormal();
  listBuilt_ = false;
  return false;
}

void OrderSelection::SerialLotField() {
  const bool browsing = Browsing();
  // Without the purchased serial numbers any number typed stands.
  if (common_.FileName[kSlotPurchased] != kPurchasedFileName) {
    Signal();
    EndBrowse();
    return;
  }
  const int line = line_;
  const std::string itemKey = FieldText(kSerialColumnItemKey, line);
  const std::string& record = common_.FileBuffer[kSlotPurchased];
  auto ofItem = [&] { return frame::GetText(record, PurchasedSerial::kItemKey) == itemKey; };
  bool found = false;
  if (browsing) {
    bool backward = browseBackward_;
    for (int pass = 0; pass < 2 && !found; ++pass) {
      const std::string serial = FieldText(kSerialColumnSerial, line);
      const bool afresh =
          IsBlank(serial) || IsBlank(record) || position_ > 1 || serialKeyNumber_ != 1;
      // Afresh, F7 starts at the item's first serial number and F8 at its last.
      std::string key = itemKey + (afresh ? std::string(20, backward ? ' ' : 'z') : serial);
      const int operation = afresh
                                ? (backward ? recman::kGetGreaterOrEqual : recman::kGetLessOrEqual)
                                : (backward ? recman::kGetPrevious : recman::kGetNext);
      const int status = BtrieveCall(kSlotPurchased, operation, key, 1);
      serialKeyNumber_ = 1;
      found = status == recman::kSuccess && ofItem();
      if (found || afresh) break;
      // Past the item's serial numbers: round to the other end of them.
      SetFieldText(kSerialColumnSerial, line, "");
      backward = !backward;
    }
  } else {
    // The first record of the row's item that holds the number (another item may hold it too).
    const std::string serial = FieldText(kSerialColumnSerial, line);
    std::string key = serial;
    int status = BtrieveCall(kSlotPurchased, recman::kGetEqual, key, 2);
    serialKeyNumber_ = 2;
    while (status == recman::kSuccess &&
           frame::GetText(record, PurchasedSerial::kSerialNumber) == serial && !ofItem()) {
      status = BtrieveCall(kSlotPurchased, recman::kGetNext, key, 2);
    }
    found = status == recman::kSuccess &&
            frame::GetText(record, PurchasedSerial::kSerialNumber) == serial && ofItem();
  }
  if (!found) {
    Signal();
    if (browsing) {
      ColourPairNormal();
      ShowFieldValue(kSerialColumnSerial, line);
    } else {
      field_ = checkedField_;  // the cursor stays in the serial column
    }
    EndBrowse();
    return;
  }
  ColourPairReverse();
  PrintAt(
      23, 1,
      "SERIAL/LOT QTY: " + lib::DoubleToText(frame::GetNumber(record, PurchasedSerial::kQuantity)) +
          std::string(5, ' '));
  SetFieldText(kSerialColumnSerial, line, frame::GetText(record, PurchasedSerial::kSerialNumber));
  // Browsed, the number stays in the reverse colours of the field being edited; checked on
  // Enter, the cursor moves on and the number is shown plain.
  if (!browsing) ColourPairNormal();
  ShowFieldValue(kSerialColumnSerial, line);
  EndBrowse();
}

void OrderSelection::CopyFromAbove() {
  const int column = field_;
  if (line_ == 1 && S().CurrentPage[3] == 1) {
    Signal();
    return;
  }
  for (int line = line_ - 1; line >= 1; --line) {
    const std::string text = FieldText(column, line);
    if (IsBlank(text)) continue;
    SetFieldText(column, line_, text);
    ShowField(column, line_);
    return;
  }
  Signal();
}

}  // namespace so::selection
