/*
 * Runs PageControl against a test station and compares the text it writes, so that page lengths,
 * printer codes and their order are checked exactly. A test that prints builds its own PageTest,
 * changes the fields it needs, prints, and then reads the file back through Written or Lines. Keys
 * are scripted through the constructor, while row 25, the cursor and the colours are read from the
 * station's screen. FittedAmount is called directly, since it needs no output.
 */
#include "reportout/page_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "station_fixture.h"

namespace so::reportout {
namespace {

using so::testing::TestStation;

// A report written to REPORT.OUT in the work directory on channel 15, by a page control of
// width 40 on a 20-line printer page, for a sign-on of company ACME dated 12/31/26.
class PageTest {
 public:
  explicit PageTest(const std::string& keys = "") : t_(keys), page(t_.Station(), common) {
    common.SessionDate = "12/31/26";
    common.CompanyName = "ACME";
    common.CompanyAddr = "1 MAIN ST";
    common.CompanyCityLine = "DOVER NH";
    common.HeadingAddressFlag = 1;
    // Texts are set for printer 1 only. Visible words in place of control codes let a test see in
    // the output which code was written and where.
    common.PrinterCodes[1][4][1] = "<RESET>";
    common.PrinterCodes[2][1][1] = "<END NARROW>";
    common.PrinterCodes[2][2][1] = "<END WIDE>";
    t_.Station().OpenText(15, "C:\\KESTROVA\\STN001\\REPORT.OUT", dos::TextMode::kOutput);
    page.ReportWidth = 40;
    page.OutputDest = kPrinter;
    page.OutputPageLen = 20;
    page.OutputUsableLines = 15;
    page.OutputPitch = 1;
    page.PrinterNo = 1;
  }

  // What the report wrote: its text, every line ended by CR LF.
  std::string Written() {
    // The channel is closed before the file is read, so a test calls this once its printing is
    // done.
    t_.Station().CloseChannel(15);
    std::ifstream in(t_.Host("C:\\KESTROVA\\STN001\\REPORT.OUT"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Its lines, without their CR LF.
  std::vector<std::string> Lines() {
    std::string text = Written();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    // After the loop, start stands behind the last CR LF. It equals the size only when the text
    // ends with a line end, so a line left open is reported here.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
    return lines;
  }
  TestStation& T() { return t_; }

 private:
  // Declared before page because members are built in the order of declaration: page takes its
  // station from t_ and keeps a reference to common, so both have to exist first.
  TestStation t_;

 public:
  frame::SessionCommon common;
  PageControl page;
};

// In a width of 40 the title's 12 characters start at column (40 - 12) / 2 = 14, which leaves 5
// blanks after the date; "PAGE" starts at column 33.
const char kTitleLine[] = "12/31/26     ORDER REPORT       PAGE   1";
const char kCompany[] = "                 ACME";  // from column |40 - 4| / 2 = 18
const char kAddress[] = "              1 MAIN ST";
const char kCity[] = "               DOVER NH";
// "ALL" is due at 37 / 2 = 18.5, which is taken as column 18. The 8 characters of the last text
// start at 33 and end at the width.
const char kRange[] = "FROM: 1000       ALL            TO: 2000";
const std::string kRule(40, '=');

std::string EmptyLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "\r\n";
  return text;
}

// Each row is one mix of destination, address flag and heading texts, with the lines expected
// below the time. The title and the time are the same for all rows and are checked apart.
TEST(PageHeading, LinesByDestinationAddressFlagAndHeadingTexts) {
  struct Case {
    const char* name;
    int destination;
    double addressFlag;
    bool range;
    const char* line1;
    const char* line2;
    std::vector<std::string> after;  // the lines after the title line and the time
  };
  const Case cases[] = {
      {"everything",
       kPrinter,
       1,
       true,
       "ITEM  QTY",
       "",
       {kCompany, kAddress, kCity, kRange, kRule, "ITEM  QTY", kRule}},
      {"the screen never shows the address", kScreen, 1, true, "", "", {kCompany, kRange, kRule}},
      {"no address asked for", kDisk, 0, false, "", "", {kCompany, kRule}},
      {"heading line 2 without line 1 prints neither",
       kWorksheet,
       0,
       false,
       "",
       "QTY",
       {kCompany, kRule}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageTest p;
    p.common.HeadingAddressFlag = c.addressFlag;
    p.page.OutputDest = c.destination;
    p.page.HeadingTitle = "ORDER REPORT";
    if (c.range) {
      p.page.RangeTextBegin = "FROM: 1000";
      p.page.HeadingCentre = "ALL";
      p.page.RangeTextEnd = "TO: 2000";
    }
    p.page.HeadingLine1 = c.line1;
    p.page.HeadingLine2 = c.line2;
    p.page.HeadingLine3 = c.line1[0] != '\0' ? "----  ---" : "";
    std::vector<std::string> after = c.after;
    if (c.line1[0] != '\0') after.insert(after.end() - 1, "----  ---");
    p.page.PrintPageHeading();
    // The title and the time are the 2 lines missing from the list. The first row has 8 lines
    // after them, so LineCount must be 10.
    EXPECT_EQ(p.page.LineCount, static_cast<int>(after.size()) + 2);
    EXPECT_EQ(p.page.PageNumber, 1);
    std::vector<std::string> lines = p.Lines();
    ASSERT_EQ(lines.size(), after.size() + 2);
    EXPECT_EQ(lines[0], kTitleLine);
    // The time of the run is not known beforehand, so only its form is checked.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << lines[1];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), after);
  }
}

TEST(PageHeading, TheSecondFeedsThePageOutAndNumbersTheNext) {
  PageTest p;
  p.page.HeadingTitle = "ORDER REPORT";
  p.page.PrintPageHeading();  // 6 lines: title, time, company, address, city, rule
  // These go through PrintLine, which raises LineCount from 6 to 11; the feed of the second
  // heading is worked out from that.
  for (int i = 1; i <= 5; ++i) p.page.PrintLine("LINE " + std::to_string(i));
  EXPECT_EQ(p.page.LineCount, 11);
  p.page.PrintPageHeading();
  EXPECT_EQ(p.page.PageNumber, 2);
  EXPECT_EQ(p.page.LineCount, 6);
  std::vector<std::string> lines = p.Lines();
  // Page 1: 6 + 5 lines, then 20 - 11 = 9 empty ones, 20 lines in all; then page 2.
  ASSERT_EQ(lines.size(), 11u + 9u + 6u);
  EXPECT_EQ(lines[10], "LINE 5");
  for (size_t i = 11; i < 20; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[20], "12/31/26     ORDER REPORT       PAGE   2");
}

TEST(PageHeading, APageNumberEndsAtTheReportWidth) {
  PageTest p;
  p.page.ReportWidth = 132;
  p.page.HeadingTitle = "INVENTORY COMMITMENT REPORT";
  p.page.PageNumber = 0;
  p.page.PrintPageHeading();
  std::string line = p.Lines()[0];
  // The title from column |132 - 27| / 2 = 52; "PAGE" from column 132 - 7 = 125.
  EXPECT_EQ(line.size(), 132u);
  EXPECT_EQ(line.find("INVENTORY"), 51u);
  EXPECT_EQ(line.substr(124), "PAGE   1");
}

// Covers a page with room, one line short, exactly full, overfull and not yet begun. With 67 lines
// on a page of 66 nothing is written, yet the page number still rises.
TEST(FeedToPageEnd, PrintsTheRestOfThePageAndCountsIt) {
  struct Case {
    int lineCount, pageLength, empty;
  };
  // The lines after the LineCount printed, up to the page length: 66 - 60 = 6.
  for (const Case& c :
       {Case{60, 66, 6}, Case{65, 66, 1}, Case{66, 66, 0}, Case{67, 66, 0}, Case{0, 10, 10}}) {
    PageTest p;
    p.page.LineCount = c.lineCount;
    p.page.OutputPageLen = c.pageLength;
    p.page.PageNumber = 4;
    p.page.FeedToPageEnd();
    EXPECT_EQ(p.page.PageNumber, 5);
    // The feed leaves LineCount alone; only a heading starts the count again.
    EXPECT_EQ(p.page.LineCount, c.lineCount);
    EXPECT_EQ(p.Written(), EmptyLines(c.empty)) << c.lineCount << " of " << c.pageLength;
  }
}

// Keys are scripted before the call, so the question finds its answers waiting. The rows cover
// both answers in either case, a wrong answer, the default, and the two forms of output where an
// abort feeds nothing.
TEST(CheckAbortPrint, EscAsksAndTheAnswerDecides) {
  struct Case {
    const char* name;
    const char* keys;
    int destination;
    bool labels;
    bool aborted;
  };
  const Case cases[] = {
      {"no key", "", kPrinter, false, false},
      {"another key", "A", kPrinter, false, false},
      {"Esc then N goes on", "{Esc}N{Enter}", kPrinter, false, false},
      {"Esc then x asks again", "{Esc}x{Enter}n{Enter}", kPrinter, false, false},
      {"Esc then the default Y", "{Esc}{Enter}", kPrinter, false, true},
      {"Esc then y", "{Esc}y{Enter}", kPrinter, false, true},
      {"on the screen nothing is fed", "{Esc}Y{Enter}", kScreen, false, true},
      {"the labels feed nothing", "{Esc}Y{Enter}", kPrinter, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageTest p(c.keys);
    p.page.OutputDest = c.destination;
    p.page.Labels = c.labels;
    p.page.PrintLine("BODY");
    // Set by hand after a single printed line, so that a feed gives 6 empty lines without 14 lines
    // of text in the expected result.
    p.page.LineCount = 14;
    // A known cursor position, which an N has to restore after the question has used row 25.
    p.T().Station().Locate(5, 7);
    EXPECT_EQ(p.page.CheckAbortPrint(), c.aborted);
    EXPECT_EQ(p.page.AbortRequested, c.aborted);
    std::string expected = "BODY\r\n";
    if (c.aborted) {
      // The codes are expected on the screen too, because the fixture leaves PrinterNo at 1
      // whatever the destination is. They stand before the empty lines.
      expected += "<RESET><END NARROW>";
      // LineCount 14 of a 20-line page: 6 empty lines feed it out.
      if (c.destination != kScreen && !c.labels) expected += EmptyLines(6);
    }
    EXPECT_EQ(p.Written(), expected);
    if (std::string(c.keys).find("{Esc}") != std::string::npos) {
      // The Y is the default answer standing in the field, so it is looked for even where the user
      // then types N.
      EXPECT_TRUE(p.T().Showed("Abort Print? (Y/N) Y"));
    }
    // Leaves out the rows without an Esc: no question was asked there, so the hint was not drawn
    // again.
    if (!c.aborted && *c.keys != '\0' && *c.keys != 'A') {
      EXPECT_EQ(p.T().Row(25).substr(0, 19), "<Esc> = Abort print");
      EXPECT_EQ(p.T().Station().Screen().CursorRow(), 5);
      EXPECT_EQ(p.T().Station().Screen().CursorColumn(), 7);
    }
  }
}

TEST(ShowAbortHint, InTheInversePairWithTheLabelsSpelling) {
  for (bool labels : {false, true}) {
    PageTest p;
    p.page.Labels = labels;
    p.page.ShowAbortHint();
    EXPECT_EQ(p.T().Row(25).substr(0, 19), labels ? "<ESC> = Abort print" : "<Esc> = Abort print");
    // The fixture sets no colours, so the attribute expected here rests on the default colours of
    // SessionCommon.
    EXPECT_EQ(p.T().Station().Screen().AttributeAt(25, 1), console::MakeAttribute(1, 7));
  }
}

// The second row also fixes the order: the page is fed out first and the codes follow. The last
// row shows that the feed does not depend on a printer.
TEST(SendClosingPrinterCodes, ResetAndPitchEndForThePrinterNothingOtherwise) {
  struct Case {
    int printer, pitch;
    bool feed;
    std::string written;  // LineCount 14 of a 20-line page: a feed is 6 empty lines
  };
  const Case cases[] = {
      {1, 2, false, "<RESET><END WIDE>"},
      {1, 1, true, EmptyLines(6) + "<RESET><END NARROW>"},
      {0, 2, true, EmptyLines(6)},  // the screen or a file: no printer, no codes
  };
  for (const Case& c : cases) {
    PageTest p;
    p.page.PrinterNo = c.printer;
    p.page.OutputPitch = c.pitch;
    p.page.LineCount = 14;
    p.page.SendClosingPrinterCodes(c.feed);
    EXPECT_EQ(p.Written(), c.written) << c.printer << " " << c.pitch;
  }
}

// Compares the field as written, with its leading blanks. Rows that differ only in the flag show
// that it matters from the third decimal on: 1234.5 stays as it is, 1234.567 becomes 1234.57.
TEST(PrintAmountField, RightJustifiedRoundedByTheFlagAndNeverCut) {
  struct Case {
    double value;
    int width;
    const char* flag;
    const char* field;
  };
  const Case cases[] = {
      {1234.5, 11, "", "     1234.5"},
      {1234.5, 11, "Y", "     1234.5"},  // one decimal: as the conversion gives it
      {1234.567, 11, "", "   1234.567"},
      {1234.567, 11, "Y", "    1234.57"},  // the mask "########.##"
      {.125, 7, "Y", "   0.13"},
      {-5.255, 8, "Y", "   -5.26"},
      {12, 7, "Y", "     12"},
      {1234567, 7, "", "1234567"},  // exactly as wide as the field
      // Too wide: fewer decimals until the number fits, "#" when its whole part does not.
      {1234567.5, 7, "", "1234568"},
      {123456.78, 8, "Y", "123456.8"},
      {-123456.7, 7, "", "-123457"},
      {12345678, 7, "", "#######"},
      {-1234567, 7, "Y", "#######"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PageTest p;
    p.page.DecimalFlag = c.flag;
    p.page.PrintAmountField(c.value, c.width);
    // The flag is spent by the call in each row, also where the amount needed no rounding.
    EXPECT_EQ(p.page.DecimalFlag, "");
    EXPECT_EQ(p.Written(), c.field);
  }
}

// The result is not padded here, unlike that of PrintAmountField. A width of 0 gives an empty
// text, since the row of "#" then has no length.
TEST(FittedAmount, FewerDecimalsThenHashesAndNonNumbersAsTheirText) {
  struct Case {
    double value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {12.5, 6, "12.5"},
      {0, 3, "0"},
      {1234.567, 6, "1234.6"},    // 1234.567 (8), 1234.57 (7), 1234.6 (6)
      {-1234.567, 6, "-1235"},    // -1234.567, -1234.57, -1234.6 (7), -1235 (5)
      {1234567, 6, "######"},     // no decimals to give up
      {9999999.6, 7, "#######"},  // rounded to no decimals it is 10000000: still too wide
      {12.5, 0, ""},
      // A value that is not a number (only a damaged record holds one) shows as its text
      // where that fits, and as "#" where it does not.
      {std::numeric_limits<double>::infinity(), 5, "Inf"},
      {-std::numeric_limits<double>::infinity(), 4, "-Inf"},
      {std::numeric_limits<double>::quiet_NaN(), 3, "NaN"},
      {std::numeric_limits<double>::infinity(), 2, "##"},
  };
  for (const Case& c : cases) EXPECT_EQ(FittedAmount(c.value, c.width), c.text) << c.value;
}

TEST(PageControl, TakesItsOutputFromAnOutputSelectionAndClosesIt) {
  PageTest p;
  OutputSelection out;
  out.destination = kDisk;
  out.pageLength = 66;
  out.usableLines = 61;
  out.pitch = 3;
  out.printerNumber = 0;
  p.page.TakeOutput(out);
  EXPECT_EQ(p.page.OutputDest, kDisk);
  EXPECT_EQ(p.page.OutputPageLen, 66);
  EXPECT_EQ(p.page.OutputUsableLines, 61);
  EXPECT_EQ(p.page.OutputPitch, 3);
  EXPECT_EQ(p.page.PrinterNo, 0);
  // 55 + 6 = 61 just fills the usable lines and 55 + 7 = 62 does not fit; the page length of 66
  // plays no part in it.
  p.page.LineCount = 55;
  EXPECT_TRUE(p.page.RoomFor(6));
  EXPECT_FALSE(p.page.RoomFor(7));
  p.page.Print("PART ");
  p.page.PrintLine("AND LINE");
  // Print wrote the first part without counting, so the finished line counts once.
  EXPECT_EQ(p.page.LineCount, 56);
  p.page.CloseReportOutput();
  EXPECT_FALSE(p.T().Station().ChannelOpen(15));
  EXPECT_EQ(p.Written(), "PART AND LINE\r\n");
}

}  // namespace
}  // namespace so::reportout
