// The "PURGED ORDERS RECAP" as the purge writes it: to disk, to the screen through the viewer,
// to the printer; the Esc of the output selection, the abort of the print and the page breaks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/text/text.h"
#include "purge_fixture.h"

namespace so::purge {
namespace {

using testing::LineText;
using testing::Order;
using testing::OrderText;
using testing::ReportLines;
using testing::WorkFile;

// A cancelled order of a customer kept as "LAST/FIRST", an open order past its cancel date and
// a shipped one: in status order "C", "NN", "S".
std::string ThreeOrders() {
  Order smith("00701", "C", "031599");
  smith.billName = "SMITH/JOHN";
  Order granite("00702", "NN", "110298", "121599");
  granite.billName = "GRANITE STATE HARDWARE";
  return OrderText(smith) + LineText("00701", "BOLT-SS-025", "5") + OrderText(granite) +
         LineText("00702", "BOLT-SS-025", "5") + OrderText(Order("00703", "S", "063090"));
}

// The heading of page `page` on disk output: the title centred in 79 columns (from column 30),
// the page number ending at column 79, the company's name, address and city centred.
std::vector<std::string> DiskHeading(int page) {
  return {"12/31/26" + text::Blanks(21) + "PURGED ORDERS RECAP" + text::Blanks(23) + "PAGE   " +
              std::to_string(page),
          "(the time)",
          text::Blanks(28) + "KESTROVA DEMO COMPANY",
          text::Blanks(30) + "120 HARBOUR ROAD",
          text::Blanks(26) + "PORTSMOUTH, NH 03801-4411",
          "PURGE THRU: 12/31/26",
          std::string(79, '='),
          "       ORDER            CUSTOMER            ORDER DATE      STATUS",
          std::string(79, '=')};
}

// The report's lines with each heading's time of day (HH:MM:SS) put as "(the time)".
std::vector<std::string> WithoutTimes(std::vector<std::string> lines) {
  const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n - 1].find("PURGED ORDERS RECAP") != std::string::npos &&
        std::regex_match(lines[n], time)) {
      lines[n] = "(the time)";
    }
  }
  return lines;
}

TEST(PurgeRecapOutput, OnDiskEveryOrderPurgedIsListedUnderTheHeadingWithTheTotals) {
  auto company = testing::Company(ThreeOrders());
  auto station = company->Station(testing::PurgeKeys());
  station->Run();
  ASSERT_TRUE(testing::OrderNumbers(*company).empty()) << station->Dump();

  std::vector<std::string> expected = DiskHeading(1);
  for (const char* line :
       {"       00701 JOHN SMITH                      03/15/99    CANCELLED     ",
        "       00702 GRANITE STATE HARDWARE          11/02/98    CANCELLED     ",
        "       00703 HARBOUR MARINE SUPPLY           06/30/90    FULLY SHIPPED ", "",
        "Totals:", "    Orders Purged:      3"}) {
    expected.push_back(line);
  }
  // The page is fed out: an empty line for each line number after the 15 printed through the
  // page length of 66.
  expected.resize(expected.size() + 66 - 15, "");
  EXPECT_EQ(WithoutTimes(ReportLines(WorkFile(*company, "RECAP.OUT"))), expected);
  // After disk output the viewer shows the file.
  EXPECT_TRUE(station->Showed("VIEW: RECAP.OUT")) << station->Dump();
}

TEST(PurgeRecapOutput, TheRecapGoesToTheScreenThroughTheViewerOrToThePrinter) {
  struct Case {
    const char* what;
    const char* output;  // keys of the output selection
    const char* file;    // in the station's work directory
    bool viewed;         // the viewer showed it
  };
  const Case cases[] = {
      {"screen", "{Down}{Enter}", "SCRN.TMP", true},
      // REPORT FILE, the first printer, prints into PRINTER.OUT.
      {"printer", "{Enter}{Enter}", "PRINTER.OUT", false},
  };
  for (const Case& c : cases) {
    auto company = testing::Company(ThreeOrders());
    auto station = company->Station(testing::PurgeKeys(testing::kDefaultDates, c.output));
    station->Run();
    EXPECT_TRUE(testing::OrderNumbers(*company).empty()) << c.what << "\n" << station->Dump();
    const std::vector<std::string> lines = ReportLines(WorkFile(*company, c.file));
    const std::string shipped =
        "       00703 HARBOUR MARINE SUPPLY           06/30/90    FULLY SHIPPED ";
    EXPECT_NE(std::find(lines.begin(), lines.end(), shipped), lines.end()) << c.what;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    Orders Purged:      3"), lines.end())
        << c.what;
    EXPECT_EQ(station->Showed("00701 JOHN SMITH"), c.viewed) << c.what << "\n" << station->Dump();
  }
}

TEST(PurgeRecapOutput, EscInTheOutputSelectionLeavesEveryOrderOnFile) {
  auto company = testing::Company(ThreeOrders());
  auto station = company->Station(testing::PurgeKeys(testing::kDefaultDates, "{Esc}"));
  station->Run();
  EXPECT_TRUE(station->Showed("OUTPUT SELECTION")) << station->Dump();
  EXPECT_EQ(testing::OrderNumbers(*company), (std::vector<std::string>{"00701", "00702", "00703"}));
  EXPECT_EQ(testing::LineOrderNumbers(*company), (std::vector<std::string>{"00701", "00702"}));
  EXPECT_EQ(testing::Committed(*company, "BOLT-SS-025", "MAIN"), 400);
}

TEST(PurgeRecapOutput, AnAbortStopsThePurgeAfterTheOrderInHandAndNGoesOn) {
  struct Case {
    const char* answer;  // to "Abort Print? (Y/N) ", typed after the first order went
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"{Enter}", {"00702", "00703"}},  // the answer offered is Y
      {"N{Enter}", {}},
  };
  for (const Case& c : cases) {
    auto company = testing::Company(ThreeOrders());
    auto station = company->Station(testing::PurgeKeys() + "{Esc}" + c.answer);
    station->Run();
    EXPECT_TRUE(station->Showed("Abort Print? (Y/N) ")) << c.answer << "\n" << station->Dump();
    EXPECT_EQ(testing::OrderNumbers(*company), c.left) << c.answer;
    const std::vector<std::string> lines = ReportLines(WorkFile(*company, "RECAP.OUT"));
    const bool totals =
        std::find(lines.begin(), lines.end(), "    Orders Purged:      3") != lines.end();
    EXPECT_EQ(totals, c.left.empty()) << c.answer;
    // The page is fed out to its 66 lines either way; an aborted recap is not shown.
    EXPECT_EQ(lines.size(), 66u) << c.answer;
    EXPECT_EQ(station->Showed("VIEW: RECAP.OUT"), c.left.empty()) << c.answer;
  }
}

TEST(PurgeRecapOutput, ALineThatDoesNotFitStartsANewPageAndSoDoTheTotals) {
  // A disk page has 61 usable lines, 9 of them the heading: 52 orders fill page 1.
  struct Case {
    int orders;
    int onFirstPage;  // detail lines on page 1
    bool secondPage;
  };
  // 49 orders leave room for the three lines of the totals; 50 do not.
  for (const Case& c : {Case{53, 52, true}, Case{50, 50, true}, Case{49, 49, false}}) {
    std::string data;
    for (int n = 1; n <= c.orders; ++n) {
      data += OrderText(Order(std::to_string(10000 + n), "S", "063090"));
    }
    auto company = testing::Company(data);
    company->Station(testing::PurgeKeys())->Run();
    const std::vector<std::string> lines =
        WithoutTimes(ReportLines(WorkFile(*company, "RECAP.OUT")));
    // One page or two, each of the page length of 66.
    ASSERT_EQ(lines.size(), c.secondPage ? 132u : 66u) << c.orders;
    EXPECT_EQ(lines[9 + c.onFirstPage - 1].substr(7, 5), std::to_string(10000 + c.onFirstPage))
        << c.orders;
    const std::vector<std::string> heading = DiskHeading(2);
    const auto second = std::search(lines.begin(), lines.end(), heading.begin(), heading.end());
    const auto totals = std::find(lines.begin(), lines.end(), "Totals:");
    if (c.secondPage) {
      // Page 1: its heading, its details and the feed of the page control, an empty line for
      // each line number after the line count through the page length: 66 lines. Page 2
      // ends with the feed after the totals: 66 lines as well.
      ASSERT_NE(second, lines.end()) << c.orders;
      const int printed = 9 + c.onFirstPage;
      EXPECT_EQ(second - lines.begin(), printed + (66 - printed)) << c.orders;
      EXPECT_EQ(lines.end() - second, 66) << c.orders;
      EXPECT_EQ(lines[9 + c.onFirstPage], "") << c.orders;
      EXPECT_GT(totals, second) << c.orders;
    } else {
      EXPECT_EQ(second, lines.end()) << c.orders;
      EXPECT_EQ(totals - lines.begin(), 9 + c.onFirstPage + 1) << c.orders;
    }
  }
}

}  // namespace
}  // namespace so::purge
