/*
 * Gives a report its records in sequence, its work files and its way out, on top of the values the
 * report menu left in the station's ReportCommon block. FirstRecord chooses how the sequence is
 * read, and NextRecord and TestLevelOneRange follow that choice by whether index_ is set, so
 * FirstRecord has to come first. A report that reads its index must call OpenReportIndex before
 * that. EndColumnReport ends the run and settles which program comes next.
 */
#include "reports/report_program.h"

#include "platform/recman/recman.h"
#include "reportout/output_selection.h"

namespace so::reports {

ReportProgram::ReportProgram(rt::Station& station, std::string title)
    : Program(station, std::move(title)),
      page_(station, common_),
      report_(station.Block<ReportCommon>()) {}

void ReportProgram::TakeReportOutput() {
  page_.OutputDest = static_cast<int>(R().OutputDest);
  page_.OutputPageLen = static_cast<int>(R().OutputPageLen);
  page_.OutputUsableLines = static_cast<int>(R().OutputUsableLines);
  page_.OutputPitch = static_cast<int>(R().OutputPitch);
  page_.PrinterNo = R().OutputDest == reportout::kPrinter ? R().PrinterNo : 0;
}

void ReportProgram::OpenReportIndex(int slot) {
  // Each entry is a 4-byte record position followed by the sort key, so a 10-byte key makes
  // 14-byte records.
  OpenWorkFile(slot, R().IndexFileName, R().IndexKeyLen + 4);
  indexSlot_ = slot;
}

void ReportProgram::OpenWorkFile(int slot, const std::string& name, int length) {
  common_.FileName[slot] = name;
  common_.FileState[slot] = frame::kStatePlainFile;
  common_.StatRecLen[slot] = 0;
  plainRecordLength_ = length;
  OpenDataFile(slot);
  ownFiles_.push_back(slot);
}

void ReportProgram::OpenOwnFile(int slot, const std::string& name) {
  common_.FileName[slot] = name;
  common_.FileState[slot] = frame::kStateToOpen;
  OpenDataFile(slot);
  ownFiles_.push_back(slot);
}

int ReportProgram::FirstRecord(int dataSlot) {
  if (!ReadsIndex()) {
    // readKey_ is a member because NextRecord hands the same key back to Get Next.
    readKey_ = StartKey(R(), 1);
    return BtrieveCall(dataSlot, recman::kGetGreaterOrEqual, readKey_,
                       static_cast<int>(R().SortKeyNo[1]));
  }
  IndexAccess access;
  access.readEntry = [this](int entry) { return IndexEntry(entry); };
  access.readRecord = [this, dataSlot](std::string_view position) {
    std::string& buffer = common_.FileBuffer[dataSlot];
    // Get Direct takes the record position from the head of the data buffer; the record it reads
    // then overwrites it.
    buffer.replace(0, position.size(), position);
    std::string key(30, ' ');
    return BtrieveCall(dataSlot, recman::kGetDirect, key, 0, {IndexAccess::kNoRecordThere});
  };
  access.searching = [this] {
    st_.MessageLine(2, "");
    ColourPairReverse();
    PrintAt(25, 1, "SEARCHING INDEX");
    ColourPairNormal();
  };
  index_.emplace(R(), access);
  return index_->SearchSortIndex();
}

std::string ReportProgram::IndexEntry(int entry) {
  constexpr long kBlockEntries = 4096;
  // An entry is the record's position, then its sort key.
  const auto length = static_cast<std::size_t>(R().IndexKeyLen + recman::kPositionLength);
  // Blocks start at entries 1, 4097, 8193: entry 5000 gives 4999 / 4096 = 1, so its block begins
  // at 4097 and the entry lies 903 entries into it.
  const long first = (entry - 1) / kBlockEntries * kBlockEntries + 1;
  if (first != blockFirst_) {
    Trap([&] { entryBlock_ = st_.Random(indexSlot_).ReadRecords(first, kBlockEntries); });
    blockFirst_ = first;
  }
  return entryBlock_.substr(static_cast<std::size_t>(entry - first) * length, length);
}

void ReportProgram::WriteWorkRecords(int slot, const std::string& records) {
  // An empty group leaves the file as it was, earlier records included, so a reader must go by its
  // own count.
  if (!records.empty()) Trap([&] { st_.Random(slot).WriteRecords(1, records); });
}

std::string ReportProgram::ReadWorkRecords(int slot, int count) {
  if (count < 1) return {};
  return Trap([&] { return st_.Random(slot).ReadRecords(1, count); });
}

int ReportProgram::NextRecord(int dataSlot) {
  if (index_) return index_->NextIndexedOrder();
  return BtrieveCall(dataSlot, recman::kGetNext, readKey_, static_cast<int>(R().SortKeyNo[1]));
}

int ReportProgram::TestLevelOneRange(std::string_view record) {
  const int range = TestRange(R(), 1, RangeField(R(), 1, record));
  if (range != kBeyondRange || !index_) return range;
  return index_->TestEntryRange() == kBeyondRange ? kBeyondRange : kOutsideRange;
}

bool IsYes(std::string_view answer) {
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

void ReportProgram::ViewOutputWhenPrinted(bool printed) {
  if (page_.OutputDest == reportout::kPrinter || !printed) return;
  // This replaces a next program set by LeaveForReportMenu, which is why EndColumnReport calls it
  // last.
  nextProgram_ = common_.SystemCode + "SHELL";
  transferFlag_ = "Y";
}

void ReportProgram::EndColumnReport(bool aborted, const std::function<void()>& printTotals) {
  // The abort is tested first, so one before the first page does not bring up the message about an
  // empty range.
  if (aborted) {
    LeaveForReportMenu();
  } else if (!page_.FirstPageDone) {
    ShowMessageWindow("NO ITEMS WITHIN SPECIFIED RANGE");
    ShowMessageLine("<Esc> = Re-enter Selections");
    WaitForOneOf({frame::kEsc});
    LeaveForReportMenu();
  } else {
    printTotals();
    page_.SendClosingPrinterCodes(true);
  }
  ViewOutputWhenPrinted(page_.FirstPageDone);
}

void ReportProgram::LeaveForReportMenu() {
  nextProgram_ = R().ReportCaller.empty() ? std::string("SOREPDEF") : R().ReportCaller;
  transferFlag_ = "Y";
}

}  // namespace so::reports
