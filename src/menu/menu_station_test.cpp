// The menu on a whole headless station over a small fixture sign-on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "frame/codec.h"
#include "frame/common.h"
#include "menu/comm_area.h"
#include "menu_fixture.h"
#include "platform/console/headless_driver.h"
#include "platform/console/keys.h"
#include "platform/dos/test_support.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/sysmgr/system_manager.h"

namespace so::menu {
namespace {

namespace fs = std::filesystem;
namespace su = rt::startup;
using testing::MenuFixture;

// What a test program saw when the menu transferred control to it.
struct Seen {
  // Stays 0 when the program was never reached, so tests check it before they trust the other
  // values.
  int runs = 0;
  // A copy rather than a reference: what the menu does to the station's block after the program
  // has ended does not show here. With several runs, the last one counts.
  frame::SessionCommon common;
  int functionCode = 0, menu = 0, item = 0;
};

// Registers SOTESTBK: keeps what it saw, then transfers control back to the menu.
void AddBackProgram(MenuFixture& f, Seen& seen, std::function<void(rt::Station&)> work = {}) {
  // The program keeps a reference to seen, so the Seen object must outlive the session. The extra
  // work is copied into the lambda.
  f.programs.Add("SOTESTBK", [&seen, work](rt::Station& s) {
    ++seen.runs;
    seen.common = s.Block<frame::SessionCommon>();
    seen.functionCode = s.Startup().Byte(su::kFunctionCode);
    seen.menu = s.Startup().Byte(su::kCurrentMenu);
    seen.item = s.Startup().Byte(su::kCurrentItem);
    // Runs after the values were copied, so a change made by work is first visible in seen on the
    // next run.
    if (work) work(s);
    throw rt::TransferControl{"SOMENU"};
  });
}

// Runs the session until the key script runs out; the last screen is what the user saw.
void RunUntilKeysEnd(so::testing::TestStation& t, MenuFixture& f) {
  // ScriptExhausted is the expected end here: the menu asks for a key when the script has none
  // left. Tests whose keys leave the system manager as well call RunSession directly and would
  // fail on this exception.
  try {
    sysmgr::RunSession(t.Station(), f.programs, "SOMENU");
  } catch (const console::ScriptExhausted&) {
  }
}

std::string Cell(rt::Station& s, int position, int length) {
  std::string text = s.CommAreaRead(position, length);
  // The cell's text ends at a carriage return. If there is none, find gives npos and the whole
  // length is returned.
  return text.substr(0, text.find('\r'));
}

// The row of the screen whose text holds `text`, 0 when none.
int RowOf(so::testing::TestStation& t, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (t.Driver().Line(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// Tells whether an item is the current one by its colours: the attribute under its first character
// must be the normal pair with foreground and background swapped.
bool Highlighted(so::testing::TestStation& t, const std::string& itemText) {
  int row = RowOf(t, itemText);
  // Text that is not on the screen counts as not highlighted, so a true result also proves that
  // the item is shown.
  if (row == 0) return false;
  int column = static_cast<int>(t.Driver().Line(row).find(itemText)) + 1;
  const rt::StationSettings& s = t.Station().Settings();
  return t.Driver().Attributes(row)[column - 1] ==
         console::MakeAttribute(s.colourNormalBack, s.colourNormalFore);
}

// ----- Sign-on start-up.

TEST(MenuSignOn, TheStartupBlockAndTheOptionRecordsFillTheCommonBlock) {
  // Each setting differs from its neighbours, so that a mixed-up field would show. The drive table
  // puts the third group of files on D, and a lock wait of 300 does not fit in one byte.
  MenuFixture f({}, testing::kMenu,
                std::string(testing::kSettings) +
                    "drive.D = D\ndrive.table = CC CC DD\n"
                    "colour.normal = 14, 4\nlock.retries = 5\nlock.wait = 300\n");
  Seen seen;
  AddBackProgram(f, seen);
  // Enter runs the first item, SOTESTBK, which takes the copy of the common block that the checks
  // below read.
  auto t = f.Station("{Enter}");
  RunUntilKeysEnd(*t, f);
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  const frame::SessionCommon& c = seen.common;
  EXPECT_EQ(c.SessionDate, "12/31/26");
  EXPECT_EQ(c.ColourNormalFore, 14);
  EXPECT_EQ(c.ColourNormalBack, 4);
  EXPECT_EQ(c.LockRetryMax, 5);
  EXPECT_EQ(c.LockWaitCount, 300);
  EXPECT_EQ(c.FilePath[0], "C:");
  EXPECT_EQ(c.SessionDir, "\\KESTROVA");
  EXPECT_EQ(c.SubDir[0], "\\CO1");
  EXPECT_EQ(c.SubDir[1], "\\STN001");
  EXPECT_EQ(c.SubDir[2], "\\MGR");
  // The drive table puts the order files on drive D, the receivables files on C.
  EXPECT_EQ(c.FilePath[16], "D:\\KESTROVA\\CO1");
  EXPECT_EQ(c.FileName[16], "SOHDR");
  EXPECT_EQ(c.FileState[16], frame::kStateOpen);
  EXPECT_EQ(c.FilePath[1], "C:\\KESTROVA\\CO1");
  EXPECT_EQ(c.FileState[kLockFileSlot], frame::kStateOpen);
  EXPECT_EQ(c.FileState[kSecuritySlot], frame::kStateOpen);
  EXPECT_EQ(c.FilePath[kSecuritySlot], "C:\\KESTROVA\\MGR");
  // Slot 13 is the one shared by the option files; it must be closed again once the sign-on is
  // over.
  EXPECT_EQ(c.FileState[13], frame::kStateClosed);
  EXPECT_EQ(c.KeyTable[1], std::string(1, static_cast<char>(console::kKeyF1)));
  EXPECT_EQ(c.CompanyName, "TEST COMPANY");
  EXPECT_EQ(c.CompanyCityLine, "DOVER, NH 03820-1234");
  EXPECT_EQ(c.SOOption, "YYLSYNYN");  // options 1, 8, 2, 3, 6, 7, 4, 5
  EXPECT_EQ(c.StatusCodes[7], "S ");
  EXPECT_EQ(c.StatusCodeCount, 7);
  EXPECT_EQ(c.DistTypeName[3], "E -DISCOUNTS TAKEN");
  // No printer records: the one default printer.
  EXPECT_EQ(c.PrinterCount, 1);
  EXPECT_EQ(c.PrinterTable[1][1], "DEFALUT PRINTER");
  EXPECT_EQ(GetSystemId(t->Station()), "SO");
  // The code belongs to the first menu item and shows that the menu passed it through the start-up
  // block.
  EXPECT_EQ(seen.functionCode, 7);
}

TEST(MenuSignOn, PrintersTakeTheirControlTextsFromTheRecordOrTheirControlFile) {
  // Two printers cover both sources: the first has its texts in the record, and a server without a
  // queue; the second has a control file and a complete network queue.
  MenuFixture f(
      testing::Data("printers.txt",
                    "[UTPRNTR.]\nNumber = 01\nName = FILE\nPort = LPT1:\nPageLength = 60\n"
                    "Server = SRV\nControlTexts = int2: 0, 27, 0, 69, 0, 0\n"
                    "[UTPRNTR.]\nNumber = 02\nName = LASER\nPort = LPT2:\nPageLength = 66\n"
                    "Server = SRV\nQueue = Q1\nControlFile = LASER.CTL\n"));
  // The numbers are character codes, separated by a backslash or a comma, and 999 closes a text.
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the session starts.
  std::ofstream(f.Host("KESTROVA/MGR/LASER.CTL")) << "27\\69\\999\n27,15,999\n27\\0\\69\n";
  Seen seen;
  AddBackProgram(f, seen);
  auto t = f.Station("{Enter}");
  RunUntilKeysEnd(*t, f);
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  const frame::SessionCommon& c = seen.common;
  EXPECT_EQ(c.PrinterCount, 2);
  EXPECT_EQ(c.PrinterTable[1][2], "LASER");
  EXPECT_EQ(c.PrinterTable[2][2], "LPT2:");
  EXPECT_EQ(c.PrinterPageLen[1], 60);
  EXPECT_EQ(c.PrinterTable[0][1], "");  // a server without a queue is no network queue
  EXPECT_EQ(c.PrinterTable[0][2], "\\\\SRV\\Q1");
  // The record's six two-byte numbers are 0, 27, 0, 69, 0, 0. The leading 0 is not part of the
  // text; the other five become its characters. The length is given because a plain literal would
  // end at the first zero character.
  EXPECT_EQ(c.PrinterCodes[1][0][1], std::string("\x1b\0E\0\0", 5));
  // The literal is split because a hexadecimal escape takes every hex digit that follows: "\x1bE"
  // would be read as one escape.
  EXPECT_EQ(c.PrinterCodes[1][0][2],
            "\x1b"
            "E");
  EXPECT_EQ(c.PrinterCodes[1][1][2], "\x1b\x0f");
  // The file ended inside the third text: it stays empty.
  EXPECT_EQ(c.PrinterCodes[2][1][2], "");
}

TEST(MenuSignOn, TheDefaultPrinterOfAnEmptyPrinterFileHasNoControlTexts) {
  // The station's common block still holds the printer table of an earlier sign-on.
  MenuFixture f;
  Seen seen;
  AddBackProgram(f, seen);
  auto t = f.Station("{Enter}");
  // The block is changed before the session starts, so the sign-on finds these texts in the column
  // that the default printer is going to use.
  frame::SessionCommon& earlier = t->Station().Block<frame::SessionCommon>();
  earlier.PrinterCodes[1][0][1] =
      "\x1b"
      "E";
  earlier.PrinterCodes[2][3][1] =
      "\x1b"
      "(s0P";
  RunUntilKeysEnd(*t, f);
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  EXPECT_EQ(seen.common.PrinterCount, 1);
  EXPECT_EQ(seen.common.PrinterTable[1][1], "DEFALUT PRINTER");
  // Checks column 1 in every cell of the table, not just the two that were filled above.
  for (const auto& row : seen.common.PrinterCodes) {
    for (const auto& codes : row) EXPECT_EQ(codes[1], "");
  }
}

TEST(MenuSignOn, WithoutTheLedgerChartTheLedgerInterfaceIsOff) {
  // The same sign-on is run with and without the chart file, so the missing file alone explains
  // the different result.
  for (bool chart : {true, false}) {
    std::string control = testing::kControl;
    control.replace(control.find("GLInterface = N"), 15, "GLInterface = Y");
    // The GL record of ARONE and the R0 record of GLONE both name CO1. When the chart is deleted,
    // the second lookup by way of GLONE therefore asks for the same missing file.
    control += "[ARONE GL]\nLedgerCompany = CO1\n[GLONE R0]\nLedgerCompany = CO1\n";
    MenuFixture f({}, testing::kMenu, testing::kSettings, control);
    Seen seen;
    AddBackProgram(f, seen);
    auto t = f.Station("{Enter}");
    if (!chart) t->Station().DeleteFiles("C:\\KESTROVA\\CO1\\GLCHART.CO1");
    RunUntilKeysEnd(*t, f);
    ASSERT_EQ(seen.runs, 1) << t->Dump();
    EXPECT_EQ(seen.common.GLInterface, chart ? "Y" : "N");
    // The slot's state must follow the interface letter; a program that trusts "Y" will look
    // accounts up in this slot.
    EXPECT_EQ(seen.common.FileState[kChartSlot], chart ? frame::kStateOpen : frame::kStateClosed);
    if (chart) {
      EXPECT_EQ(seen.common.FileName[kChartSlot], "GLCHART.CO1");
    }
  }
}

TEST(MenuSignOn, DataFilesOfAnOlderFormatShowTheConversionNotice) {
  std::string control = testing::kControl;
  // The 18 replaced characters are exactly "ConversionMark = 1"; any mark other than "1" brings up
  // the notice.
  control.replace(control.find("ConversionMark = 1"), 18, "ConversionMark = 0");
  MenuFixture f({}, testing::kMenu, testing::kSettings, control);
  // The notice waits for F1 or Esc, so the Enter is passed over. The first Esc leaves the notice
  // and the second ends the system manager's menu, which lets RunSession return.
  auto t = f.Station("{Enter}{Esc}{Esc}");
  sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
  EXPECT_TRUE(t->Showed("NOTICE: CONVERSION REQUIRED"));
  EXPECT_TRUE(t->Showed("<F1>=Proceed,  <Esc>=Return to System Manager"));
  EXPECT_TRUE(t->Showed("SYSTEM MANAGER"));  // Esc: the system manager's menu
  EXPECT_EQ(t->Station().Block<frame::SessionCommon>().StatusText[0], "1");
}

TEST(MenuSignOn, F1OnTheConversionNoticeWithoutTheConversionProgramSaysSoOnceAndStarts) {
  std::string control = testing::kControl;
  control.replace(control.find("ConversionMark = 1"), 18, "ConversionMark = 0");
  MenuFixture f({}, testing::kMenu, testing::kSettings, control);
  // F1 asks for the conversion and Esc answers the message that the program is not installed.
  // After that the menu waits for a key and the script ends.
  auto t = f.Station("{F1}{Esc}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("ARCONVRT is not currently installed.")) << t->Dump();
  // The menu runs; the notice did not come back.
  EXPECT_TRUE(Highlighted(*t, "RUN TEST")) << t->Dump();
  // RowOf looks at the last screen, while Showed also finds text that has been replaced since.
  // This line therefore proves that the notice did not return.
  EXPECT_EQ(RowOf(*t, "NOTICE: CONVERSION REQUIRED"), 0);
}

TEST(MenuSignOn, MissingCompanyDataLeavesForTheSystemManagersMenu) {
  MenuFixture f;
  auto t = f.Station("{Esc}{Esc}");
  // Removing SOPARAMS is enough to make the company's data count as missing, although the other
  // files are still there.
  t->Station().DeleteFiles("C:\\KESTROVA\\CO1\\SOPARAMS");
  sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
  EXPECT_TRUE(t->Showed("SITUATION:  Can not access system: TEST APP"));
  EXPECT_TRUE(t->Showed("for company: CO1 - TEST COMPANY"));
  EXPECT_TRUE(t->Showed("in directory: C:\\KESTROVA\\CO1"));
  EXPECT_TRUE(t->Showed("SYSTEM MANAGER"));
}

// Each case breaks the company's data in a different way and expects an error that names the
// cause. Offering to initialize the files would be the wrong answer, since the data does exist.
TEST(MenuSignOn, CompanyDataThatCannotBeReadIsReportedAsSuchNotAsAFirstStart) {
  struct Case {
    const char* name;
    std::function<void(MenuFixture&)> spoil;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"damaged first page of the database",
       [](MenuFixture& f) {
         std::fstream database(f.Host("KESTROVA/CO1/.recman.sqlite"),
                               std::ios::in | std::ios::out | std::ios::binary);
         // A SQLite database starts with a header of 100 bytes; overwriting it makes the file
         // unrecognisable while it keeps its name and length.
         database.write(std::string(100, 'X').data(), 100);
       },
       {"FILE ERROR", "File:      SOPARAMS",
        "Status 30: Not a record manager file, or the file is damaged"}},
      {"company directory linked out of the drive",
       [](MenuFixture& f) {
         // The directory is moved aside and replaced by a link to its new place. The data can
         // still be reached on the host, but the path leads out of the drive's directory.
         fs::rename(f.Host("KESTROVA/CO1"), f.Root() / "elsewhere");
         fs::create_directory_symlink(f.Root() / "elsewhere", f.Host("KESTROVA/CO1"));
       },
       {"RUN-TIME ERROR", "Error 76: Path not found",
        "C:\\KESTROVA\\CO1\\SOPARAMS leaves drive C:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture f;
    // The damage is done before the station is made, so the sign-on meets it on its first access.
    c.spoil(f);
    auto t = f.Station("{Esc}{Esc}");
    sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
    for (const std::string& text : c.shown) EXPECT_TRUE(t->Showed(text)) << text << t->Dump();
    EXPECT_FALSE(t->Showed("INITIALIZE FILES"));
    EXPECT_TRUE(t->Showed("SYSTEM MANAGER"));
  }
}

TEST(MenuSignOn, SignOnModeOneKeepsTheCommonBlockAsTheLastProgramLeftIt) {
  MenuFixture f;
  Seen seen;
  int returns = 0;
  // The first run changes the name after its values were copied, and the second run only looks.
  // Had the menu filled the block again in between, the second copy would show "TEST COMPANY".
  AddBackProgram(f, seen, [&](rt::Station& s) {
    if (returns++ == 0) s.Block<frame::SessionCommon>().CompanyName = "CHANGED BY A PROGRAM";
  });
  auto t = f.Station("{Enter}{Enter}");
  RunUntilKeysEnd(*t, f);
  ASSERT_EQ(seen.runs, 2);
  EXPECT_EQ(seen.common.CompanyName, "CHANGED BY A PROGRAM");
}

// ----- The menus and their keys.

TEST(MenuDriver, ALinkOpensItsMenuAndEscReturnsToTheItemThatLeadsThere) {
  MenuFixture f;
  auto t = f.Station("{Down}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_NE(RowOf(*t, "FIRST OF TWO"), 0) << t->Dump();
  EXPECT_TRUE(Highlighted(*t, "FIRST OF TWO"));
  EXPECT_EQ(GetSelectionTitle(t->Station()), "SECOND");

  // A second station repeats the path with an Esc at the end. The highlight must be on SUBMENU,
  // the item that led down, and not on the first item of the top menu.
  auto back = f.Station("{Down}{Enter}{Esc}");
  RunUntilKeysEnd(*back, f);
  EXPECT_EQ(RowOf(*back, "FIRST OF TWO"), 0) << back->Dump();
  EXPECT_TRUE(Highlighted(*back, "SUBMENU"));
}

TEST(MenuDriver, KeysMoveTheHighlight) {
  struct Case {
    const char* keys;
    const char* highlighted;
  };
  // The last case differs from Esc: Ctrl+PgUp in the submenu returns to the top menu's first item
  // and not to SUBMENU.
  const Case cases[] = {
      {"{Up}", "RECEIVABLES"},      // from the first to the last
      {"{End}{Down}", "RUN TEST"},  // from the last to the first
      {"{End}{Home}", "RUN TEST"},
      {"n", "NOT BUILT"},        // a letter, lower case taken as upper
      {"{Down*3}o", "OUTSIDE"},  // the next one after the current
      {"{End}s", "SUBMENU"},     // none follows: the first from the top
      {"x", "RUN TEST"},         // none at all: nothing changes
      {"{Down}{Enter}{Ctrl+PgUp}", "RUN TEST"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case puts the highlight back on the first item, which the expected
    // moves are counted from.
    MenuFixture f;
    auto t = f.Station(c.keys);
    RunUntilKeysEnd(*t, f);
    EXPECT_TRUE(Highlighted(*t, c.highlighted)) << c.keys << "\n" << t->Dump();
  }
}

TEST(MenuDriver, EscOnTheTopMenuLeavesForTheMasterMenuAndRemovesTheWorkDirectory) {
  MenuFixture f;
  Seen seen;
  AddBackProgram(f, seen, [](rt::Station& s) {
    // A program's temporary files: a plain one and a record-manager one.
    std::ofstream(s.HostPath("C:\\KESTROVA\\STN001\\SOX.TMP")) << "scratch";
    // The smallest useful definition: records of 10 bytes with one text key of 2 bytes at position
    // 1.
    recman::FileDefinition d;
    d.recordLength = 10;
    d.keys.push_back({{{1, 2, recman::SegmentType::kText}}, false, false});
    // The record manager expects a file name that ends with a zero character.
    std::string key = std::string("C:\\KESTROVA\\STN001\\SOWORK.TMP") + '\0';
    std::string stat = recman::EncodeStat(d, 0);
    // This file is kept in the record manager's own hidden database in the directory. The
    // directory can be removed only after the clean-up has taken that database away too.
    ASSERT_EQ(s.BtrieveRequest(recman::kCreate, key, 0, stat, 40), 0);
  });
  // Enter runs the program, the first Esc leaves the top menu and the second ends the system
  // manager's menu.
  auto t = f.Station("{Enter}{Esc}{Esc}");
  sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
  ASSERT_EQ(seen.runs, 1);
  EXPECT_TRUE(t->Showed("RETURNING TO MASTER MENU"));
  EXPECT_FALSE(fs::exists(f.Host("KESTROVA/STN001"))) << "the work directory stays";
  // Mode 0 makes the next start of the menu run the whole sign-on again.
  EXPECT_EQ(t->Station().Startup().Byte(su::kSignOnMode), 0);
}

TEST(MenuDriver, AFileOtherThanATemporaryOneKeepsTheWorkDirectory) {
  MenuFixture f;
  Seen seen;
  AddBackProgram(f, seen, [](rt::Station& s) {
    // One file matches *.TMP and the other does not. The first must go, while the second must
    // survive and keep the directory in place.
    std::ofstream(s.HostPath("C:\\KESTROVA\\STN001\\SOX.TMP")) << "scratch";
    std::ofstream(s.HostPath("C:\\KESTROVA\\STN001\\REPORT.OUT")) << "kept";
  });
  auto t = f.Station("{Enter}{Esc}{Esc}");
  sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
  EXPECT_TRUE(fs::exists(f.Host("KESTROVA/STN001/REPORT.OUT")));
  EXPECT_FALSE(fs::exists(f.Host("KESTROVA/STN001/SOX.TMP")));
}

TEST(MenuDriver, CtrlHomeLeavesToTheOperatingSystem) {
  MenuFixture f;
  auto t = f.Station("{Ctrl+Home}");
  sysmgr::RunSession(t->Station(), f.programs, "SOMENU");
  EXPECT_TRUE(t->Showed("RETURNING TO OPERATING SYSTEM"));
  rt::Station& s = t->Station();
  // The transfer mode is the digit character '1' here, not the number 1.
  EXPECT_EQ(s.CommAreaReadByte(rt::comm::kTransferMode), '1');
  EXPECT_EQ(Cell(s, rt::comm::kRunProgram, 80), "SOMENU");
  // Leaving for the operating system cleans up the work directory just as Esc on the top menu
  // does.
  EXPECT_FALSE(fs::exists(f.Host("KESTROVA/STN001")));
}

// ----- Selections.

TEST(MenuSelection, AChosenItemRunsItsProgramAndTheMenuComesBackAtTheSamePlace) {
  MenuFixture f;
  Seen seen;
  AddBackProgram(f, seen);
  // Down and Enter open the submenu; the second Enter runs its first item. That is why menu 2,
  // item 1 and function code 11 are expected.
  auto t = f.Station("{Down}{Enter}{Enter}");
  RunUntilKeysEnd(*t, f);
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  EXPECT_EQ(seen.functionCode, 11);
  EXPECT_EQ(seen.menu, 2);
  EXPECT_EQ(seen.item, 1);
  EXPECT_EQ(seen.common.StatusText[0], "");  // no security record: unrestricted
  EXPECT_EQ(seen.common.HelpNumber, 5);
  // The files the menu opened went along, and the menu is back on the same item.
  EXPECT_EQ(seen.common.FileState[1], frame::kStateOpen);
  EXPECT_TRUE(Highlighted(*t, "FIRST OF TWO")) << t->Dump();
}

TEST(MenuSelection, TheSecurityFileRefusesAnItemOrGivesItsRightsLetter) {
  // Both records are for the same program and differ by function code: a record with Denied = N
  // refuses its item, and one with a rights letter lets the item run and passes the letter on.
  MenuFixture f(
      testing::Data("security.txt",
                    "[UTSEC. @MANAGER]\nProgram = SOTESTBK\nFunctionCode = 7\nDenied = N\n"
                    "[UTSEC. @MANAGER]\nProgram = SOTESTBK\nFunctionCode = 11\nRights = R\n"));
  Seen seen;
  AddBackProgram(f, seen);
  // Only Enter ends the refusal: the Esc before it is passed over.
  auto t = f.Station("{Enter}{Esc}{Enter}{Down}{Enter}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("Access Denied  -  Press <Enter> to continue"));
  // Exactly one run: the refused first item never reached the program, and the one run carries
  // function code 11.
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  EXPECT_EQ(seen.functionCode, 11);
  EXPECT_EQ(seen.common.StatusText[0], "R");
}

TEST(MenuSelection, TheSecurityFileCanRefuseASubMenu) {
  // A link is looked up like a program: "*2" stands for menu 2, with 900 as its function code.
  MenuFixture f(testing::Data("security.txt",
                              "[UTSEC. @MANAGER]\nProgram = *2\nFunctionCode = 900\nDenied = N\n"));
  auto t = f.Station("{Down}{Enter}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("Access Denied  -  Press <Enter> to continue"));
  // The submenu must not appear at all, and the highlight stays on the link that was refused.
  EXPECT_EQ(RowOf(*t, "FIRST OF TWO"), 0);
  EXPECT_TRUE(Highlighted(*t, "SUBMENU"));
}

TEST(MenuSelection, AnItemWhoseProgramIsMissingShowsWhyAndTheMenuStays) {
  // SONOPE is no program of the application: the window of a program missing from the
  // installation, with the menu's title unframed (the dash inside it stays).
  std::string menu = std::string(testing::kMenu);
  // Replaces the 12 characters "title = MAIN". The outer dashes are decoration that the message
  // must drop, while the one inside MAIN-LINE has to stay.
  menu.replace(menu.find("title = MAIN"), 12, "title = -- MAIN-LINE --");
  MenuFixture f({}, menu);
  auto t = f.Station("{Down*2}{Enter}{Esc}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("SITUATION: Can not access selection: NOT BUILT")) << t->Dump();
  EXPECT_TRUE(t->Showed("on menu: MAIN-LINE."));
  EXPECT_TRUE(t->Showed("CAUSE:     Unable to find program file: SONOPE.EXE"));
  EXPECT_TRUE(t->Showed("Most likely, the software is not installed properly."));
  EXPECT_TRUE(t->Showed("SOLUTION:  Re-install software from Master Diskettes."));
  EXPECT_TRUE(t->Showed("<Esc>=Return to Menu"));
  EXPECT_TRUE(Highlighted(*t, "NOT BUILT"));
  // A failed selection must not close anything: the menu goes on with the files it had open.
  EXPECT_EQ(t->Station().Block<frame::SessionCommon>().FileState[1], frame::kStateOpen);
}

TEST(MenuSelection, AnItemOfAProgramStillToBeBuiltSaysSoInOneLine) {
  std::string menu = std::string(testing::kMenu);
  // SOPICK has the same length as SONOPE but is a name the menu knows as not built yet, so it gets
  // the short message instead of the window about a faulty installation.
  menu.replace(menu.find("SONOPE"), 6, "SOPICK");
  MenuFixture f({}, menu);
  auto t = f.Station("{Down*2}{Enter}{Esc}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("SOPICK is not built yet: NOT BUILT")) << t->Dump();
  EXPECT_FALSE(t->Showed("SITUATION:"));
  EXPECT_TRUE(Highlighted(*t, "NOT BUILT"));
}

TEST(MenuSelection, AnOutsideItemWritesTheTransferBlockAndEndsTheMenu) {
  MenuFixture f;
  auto t = f.Station("{Down*3}{Enter}");
  // RunPrograms stops when the menu ends, so the transfer block can be examined before a system
  // manager acts on it.
  rt::RunPrograms(t->Station(), f.programs, "SOMENU");
  rt::Station& s = t->Station();
  EXPECT_TRUE(t->Showed("TRANSFERRING CONTROL"));
  // The length of 3 is needed because the expected text starts with a zero character.
  EXPECT_EQ(s.CommAreaRead(rt::comm::kTransferMode, 3), std::string("\0\1\1", 3));
  // The command is the program's name followed by the sign-on, manager and company directories,
  // two drives and the company directory without a drive.
  EXPECT_EQ(Cell(s, rt::comm::kRunProgram, 80),
            "UTVIEW C:\\KESTROVA C:\\KESTROVA\\MGR C:\\KESTROVA\\CO1 C: C: \\KESTROVA\\CO1");
  EXPECT_EQ(Cell(s, rt::comm::kReturnProgram, 80), "SOMENU");
  EXPECT_EQ(GetSelectionTitle(s), "OUTSIDE");
  // The outside program gets closed files, and mode 0 makes the menu sign on in full when it comes
  // back. The current item is kept, so that the menu can return to it.
  EXPECT_EQ(s.Startup().Byte(su::kSignOnMode), 0);
  EXPECT_EQ(s.Startup().Byte(su::kCurrentItem), 4);
  EXPECT_EQ(s.Block<frame::SessionCommon>().FileState[1], frame::kStateClosed);
}

TEST(MenuSelection, ATransferCommandThatDoesNotFitItsCellIsRefused) {
  std::string menu = std::string(testing::kMenu);
  // The usual command is 70 characters long. The new name has 24 characters instead of 6, which
  // makes 88 and no longer fits in the cell of 80.
  menu.replace(menu.find("UTVIEW   | 600"), 14, "UTVIEWTHEWHOLEDATASETNOW | 600");
  MenuFixture f({}, menu);
  auto t = f.Station("{Down*3}{Enter}{Esc}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("is too long to hand over")) << t->Dump();
  // The cell still holds its earlier value, so the refusal came before anything was written.
  EXPECT_EQ(Cell(t->Station(), rt::comm::kRunProgram, 80), "UTMENU");
  EXPECT_TRUE(Highlighted(*t, "OUTSIDE"));
}

TEST(MenuSelection, AnotherApplicationThatIsNotInstalledLeavesTheSignOnAsItWas) {
  MenuFixture f;
  Seen seen;
  AddBackProgram(f, seen);
  // End goes to RECEIVABLES and Enter selects it; Esc answers the message. Home and Enter then run
  // the first item, which records the state after the failed change of application.
  auto t = f.Station("{End}{Enter}{Esc}{Home}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("Application Unavailable:"));
  EXPECT_TRUE(t->Showed("RECEIVABLES is not currently installed."));
  ASSERT_EQ(seen.runs, 1) << t->Dump();
  // The order files closed for the receivables menu are open again.
  for (int slot : {16, 17, 18}) EXPECT_EQ(seen.common.FileState[slot], frame::kStateOpen) << slot;
}

TEST(MenuSelection, ADisabledItemIsRefused) {
  std::string menu = std::string(testing::kMenu);
  // The caret in front of the program's name marks the item as disabled. The program is registered
  // all the same, so zero runs show that the mark stopped it.
  menu.replace(menu.find("| SOTESTBK | 7"), 14, "| ^SOTESTBK | 7");
  MenuFixture f({}, menu);
  Seen seen;
  AddBackProgram(f, seen);
  auto t = f.Station("{Enter}{Esc}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("This Option is currently disabled."));
  EXPECT_EQ(seen.runs, 0);
}

TEST(MenuSelection, FSixFourTimesRunsTheCommandRunnerWithAnEmptyCommand) {
  MenuFixture f;
  // The Down after two presses breaks the series. The command runner must start after four presses
  // in a row, not after four in all.
  auto t = f.Station("{F6}{F6}{Down}{F6}{F6}{F6}{F6}");
  // A value the menu never sets here, which tells "did not run" apart from "ran with an empty
  // command".
  std::string ran = "none";
  f.programs.Add("SOSHELL", [&](rt::Station& s) {
    ran = s.Block<frame::SessionCommon>().StatusText[0];
    throw rt::TransferControl{"SOMENU"};
  });
  RunUntilKeysEnd(*t, f);
  EXPECT_EQ(ran, "");
  // The command runner is no selection: the menu comes back where it last started.
  EXPECT_TRUE(Highlighted(*t, "RUN TEST"));
}

TEST(MenuSelection, TheSecurityFileCanRefuseTheCommandInterpreter) {
  // The command runner is checked under its program name with function code 0, although it is not
  // an item of any menu.
  MenuFixture f(testing::Data(
      "security.txt", "[UTSEC. @MANAGER]\nProgram = SOSHELL\nFunctionCode = 0\nDenied = N\n"));
  bool ran = false;
  f.programs.Add("SOSHELL", [&](rt::Station&) {
    ran = true;
    throw rt::TransferControl{"SOMENU"};
  });
  auto t = f.Station("{F6*4}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(t->Showed("Access Denied  -  Press <Enter> to continue"));
  EXPECT_FALSE(ran);
}

TEST(MenuFile, TheInstallationsTextMenuAddsAMenuUnderTheTopMenu) {
  MenuFixture f;
  // The station's directory normally appears during the sign-on. The test makes it earlier, so
  // that the text menu is already there when the menu looks for it.
  std::filesystem::create_directories(f.Host("KESTROVA/STN001"));
  std::ofstream(f.Host("KESTROVA/STN001/SOMENU."))
      << "OUR OWN TOOLS\nBACKUP,UTBACKUP\nREPORT,UTREP\n";
  // End reaches the added entry because it stands last in the top menu. The file's first line is
  // the title, and each further line gives an item and its program.
  auto t = f.Station("{End}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_NE(RowOf(*t, "OUR OWN TOOLS"), 0) << t->Dump();
  EXPECT_TRUE(Highlighted(*t, "BACKUP")) << t->Dump();
  EXPECT_NE(RowOf(*t, "REPORT"), 0);
}

TEST(MenuFile, ATextMenuThatIsNotAPlainFileIsLeftOutAndNothingWaits) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "directory");
    MenuFixture f;
    std::filesystem::create_directories(f.Host("KESTROVA/STN001"));
    const fs::path text = f.Host("KESTROVA/STN001/SOMENU.");
    if (fifo) {
      // Opening a FIFO for reading blocks until a writer opens it, and none ever does. The menu
      // must therefore recognise it without opening it in the ordinary way.
      ASSERT_EQ(mkfifo(text.c_str(), 0600), 0);
    } else {
      fs::create_directory(text);
    }
    auto t = f.Station("{End}");
    // The session in a process of its own: a station that blocks must not block the test.
    EXPECT_EQ(dos::testing::InChildWithin(5000,
                                          [&] {
                                            RunUntilKeysEnd(*t, f);
                                            // RECEIVABLES being the last item shows that no entry
                                            // was added for the text menu. The child answers 1 for
                                            // that and 2 for anything else.
                                            return Highlighted(*t, "RECEIVABLES") ? 1 : 2;
                                          }),
              1);
  }
}

TEST(MenuFile, AMissingEmptyOrDamagedDefinitionFileIsNamed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* says;
  };
  // The cut-short case keeps four pieces of 64 bytes: one for the header, one for the menu and two
  // for items. The file still starts correctly, so the menu has to notice that items are missing.
  const Case cases[] = {
      {"missing", [](const fs::path& file) { fs::remove(file); },
       "The menu definition file SOMENU.MDF was not found in:"},
      {"empty", [](const fs::path& file) { fs::resize_file(file, 0); },
       "The menu definition file holds no menus:"},
      // The header, the first menu and two of its five items: the file ends too soon.
      {"cut short", [](const fs::path& file) { fs::resize_file(file, 4 * 64); },
       "The menu definition file is damaged or cut short:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture f;
    c.spoil(f.Host("KESTROVA/RESOURCE/SOMENU.MDF"));
    auto t = f.Station("{Esc}");
    RunUntilKeysEnd(*t, f);
    EXPECT_TRUE(t->Showed("MENU DEFINITION FILE")) << t->Dump();
    EXPECT_TRUE(t->Showed(c.says)) << t->Dump();
    EXPECT_TRUE(t->Showed("C:\\KESTROVA\\RESOURCE\\SOMENU.MDF"));
  }
}

TEST(CommandRunner, RunsTheCommandLeftInTheCommonBlockAndReturnsToTheMenu) {
  MenuFixture f;
  // No keys are needed, since the runner takes its command from the common block. The menu that
  // follows finds the script empty at its first wait, hence the catch below.
  auto t = f.Station("");
  std::vector<std::string> arguments;
  t->Station().RegisterOutsideProgram("UTTEST",
                                      [&](rt::Station&, const std::vector<std::string>& a) {
                                        arguments = a;
                                        return 0;
                                      });
  t->Station().Block<frame::SessionCommon>().StatusText[0] =
      "UTTEST C:\\KESTROVA\\STN001\\SCRN.TMP";
  rt::RunResult result;
  try {
    result = rt::RunPrograms(t->Station(), f.programs, "SOSHELL");
  } catch (const console::ScriptExhausted&) {
  }
  // The program's name is split off; the program receives just the words after it.
  EXPECT_EQ(arguments, (std::vector<std::string>{"C:\\KESTROVA\\STN001\\SCRN.TMP"}));
  EXPECT_TRUE(t->Showed("S/O") || t->Showed("MAIN")) << t->Dump();
}

// ----- Option locks between two stations.

TEST(MenuLocks, AnOptionHeldByAnotherStationIsRefusedWithItsHolder) {
  MenuFixture f;
  auto holder = f.Station("{Down}{Enter}{Down}{Enter}");
  // The holder gets its own station number, 2, which the refusal shows as MGR.002.
  holder->Station().SetDirectories("STN002", "MGR", 2);
  // The same item is chosen and refused. The first Esc does not end the message, but Enter does;
  // the three Escs leave the submenu, the top menu and the system manager.
  auto other = f.Station("{Down}{Enter}{Down}{Enter}{Esc}{Enter}{Esc}{Esc}{Esc}");
  bool otherRan = false;
  int runs = 0;
  // The holder's program runs while the holder keeps its option lock; meanwhile the other
  // station's whole session runs.
  f.programs.Add("SOTESTLK", [&](rt::Station& s) {
    // The first run is the holder's. A later run would mean that the other station got past the
    // lock.
    if (runs++ > 0) {
      otherRan = true;  // the other station must never get here
      throw rt::TransferControl{"SOMENU"};
    }
    // The second session runs inside the holder's program, so the lock is certainly held
    // throughout, without threads or timing.
    sysmgr::RunSession(other->Station(), f.programs, "SOMENU");
    (void)s;
    throw rt::TransferControl{"SOMENU"};
  });
  RunUntilKeysEnd(*holder, f);
  EXPECT_FALSE(otherRan);
  EXPECT_TRUE(other->Showed("ACCESS DENIED - LOCKED ONE is currently in use by user MGR.002"))
      << other->Dump();
  EXPECT_TRUE(other->Showed("<Enter>=Continue"));
  // The holder record names the holder.
  std::string key(2, '\0');
  // The holder record of a lock code has the code plus 1 as its key, so key 63 belongs to code 62.
  frame::PutInt2(key, 1, 63);
  std::string record(42, ' ');
  rt::Station& s = holder->Station();
  std::string path = std::string("C:\\KESTROVA\\CO1\\LOCKFILE") + '\0', owner;
  ASSERT_EQ(s.BtrieveRequest(recman::kOpen, path, 0, owner, 39), 0);
  ASSERT_EQ(s.BtrieveRequest(recman::kGetEqual, key, 0, record, 39), 0);
  // The 42 bytes are the key in bytes 1 and 2, the user in 3 to 10, the station number in 11 and
  // 12, and the item's text from 13 on. substr counts from 0 and GetInt2 from 1.
  EXPECT_EQ(record.substr(2, 8), "MGR     ");
  EXPECT_EQ(frame::GetInt2(record, 11), 2);
  EXPECT_EQ(record.substr(12, 10), "LOCKED ONE");
}

// A menu of one item per lock group: groups 1 (own code 2, conflicting 0 and 40), 2 (60;
// 62), 3 (62; 60) and 5, which the application does not define.
constexpr char kLockMenu[] = R"(title = TEST APP
link-code = 900
[menu 1]
title = MAIN
row = 9
help = 1
item = INVOICES       | SOTESTLK | 1 | 1 | 3
item = LINE CHANGES   | SOTESTLK | 2 | 2 | 3
item = LINE UPDATE    | SOTESTLK | 3 | 3 | 3
item = ODD GROUP      | SOTESTLK | 4 | 5 | 3
)";

// The lock file as other stations see it: each call but Hold is a station of its own that
// opens the file, reads one record and goes (giving back any lock it took).
class LockFile {
 public:
  explicit LockFile(const MenuFixture& f) : path_(f.Host("KESTROVA/CO1/LOCKFILE")) {}
  // A no-wait lock on the code's record: 0 free, 84 held elsewhere.
  int TryLock(int code) {
    std::string record;
    return Visit(recman::kGetEqual + recman::kNoWaitLock, code, record, false);
  }
  // The record of a key (the holder record of code n has key n + 1); empty when none.
  std::string Record(int key) {
    std::string record;
    return Visit(recman::kGetEqual, key, record, false) == 0 ? record : std::string();
  }
  int Delete(int key) {
    std::string record;
    return Visit(recman::kGetEqual, key, record, true);
  }
  // A station that holds the code's lock while the object lives.
  int Hold(int code) {
    std::string record(42, ' ');
    std::string key = Key(code);
    Open(holder_, holderPos_);
    // Uses the member engine, so the lock outlasts the call; the engine in Visit is local and
    // gives its lock back on return.
    return holder_.Request(recman::kGetEqual + recman::kNoWaitLock, key, 0, record, holderPos_);
  }

 private:
  int Visit(int operation, int key, std::string& record, bool remove) {
    recman::Engine engine;
    recman::PositionBlock pos;
    Open(engine, pos);
    // The record string is also the data buffer of the request, so it must have the full record
    // length before the call.
    record.assign(42, ' ');
    std::string buffer = Key(key);
    int status = engine.Request(operation, buffer, 0, record, pos);
    // Delete works on the record the position block stands on, so it may follow only a successful
    // read.
    if (status == 0 && remove) status = engine.Request(recman::kDelete, buffer, 0, record, pos);
    return status;
  }
  static std::string Key(int code) {
    std::string key(30, ' ');
    // The code goes into the first two bytes as a number; the rest of the 30-byte buffer stays
    // blank.
    frame::PutInt2(key, 1, static_cast<std::int16_t>(code));
    return key;
  }
  // Returns void because ASSERT_EQ leaves the function with a plain return; a caller does not
  // learn of a failure from it.
  void Open(recman::Engine& engine, recman::PositionBlock& pos) {
    std::string path = path_.string() + '\0', owner;
    ASSERT_EQ(engine.Request(recman::kOpen, path, 0, owner, pos), 0);
  }
  fs::path path_;
  recman::Engine holder_;
  recman::PositionBlock holderPos_;
};

TEST(MenuLocks, AnOptionOfGroupTwoKeepsGroupThreeFromStartingAndTheRefusedOneTakesNoCode) {
  MenuFixture f({}, kLockMenu);
  LockFile locks(f);
  auto holder = f.Station("{Down}{Enter}");
  holder->Station().SetDirectories("STN002", "MGR", 2);
  // Down twice and Enter choose LINE UPDATE, the second Enter ends the refusal, and the two Escs
  // leave the menu and the system manager, so the nested session returns.
  auto other = f.Station("{Down*2}{Enter}{Enter}{Esc}{Esc}");
  int runs = 0;
  f.programs.Add("SOTESTLK", [&](rt::Station&) {
    ++runs;
    // LINE CHANGES holds code 60; meanwhile LINE UPDATE is chosen on the other station.
    sysmgr::RunSession(other->Station(), f.programs, "SOMENU");
    EXPECT_EQ(locks.TryLock(60), recman::kRecordLocked);
    // The conflicting code 60 is found locked before the option's own code 62 is taken. A lock
    // left on 62 would block other stations for an option that never ran.
    EXPECT_EQ(locks.TryLock(62), recman::kSuccess) << "the refused option took its own code";
    throw rt::TransferControl{"SOMENU"};
  });
  RunUntilKeysEnd(*holder, f);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(other->Showed("ACCESS DENIED - LINE CHANGES is currently in use by user MGR.002"))
      << other->Dump();
}

TEST(MenuLocks, ARefusalOnALaterCodeGivesBackTheLockOfTheCodeBefore) {
  // INVOICES takes code 0, then finds code 40 held elsewhere and is refused.
  MenuFixture f({}, kLockMenu);
  LockFile locks(f);
  // Code 40 comes after code 0 in the group, so the menu already has a lock when it meets the
  // refusal. That is the case in which something has to be given back.
  ASSERT_EQ(locks.Hold(40), recman::kSuccess);
  bool ran = false;
  f.programs.Add("SOTESTLK", [&](rt::Station&) {
    ran = true;
    throw rt::TransferControl{"SOMENU"};
  });
  // The second Enter ends the refusal. The script then runs out with the station still alive, so a
  // lock it had kept would be visible to TryLock.
  auto t = f.Station("{Enter}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(t->Showed("ACCESS DENIED - ")) << t->Dump();
  // The station still runs its menu, and holds none of the group's codes.
  EXPECT_EQ(locks.TryLock(0), recman::kSuccess);
  EXPECT_EQ(locks.TryLock(2), recman::kSuccess);
}

TEST(MenuLocks, AConflictingCodeWithoutALockRecordCountsAsNotHeld) {
  MenuFixture f({}, kLockMenu);
  LockFile locks(f);
  // Without the record there is nothing to lock, so the read for code 40 finds no record instead
  // of a locked one. The option must go on to its own code.
  ASSERT_EQ(locks.Delete(40), recman::kSuccess);
  bool ran = false;
  f.programs.Add("SOTESTLK", [&](rt::Station&) {
    ran = true;
    EXPECT_EQ(locks.TryLock(2), recman::kRecordLocked);  // the option's own code
    // Key 3 is the holder record of code 2, the group's own code, and bears the name of the
    // running item.
    EXPECT_EQ(locks.Record(3).substr(12, 8), "INVOICES");
    throw rt::TransferControl{"SOMENU"};
  });
  auto t = f.Station("{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(ran) << t->Dump();
}

TEST(MenuLocks, AGroupTheApplicationDoesNotDefineTakesCodeZero) {
  MenuFixture f({}, kLockMenu);
  LockFile locks(f);
  bool ran = false;
  f.programs.Add("SOTESTLK", [&](rt::Station&) {
    ran = true;
    // Group 5 has no codes of its own, so code 0 serves instead, with its holder in the record of
    // key 1.
    EXPECT_EQ(locks.TryLock(0), recman::kRecordLocked);
    EXPECT_EQ(locks.Record(1).substr(12, 9), "ODD GROUP");
    throw rt::TransferControl{"SOMENU"};
  });
  auto t = f.Station("{End}{Enter}");
  RunUntilKeysEnd(*t, f);
  EXPECT_TRUE(ran) << t->Dump();
}

}  // namespace
}  // namespace so::menu
