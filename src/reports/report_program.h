// What the report programs and the index builder share: the report values the report menu
// left, the page control on the report channel it handed on, the records of the chosen
// sequence and range - by the sequence's record manager key from its start key, or through
// the report index the index builder sorted - and the exit that closes the channel (the
// frame's) and releases a network printer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/program.h"
#include "reportout/page_control.h"
#include "reports/ranges.h"
#include "reports/report_common.h"

namespace so::reports {

// A Y/N answer of the parameter screen is yes: "Y", or "y" as the screen accepts it.
bool IsYes(std::string_view answer);

class ReportProgram : public frame::Program {
 public:
  ReportProgram(rt::Station& station, std::string title);

 protected:
  ReportCommon& R() { return report_; }
  const ReportCommon& R() const { return report_; }

  // The page control's output from the report values: destination, page geometry, pitch
  // and printer.
  void TakeReportOutput();
  // Whether the sequence is read through the report index.
  bool ReadsIndex() const { return R().SortKeyNo[1] < 0; }
  // The report index (IndexFileName in the work directory) as a plain file of IndexKeyLen
  // + 4 byte records in `slot`, closed at the exit.
  void OpenReportIndex(int slot);
  // The first record of the range into the buffer of `dataSlot`: through the report index,
  // or by Get Greater or Equal with StartKey(1) on key SortKeyNo(1). The status; anything
  // but 0 means no record.
  int FirstRecord(int dataSlot);
  // The next record in the sequence: the next index entry's, or Get Next on the key.
  int NextRecord(int dataSlot);
  // The level-1 range test of a record read by FirstRecord or NextRecord. Read through the
  // index, a record beyond the range ends the reading only when its entry is beyond it too:
  // another station may have changed the record's field since the index was built, and the
  // entries after it still hold the rest of the range.
  int TestLevelOneRange(std::string_view record);
  // A plain file of `length`-byte records in the work directory, in `slot`, closed at the
  // exit. A report keeps a group of records there (an order's lines, an item's committing
  // orders) from record 1 on: written at once, read back at once.
  void OpenWorkFile(int slot, const std::string& name, int length);
  void WriteWorkRecords(int slot, const std::string& records);
  std::string ReadWorkRecords(int slot, int count);
  // A record manager file in `slot`, closed at the exit.
  void OpenOwnFile(int slot, const std::string& name);

  // After an abort or an empty range the report menu comes back (else the menu does).
  void LeaveForReportMenu();
  // The end of a column report: after an abort the report menu; when nothing was printed,
  // "NO ITEMS WITHIN SPECIFIED RANGE" until Esc, then the report menu; else the totals and
  // the closing codes after the page fed out. Output that is not the printer then goes to
  // the viewer once a page of it was printed (an aborted one as far as it went).
  void EndColumnReport(bool aborted, const std::function<void()>& printTotals);
  // At the end of a report: output that is not the printer, once something was printed on
  // it, goes to the command runner, which shows it in the viewer.
  void ViewOutputWhenPrinted(bool printed);

  void ReleasePrinterAtExit() override { page_.ReleasePrinter(); }

  reportout::PageControl page_;

 private:
  ReportCommon& report_;
  int indexSlot_ = 0;
  std::optional<IndexSearch> index_;
  // Index entries are read a block at a time: the search and the steps after it read few
  // blocks, each once.
  std::string IndexEntry(int entry);
  std::string entryBlock_;
  long blockFirst_ = 0;  // the first entry of the block read, 0 before the first
  std::string readKey_;  // the key of the keyed read, from one Get Next to the next
};

}  // namespace so::reports
