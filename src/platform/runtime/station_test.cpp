/*
 * Drives a Station from a scripted keyboard and checks what comes out of it: screen rows, answers
 * and keys, bells, host files and run-time errors. The tests build a fresh TestStation for each
 * case, so no state passes from one to the next. Settings go in when a station is built, so a test
 * that needs others copies them from a first station, changes the copy and builds a second one
 * with it. The printer tests write small shell scripts that act as the spooler and its query, and
 * read back what the scripts logged. Calls that could block for good run in a child process with a
 * time limit.
 */
#include "platform/runtime/station.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/dos/test_support.h"
#include "station_fixture.h"

namespace so::rt {
namespace {

using testing::TestStation;

// Reads in binary so that line ends are compared exactly as they were written. A file that cannot
// be opened gives an empty string, the same as an empty file, so a missing log shows up as a
// failed comparison and not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StationMessageWindow, ShortTextEndsAtColumn49SoAValueCanFollow) {
  TestStation t;
  MessageWindowRequest request;
  request.text = "Purging Order: ";
  request.title = "PURGE";
  t.Station().MessageWindow(request);
  // The text has 15 characters and ends at column 49, so it starts at column 35, which is offset
  // 34 in the row string.
  EXPECT_EQ(t.Row(13).substr(34, 15), "Purging Order: ");
  EXPECT_NE(t.Row(11).find(" PURGE "), std::string::npos);
}

TEST(StationMessageWindow, InputTakesTheDefaultOrWhatIsTypedAndEscCancels) {
  struct Case {
    const char* keys;
    const char* answer;
    int key;
  };
  // The default answers when Enter comes first, and a typed "n" replaces it and becomes a capital.
  // The last two cases both give an empty answer, so a caller that must tell a cancel from an
  // emptied field has to look at the key.
  const Case cases[] = {
      {"{Enter}", "Y", console::kKeyEnter},
      {"n{Enter}", "N", console::kKeyEnter},
      {"{Esc}", "", console::kKeyEsc},
      {"{Del}{Enter}", "", console::kKeyEnter},
  };
  for (const Case& c : cases) {
    TestStation t(c.keys);
    MessageWindowRequest request;
    // A row other than 0 asks for plain text at that place instead of the framed window.
    request.row = 25;
    request.column = 1;
    request.text = "Abort Print? (Y/N) ";
    request.inputLength = 1;
    request.defaultAnswer = "Y";
    request.uppercase = true;
    MessageWindowAnswer answer = t.Station().MessageWindow(request);
    EXPECT_EQ(answer.answer, c.answer) << c.keys;
    EXPECT_EQ(answer.key, c.key) << c.keys;
  }
}

TEST(StationMessageWindow, AFieldTypedFullRefusesTheKeysPastItsEnd) {
  struct Case {
    int length;
    const char* initial;
    const char* keys;
    const char* answer;
    int bells;
  };
  // In the second case the two refused letters leave ABCDEFGH, Backspace takes the H away and X
  // fills its place. In the third, End puts the cursor behind a field that is already full, so the
  // 7 is refused with one bell; in the fourth the field has room left, so the 3 is added after
  // "12". In the field of one place N replaces the default Y and the second Y replaces N, with no
  // bell.
  const Case cases[] = {
      // The ninth and tenth letters of a name of eight places are refused, not typed over
      // the eighth.
      {8, "", "ABCDEFGHIJ{Enter}", "ABCDEFGH", 2},
      {8, "", "ABCDEFGHIJ{Backspace}X{Enter}", "ABCDEFGX", 2},
      {5, "01001", "{End}7{Enter}", "01001", 1},
      {5, "", "12{End}3{Enter}", "123", 0},
      // A field of one place takes each key as the answer.
      {1, "Y", "NY{Enter}", "Y", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestStation t(c.keys);
    MessageWindowRequest request;
    request.row = 25;
    request.column = 1;
    request.text = "Specify Disk Output File Name: ";
    request.inputLength = c.length;
    request.defaultAnswer = c.initial;
    request.uppercase = true;
    EXPECT_EQ(t.Station().MessageWindow(request).answer, c.answer);
    // One bell for each refused key: a key that was dropped silently, or that rang and still
    // changed the field, would fail one of the two checks.
    EXPECT_EQ(t.Driver().BellCount(), c.bells);
  }
}

TEST(StationMessageWindow, ClearingBringsBackWhatTheWindowCovered) {
  TestStation t;
  Station& s = t.Station();
  s.PrintAtRowCol(13, 1, std::string(80, 'x'));
  s.PrintAtRowCol(20, 1, "stays");
  MessageWindowRequest request;
  request.text = "Processing Customer: ";
  s.MessageWindow(request);
  // Makes sure that the window really covered row 13; otherwise the check after clearing would
  // pass with nothing restored.
  ASSERT_NE(t.Row(13), std::string(80, 'x'));
  // Row 20 lies outside the window and changes while the window is up. Putting the whole screen
  // back would return "stays" here, so clearing must restore no more than the window's own cells.
  s.PrintAtRowCol(20, 1, "later");
  s.ClearMessageWindow();
  EXPECT_EQ(t.Row(13), std::string(80, 'x'));
  EXPECT_EQ(t.Row(20).substr(0, 5), "later");
}

TEST(StationErrorReport, TheWholeDetailShowsInRowsAsWideAsTheWindow) {
  struct Case {
    const char* what;
    std::string detail;
    std::vector<std::string> rows;  // as the window shows them, one under the other
  };
  // The window is at most 78 columns wide: rows of 72 characters between its borders.
  const std::string path = "C:\\KESTROVA\\" + std::string(90, 'X');  // 102, no blank
  // The long word has no blank to break at, so it is cut at the full width: 102 characters give a
  // row of 72 and a row of 30. A line end in the detail starts a new row however short the row
  // before it is.
  const Case cases[] = {
      {"short", "C:\\KESTROVA\\STN001\\INV.OUT", {"C:\\KESTROVA\\STN001\\INV.OUT"}},
      // 105 characters; the 73rd is a blank: the first row holds 72, the rest goes below.
      {"words",
       "LPT2: the spool command lp ended with status 1 and said: lp: Error - The printer or "
       "class does not exist.",
       {"LPT2: the spool command lp ended with status 1 and said: lp: Error - The",
        "printer or class does not exist."}},
      {"one long word", path, {path.substr(0, 72), path.substr(72)}},
      {"two lines",
       "C:\\KESTROVA\\STN001\\INV.OUT\nORDER 00604 NOT INVOICED",
       {"C:\\KESTROVA\\STN001\\INV.OUT", "ORDER 00604 NOT INVOICED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestStation t;
    std::vector<std::string> shown;
    // The key source is asked while the error window waits for its key, which is the moment the
    // window is on the screen. It copies the 25 rows and then answers Esc, so that the report can
    // return.
    t.Driver().SetKeySource([&](const console::HeadlessDriver& driver) {
      for (int row = 1; row <= 25; ++row) shown.push_back(driver.Line(row));
      return std::optional<std::string>("{Esc}");
    });
    EXPECT_EQ(t.Station().RunTimeErrorReport(57, c.detail, "PRINT & POST INVOICES"),
              console::kKeyEsc);
    // The detail's first row is found; the others follow it in the rows below, at its column.
    ASSERT_EQ(shown.size(), 25u);
    // The increment still runs after the row is found, so `row` leaves this loop pointing at the
    // line below the detail's first row, where the next loop starts.
    std::size_t row = 0, column = std::string::npos;
    for (; row < shown.size() && column == std::string::npos; ++row) {
      column = shown[row].find(c.rows[0]);
    }
    ASSERT_NE(column, std::string::npos) << c.rows[0];
    for (std::size_t n = 1; n < c.rows.size(); ++n, ++row) {
      ASSERT_LT(row, shown.size());
      // One character more than the expected row is compared: the blank after it shows that the
      // row ends there and that no further text was left on it.
      EXPECT_EQ(shown[row].substr(column, c.rows[n].size() + 1), c.rows[n] + " ") << n;
    }
  }
}

TEST(StationKeys, AltLettersAreAltCombinationsOtherKeysAreNot) {
  TestStation t("{Alt+A}{Alt+2}{F1}a{Enter}");
  Station& s = t.Station();
  // Alt+2 is typed with Alt and still comes back with the flag off, so a program has to know it by
  // its code; of the keys here just the Alt letter sets the flag.
  const std::pair<int, bool> expected[] = {{console::kKeyAltA, true},
                                           {console::kKeyAlt2, false},
                                           {console::kKeyF1, false},
                                           {'a', false},
                                           {console::kKeyEnter, false}};
  for (auto [code, alt] : expected) {
    KeyRead key = s.GetKey();
    EXPECT_EQ(key.code, code);
    EXPECT_EQ(key.alt, alt) << code;
  }
}

TEST(StationKeys, TabShowsTheHelpFileAndTheNextKeyComesThrough) {
  // One GetKey call uses up the whole script: Tab opens the help file, Down and Esc are spent
  // inside it, and X is the first key handed to the caller. The text in row 5 must be back by
  // then.
  TestStation t("{Tab}{Down}{Esc}X");
  Station& s = t.Station();
  std::ofstream(t.Host("C:\\KESTROVA\\HELP\\SOHELP")) << "first help line\nsecond\n";
  s.SetHotKeyFile(1, "C:\\KESTROVA\\HELP\\SOHELP");
  s.PrintAtRowCol(5, 1, "under");
  EXPECT_EQ(s.GetKey().code, 'X');
  EXPECT_EQ(t.Row(5).substr(0, 5), "under");
  EXPECT_NE(t.Driver().PresentCount(), 0);
}

TEST(StationKeys, PollsBetweenRecordReadsOutlastTheScriptButIdlePollsDoNot) {
  TestStation t;
  Station& s = t.Station();
  std::string none;
  // Twice the idle limit, so the loop gets through only if the record request before each poll
  // counts as work and starts the driver's idle count again.
  for (int i = 0; i < 2 * console::HeadlessDriver::kIdleLimit; ++i) {
    std::string key(30, ' ');
    s.BtrieveRequest(recman::kGetNext, key, 0, none, 1);  // a report's read (of no file here)
    ASSERT_FALSE(s.KeyPressed());
  }
  EXPECT_THROW(
      {
        for (;;) s.KeyPressed();
      },
      console::ScriptExhausted);
}

TEST(StationKeys, AHelpFileThatCannotBeShownSaysWhyAndNothingWaits) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* message;
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "File not found: SOHELP"},
      {"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       "File or directory cannot be accessed: SOHELP"},
      {"FIFO", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); },
       "File or directory cannot be accessed: SOHELP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStation t("{Tab}{Esc}X");
    Station& s = t.Station();
    c.make(t.Host("C:\\KESTROVA\\HELP\\SOHELP"));
    s.SetHotKeyFile(1, "C:\\KESTROVA\\HELP\\SOHELP");
    // The keys in a process of their own: a help file that blocks the station must not block
    // the test.
    EXPECT_EQ(dos::testing::InChildWithin(
                  5000, [&] { return s.GetKey().code != 'X' ? 2
                                     : t.Showed(c.message)  ? 1
                                                            : 3; }),
              1);
  }
}

TEST(StationKeys, WaitKeyGivesExtendedKeysAsCharacterZeroAndScanCode) {
  TestStation t("{Up}q");
  // Up is character 0 followed by scan code 72, which is the letter H. The length 2 is needed
  // because a string made from the literal alone would stop at the leading zero and be empty.
  EXPECT_EQ(t.Station().WaitKey(), std::string("\0H", 2));
  EXPECT_EQ(t.Station().WaitKey(), "q");
}

TEST(StationDirectories, DriveForKeyReadsTheDriveTable) {
  StationSettings settings;
  TestStation base;
  settings = base.Station().Settings();
  // UT: C C, AR: D E, SO: F G
  settings.driveTable = "CCDEFG";
  // The letters used in the table are all mapped to the directory of C, so that each of them names
  // a drive the station knows.
  settings.drives['D'] = settings.drives['C'];
  settings.drives['E'] = settings.drives['C'];
  settings.drives['F'] = settings.drives['C'];
  settings.drives['G'] = settings.drives['C'];
  TestStation t("", settings);
  struct Case {
    const char* key;
    char drive;
  };
  // The table holds two letters for each application, the first for the plain key and the second
  // for the key with "W": AR is the second pair "DE", so "AR" gives D and "ARW" gives E. Small
  // letters work too, and the unknown "ZZ" gives C. "LOW" is a key of its own and not an
  // application "LO" with a "W".
  const Case cases[] = {{"AR", 'D'},  {"ARW", 'E'}, {"ar", 'D'}, {"SO", 'F'},
                        {"SOW", 'G'}, {"UT", 'C'},  {"ZZ", 'C'}, {"LOW", 'C'}};
  for (const Case& c : cases) EXPECT_EQ(t.Station().GetDriveForKey(c.key), c.drive) << c.key;
  EXPECT_EQ(t.Station().GetHomeDirectory(), "C:\\KESTROVA");
}

TEST(StationRecordManager, PathsAreDosPathsAndTheDirectoryIsKeptWithoutItsDrive) {
  TestStation t;
  Station& s = t.Station();
  recman::FileDefinition definition;
  definition.recordLength = 10;
  definition.keys.push_back({{{1, 4, recman::SegmentType::kText}}, false, false});
  std::string data = recman::EncodeStat(definition, 0);
  std::string key = "C:\\KESTROVA\\CO1\\TESTFILE";
  key.push_back('\0');
  ASSERT_EQ(s.BtrieveRequest(recman::kCreate, key, 0, data, 1), 0);

  std::string dir = "C:\\KESTROVA\\CO1";
  dir.push_back('\0');
  std::string none;
  ASSERT_EQ(s.BtrieveRequest(recman::kSetDirectory, dir, 0, none, 1), 0);
  // The buffer starts as 65 blanks. The directory takes 13 characters and the ending zero one
  // more, so the fifteenth character compared below is a blank that the request left alone.
  std::string got(65, ' ');
  ASSERT_EQ(s.BtrieveRequest(recman::kGetDirectory, got, 0, none, 1), 0);
  EXPECT_EQ(got.substr(0, 15), std::string("\\KESTROVA\\CO1\0 ", 15));

  // A name in small letters and without a directory must lead to the TESTFILE created above,
  // through the directory set just before.
  std::string relative = "testfile";
  relative.push_back('\0');
  std::string owner;
  EXPECT_EQ(s.BtrieveRequest(recman::kOpen, relative, 0, owner, 2), 0);
  std::string record = "ABCDrest  ";
  std::string k(30, ' ');
  EXPECT_EQ(s.BtrieveRequest(recman::kInsert, k, 0, record, 2), 0);
  EXPECT_TRUE(s.FilePresent("C:\\KESTROVA\\CO1\\TESTFILE"));

  std::string missing = "C:\\KESTROVA\\NOWHERE";
  missing.push_back('\0');
  EXPECT_EQ(s.BtrieveRequest(recman::kSetDirectory, missing, 0, none, 1), recman::kDirectoryError);
  // This path climbs above the root of the drive and has no host path. The caller gets the
  // ordinary status for a file not found, not an exception.
  std::string escape = "C:\\..\\..\\X";
  escape.push_back('\0');
  EXPECT_EQ(s.BtrieveRequest(recman::kOpen, escape, 0, owner, 3), recman::kFileNotFound);
}

TEST(StationRecordManager, AWatcherSeesEachRequestAsItGoesToTheEngine) {
  TestStation t;
  Station& s = t.Station();
  std::vector<std::string> seen;
  s.WatchRequests([&](int slot, int operation, const std::string& key, int, const std::string&) {
    // Cuts the key at its ending zero. A key without one, such as "ABCD", stays whole, because
    // find then gives npos and substr takes everything.
    seen.push_back(std::to_string(slot) + ":" + std::to_string(operation) + ":" +
                   key.substr(0, key.find('\0')));
  });
  recman::FileDefinition definition;
  definition.recordLength = 10;
  definition.keys.push_back({{{1, 4, recman::SegmentType::kText}}, false, false});
  std::string data = recman::EncodeStat(definition, 0);
  std::string key = "C:\\KESTROVA\\CO1\\TESTFILE";
  key.push_back('\0');
  ASSERT_EQ(s.BtrieveRequest(recman::kCreate, key, 0, data, 1), 0);
  std::string none;
  std::string dir = "C:\\KESTROVA\\CO1";
  dir.push_back('\0');
  ASSERT_EQ(s.BtrieveRequest(recman::kSetDirectory, dir, 0, none, 1), 0);  // the station's own
  std::string record(10, ' ');
  std::string k = "ABCD";
  // The status is not checked: the watcher is called before the request runs, so the request is
  // seen whatever comes of it.
  s.BtrieveRequest(recman::kGetEqual, k, 0, record, 1);
  s.WatchRequests({});
  s.BtrieveRequest(recman::kGetEqual, k, 0, record, 1);
  // Four requests were made and two are seen. Set Directory is answered by the station and never
  // reaches the engine, and the last Get Equal runs after the watcher was taken away.
  ASSERT_EQ(seen.size(), 2u);
  // Operation 14 is Create, with its DOS path already turned into the host path; operation 5 is
  // Get Equal, with the key as the caller gave it.
  EXPECT_EQ(seen[0], "1:14:" + t.Host("C:\\KESTROVA\\CO1\\TESTFILE").string());
  EXPECT_EQ(seen[1], "1:5:ABCD");
}

TEST(StationSortMerge, NamesAreDosPathsAndAPlainNameIsInTheRecordManagersDirectory) {
  TestStation t;
  Station& s = t.Station();
  recman::FileDefinition definition;
  definition.recordLength = 6;
  definition.keys.push_back({{{1, 2, recman::SegmentType::kText}}, false, false});
  std::string data = recman::EncodeStat(definition, 0);
  std::string key = "C:\\KESTROVA\\CO1\\CODES";
  key.push_back('\0');
  ASSERT_EQ(s.BtrieveRequest(recman::kCreate, key, 0, data, 1), 0);
  ASSERT_EQ(s.BtrieveRequest(recman::kOpen, key, 0, data, 1), 0);
  // Inserted with the higher key first, so that the order AA, ZZ at the end differs from the order
  // of insertion.
  for (std::string record : {"ZZlast", "AAfirs"}) {
    std::string k(30, ' ');
    ASSERT_EQ(s.BtrieveRequest(recman::kInsert, k, 0, record, 1), 0);
  }
  // Moves the record manager away from CO1, so the plain names below must land in STN001 while the
  // input is still found by its full path.
  std::string dir = "C:\\KESTROVA\\STN001";
  dir.push_back('\0');
  std::string none;
  ASSERT_EQ(s.BtrieveRequest(recman::kSetDirectory, dir, 0, none, 1), 0);

  // Writes a record of 6 bytes for each input record: its 4-byte address, then the 2 characters
  // from position 1. The second run sorts these records on bytes 5 and 6, the copied key.
  sortmerge::Result extracted =
      s.SortMerge("c:\\kestrova\\co1\\codes ", "IDX.TMP ", "F(BT) OUTR(RBA,1,2)");
  ASSERT_EQ(extracted.status, sortmerge::kSuccess);
  EXPECT_EQ(extracted.count, 2);
  sortmerge::Result sorted = s.SortMerge("IDX.TMP ", "TIM.TMP", "S(5,2,C,A) F(FIX,6)");
  ASSERT_EQ(sorted.status, sortmerge::kSuccess);
  std::string index = ReadFile(t.Host("C:\\KESTROVA\\STN001\\TIM.TMP"));
  // Two records of 6 bytes. The keys stand behind the 4-byte addresses, at offsets 4 and 10.
  ASSERT_EQ(index.size(), 12u);
  EXPECT_EQ(index.substr(4, 2), "AA");
  EXPECT_EQ(index.substr(10, 2), "ZZ");
  EXPECT_EQ(s.SortMerge("C:\\..\\..\\X", "OUT.TMP", "S(1,1,C,A) F(FIX,1)").status,
            sortmerge::kInputMissing);
}

TEST(StationPrinters, AFilePortAppendsToItsFileInTheWorkDirectory) {
  StationSettings settings;
  TestStation base;
  settings = base.Station().Settings();
  settings.ports["LPT1"] = "file:PRINTER.PRN";
  TestStation t("", settings);
  Station& s = t.Station();
  EXPECT_EQ(s.PrinterReady("LPT1:"), 0);
  for (const char* line : {"first job", "second job"}) {
    // The port is opened for output each time, and yet the second job must not replace the first,
    // since the file stands for the paper of one printer.
    s.OpenText(15, "LPT1:", dos::TextMode::kOutput);
    s.Text(15).PrintLine(line);
    s.CloseChannel(15);
  }
  EXPECT_EQ(ReadFile(t.Host("C:\\KESTROVA\\STN001\\PRINTER.PRN")), "first job\nsecond job\n");
}

TEST(StationPrinters, ASpoolPortHandsTheJobToTheSpoolCommandQuoted) {
  StationSettings settings;
  TestStation base;
  settings = base.Station().Settings();
  // The blank and the semicolon must reach the spool command inside one argument. Put into a shell
  // line without quotes, the name would end at "office" and the rest would run as a command that
  // makes a file "hacked".
  settings.ports["LPT2"] = "spool:office; touch hacked";
  std::filesystem::path spool = base.Root() / "spool.sh";
  std::filesystem::path log = base.Root() / "spool.log";
  // Logs the first two arguments with a bar between them and then the contents of the third, so
  // the log shows both where the queue name ends and what was printed.
  std::ofstream(spool) << "#!/bin/sh\necho \"$1|$2\" > " << log.string() << "\ncat \"$3\" >> "
                       << log.string() << "\n";
  std::filesystem::permissions(spool, std::filesystem::perms::owner_all);
  settings.spoolCommand = spool.string();
  // Without a query a queue is ready when the spool command is there.
  settings.spoolQuery.clear();
  TestStation t("", settings);
  Station& s = t.Station();
  EXPECT_EQ(s.PrinterReady("LPT2:"), 0);
  s.OpenText(15, "LPT2:", dos::TextMode::kOutput);
  s.Text(15).PrintLine("invoice 1");
  s.CloseChannel(15);
  EXPECT_EQ(ReadFile(log), "-d|office; touch hacked\ninvoice 1\n");
  EXPECT_FALSE(std::filesystem::exists(t.Host("C:\\KESTROVA\\STN001") / "hacked"));
}

// A station whose LPT2 is the queue "office; touch hacked" of a spooler `lp` made of the
// shell commands given ("$@" its arguments, the job's file the last of them), with a time
// limit of 1 second; the jobs it logs are in Log().
class SpoolerStation {
 public:
  explicit SpoolerStation(const std::string& spooler, const std::string& query = "") {
    StationSettings settings = base_.Station().Settings();
    settings.ports["LPT2"] = "spool:office; touch hacked";
    const std::filesystem::path lp = base_.Root() / "lp";
    log_ = base_.Root() / "lp.log";
    // The empty loop runs over the script's arguments and leaves `job` set to the last one, the
    // job's file, whether or not a title was passed before it.
    std::ofstream(lp) << "#!/bin/sh\nlog=" << log_.string() << "\nfor job; do :; done\n"
                      << spooler << "\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    settings.spoolCommand = lp.string();
    const std::filesystem::path lpstat = base_.Root() / "lpstat";
    std::ofstream(lpstat) << "#!/bin/sh\n" << query << "\n";
    std::filesystem::permissions(lpstat, std::filesystem::perms::owner_all);
    settings.spoolQuery = lpstat.string();
    settings.spoolTimeout = 1;
    // Built last, because the settings are handed over here and must already name both scripts.
    t_ = std::make_unique<TestStation>("", settings);
  }
  Station& St() { return t_->Station(); }
  TestStation& T() { return *t_; }
  std::string Log() const { return ReadFile(log_); }
  // The 15 in the name matches the channel, so the tests that look at this file print on channel
  // 15.
  std::filesystem::path SpoolFile() { return t_->Host("C:\\KESTROVA\\STN001\\SPOOL15.TMP"); }

 private:
  // Declared before `t_` and so destroyed after it: the directory with the scripts belongs to this
  // station and must last as long as the other one may call them.
  TestStation base_;
  std::filesystem::path log_;
  std::unique_ptr<TestStation> t_;
};

TEST(StationPrinters, AJobGoesWithItsTitleAndAJobHandedOverEarlyGoesOnItsOwn) {
  // The path of the job's file is replaced by FILE in the log, so that the expected text does not
  // depend on where the test's directory lies.
  SpoolerStation s("echo \"$@\" | sed \"s|$job|FILE|\" >> $log; cat \"$job\" >> $log");
  s.St().OpenText(15, "LPT2:", dos::TextMode::kOutput);
  EXPECT_TRUE(s.St().PrintJobSpooled(15));
  s.St().SetPrintJobTitle(15, "PRINT & POST INVOICES");
  s.St().Text(15).PrintLine("ALIGNMENT");
  s.St().HandOverPrintJob(15);
  EXPECT_EQ(s.Log(), "-d office; touch hacked -t PRINT & POST INVOICES FILE\nALIGNMENT\n");
  s.St().Text(15).PrintLine("INVOICE 01001");
  s.St().CloseChannel(15);
  // The second job carries the same title, so the title stays with the channel after a hand-over.
  // ALIGNMENT appears once, which shows that the channel went on with an empty job.
  EXPECT_EQ(s.Log(),
            "-d office; touch hacked -t PRINT & POST INVOICES FILE\nALIGNMENT\n"
            "-d office; touch hacked -t PRINT & POST INVOICES FILE\nINVOICE 01001\n");
  EXPECT_FALSE(std::filesystem::exists(s.SpoolFile()));
}

TEST(StationPrinters, ASpoolerThatFailsIsARunTimeErrorWithItsWordsAndTheKeysTypedGo) {
  struct Case {
    const char* name;
    const char* spooler;
    const char* detail;  // at the end of the error's detail
  };
  // The `exec` turns the script's own process into the sleep, so ending the spooler at the time
  // limit leaves no sleeping child behind.
  const Case cases[] = {
      {"a queue that rejects jobs",
       "echo 'lp: Destination \"office\" is not accepting jobs.' >&2; exit 1",
       "(lp ended with status 1: lp: Destination \"office\" is not accepting jobs.)"},
      {"a spooler that does not answer", "exec sleep 30", "(lp did not answer within 1 second)"},
      {"a spooler that says nothing", "exit 4", "(lp ended with status 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolerStation s(c.spooler);
    s.St().OpenText(15, "LPT2:", dos::TextMode::kOutput);
    s.St().Text(15).PrintLine("INVOICE 01001");
    // Keys typed while the station waits for the spooler.
    s.T().Driver().QueueKeys("{Enter}");
    const auto start = std::chrono::steady_clock::now();
    try {
      s.St().CloseChannel(15);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number(), dos::kDeviceIoError);
      const std::string detail = error.Detail();
      // Compares the end of the detail. The minimum keeps the start from going below zero when the
      // detail is shorter than the text expected.
      EXPECT_EQ(detail.substr(detail.size() - std::min(detail.size(), strlen(c.detail))), c.detail);
    }
    // Well under the 30 seconds of the sleeping spooler, so the wait was really cut short, with
    // room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(s.T().Driver().PendingKeys(), 0u);
    // The job stays for the next try.
    EXPECT_EQ(ReadFile(s.SpoolFile()), "INVOICE 01001\n");
  }
}

TEST(StationPrinters, TheSpoolCommandAndTheQueryReadNothingFromTheTerminal) {
  // A spooler and a query that read their input, on a station whose terminal gives nothing
  // and never ends (a pipe no one writes to), in a process of their own; the time limit is
  // far off, so only an input that ends lets them go on.
  SpoolerStation s("cat >/dev/null; cat \"$job\" >> $log",
                   "cat >/dev/null; echo \"$1 accepting requests\"");
  int keepOpen[2];
  ASSERT_EQ(pipe(keepOpen), 0);
  // The result names the step that failed: 2 the printer was not ready, 3 closing the channel
  // raised an error, 4 the log does not hold the job.
  const int result = dos::testing::InChildWithin(20000, [&] {
    dup2(keepOpen[0], 0);
    if (s.St().PrinterReady("LPT2:") != 0) return 2;
    s.St().OpenText(15, "LPT2:", dos::TextMode::kOutput);
    s.St().Text(15).PrintLine("JOB");
    try {
      s.St().CloseChannel(15);
    } catch (const RunTimeError&) {
      return 3;
    }
    return s.Log() == "JOB\n" ? 1 : 4;
  });
  // The pipe is closed after the child is done. While the writing end is open a read from the pipe
  // waits and gets no end of input, which is what makes it act like a silent terminal.
  close(keepOpen[0]);
  close(keepOpen[1]);
  EXPECT_EQ(result, 1);
}

TEST(StationPrinters, TheQueryIsAskedAboutTheQueueInTheCLocale) {
  struct Case {
    const char* name;
    const char* query;
    int ready;
  };
  // Held jobs do not make a queue unready. The refusing queue's answer also contains the words
  // "accepting requests", so looking for those words alone would take it for ready. The C locale
  // keeps the wording the station looks for from being translated.
  const Case cases[] = {
      {"accepting", "[ \"$1\" = 'office; touch hacked' ] && [ \"$LC_ALL\" = C ] && echo accepting",
       0},
      {"held jobs, still accepting", "echo \"$1 accepting requests\"; echo 'disabled since'", 0},
      {"not accepting", "echo \"$1 not accepting requests since Jan 1 -\"", 1},
      {"failed", "exit 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolerStation s("true", c.query);
    std::string why;
    EXPECT_EQ(s.St().PrinterReady("LPT2:", &why), c.ready) << why;
    // The reason is filled in exactly when the printer is not ready, so a caller can show it
    // without a test of its own.
    EXPECT_EQ(why.empty(), c.ready == 0) << why;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "hacked"));
}

TEST(StationPrinters, AnUnmappedPortIsDeviceUnavailable) {
  TestStation t;
  EXPECT_NE(t.Station().PrinterReady("LPT3:"), 0);
  // The same port fails in two ways: the readiness call returns a number, while opening the
  // channel raises a run-time error that the program's error trap can show.
  try {
    t.Station().OpenText(15, "LPT3:", dos::TextMode::kOutput);
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), dos::kDeviceUnavailable);
  }
}

TEST(StationCommands, OutsideProgramsRunInsideOtherCommandsGoToTheShell) {
  TestStation t;
  Station& s = t.Station();
  std::vector<std::string> seen;
  s.RegisterOutsideProgram("UTTEST", [&](Station&, const std::vector<std::string>& args) {
    seen = args;
    return 7;
  });
  // The program was registered in capitals and is found by small letters. The two blanks before
  // "two" must not make an empty argument between the others.
  EXPECT_EQ(s.RunAndReturn("uttest C:\\X.TMP  two"), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\X.TMP", "two"}));
  // A program inside the station keeps using its screen, so the terminal is not given back. The
  // shell command below does give it back, once, and the driver must have it again when the call
  // returns.
  EXPECT_EQ(t.Driver().SuspendCount(), 0);
  EXPECT_EQ(s.RunAndReturn("exit 4"), 4);
  EXPECT_EQ(t.Driver().SuspendCount(), 1);
  EXPECT_FALSE(t.Driver().Suspended());
}

}  // namespace
}  // namespace so::rt
