// Page control of a printed report: the page heading, the feed to the end of a page, the
// abort request from the keyboard and its hint on row 25, the closing printer codes, and the
// amount column - all on the report channel the output selection opened.
//
// Each printing program owns one PageControl for a report run. The output values are plain
// fields: a report program fills them from the report values the report menu left
// (OutputDest, OutputPageLen, OutputUsableLines, OutputPitch, PrinterNo), a program with an
// output selection of its own takes them from it (TakeOutput). The program fills the heading
// texts and the options, then, before each block of k lines:
//   if (!page.RoomFor(k)) page.PrintPageHeading();
//   page.PrintLine(...);           // LineCount + 1 each
//   if (page.CheckAbortPrint()) ...  // the user confirmed an abort: stop printing
// and after its last line page.SendClosingPrinterCodes(true).
#pragma once

#include <string>
#include <string_view>

#include "frame/common.h"
#include "platform/runtime/station.h"
#include "reportout/output_selection.h"

namespace so::reportout {

// A number's text in at most `width` characters, without the sign position of a positive
// number: with fewer decimals (rounded) when it is wider, and "#" over the whole width when
// its whole part does not fit - a number is never cut to another one.
std::string FittedAmount(double value, int width);

class PageControl {
 public:
  PageControl(rt::Station& station, const frame::SessionCommon& common)
      : st_(station), common_(common) {}

  // ----- The output (from the report values, or from the program's own selection).
  int OutputDest = 0;         // kPrinter, kScreen, kDisk or kWorksheet
  int OutputPageLen = 0;      // lines per page of the output
  int OutputUsableLines = 0;  // lines of a page the report prints on
  int OutputPitch = 1;        // 1 narrow, 2 wide, 3 special
  int PrinterNo = 0;          // the printer chosen; 0 for output that is not a printer
  void TakeOutput(const OutputSelection& selection);

  // ----- Options.
  int ReportWidth = 132;  // 79 in the purge recap
  // The shipping labels' form: the hint reads "<ESC> = Abort print", and a confirmed abort
  // sends the closing codes without feeding the page out.
  bool Labels = false;
  // Whether a confirmed abort feeds the page out (output that is not the screen); invoice
  // printing closes its output at once.
  bool AbortFeeds = true;

  // ----- The heading texts; an empty one is not printed.
  std::string HeadingTitle;
  std::string RangeTextBegin, HeadingCentre, RangeTextEnd;  // the range line
  std::string HeadingLine1, HeadingLine2, HeadingLine3;     // column headings

  // ----- State of the run.
  int LineCount = 0;  // lines printed on the current page
  int PageNumber = 0;
  bool FirstPageDone = false;
  bool AbortRequested = false;
  std::string DecimalFlag;  // "Y": the next amount is printed to two decimals

  // Starts a page - the previous one is fed out; none before the first - and prints the
  // heading: date, title and page number; the time; the company name, its address lines on
  // output that is not the screen when the sign-on asks for them; the range line; a rule of
  // "="; the column headings with a second rule. Sets LineCount.
  void PrintPageHeading();
  // Empty lines to the end of the page (OutputPageLen - LineCount of them, none when the page
  // is full), then the next page number: a page is exactly OutputPageLen lines long.
  void FeedToPageEnd();
  // Takes a key waiting at the keyboard; after Esc asks "Abort Print? (Y/N) " until the
  // answer is Y or N. N goes on printing; Y sends the closing codes and (but for the labels)
  // feeds the page out on output that is not the screen. True, with AbortRequested set, when
  // the user confirmed the abort.
  bool CheckAbortPrint();
  // "<Esc> = Abort print" on row 25.
  void ShowAbortHint();
  // After the last line: the page fed out when asked, then the printer's reset text and the
  // end text of the pitch (nothing for output that is not a printer).
  void SendClosingPrinterCodes(bool feed);
  // The value right-justified in a field of `width`, without a line end. With DecimalFlag
  // "Y" (cleared here) a value of more than two decimals is printed rounded to two (the
  // width's mask: width - 3 digit places, a point, two decimals). A value too wide for its
  // field is shown with fewer decimals until it fits, and as "#" all over when its whole part
  // does not fit: a number is never cut to another one.
  void PrintAmountField(double value, int width);
  // After an alignment form or label on a spooled printer: what it printed goes to the
  // spooler now as a job of its own, ended by the closing printer codes, so that the paper
  // can be lined up before the run prints; the run's job starts again with the printer's
  // initialisation and pitch texts. Raises as the hand-over does (once more, it hands over
  // the same job); nothing happens on output that is not a spooled printer.
  void SendAlignmentJob();
  // At the program's exit: closes the report channel, then releases a network printer.
  void CloseReportOutput();
  // The release alone, for a program whose frame exit closes the report channel itself
  // (from its ReleasePrinterAtExit).
  void ReleasePrinter();

  // ----- The report's own lines.
  // A line of the report: LineCount + 1.
  void PrintLine(std::string_view text = {});
  // Part of a line, without a line end (LineCount stays).
  void Print(std::string_view text);
  // Whether a block of `lines` lines still fits on the page.
  bool RoomFor(int lines) const { return LineCount + lines <= OutputUsableLines; }

 private:
  rt::Station& st_;
  const frame::SessionCommon& common_;
  bool alignmentJobEnded_ = false;  // its closing codes are written, its hand-over is due
};

}  // namespace so::reportout
