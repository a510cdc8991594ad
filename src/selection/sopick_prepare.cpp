// The preparation step of order selection: what the program expects to find when it starts,
// made ready in the order the selection block holds it - the texts and values of the block,
// the three screens' field tables, the files order selection opens besides the menu's, and
// the two work files with one page of blank records each.
#include "frame/common.h"
#include "lib/order_screens.h"
#include "records/order_records.h"
#include "selection/selection_records.h"
#include "selection/sopick.h"

namespace so::selection {

void OrderSelection::PrepareOrderSelection() {
  SelectionCommon& s = S();
  s.StartOfKeyText = kStartOfKeyText;
  s.ActionChoice = kActionChoiceInquire;
  s.DiscountItemKey = records::kDiscountItemKey;
  s.EndOfKeyText = kEndOfKeyText;
  s.CurrentKey.clear();
  s.CurrentKeyNumber = 0;
  s.ActionWordCount = kActionWordCount;
  s.NoKeyGivenText = kNoKeyGivenText;
  s.QuoteMarkText = kQuoteMarkText;
  s.RecordNotFoundText = kRecordNotFoundText;
  s.DisplayScale = kDisplayScale;
  s.DividerText = lib::DividerText();
  s.ScreenNo = 1;
  s.DueDateOption = kDueDateFromTerms;
  for (int word = 1; word <= kActionWordCount; ++word) {
    s.ActionWord[word] = kActionWord[word];
    s.ActionWordColumn[word] = kActionWordColumn[word];
  }
  for (int screen = 1; screen <= 3; ++screen) {
    s.CurrentPage[screen] = 1;
    s.PageCount[screen] = 1;
    s.ColumnHeading[screen] = kColumnHeading[screen];
    s.LinesPerPage[screen] = screen == 1 ? 1 : kRowsPerPage;
    s.RowOffset[screen] = kRowOffset[screen];
    s.ScreenTitle[screen] = kScreenTitle[screen];
    s.ScreenLegend[screen] = kScreenLegend[screen];
  }
  s.Screens = BuildSelectionScreens();
  s.Rows[1] = std::string(static_cast<std::size_t>(s.Screens.header.bufferLength), ' ');
  for (int row = 2; row <= kRowArraySize; ++row) {
    s.Rows[row] = row <= 1 + kRowsPerPage ? SelectionLine::kLayout.BlankRecord()
                                          : SerialWorkRecord::kLayout.BlankRecord();
  }
  s.MonthTable = kMonthTable;
  s.MonthWork = kMonthTable;
  s.LevelTax = {};
  s.FirstLinePosition.clear();
  s.FirstSerialPosition.clear();

  OpenRecordFile(kSlotArDefaults, "ARDEFLTS");
  OpenRecordFile(kSlotArTax, "ARTAX");
  // The purchased serial numbers only where the purchasing application keeps them; without
  // them the slot stays unnamed and typed serial numbers are not looked up.
  if (FindDataFile(kSlotPurchased, kPurchasedFileName).found) {
    OpenRecordFile(kSlotPurchased, kPurchasedFileName);
  } else {
    common_.FileName[kSlotPurchased].clear();
  }
  CreateWorkFile(kSlotWorkLines, kWorkLineFileName, SelectionLine::kLength);
  CreateWorkFile(kSlotWorkSerials, kWorkSerialFileName, SerialWorkRecord::kLength);
}

void OrderSelection::CreateWorkFile(int slot, const char* name, int recordLength) {
  OpenPlainFile(slot, name, recordLength);
  common_.FileBuffer[slot] = std::string(static_cast<std::size_t>(recordLength), ' ');
  for (int record = 1; record <= kRowsPerPage; ++record) PutRecord(slot, record);
}

}  // namespace so::selection
