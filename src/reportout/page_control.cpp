/*
 * Keeps a report's pages in step through one shared count: PrintPageHeading sets LineCount,
 * PrintLine raises it, and FeedToPageEnd pads from it to the page length. Print and
 * PrintAmountField write parts of a line and leave the count alone. A normal end and a confirmed
 * abort both go through SendClosingPrinterCodes, and SendAlignmentJob borrows it to end a print
 * job early. CloseReportOutput belongs last, because the other output goes to the channel it
 * closes.
 */
#include "reportout/page_control.h"

#include <cmath>
#include <cstdio>

#include "frame/formulas.h"
#include "lib/numfmt.h"
#include "lib/windows.h"
#include "platform/dos/clock.h"
#include "platform/text/text.h"

namespace so::reportout {
namespace {

constexpr char kAbortHint[] = "<Esc> = Abort print";
constexpr char kLabelsAbortHint[] = "<ESC> = Abort print";
constexpr char kEsc = 27;

// Lays `text` into `line` from `column` (1-based) on, blanks before it; a line already past
// that column gets the text right after what it holds.
void PlaceAt(std::string& line, int column, std::string_view text) {
  // Columns count from 1, so text meant for column 18 needs 17 characters before it.
  if (static_cast<int>(line.size()) < column - 1) line.resize(static_cast<size_t>(column - 1), ' ');
  line += text;
}

void PlaceCentred(std::string& line, int width, std::string_view text) {
  PlaceAt(line, frame::CentreColumn(width, text), text);
}

std::string RightJustified(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// The value as the amount mask of its width prints it: rounded to two decimals,
// right-justified; "#" over the field when it does not fit.
std::string MaskedAmount(double value, int width) {
  char text[64];
  // Rounding comes before the conversion because an exact tie such as .125 has to print as 0.13,
  // which "%.2f" alone does not promise.
  std::snprintf(text, sizeof text, "%.2f", frame::RoundTo(value, 100));
  std::string amount = text;
  if (static_cast<int>(amount.size()) > width) return std::string(static_cast<size_t>(width), '#');
  return RightJustified(amount, width);
}

}  // namespace

std::string FittedAmount(double value, int width) {
  const std::string overflow(static_cast<size_t>(width), '#');
  if (std::isfinite(value)) return lib::FitNumberText(value, width).value_or(overflow);
  // "Inf" or "NaN" (only a damaged record holds one) as its text, where it fits.
  const std::string text = lib::NumberTextWithoutSignPlace(value);
  return static_cast<int>(text.size()) > width ? overflow : text;
}

void PageControl::TakeOutput(const OutputSelection& selection) {
  OutputDest = selection.destination;
  OutputPageLen = selection.pageLength;
  OutputUsableLines = selection.usableLines;
  OutputPitch = selection.pitch;
  PrinterNo = selection.printerNumber;
}

void PageControl::PrintPageHeading() {
  const int width = ReportWidth;
  // The first page has nothing before it to feed out, so its number is set here; later numbers
  // come from FeedToPageEnd.
  if (!FirstPageDone) {
    FirstPageDone = true;
    PageNumber = 1;
  } else {
    FeedToPageEnd();
  }
  ShowAbortHint();

  std::string line = common_.SessionDate;
  PlaceCentred(line, width, HeadingTitle);
  std::string page = std::to_string(PageNumber);
  // "PAGE " and three digit places are 8 characters, so starting at width - 7 they end exactly at
  // the width: columns 33 to 40 of 40. A title that already reaches past that column pushes them
  // to the right.
  PlaceAt(line, width - 7, "PAGE " + RightJustified(page, 3));
  WriteReportLine(st_, line);
  WriteReportLine(st_, dos::TimeText());
  line.clear();
  PlaceCentred(line, width, common_.CompanyName);
  WriteReportLine(st_, line);
  // The count starts anew only now, after FeedToPageEnd has used the old one: title, time and
  // company make 3.
  LineCount = 3;

  if (OutputDest != kScreen && common_.HeadingAddressFlag == 1) {
    for (const std::string& text : {common_.CompanyAddr, common_.CompanyCityLine}) {
      line.clear();
      PlaceCentred(line, width, text);
      WriteReportLine(st_, line);
    }
    LineCount += 2;
  }
  // The three texts share one line, so any of them is enough to print it and it counts once.
  if (!RangeTextBegin.empty() || !HeadingCentre.empty() || !RangeTextEnd.empty()) {
    line = RangeTextBegin;
    if (!HeadingCentre.empty()) PlaceCentred(line, width, HeadingCentre);
    if (!RangeTextEnd.empty()) {
      // Ends the text at the last column: 8 characters in a width of 40 start at column 33.
      PlaceAt(line, width - static_cast<int>(RangeTextEnd.size()) + 1, RangeTextEnd);
    }
    WriteReportLine(st_, line);
    ++LineCount;
  }
  const std::string rule(static_cast<size_t>(std::max(0, width)), '=');
  WriteReportLine(st_, rule);
  ++LineCount;
  // HeadingLine1 decides for the whole block: without it neither the other two lines nor the
  // second rule are printed.
  if (!HeadingLine1.empty()) {
    for (const std::string* heading : {&HeadingLine1, &HeadingLine2, &HeadingLine3}) {
      if (heading->empty()) continue;
      WriteReportLine(st_, *heading);
      ++LineCount;
    }
    WriteReportLine(st_, rule);
    ++LineCount;
  }
}

void PageControl::FeedToPageEnd() {
  // LineCount lines stand on the page: the lines after them, up to and including the page
  // length, are empty ones.
  for (int line = LineCount + 1; line <= OutputPageLen; ++line) WriteReportLine(st_);
  // LineCount keeps its old value here; PrintPageHeading sets it for the new page.
  ++PageNumber;
}

bool PageControl::CheckAbortPrint() {
  // KeyPressed is asked first, so a run with no key waiting does not stop in GetKey. A key other
  // than Esc is taken and dropped.
  if (st_.KeyPressed() && st_.GetKey().code == kEsc) {
    lib::KeyWaitHook(st_);
    AbortRequested = true;
  }
  // A flag that was already set leads to the question as well, without a new Esc.
  if (!AbortRequested) return false;

  const console::Screen& screen = st_.Screen();
  // Taken before the question moves the cursor, so that an N can put it back where the report left
  // it.
  const int row = screen.CursorRow(), column = screen.CursorColumn();
  for (;;) {
    st_.SetColourPair(common_.ColourNormalFore, common_.ColourNormalBack);
    st_.PrintAtRowCol(25, 1, std::string(80, ' '));
    rt::MessageWindowRequest request;
    request.row = 25;
    request.column = 1;
    request.text = "Abort Print? (Y/N) ";
    request.inputLength = 1;
    request.defaultAnswer = "Y";
    const std::string reply = st_.MessageWindow(request).answer;
    // A reply that is not exactly one character becomes a blank, which is neither Y nor N, so the
    // question comes again.
    const char answer = reply.size() == 1 ? text::UpperChar(reply[0]) : ' ';
    if (answer == 'N') {
      AbortRequested = false;
      ShowAbortHint();
      st_.Locate(row, column);
      return false;
    }
    if (answer == 'Y') break;
  }
  // On an abort the codes go out before the feed, the reverse of SendClosingPrinterCodes(true).
  // LineCount still holds the broken-off page, so the feed completes it.
  SendClosingPrinterCodes(false);
  if (OutputDest != kScreen && !Labels && AbortFeeds) FeedToPageEnd();
  return true;
}

void PageControl::ShowAbortHint() {
  st_.MessageLine(2, "");
  // Foreground and background are swapped for the hint, then set back for whatever is shown next.
  st_.SetColourPair(common_.ColourNormalBack, common_.ColourNormalFore);
  st_.PrintAtRowCol(25, 1, Labels ? kLabelsAbortHint : kAbortHint);
  st_.SetColourPair(common_.ColourNormalFore, common_.ColourNormalBack);
}

void PageControl::SendClosingPrinterCodes(bool feed) {
  if (feed) FeedToPageEnd();
  // Keeps the number inside the code table. 0 passes, and then the texts stored at index 0 are
  // written.
  if (PrinterNo < 0 || PrinterNo > frame::kMaxPrinters) return;
  const auto& codes = common_.PrinterCodes;
  WriteReport(st_, codes[1][4][static_cast<size_t>(PrinterNo)]);
  if (OutputPitch >= 1 && OutputPitch <= 3) {
    WriteReport(st_, codes[2][static_cast<size_t>(OutputPitch)][static_cast<size_t>(PrinterNo)]);
  }
}

void PageControl::PrintAmountField(double value, int width) {
  std::string field = RightJustified(FittedAmount(value, width), width);
  if (DecimalFlag == "Y") {
    // Cleared before the test below, so the flag covers this one amount even when it changes
    // nothing.
    DecimalFlag.clear();
    size_t point = field.find('.');
    // True when at least three characters follow the point. In a width of 11, "   1234.567" has
    // its point at index 7, and 8 <= 8 holds, so it becomes 1234.57; "     1234.5" gives 10 and
    // stays.
    if (point != std::string::npos && static_cast<int>(point) + 1 <= width - 3) {
      field = MaskedAmount(value, width);
    }
  }
  WriteReport(st_, field);
}

void PageControl::SendAlignmentJob() {
  const int channel = st_.ReportChannel();
  if (OutputDest != kPrinter || !st_.PrintJobSpooled(channel)) return;
  if (PrinterNo < 1 || PrinterNo > frame::kMaxPrinters) return;
  // The flag is set between the closing codes and the hand-over. If the hand-over raises and the
  // caller tries again, the codes are not written a second time.
  if (!alignmentJobEnded_) {
    SendClosingPrinterCodes(false);
    alignmentJobEnded_ = true;
  }
  st_.HandOverPrintJob(channel);
  alignmentJobEnded_ = false;
  const auto printer = static_cast<size_t>(PrinterNo);
  WriteReport(st_, common_.PrinterCodes[1][0][printer]);
  if (OutputPitch >= 1 && OutputPitch <= 3) {
    WriteReport(st_, common_.PrinterCodes[1][static_cast<size_t>(OutputPitch)][printer]);
  }
}

void PageControl::CloseReportOutput() {
  CloseReportChannel(st_);
  ReleasePrinter();
}

void PageControl::ReleasePrinter() {
  if (OutputDest != kPrinter || PrinterNo < 1 || PrinterNo > frame::kMaxPrinters) return;
  // A printer without an entry in row 0 of the table has nothing to release.
  if (common_.PrinterTable[0][static_cast<size_t>(PrinterNo)].empty()) return;
  st_.ReleasePrinter(common_.PrinterTable[2][static_cast<size_t>(PrinterNo)]);
}

void PageControl::PrintLine(std::string_view text) {
  WriteReportLine(st_, text);
  ++LineCount;
}

void PageControl::Print(std::string_view text) {
  WriteReport(st_, text);
}

}  // namespace so::reportout
