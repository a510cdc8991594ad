/*
 * Drives the output selection with scripted keys and checks what it leaves: the screen, the
 * returned values, the open channel and the bytes in files or handed to the spooler. SelectionTest
 * builds a station whose ports, spool command and spool query point at files and small shell
 * scripts. A test adjusts its public common and out, calls Select, then often writes lines and
 * closes the report channel before reading the result, since the bytes are checked once the
 * channel is closed. Cases that could block, or that change limits of the process, run in a child
 * process. The last tests cover a failing device, the frame's retry after a failed open, and the
 * status row.
 */
#include "reportout/output_selection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frame/program.h"
#include "platform/console/cp437.h"
#include "platform/dos/test_support.h"
#include "station_fixture.h"

namespace so::reportout {
namespace {

using so::testing::TestStation;
namespace fs = std::filesystem;

// Reads in binary so that CR LF and CP437 bytes compare unchanged. A file that does not exist
// gives an empty string, which is how a spool log reads before the first job.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Must equal FilePath[0] + SessionDir + SubDir[1] as the SelectionTest constructor sets them,
// because the dialogue builds its paths from those three.
constexpr char kWorkDirectory[] = "C:\\KESTROVA\\STN001";

// A station with two printers - REPORT FILE on LPT1 (a file port) and OFFICE LASER on LPT2
// (a spool port with the network queue \\OFFICE\LASER) - or as many as asked, screen pages
// of 23 lines and disk pages of 62, and the spooler a script that logs what it is given.
// The spooler's query is a script that says what `query` says (shell commands; "$1" is the
// queue; empty: there is no query), with a time limit of 1 second. Keys typed after `keys` - once
// the station waits with none left - are `later`.
inline constexpr char kAccepting[] = "echo \"$1 accepting requests since Jan 1\"";

class SelectionTest {
 public:
  explicit SelectionTest(const std::string& keys, int printers = 2,
                         const std::string& query = kAccepting, const std::string& later = "") {
    // The scripts and the log need a directory before the station under test exists, so base_
    // supplies the root and a set of settings to start from.
    rt::StationSettings settings = base_.Station().Settings();
    settings.ports["LPT1"] = "file:PRINTER.OUT";
    settings.ports["LPT2"] = "spool:office";
    spooler_ = base_.Root() / "lp";
    spoolLog_ = base_.Root() / "lp.log";
    // The script logs its arguments on one line. Its empty loop then leaves f at the last
    // argument, the file to print, and cat appends that file's bytes. The temporary stream closes
    // at the end of the statement, so the script is complete before it is run.
    std::ofstream(spooler_) << "#!/bin/sh\necho \"$@\" >> " << spoolLog_.string()
                            << "\nfor f; do :; done\ncat \"$f\" >> " << spoolLog_.string() << "\n";
    // The station runs this file as a command, so it needs the execute permission; the query
    // script below needs it for the same reason.
    fs::permissions(spooler_, fs::perms::owner_all);
    settings.spoolCommand = spooler_.string();
    const fs::path lpstat = base_.Root() / "lpstat";
    std::ofstream(lpstat) << "#!/bin/sh\n" << query << "\n";
    fs::permissions(lpstat, fs::perms::owner_all);
    settings.spoolQuery = lpstat.string();
    if (query.empty()) {
      // No query: the spool command is looked for, and is not there.
      settings.spoolQuery.clear();
      settings.spoolCommand = (base_.Root() / "nolp").string();
    }
    // Keeps the case whose query sleeps for 30 seconds short. The message that case expects names
    // this 1 second, so the two change together.
    settings.spoolTimeout = 1;
    t_ = std::make_unique<TestStation>(keys, settings);
    if (!later.empty()) {
      // Hands the later keys over once and then reports that there are none. The lambda keeps its
      // own copy of the text, because the constructor's parameter is gone by the time the station
      // waits for a key.
      t_->Driver().SetKeySource([later, given = false](const console::HeadlessDriver&) mutable {
        if (given) return std::optional<std::string>();
        given = true;
        return std::optional<std::string>(later);
      });
    }

    common.FilePath[0] = "C:";
    common.SessionDir = "\\KESTROVA";
    common.SubDir = {"\\CO1", "\\STN001", "\\MGR"};
    // The selection reads entry 1 for the screen and entry 2 for disk and worksheet files.
    common.PageLength = {0, 23, 62};
    // Both printers are filled in below whatever the count is; PrinterCount alone decides how many
    // the dialogue offers, so 0 gives "NO PRINTER DEFINED" and 1 skips the printer list.
    common.PrinterCount = printers;
    // Printer 1 has no queue, so PickPrinter skips the readiness test for it; printer 2 has one
    // and is asked about first.
    AddPrinter(1, "REPORT FILE", "LPT1:", 66, "");
    AddPrinter(2, "OFFICE LASER", "LPT2:", 60, "\\\\OFFICE\\LASER");
  }

  // Fills the row order the dialogue uses: 0 the queue, 1 the name listed, 2 the port opened. The
  // control texts are readable marks, so the output shows which were sent and in what order: for
  // printer 1 with pitch "S", "<INIT1>" and then "<SPECIAL1>".
  void AddPrinter(int p, const std::string& name, const std::string& port, int pageLength,
                  const std::string& queue) {
    common.PrinterTable[0][p] = queue;
    common.PrinterTable[1][p] = name;
    common.PrinterTable[2][p] = port;
    common.PrinterPageLen[p] = pageLength;
    const std::string tag = std::to_string(p);
    common.PrinterCodes[1][0][p] = "<INIT" + tag + ">";
    common.PrinterCodes[1][1][p] = "<NARROW" + tag + ">";
    common.PrinterCodes[1][2][p] = "<WIDE" + tag + ">";
    common.PrinterCodes[1][3][p] = "<SPECIAL" + tag + ">";
  }

  // Passes common and out by reference, so a test sets them beforehand and reads the results from
  // them afterwards. A RunTimeError from the open passes through to the test.
  void Select() { OutputSelect(t_->Station(), common, out); }
  TestStation& T() { return *t_; }
  rt::Station& St() { return t_->Station(); }
  fs::path WorkFile(const std::string& name) {
    return t_->Host(std::string(kWorkDirectory) + "\\" + name);
  }
  std::string SpoolLog() const { return ReadFile(spoolLog_); }
  // Whether a screen shown so far held the text (CP437, as the programs write it).
  bool Showed(const std::string& cp437) const { return t_->Showed(console::Cp437ToUtf8(cp437)); }

  frame::SessionCommon common;
  OutputSelection out;

 private:
  // Members are destroyed in reverse order, so the station under test goes first, while base_,
  // under whose root the scripts and the log lie, still exists.
  TestStation base_;
  fs::path spooler_, spoolLog_;
  std::unique_ptr<TestStation> t_;
};

// The bytes 18 and 19 hex are the CP437 up and down arrows, compared here as raw screen bytes.
const char kLegend[] =
    "<Home> <End> <\x18> <\x19>=Move Window,   <Enter>=Select,   <Esc>=Return to Menu";

TEST(OutputSelect, TheDestinationListTitledByThePitchLetter) {
  struct Case {
    const char* letter;
    const char* fourth;
    const char* title;
    int top, left;  // the box
  };
  // The blank that ends the Special title counts: 28 wide gives a box of 34 at column 41 - 17 =
  // 24. "x" shows that an unknown letter falls back to narrow.
  const Case cases[] = {
      // "OUTPUT SELECTION (Narrow):" is 26 wide: a box of 32 at column 41 - 16 = 25; three
      // items, a title and the borders are 7 rows: row 13 - 3 = 10.
      {"", "", "OUTPUT SELECTION (Narrow):", 10, 25},
      {"x", "", "OUTPUT SELECTION (Narrow):", 10, 25},
      {"W", "", "OUTPUT SELECTION (Wide):", 10, 26},
      {"S", "WORKSHEET", "OUTPUT SELECTION (Special): ", 9, 24},  // 4 items: row 13 - 4
      {"W", "WORKSHEET,XLS", "OUTPUT SELECTION (Wide):", 9, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SelectionTest s("{Esc}");
    s.out.pitchLetter = c.letter;
    s.out.fourthDestination = c.fourth;
    s.Select();
    EXPECT_EQ(s.out.choice, 0);
    // The channel becomes 15 even though Esc opened nothing, because OnePass replaces the 0 before
    // it shows the list.
    EXPECT_EQ(s.out.channel, 15);
    const console::Screen& shown = s.T().Driver().Shown();
    std::string titleRow = shown.RowText(c.top + 1);
    // Columns count from 1 and the row text from 0, so left + 2 is the third cell after the
    // corner: the border, two blanks, then the title.
    EXPECT_EQ(titleRow.find(c.title), static_cast<size_t>(c.left + 2)) << titleRow;
    EXPECT_EQ(shown.CharAt(c.top, c.left), 201);
    std::string items;
    // Items start three rows below the top border. Four rows are read to catch a fourth item; with
    // three items the last row read is the bottom border.
    for (int row = c.top + 3; row <= c.top + 6; ++row) items += shown.RowText(row) + "|";
    EXPECT_NE(items.find("PRINTER"), std::string::npos);
    EXPECT_NE(items.find("SCREEN"), std::string::npos);
    EXPECT_NE(items.find("DISK"), std::string::npos);
    // The extension after the comma is cut off before the list is drawn, so "WORKSHEET,XLS"
    // appears as "WORKSHEET".
    EXPECT_EQ(items.find("XLS"), std::string::npos);
    EXPECT_EQ(items.find("WORKSHEET") != std::string::npos, *c.fourth != '\0');
    EXPECT_NE(shown.RowText(25).find(kLegend), std::string::npos);
  }
}

TEST(OutputSelect, EscInTheDestinationListLeavesEverythingAsItWas) {
  SelectionTest s("{Down}{Esc}");
  s.out = {"REPORT", "W", "", 15, 3, 3, 2, 66, 61, 0};
  // The dialogue closes the channel in Open, which Esc never reaches, so a report already open on
  // channel 15 must survive the selection.
  s.St().OpenText(15, std::string(kWorkDirectory) + "\\EARLIER.OUT", dos::TextMode::kOutput);
  s.St().Text(15).Print("kept");
  s.Select();
  EXPECT_EQ(s.out.choice, 0);
  EXPECT_EQ(s.out.destination, 3);
  EXPECT_EQ(s.out.pageLength, 66);
  EXPECT_EQ(s.out.usableLines, 61);
  EXPECT_TRUE(s.St().ChannelOpen(15));
  s.St().CloseChannel(15);
  EXPECT_EQ(ReadFile(s.WorkFile("EARLIER.OUT")), "kept");
}

TEST(OutputSelect, ScreenDiskAndWorksheetFilesInTheWorkDirectory) {
  struct Case {
    const char* name;
    const char* fourth;
    const char* keys;
    int destination;
    const char* file;
    int pageLength, usableLines;
  };
  // Usable lines are the page less 2 for the screen (23 - 2 = 21) and less 5 for files (62 - 5 =
  // 57). Esc or an empty name goes back to the destination list with the bar at the top, so those
  // keys repeat {Down*3}.
  const Case cases[] = {
      {"screen", "", "{Down}{Enter}", kScreen, "SCRN.TMP", 23, 21},
      {"disk", "", "{Down*2}{Enter}report1{Enter}", kDisk, "REPORT1.OUT", 62, 57},
      {"a name typed past its eight places", "", "{Down*2}{Enter}abcdefghij{Enter}", kDisk,
       "ABCDEFGH.OUT", 62, 57},
      {"worksheet", "WORKSHEET", "{Down*3}{Enter}BUDGET{Enter}", kWorksheet, "BUDGET.WKS", 62, 57},
      {"worksheet with its own extension, after an Esc at the name", "Worksheet,XLS",
       "{Down*3}{Enter}{Esc}{Down*3}{Enter}BUDGET{Enter}", kWorksheet, "BUDGET.XLS", 62, 57},
      {"an Enter without a name starts over", "WORKSHEET",
       "{Down*3}{Enter}{Enter}{Down*3}{Enter}BUDGET{Enter}", kWorksheet, "BUDGET.WKS", 62, 57},
      {"a fourth destination that is no worksheet", "LEDGER FILE", "{Down*3}{Enter}LEDGER{Enter}",
       kWorksheet, "LEDGER.OUT", 62, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionTest s(c.keys);
    s.out.fourthDestination = c.fourth;
    s.out.pitchLetter = "W";
    s.out.printerNumber = 2;  // from an earlier selection
    std::ofstream(s.WorkFile(c.file)) << "an earlier report that is replaced\n";
    s.Select();
    EXPECT_EQ(s.out.choice, c.destination);
    EXPECT_EQ(s.out.destination, c.destination);
    EXPECT_EQ(s.out.pitch, 2);
    EXPECT_EQ(s.out.pageLength, c.pageLength);
    EXPECT_EQ(s.out.usableLines, c.usableLines);
    EXPECT_EQ(s.out.printerNumber, 0);
    EXPECT_EQ(s.common.StatusText[0], std::string("UTVIEW ") + kWorkDirectory + "\\" + c.file);
    EXPECT_EQ(s.St().ReportChannel(), 15);
    // C4 hex is a CP437 line-drawing byte and must reach the file unconverted. The empty line
    // after it adds just CR LF.
    WriteReportLine(s.St(), "FIRST LINE \xC4\xC4");
    WriteReportLine(s.St());
    CloseReportChannel(s.St());
    EXPECT_EQ(ReadFile(s.WorkFile(c.file)), "FIRST LINE \xC4\xC4\r\n\r\n");
  }
}

TEST(OutputSelect, AnOutputFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* name;
    const char* keys;
    int printers;
    const char* file;
    bool fifo;  // else a directory
  };
  const Case cases[] = {
      {"the screen file a FIFO", "{Down}{Enter}", 2, "SCRN.TMP", true},
      {"the screen file a directory", "{Down}{Enter}", 2, "SCRN.TMP", false},
      {"the disk file a FIFO", "{Down*2}{Enter}REPORT1{Enter}", 2, "REPORT1.OUT", true},
      {"the printer's file a FIFO", "{Enter}", 1, "PRINTER.OUT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionTest s(c.keys, c.printers);
    const fs::path file = s.WorkFile(c.file);
    if (c.fifo) {
      // Opening a FIFO for writing normally waits until something opens it for reading, and
      // nothing here does.
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
      fs::create_directory(file);
    }
    // In a process of its own: an open that waited for a reader would wait for good.
    const int result = dos::testing::InChildWithin(5000, [&] {
      // The child reports by number: 1 for the expected error with the file named in its detail, 2
      // for another run-time error, 3 when the selection opened the file after all.
      try {
        s.Select();
      } catch (const rt::RunTimeError& error) {
        return error.Number() == dos::kPathFileAccessError &&
                       error.Detail().find(c.file) != std::string::npos
                   ? 1
                   : 2;
      }
      return 3;
    });
    EXPECT_EQ(result, 1);
  }
}

TEST(OutputSelect, AskedForAnotherChannelItOpensThat) {
  SelectionTest s("{Down}{Enter}");
  s.out.channel = 7;
  s.Select();
  EXPECT_EQ(s.St().ReportChannel(), 7);
  EXPECT_TRUE(s.St().ChannelOpen(7));
  EXPECT_FALSE(s.St().ChannelOpen(15));
}

TEST(OutputSelect, ANameThatIsNoPlainFileNameIsRefusedAndAskedAgain) {
  for (const char* name : {"A.B", "..", "A\\B", "C:X", "A/B", "A*", "A?", "A B", " AB"}) {
    SCOPED_TRACE(name);
    // A refused name is asked for again at the same prompt, so the second name follows without
    // going through the list. "good_1-2" is exactly 8 characters long and uses each kind of
    // character allowed.
    SelectionTest s(std::string("{Down*2}{Enter}") + name + "{Enter}good_1-2{Enter}");
    s.Select();
    EXPECT_EQ(s.out.destination, kDisk);
    EXPECT_EQ(s.common.StatusText[0], std::string("UTVIEW ") + kWorkDirectory + "\\GOOD_1-2.OUT");
    // One signal before the question, one for the name refused.
    EXPECT_EQ(s.T().Driver().BellCount(), 2);
    EXPECT_TRUE(s.Showed("Specify Disk Output File Name: "));
  }
}

TEST(OutputSelect, OnePrinterIsTakenWithoutAListAndGetsItsControlTexts) {
  SelectionTest s("{Enter}", 1);
  s.out.pitchLetter = "S";
  std::ofstream(s.WorkFile("PRINTER.OUT")) << "an earlier job\r\n";
  s.Select();
  EXPECT_FALSE(s.T().Showed("SELECT PRINTER"));
  EXPECT_EQ(s.T().Row(25).substr(0, 20), "INITIALIZING PRINTER");
  // With a single printer, choice stays the list position of PRINTER. It becomes the printer
  // number when PrinterCount is above 1, as the two-printer tests show.
  EXPECT_EQ(s.out.choice, 1);
  EXPECT_EQ(s.out.destination, kPrinter);
  EXPECT_EQ(s.out.printerNumber, 1);
  EXPECT_EQ(s.out.pitch, 3);
  EXPECT_EQ(s.out.pageLength, 66);
  EXPECT_EQ(s.out.usableLines, 61);
  WriteReportLine(s.St(), "LINE");
  CloseReportChannel(s.St());
  // A file port is appended to.
  EXPECT_EQ(ReadFile(s.WorkFile("PRINTER.OUT")), "an earlier job\r\n<INIT1><SPECIAL1>LINE\r\n");
}

TEST(OutputSelect, TwoPrintersAreListedInFrontOfTheDestinationList) {
  SelectionTest s("{Enter}{Enter}");
  s.Select();
  EXPECT_EQ(s.out.choice, 1);
  EXPECT_EQ(s.out.printerNumber, 1);
  // The printer list, centred, with the destination list drawn again at row 8, column 10.
  const console::Screen& shown = s.T().Driver().Shown();
  EXPECT_EQ(shown.CharAt(8, 10), 201);
  EXPECT_NE(shown.RowText(9).find("OUTPUT SELECTION (Narrow):"), std::string::npos);
  // Two items, a title and the borders are 6 rows, so the box starts at row 13 - 3 = 10, with its
  // title on row 11 and the names from row 13.
  EXPECT_NE(shown.RowText(11).find("   SELECT PRINTER   "), std::string::npos);
  EXPECT_NE(shown.RowText(13).find("REPORT FILE"), std::string::npos);
  EXPECT_NE(shown.RowText(14).find("OFFICE LASER"), std::string::npos);
  EXPECT_NE(shown.RowText(25).find(kLegend), std::string::npos);
}

TEST(OutputSelect, ANetworkPrinterThatIsReadyGetsTheJobWhenTheChannelCloses) {
  SelectionTest s("{Enter}{Down}{Enter}");
  s.out.title = "MONTHLY SALES";
  s.Select();
  EXPECT_EQ(s.out.choice, 2);
  EXPECT_EQ(s.out.printerNumber, 2);
  EXPECT_EQ(s.out.pageLength, 60);
  EXPECT_EQ(s.out.usableLines, 55);
  WriteReportLine(s.St(), "INVOICE");
  // The control texts and the line have been written, but the spooler must not be called before
  // the channel closes.
  EXPECT_EQ(s.SpoolLog(), "");
  CloseReportChannel(s.St());
  // The job is titled with the report's name.
  EXPECT_EQ(s.SpoolLog(), "-d office -t MONTHLY SALES " + s.WorkFile("SPOOL15.TMP").string() +
                              "\n<INIT2><NARROW2>INVOICE\r\n");
}

TEST(OutputSelect, ThePrinterListEscAndAPrinterNotListeningStartOver) {
  // The query is given the name from the port setting, "office", while the refusal on row 25 shows
  // the queue from the printer table. An answer of several lines is expected on one row: the tab
  // and line break before "Rejecting Jobs" come out as one blank.
  struct Case {
    const char* name;
    const char* keys;
    int printers;
    const char* query;
    const char* message;  // shown at row 25 before the start-over
    const char* said;     // what the spooler said, shown on the row above meanwhile
  };
  // Three blanks follow the queue: the two characters 0 that PickPrinter adds, shown as blanks,
  // and the one that begins " NOT LISTENING".
  const char* const kNotListening = "PRINTER \\\\OFFICE\\LASER   NOT LISTENING";
  // The Enter after the printer's is typed while the spooler is asked: it is dropped, and the
  // Esc typed on the list that comes back leaves.
  const Case cases[] = {
      {"Esc in the printer list", "{Enter}{Esc}{Esc}", 2, kAccepting, "", ""},
      {"a queue that rejects jobs", "{Enter}{Down}{Enter}{Enter}", 2,
       "echo \"$1 not accepting requests since Jan 1 -\"; printf '\\tRejecting Jobs\\n'",
       kNotListening, "office not accepting requests since Jan 1 - Rejecting Jobs"},
      {"a queue that is not there", "{Enter}{Down}{Enter}{Enter}", 2,
       "echo \"lpstat: Invalid destination name in list \\\"$1\\\".\" >&2; exit 1", kNotListening,
       "lpstat: Invalid destination name in list \"office\"."},
      {"a spooler that does not answer", "{Enter}{Down}{Enter}{Enter}", 2, "exec sleep 30",
       kNotListening, "lpstat did not answer within 1 second"},
      {"no query, and no spool command", "{Enter}{Down}{Enter}", 2, "", kNotListening,
       "nolp cannot be found"},
      {"no printer defined", "{Enter}", 0, kAccepting, "NO PRINTER DEFINED", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last {Esc} is supplied when the station waits with no keys left, so it reaches the list
    // that comes back and is not dropped with keys typed during the spooler query.
    SelectionTest s(c.keys, c.printers, c.query, "{Esc}");
    const auto start = std::chrono::steady_clock::now();
    s.Select();
    // The bound lies between the 1 second limit and the 30 seconds the silent query sleeps, so it
    // fails if the limit is not applied. That query uses exec, so the sleep is the started process
    // itself and not a child of it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(s.out.choice, 0);
    EXPECT_FALSE(s.St().ChannelOpen(15));
    if (*c.message != '\0') {
      EXPECT_TRUE(s.Showed(c.message)) << s.T().Dump();
    }
    if (*c.said != '\0') {
      EXPECT_TRUE(s.Showed(c.said)) << s.T().Dump();
    }
    // The destination list came back: its title was shown after the printer step.
    EXPECT_NE(s.T().Driver().Shown().RowText(11).find("OUTPUT SELECTION"), std::string::npos);
    // The spooler's words stand on row 24 during the pause and must be gone when the list is back.
    EXPECT_EQ(s.T().Driver().Shown().RowText(24), std::string(80, ' '));
  }
}

TEST(OutputSelect, APortThatWillNotOpenIsARunTimeError) {
  // The one printer has no queue, so no readiness test comes first and the error is raised by the
  // open itself.
  SelectionTest s("{Enter}", 1);
  s.common.PrinterTable[2][1] = "LPT3:";  // mapped to nothing
  try {
    s.Select();
    FAIL() << "no error";
  } catch (const rt::RunTimeError& error) {
    EXPECT_EQ(error.Number(), dos::kDeviceUnavailable);
  }
}

TEST(ReportChannel, AWriteThatDoesNotReachTheDeviceIsARunTimeError) {
  // A printer file that may not grow past 1 KiB: a file size limit, in a process of its own.
  TestStation base;
  rt::StationSettings settings = base.Station().Settings();
  settings.ports["LPT1"] = "file:PRINTER.PRN";
  TestStation t("", settings);
  const int result = dos::testing::InChildWithin(10000, [&] {
    // Without this, the signal sent for a write past the size limit would end the process;
    // ignored, the write fails with an error that the station can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    try {
      t.Station().OpenText(15, "LPT1:", dos::TextMode::kOutput);
      // The line is 4002 bytes with its CR LF, well past the limit of 1024. The failure may
      // surface at the write or at the close, so both stand inside the try.
      WriteReportLine(t.Station(), std::string(4000, 'L'));
      CloseReportChannel(t.Station());
    } catch (const rt::RunTimeError& failure) {
      error = failure.Number();
    }
    // The error must be the disk-full one, and the channel must not stay open after it.
    return error == dos::kDiskFull && !t.Station().ChannelOpen(15) ? 1 : 2;
  });
  EXPECT_EQ(result, 1);
}

// A program that calls the output selection through its frame.
class SelectingProgram : public frame::Program {
 public:
  SelectingProgram(rt::Station& station, OutputSelection& out)
      : Program(station, "SELECTING"), out_(out) {}
  // Stays false when the frame leaves the program from inside CallOutputSelection, because Main
  // then never reaches its second statement.
  bool selected = false;

 protected:
  void Main() override {
    CallOutputSelection([&] { OutputSelect(st_, common_, out_); });
    selected = true;
  }

 private:
  OutputSelection& out_;
};

TEST(CallOutputSelection, AnOutputThatWillNotOpenIsShownEnterSelectsAgainEscLeaves) {
  struct Case {
    const char* keys;
    bool selected;
  };
  // The printer's port is mapped to nothing: choosing it fails; after Enter the screen is
  // chosen instead.
  for (const Case& c : {Case{"{Enter}{Enter}{Down}{Enter}", true}, Case{"{Enter}{Esc}", false}}) {
    SCOPED_TRACE(c.keys);
    SelectionTest s(c.keys, 1);
    s.common.PrinterTable[2][1] = "LPT3:";
    // The program works on its own common_ and not on the fixture's copy, so the changed values
    // are put into the station's block before it is built.
    s.St().Block<frame::SessionCommon>() = s.common;
    SelectingProgram program(s.St(), s.out);
    std::string next;
    try {
      program.Run();
    } catch (const rt::TransferControl& transfer) {
      next = transfer.program;
    }
    EXPECT_TRUE(s.T().Showed("RUN-TIME ERROR"));
    EXPECT_EQ(program.selected, c.selected);
    // Open stores the destination after the channel has opened, so a failed open followed by Esc
    // leaves it at 0, although choice was already set.
    EXPECT_EQ(s.out.destination, c.selected ? kScreen : 0);
    EXPECT_EQ(next, "SOMENU");
  }
}

TEST(StatusLine, BlanksRow25AndWritesTheText) {
  TestStation t;
  // Fills the whole row first, so that a cell StatusLine failed to blank would show an x.
  t.Station().PrintAtRowCol(25, 1, std::string(80, 'x'));
  StatusLine(t.Station(), "INITIALIZING PRINTER");
  EXPECT_EQ(t.Row(25), "INITIALIZING PRINTER" + std::string(60, ' '));
  // Column 1 lies in the text and has the colours of the second selection. Column 30 is past its
  // 20 characters and keeps those of the blanked row.
  EXPECT_EQ(t.Station().Screen().AttributeAt(25, 1), console::MakeAttribute(1, 7));
  EXPECT_EQ(t.Station().Screen().AttributeAt(25, 30), console::MakeAttribute(7, 1));
  StatusLine(t.Station(), "");
  EXPECT_EQ(t.Row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace so::reportout
