/*
 * Takes a report from the choice of its length to its closing printer codes, with two programs
 * that hand over through ReportTestBlock, held by the station. The first fills in the line count
 * and output selection, then names the second as its successor. The second only reads the block
 * and prints through its PageControl member, so the first must have run before it.
 */
#include "report_test_programs.h"

#include <cstdio>

#include "frame/program.h"
#include "reportout/output_selection.h"
#include "reportout/page_control.h"
#include "reportout/pick_list.h"

namespace so::testing {
namespace {

// What the selecting program hands to the printing one, as the report values do.
struct ReportTestBlock {
  int lines = 0;
  reportout::OutputSelection output;
};

class ReportTest : public frame::Program {
 public:
  explicit ReportTest(rt::Station& station) : Program(station, "REPORT TEST") {}

 protected:
  void Main() override {
    ReportTestBlock& block = st_.Block<ReportTestBlock>();
    ColourPairNormal();
    ClearScreen();
    PrintAt(2, 30, "REPORT TEST");

    reportout::PickListSpec lengths;
    lengths.title = "REPORT LENGTH";
    lengths.items = {"SHORT (" + std::to_string(kShortReportLines) + " LINES)",
                     "LONG (" + std::to_string(kLongReportLines) + " LINES)"};
    std::string state(reportout::kNoPickListState);
    int length = reportout::PickList(st_, lengths, state);
    // Items count from 1. A 0 leaves before the block is written and with no successor named.
    if (length == 0) return;
    block.lines = length == 1 ? kShortReportLines : kLongReportLines;

    // The block outlives the program, so the selection is reset to keep an earlier run's choice
    // out of this one.
    block.output = {};
    block.output.title = title_;
    block.output.pitchLetter = "W";
    block.output.fourthDestination = "WORKSHEET";
    CallOutputSelection([&] { reportout::OutputSelect(st_, common_, block.output); });
    if (block.output.choice == 0) return;
    keepReportChannel_ = true;
    transferFlag_ = "Y";
    nextProgram_ = "SOTESTPRN";
  }
};

class ReportPrint : public frame::Program {
 public:
  explicit ReportPrint(rt::Station& station)
      : Program(station, "REPORT PRINT"), page_(station, common_) {}

 protected:
  void Main() override {
    const ReportTestBlock& block = st_.Block<ReportTestBlock>();
    ColourPairNormal();
    ClearScreen();
    PrintAt(2, 30, "PRINTING REPORT TEST");
    page_.TakeOutput(block.output);
    page_.HeadingTitle = "REPORT TEST";
    page_.RangeTextBegin = "LINES 1 TO " + std::to_string(block.lines);
    page_.HeadingLine1 = "LINE      TEXT                     AMOUNT";

    bool aborted = false;
    page_.PrintPageHeading();
    for (int line = 1; line <= block.lines && !aborted; ++line) {
      // The first heading is printed before the loop; later ones come only when a line is due and
      // has no room.
      if (!page_.RoomFor(1)) page_.PrintPageHeading();
      char number[12];
      std::snprintf(number, sizeof number, "%04d", line);
      page_.Print(std::string("LINE ") + number + " ITEM " + number + " \xC4\xC4 ");
      page_.DecimalFlag = "Y";
      page_.PrintAmountField(line * 1.255, 11);
      page_.PrintLine();
      aborted = page_.CheckAbortPrint();
    }
    if (!aborted) page_.SendClosingPrinterCodes(true);
    // After screen, disk or worksheet output the viewer shows what was written.
    bool view = !aborted && block.output.destination != reportout::kPrinter;
    nextProgram_ = view ? common_.SystemCode + "SHELL" : common_.SystemCode + "MENU";
  }

  void ReleasePrinterAtExit() override { page_.ReleasePrinter(); }

 private:
  reportout::PageControl page_;
};

}  // namespace

void RegisterReportTestPrograms(rt::ProgramRegistry& programs) {
  // Each start builds a new object, so nothing kept in members reaches the next run.
  programs.Add("SOTESTRPT", [](rt::Station& s) { ReportTest(s).Run(); });
  programs.Add("SOTESTPRN", [](rt::Station& s) { ReportPrint(s).Run(); });
}

}  // namespace so::testing
