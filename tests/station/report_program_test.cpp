// The report output library on whole headless stations of the demo company: a menu item
// starts the report test program, which offers a pick list and the output selection and
// transfers control with the report channel open to the program that prints the paged
// report; after screen, disk or worksheet output the command runner shows it in the viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "report_test_programs.h"
#include "soentry_fixture.h"

namespace so::testing {
namespace {

namespace fs = std::filesystem;
using entry::testing::EntryCompany;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a file written with CR LF line ends (text after the last one is its last
// element).
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The demo company with the report test on its menu, its station's work directory, and a
// spooler "lp" on the PATH that keeps each job it is given (its "lpstat" says that the queue
// accepts jobs). With `onePrinter` the users
// have only the first printer of the demo.
class ReportCompany {
 public:
  explicit ReportCompany(bool onePrinter = false)
      : company_("MANAGER", "", [&](demo::Definitions& d) {
          d.menu = ReadFile(SO_REPORT_TEST_MENU);
          if (!onePrinter) return;
          for (auto& [origin, text] : d.data) {
            if (origin != "printers.txt") continue;
            size_t second = text.find("[UTPRNTR.]", text.find("[UTPRNTR.]") + 1);
            text.resize(second);
          }
        }) {
    RegisterReportTestPrograms(company_.Programs());
    fs::path bin = company_.Root() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "lp") << "#!/bin/sh\necho \"$1 $2\" >> " << (bin / "jobs").string()
                              << "\nfor f; do :; done\ncat \"$f\" >> " << (bin / "jobs").string()
                              << "\n";
    fs::permissions(bin / "lp", fs::perms::owner_all);
    // Its queues accept jobs.
    std::ofstream(bin / "lpstat") << "#!/bin/sh\necho \"$2 accepting requests\"\n";
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  ~ReportCompany() { setenv("PATH", oldPath_.c_str(), 1); }

  // Signs on, chooses the menu's report test item and types the keys, until they run out.
  std::unique_ptr<entry::testing::EntryStation> Run(const std::string& keys) {
    auto station = company_.Station("{Enter}" + keys);
    station->Run();
    return station;
  }
  std::string WorkFile(const std::string& name) const {
    return ReadFile(company_.Root() / "C" / "KESTROVA" / "STN001" / name);
  }
  std::string Spooled() const { return ReadFile(company_.Root() / "bin" / "jobs"); }

 private:
  EntryCompany company_;
  std::string oldPath_;
};

TEST(ReportProgram, ScreenOutputIsShownInTheViewerAfterTheTransfers) {
  ReportCompany company;
  // SHORT, then SCREEN; the report prints, the command runner starts the viewer.
  auto station = company.Run("{Enter}{Down}{Enter}");
  EXPECT_TRUE(station->Showed("REPORT LENGTH")) << station->Dump();
  EXPECT_TRUE(station->Showed("OUTPUT SELECTION (Wide):"));
  EXPECT_TRUE(station->Showed("VIEW: SCRN.TMP")) << station->Dump();
  EXPECT_TRUE(station->Showed("LINE 0001 ITEM 0001 ──        1.26"));

  std::vector<std::string> lines = CrLfLines(company.WorkFile("SCRN.TMP"));
  // The heading of a screen page has no address lines: date, title and page; time;
  // company; range; rule; column heading; rule. Then 20 lines, and the feed of a 60-line
  // page after line 27: 60 - 27 = 33 empty lines. No printer: no control texts.
  ASSERT_EQ(lines.size(), 7u + 20u + 33u + 1u);
  EXPECT_EQ(lines[0].substr(0, 8), "12/31/26");
  EXPECT_EQ(lines[0].find("REPORT TEST"), 59u);  // from column |132 - 11| / 2 = 60
  EXPECT_EQ(lines[0].substr(124), "PAGE   1");
  EXPECT_EQ(lines[2].find("KESTROVA DEMO COMPANY"), 54u);  // from column 111 / 2 = 55
  EXPECT_EQ(lines[3], "LINES 1 TO 20");
  EXPECT_EQ(lines[4], std::string(132, '='));
  EXPECT_EQ(lines[7], "LINE 0001 ITEM 0001 \xC4\xC4        1.26");  // 1.255 to two decimals
  EXPECT_EQ(lines[8], "LINE 0002 ITEM 0002 \xC4\xC4        2.51");
  EXPECT_EQ(lines[26], "LINE 0020 ITEM 0020 \xC4\xC4        25.1");  // one decimal: as it is
  EXPECT_EQ(lines[27], "");
  EXPECT_EQ(lines.back(), "");
}

TEST(ReportProgram, DiskAndWorksheetFilesAcrossTheTransfer) {
  struct Case {
    const char* keys;
    const char* file;
  };
  for (const Case& c : {Case{"{Down*2}{Enter}monthly{Enter}", "MONTHLY.OUT"},
                        Case{"{Down*3}{Enter}BUDGET{Enter}", "BUDGET.WKS"}}) {
    SCOPED_TRACE(c.file);
    ReportCompany company;
    auto station = company.Run(std::string("{Enter}") + c.keys);
    EXPECT_TRUE(station->Showed(std::string("VIEW: ") + c.file)) << station->Dump();
    std::string text = company.WorkFile(c.file);
    // A disk page of 66 lines carries the company's address lines: 29 printed, 37 fed.
    std::vector<std::string> lines = CrLfLines(text);
    ASSERT_EQ(lines.size(), 9u + 20u + (66u - 29u) + 1u);
    EXPECT_EQ(lines[9], "LINE 0001 ITEM 0001 \xC4\xC4        1.26");
  }
}

TEST(ReportProgram, APrinterFileGetsTheControlTextsAndThreePages) {
  ReportCompany company;
  // LONG, PRINTER, the first printer of the list (REPORT FILE, a file port).
  auto station = company.Run("{Down}{Enter}{Enter}{Enter}");
  EXPECT_TRUE(station->Showed("SELECT PRINTER"));
  std::string text = company.WorkFile("PRINTER.OUT");
  // Its record's texts: reset, then wide (condensed) pitch; each 6 codes, zeros kept.
  const std::string init("\x1b@\0\0\0\0\x0f\0\0\0\0\0", 12);
  ASSERT_EQ(text.substr(0, 12), init);
  std::vector<std::string> lines = CrLfLines(text.substr(12));
  // Headings of 9 lines leave 61 - 9 = 52 lines a page: 52, 52 and 46. Each page ends with
  // its feed to line 66 (66 - 61 = 5 empty lines, on the last 66 - 55 = 11): every page is
  // 66 lines long.
  ASSERT_EQ(lines.size(), (9u + 52u + 5u) * 2u + 9u + 46u + 11u + 1u);
  EXPECT_EQ(lines[0].substr(124), "PAGE   1");
  EXPECT_EQ(lines[66].substr(124), "PAGE   2");
  EXPECT_EQ(lines[132].substr(124), "PAGE   3");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(lines[132 + 9 + 45].substr(0, 9), "LINE 0150");
  // After the feed: the reset and the end of the wide pitch, without a line end.
  EXPECT_EQ(lines.back(), std::string("\x1b@\0\0\0\0\x12\0\0\0\0\0", 12));
}

TEST(ReportProgram, ANetworkPrinterHandsTheJobToTheSpoolerAtTheExit) {
  ReportCompany company;
  auto station = company.Run("{Enter}{Enter}{Down}{Enter}");
  std::string spooled = company.Spooled();
  // The queue of the port mapping; the control file's texts: reset, then 12 characters an
  // inch for the wide pitch.
  ASSERT_EQ(spooled.substr(0, 10), "-d office\n");
  EXPECT_EQ(spooled.substr(10, 8),
            "\x1b"
            "E\x1b(s12H");
  EXPECT_NE(spooled.find("LINE 0020 ITEM 0020"), std::string::npos);
  EXPECT_EQ(spooled.substr(spooled.size() - 8),
            "\x1b"
            "E\x1b(s10H");
  EXPECT_TRUE(station->Showed("RETURNING TO MENU"));
}

TEST(ReportProgram, AnAbortEndsTheReportWithTheClosingCodesAndTheFeed) {
  ReportCompany company;
  // LONG on REPORT FILE, and Esc at once: the first check after line 1 asks; Enter takes Y.
  auto station = company.Run("{Down}{Enter}{Enter}{Enter}{Esc}{Enter}");
  EXPECT_TRUE(station->Showed("Abort Print? (Y/N) Y"));
  std::vector<std::string> lines = CrLfLines(company.WorkFile("PRINTER.OUT").substr(12));
  // 9 heading lines and line 1; the codes, then the feed after line 10: 56 empty lines.
  ASSERT_EQ(lines.size(), 10u + 56u + 1u);
  EXPECT_EQ(lines[9].substr(0, 9), "LINE 0001");
  EXPECT_EQ(lines[10].substr(0, 12), std::string("\x1b@\0\0\0\0\x12\0\0\0\0\0", 12));
  EXPECT_EQ(lines.back(), "");
}

TEST(ReportProgram, WithOnePrinterNoPrinterListIsShown) {
  ReportCompany company(true);
  auto station = company.Run("{Enter}{Enter}");
  EXPECT_FALSE(station->Showed("SELECT PRINTER"));
  EXPECT_EQ(company.WorkFile("PRINTER.OUT").substr(0, 12),
            std::string("\x1b@\0\0\0\0\x0f\0\0\0\0\0", 12));
  EXPECT_TRUE(station->Showed("RETURNING TO MENU"));
}

}  // namespace
}  // namespace so::testing
