// The pages of the report programs' output on whole headless stations: every page of a run
// is exactly as long as the page of its output - 66 lines on disk, 60 on the screen - so
// that on paper every heading stands where the first one stood.
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace so::reports {
namespace {

using namespace testing;

// The length of each page: a page begins with its heading's first line (the sign-on date,
// the title and "PAGE" with its number) and the last one ends with the output. What follows
// the last line end (the closing printer codes) is no line.
std::vector<std::size_t> PageLengths(const std::vector<std::string>& lines) {
  std::vector<std::size_t> starts;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.rfind("12/31/26", 0) == 0 && line.size() >= 8 &&
        line.compare(line.size() - 8, 5, "PAGE ") == 0) {
      starts.push_back(n);
    }
  }
  std::vector<std::size_t> lengths;
  for (std::size_t page = 0; page < starts.size(); ++page) {
    const std::size_t end = page + 1 < starts.size() ? starts[page + 1] : lines.size() - 1;
    lengths.push_back(end - starts[page]);
  }
  return lengths;
}

// The order report of every order with its detail lines (4 pages on disk), and the
// commitment report of the main warehouse with 80 more lines of bolts on order 00801.
std::string OrderReportSet() {
  return ParameterSet(3, 1,
                      Fields({{"", 30},
                              {"00801", 5},
                              {"00899", 5},
                              {"N", 1},
                              {"Y", 1},
                              {"Y", 1},
                              {"Y", 1},
                              {"", 5},
                              {"", 5},
                              {"", 3},
                              {"N", 1}}));
}
std::string CommitmentSet() {
  return ParameterSet(2, 1, Fields({{"", 18}, {"", 18}, {"", 5}, {"", 5}, {"MAIN", 5}, {"Y", 1}}));
}
std::string MoreBolts(int count) {
  std::string lines;
  for (int n = 0; n < count; ++n) {
    lines +=
        "[SOLIN]\nOrderNumber = 00801\nItemKey = BOLT-SS-025\nDescription = STAINLESS BOLT\n"
        "UnitPrice = .45\nQtyOrdered = 1\nQtyRemaining = 1\nTaxCode = NH\nAccountPart1 = 4000\n"
        "AccountPart2 = 0000\nItemType = S\n\n";
  }
  return lines;
}

TEST(ReportPages, EveryPageOfARunIsAsLongAsThePageOfItsOutput) {
  struct Case {
    const char* what;
    std::string set, moreData, keys, file;
    std::size_t pageLength;
  };
  const Case cases[] = {
      {"order report on disk", OrderReportSet(), "", ToReportSet(3, 1) + kToDisk, "REPORT.OUT", 66},
      {"order report on the screen", OrderReportSet(), "", ToReportSet(3, 1) + kToScreen,
       "SCRN.TMP", 60},
      {"commitment report on disk", CommitmentSet(), MoreBolts(80), ToReportSet(2, 1) + kToDisk,
       "REPORT.OUT", 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportCompanyOptions options;
    options.sets = {c.set};
    options.moreData = c.moreData;
    ReportCompany company(options);
    auto station = company.Run(c.keys);
    const std::vector<std::size_t> pages = PageLengths(company.OutputLines(c.file));
    ASSERT_GE(pages.size(), 2u) << station->Dump();
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page], c.pageLength) << "page " << page + 1;
    }
  }
}

}  // namespace
}  // namespace so::reports
