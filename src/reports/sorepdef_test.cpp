// The report menu through its lists and screen on the demo company's stored sets: from the
// menu's REPORTS items to a report program - here a stand-in that keeps what it was handed -
// or to the index builder first.
#include "reports/sorepdef.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frame/common.h"
#include "platform/dos/clock.h"
#include "platform/text/text.h"
#include "reportout/output_selection.h"
#include "reports/report_common.h"
#include "soentry_fixture.h"

namespace so::reports {
namespace {

using entry::testing::EntryCompany;
using entry::testing::EntryStation;
using entry::testing::KeyStep;

// From the top menu into REPORTS and onto report n's item.
std::string ToReport(int report) {
  std::string keys = "R{Enter}";
  for (int n = 1; n < report; ++n) keys += "{Down}";
  return keys + "{Enter}";
}
// The output selection's second destination.
constexpr char kScreenOutput[] = "{Down}{Enter}";

// What a report program (or the index builder) found when control came to it.
struct Seen {
  int runs = 0;
  ReportCommon report;
  bool channelOpen = false;
  std::string viewerCommand;
};

constexpr int kReportChannel = reportout::kDefaultReportChannel;

// A report program stand-in under `name`: keeps what it was handed, prints one line on the
// report channel, closes it, and goes back to the menu.
void AddReportStandIn(EntryCompany& company, const std::string& name, Seen& seen) {
  company.Programs().Add(name, [&seen, name](rt::Station& s) {
    ++seen.runs;
    seen.report = s.Block<ReportCommon>();
    seen.channelOpen = s.ChannelOpen(kReportChannel);
    seen.viewerCommand = s.Block<frame::SessionCommon>().StatusText[0];
    if (seen.channelOpen) {
      reportout::WriteReportLine(s, "PRINTED BY " + name);
      reportout::CloseReportChannel(s);
    }
    throw rt::TransferControl{"SOMENU"};
  });
}

std::string ScreenFile(const EntryCompany& company) {
  std::ifstream in(company.Root() / "C" / "KESTROVA" / "STN001" / "SCRN.TMP");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TodayYymmdd() {
  const std::string date = dos::DateText();  // MM-DD-YYYY
  return date.substr(8, 2) + date.substr(0, 2) + date.substr(3, 2);
}

// The stored sets of a report code, by PARAM KEY.
std::vector<std::string> Sets(const EntryCompany& company, const std::string& code) {
  std::vector<std::string> sets;
  for (const std::string& record : company.Records("SOPARAMS", 0, 255)) {
    if (record.compare(251, 3, code) == 0) sets.push_back(record);
  }
  return sets;
}

// ----- Lists and stored sets.

TEST(ReportMenu, ASetWithoutPromptsRunsAtOnceAndHandsTheOpenChannelOn) {
  EntryCompany company;
  Seen seen;
  AddReportStandIn(company, "SOTAGS", seen);
  // Shipping labels by ORDER NO., set ALL OPEN ORDERS, to the screen.
  auto station = company.Station(ToReport(1) + "{Enter}{Enter}" + kScreenOutput);
  station->Run();
  ASSERT_EQ(seen.runs, 1) << station->Dump();
  EXPECT_TRUE(station->Showed("SEQUENCE BY:"));
  EXPECT_TRUE(station->Showed("ALL OPEN ORDERS"));
  EXPECT_FALSE(station->Showed("NO. OF LINES BETWEEN LABELS"));  // no parameter screen
  const ReportCommon& r = seen.report;
  EXPECT_EQ(r.ReportNumber, 1);
  EXPECT_EQ(r.ReportTitle, "SHIPPING LABELS BY: ORDER NO. ");
  EXPECT_EQ(r.ReportProgram, "SOTAGS");
  EXPECT_EQ(r.ReportCaller, "SOREPDEF");
  EXPECT_EQ(r.DataFileNo, 16);
  EXPECT_EQ(r.SortSequence, 1);
  EXPECT_EQ(r.SortKeyNo[1], 0);
  EXPECT_EQ(r.SortOffset[1], 367);
  EXPECT_EQ(r.SortLength[1], 5);
  EXPECT_EQ(r.RangeFlag[1], 1);
  EXPECT_EQ(r.RangeFlag[2], 1);
  EXPECT_EQ(r.RangeKey[1], "     ");
  EXPECT_EQ(r.RangeKey[2], std::string(5, '\xFF'));
  EXPECT_EQ(r.ParamValue[2], "01");
  EXPECT_EQ(r.ParamValue[6], "1 ");
  EXPECT_EQ(r.ParamNumber[7], 1);
  EXPECT_EQ(r.ParamValue[8], "A");
  EXPECT_EQ(r.ParamValue[14], "Y");
  // Screen output: 60 lines a page, 58 usable, the viewer's command for the command runner.
  EXPECT_EQ(r.OutputDest, 2);
  EXPECT_EQ(r.OutputPitch, 2);
  EXPECT_EQ(r.OutputPageLen, 60);
  EXPECT_EQ(r.OutputUsableLines, 58);
  EXPECT_TRUE(seen.channelOpen);
  EXPECT_EQ(seen.viewerCommand, "UTVIEW C:\\KESTROVA\\STN001\\SCRN.TMP");
  EXPECT_EQ(ScreenFile(company), "PRINTED BY SOTAGS\r\n");
}

TEST(ReportMenu, TheReportGoesToEachDestination) {
  struct Case {
    const char* keys;
    double destination, pageLength, usableLines;
    int printer;
    const char* file;  // in the station's work directory
    std::string printed;
  };
  // The REPORT FILE printer (LPT1) writes PRINTER.OUT: its initialisation text and that of
  // the wide pitch first.
  const std::string initialisation("\x1b@\0\0\0\0\x0f\0\0\0\0\0", 12);
  const Case cases[] = {
      {"{Enter}{Enter}", 1, 66, 61, 1, "PRINTER.OUT", initialisation + "PRINTED BY SOTAGS\r\n"},
      {"{Down}{Enter}", 2, 60, 58, 0, "SCRN.TMP", "PRINTED BY SOTAGS\r\n"},
      {"{Down}{Down}{Enter}LABELS{Enter}", 3, 66, 61, 0, "LABELS.OUT", "PRINTED BY SOTAGS\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EntryCompany company;
    Seen seen;
    AddReportStandIn(company, "SOTAGS", seen);
    auto station = company.Station(ToReport(1) + "{Enter}{Enter}" + c.keys);
    station->Run();
    ASSERT_EQ(seen.runs, 1) << station->Dump();
    EXPECT_EQ(seen.report.OutputDest, c.destination);
    EXPECT_EQ(seen.report.OutputPageLen, c.pageLength);
    EXPECT_EQ(seen.report.OutputUsableLines, c.usableLines);
    EXPECT_EQ(seen.report.PrinterNo, c.printer);
    std::ifstream in(company.Root() / "C" / "KESTROVA" / "STN001" / c.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.printed);
  }
}

TEST(ReportMenu, ASetWithPromptsOpensTheScreenAndStartsWithOutput) {
  EntryCompany company;
  Seen seen;
  AddReportStandIn(company, "SOTAGS", seen);
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, ToReport(1) + "{Enter}{Down}{Enter}"},
      {[&] {
         // The set as stored: its numbers asked for.
         EXPECT_NE(station->Line(8).find("ONE ORDER - ASK NUMBER"), std::string::npos);
         EXPECT_NE(station->Line(12).find("BEGINNING ORDER NO.  ║ !"), std::string::npos)
             << station->Dump();
         EXPECT_EQ(seen.runs, 0);
       },
       "{Enter}{Enter}101{Enter}105{Enter}{Alt+O}{F1}" + std::string(kScreenOutput)}});
  station->Run();
  ASSERT_EQ(seen.runs, 1) << station->Dump();
  EXPECT_EQ(seen.report.RangeFlag[1], 0);
  EXPECT_EQ(seen.report.RangeKey[1], "00101");
  EXPECT_EQ(seen.report.RangeKey[2], "00105");
  EXPECT_EQ(seen.report.ParamValue[4], "00101");
  EXPECT_EQ(seen.report.ParamValue[7], "2 ");
  EXPECT_EQ(Sets(company, "011").size(), 2u);  // Output stores nothing
}

TEST(ReportMenu, OutputWithAValueStillToBeAskedForGoesBackToItAndStartsNothing) {
  // The set that asks for both order numbers, twice: first both answered, so the report
  // values hold a beginning bound; then only the ending answered and Output: refused at the
  // beginning, where the number is typed. (Started, the labels would have had the bound of
  // the run before.)
  EntryCompany company;
  Seen seen;
  AddReportStandIn(company, "SOTAGS", seen);
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, ToReport(1) + "{Enter}{Down}{Enter}{Enter}{Enter}101{Enter}109{Enter}{Alt+O}{F1}" +
                    kScreenOutput},
      {[&] {
         ASSERT_EQ(seen.runs, 1) << station->Dump();
         EXPECT_EQ(seen.report.RangeKey[1], "00101");
       },
       // Back from the report the menu keeps its place: its keys reach the set list.
       ToReport(1) + "{Down}{Enter}{Enter}{Enter}{Enter}108{Enter}{Alt+O}{F1}"},
      {[&] {
         EXPECT_EQ(seen.runs, 1) << station->Dump();
         EXPECT_NE(station->Line(12).find("BEGINNING ORDER NO.  ║ !"), std::string::npos)
             << station->Dump();
       },
       "105{Enter}{Alt+O}{F1}" + std::string(kScreenOutput)}});
  station->Run();
  ASSERT_EQ(seen.runs, 2) << station->Dump();
  EXPECT_EQ(seen.report.RangeFlag[1], 0);
  EXPECT_EQ(seen.report.RangeKey[1], "00105");
  EXPECT_EQ(seen.report.RangeKey[2], "00108");
}

// A sequence without a record manager key of its own: the index builder runs first. "@" is
// today's date.
TEST(ReportMenu, ADateSequenceGoesToTheIndexBuilderWithTodayForAt) {
  EntryCompany company;
  Seen index, labels;
  AddReportStandIn(company, "SOSORTX", index);
  AddReportStandIn(company, "SOTAGS", labels);
  auto station = company.Station(ToReport(1) + "{Down}{Down}{Enter}" + "{Enter}" + kScreenOutput);
  station->Run();
  ASSERT_EQ(index.runs, 1) << station->Dump();
  EXPECT_EQ(labels.runs, 0);
  const ReportCommon& r = index.report;
  EXPECT_EQ(r.SortKeyNo[1], -4);
  EXPECT_EQ(r.SortType[1], 5);
  EXPECT_EQ(r.ReportProgram, "SOTAGS");
  EXPECT_EQ(r.ReportTitle, "SHIPPING LABELS BY: ORDER DATE/ORDER NO.");
  EXPECT_EQ(r.RangeKey[1], TodayYymmdd());
  EXPECT_EQ(r.RangeKey[2], TodayYymmdd());
  EXPECT_EQ(r.ParamValue[4] + r.ParamValue[6],
            TodayYymmdd().substr(2, 2) + TodayYymmdd().substr(0, 2));
  // Level 2 of the labels: the order number.
  EXPECT_EQ(r.SortOffset[2], 120);
  EXPECT_EQ(r.RangeFlag[3], 1);
  EXPECT_EQ(r.RangeFlag[4], 1);
  EXPECT_TRUE(index.channelOpen);
}

TEST(ReportMenu, EscFromTheSetListReopensTheSequenceListOnTheChoiceMade) {
  EntryCompany company;
  Seen index;
  AddReportStandIn(company, "SOSORTX", index);
  // ORDER DATE/ORDER NO., Esc from its sets, Enter on the bar where it was, its first set.
  auto station =
      company.Station(ToReport(1) + "{Down}{Down}{Enter}{Esc}{Enter}{Enter}" + kScreenOutput);
  station->Run();
  ASSERT_EQ(index.runs, 1) << station->Dump();
  EXPECT_EQ(index.report.SortSequence, 3);
  EXPECT_EQ(index.report.ParamValue[3].substr(0, 14), "TODAY'S ORDERS");
}

TEST(ReportMenu, ATextSequenceWithoutAKeyIsTextForTheReport) {
  EntryCompany company;
  Seen index;
  AddReportStandIn(company, "SOSORTX", index);
  // The order report by CUST P.O.: no stored set, so the screen opens directly.
  auto station = company.Station(ToReport(3) + "{Down}{Down}{Down}{Down}{Down}{Enter}" +
                                 "{Enter}{Enter}{Enter}{Enter}AB{Enter}NNNN{Enter}{Enter}{Enter}N" +
                                 "{Alt+O}{F1}" + kScreenOutput);
  station->Run();
  ASSERT_EQ(index.runs, 1) << station->Dump();
  EXPECT_FALSE(station->Showed("SELECTION:"));
  EXPECT_EQ(index.report.SortKeyNo[1], -7);
  EXPECT_EQ(index.report.SortType[1], 3);
  EXPECT_EQ(index.report.RangeKey[1], "               ");
  EXPECT_EQ(index.report.RangeKey[2], "AB             ");
  EXPECT_EQ(index.report.ReportTitle, "ORDER REPORT BY: CUST P.O. ");
}

TEST(ReportMenu, WorkOrdersHaveNoSequenceListAndEscFromTheirListReturnsToTheMenu) {
  EntryCompany company;
  auto station = company.Station(ToReport(4) + "{Esc}");
  station->Run();
  EXPECT_TRUE(station->Showed("NEW WORK ORDERS, LONG")) << station->Dump();
  EXPECT_FALSE(station->Showed("SEQUENCE BY:"));
  EXPECT_NE(station->Dump().find("PRINT & POST WORK ORDERS"), std::string::npos);  // the menu
  EXPECT_FALSE(station->Station().ChannelOpen(kReportChannel));
}

TEST(ReportMenu, TheWorkOrdersStandInClosesTheChannelAndReturnsToTheReportMenu) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, ToReport(4) + "{Enter}" + kScreenOutput},
      {[&] {
         EXPECT_TRUE(station->Showed("PRINT & POST WORK ORDERS - NOT INSTALLED HERE"));
         EXPECT_TRUE(station->Showed("<Esc> = Return to Menu"));
         EXPECT_FALSE(station->Station().ChannelOpen(kReportChannel));
       },
       "{Esc}"}});
  station->Run();
  // Back in the report menu of work orders: its set list again.
  EXPECT_NE(station->Dump().find("SELECTION:"), std::string::npos) << station->Dump();
  EXPECT_NE(station->Dump().find("WORK ORDERS - ASK FORM"), std::string::npos);
  EXPECT_EQ(ScreenFile(company), "");
}

TEST(ReportMenu, EverySetOfAReportIsListed) {
  EntryCompany company("MANAGER", "", [](demo::Definitions& d) {
    std::string sets;
    for (int n = 10; n < 70; ++n) {
      sets += "[SOPARAMS]\nParamKey = " + std::to_string(n) + "\nDescription = MANY " +
              std::to_string(n) + "\nParameters = \"N          L     \"\nReportNumber = 04\n" +
              "SortChoice = 1\n\n";
    }
    d.data.push_back({"many.txt", sets});
  });
  Seen seen;
  AddReportStandIn(company, "SOFORMS", seen);
  // 62 sets and the maintenance line: the last set is the one above that line.
  auto station = company.Station(ToReport(4) + "{End}{End}{Up}{Enter}" + kScreenOutput);
  station->Run();
  ASSERT_EQ(seen.runs, 1) << station->Dump();
  EXPECT_EQ(seen.report.ParamValue[2], "69");
  EXPECT_EQ(text::TrimRight(seen.report.ParamValue[3]), "MANY 69");
}

TEST(ReportMenu, AStoredSetWhoseRangeNoLongerPassesOpensTheScreen) {
  EntryCompany company("MANAGER", "", [](demo::Definitions& d) {
    d.data.push_back({"reversed.txt",
                      "[SOPARAMS]\nParamKey = 09\nDescription = REVERSED\n"
                      "Parameters = \"N0020000010L     \"\nReportNumber = 04\nSortChoice = 1\n"});
  });
  Seen seen;
  AddReportStandIn(company, "SOFORMS", seen);
  // Order numbers 00200 to 00010 are not in order: the set shows instead of running.
  auto station = company.Station(ToReport(4) + "{Down}{Down}{Enter}");
  station->Run();
  EXPECT_EQ(seen.runs, 0);
  EXPECT_NE(station->Line(8).find("REVERSED"), std::string::npos) << station->Dump();
  EXPECT_NE(station->Line(16).find("00200"), std::string::npos);
  EXPECT_NE(station->Line(17).find("00010"), std::string::npos);
}

// The order report by ORDER DATE: the range split into month, day and year, and the legends
// placed by the fields they belong to, which moved two numbers on per split bound.
TEST(ReportMenu, TheOrderReportsScreenByOrderDate) {
  EntryCompany company;
  auto station = company.Station(ToReport(3) + "{Down}{Down}{Enter}{Down}{Enter}");
  station->Run();
  auto row = [&](int r) { return station->Station().Screen().RowText(r); };
  EXPECT_EQ(row(2).substr(25, 27), "ORDER REPORT BY: ORDER DATE") << station->Dump();
  EXPECT_EQ(row(3).substr(11, 5), " Add ");
  EXPECT_EQ(row(3).substr(67, 8), " Output ");
  EXPECT_EQ(row(13).substr(2, 20), "BEGINNING ORDER DATE");
  EXPECT_EQ(row(13)[27], '/');
  EXPECT_EQ(row(13)[30], '/');
  EXPECT_EQ(row(14).substr(2, 20), "ENDING    ORDER DATE");
  // The location legend beside field 15, the boxes over the fields after it.
  EXPECT_EQ(row(22).substr(41, 4), "<\xC4\xC4\xBF");
  EXPECT_EQ(row(23).substr(44, 19), "Blank=All Locations");
  EXPECT_EQ(row(6).substr(47, 31), "\xDA" + std::string(29, '\xC4') + "\xBF");
  EXPECT_EQ(row(7).substr(47, 31), "\xB3 N= New            Q= Quotes \xB3");
  EXPECT_EQ(row(10).substr(47, 31), "\xB3" + std::string(24, ' ') + "\xDA\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(row(14).substr(44, 30), "\xDA" + std::string(28, '\xC4') + "\xBF");
  EXPECT_EQ(row(17).substr(44, 30), "\xB3 p= Invoice printed/unposted\xB3");
  // The key fields marked, the one in use (PARAM KEY) in the highlight colours.
  EXPECT_EQ(row(7)[1], '\x10');
  EXPECT_EQ(row(8)[1], '\x10');
  EXPECT_EQ(row(9)[1], '\x10');
  const rt::StationSettings& s = station->Station().Settings();
  EXPECT_EQ(station->Station().Screen().At(7, 2).attribute,
            console::MakeAttribute(s.colourAccent3, s.colourNormalFore));
  EXPECT_EQ(station->Station().Screen().At(8, 2).attribute,
            console::MakeAttribute(s.colourNormalBack, s.colourNormalFore));
}

// ----- The actions on the parameter screen (work orders, from the maintenance line).

// Work orders: the set list, then the maintenance line (the third row).
std::string ToWorkOrderScreen() {
  return ToReport(4) + "{Down}{Down}{Enter}";
}

TEST(ReportMenuActions, InquireFirstLastNextAndPriorStayWithinTheReport) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  auto shows = [&](const char* description) {
    return [&station, description] {
      EXPECT_NE(station->Line(8).find(description), std::string::npos) << station->Dump();
    };
  };
  auto message = [&](const char* text) {
    return [&station, text] {
      EXPECT_NE(station->Line(25).find(text), std::string::npos) << station->Dump();
      EXPECT_NE(station->Line(25).find("<ENTER> = Continue"), std::string::npos);
    };
  };
  station = company.Station(std::vector<KeyStep>{
      // Next before any set was read.
      {nullptr, ToWorkOrderScreen() + "{Alt+N}{F1}"},
      {message("NO KEY GIVEN"), "{Enter}{Alt+I}{F1}"},  // a blank screen finds the first set
      {shows("NEW WORK ORDERS, LONG"), "{Alt+N}{F1}"},
      {shows("WORK ORDERS - ASK FORM"), "{F1}"},
      {message("   END OF KEY - 'PARAM KEY'"), "{Enter}{Alt+P}{F1}"},
      {shows("NEW WORK ORDERS, LONG"), "{F1}"},
      // Before it lies a set of the order report: back onto the first of work orders.
      {message("   START OF KEY - 'PARAM KEY'"), "{Enter}{Alt+N}{F1}"},
      {shows("WORK ORDERS - ASK FORM"), "{Alt+F}{F1}"},
      {shows("NEW WORK ORDERS, LONG"), "{Alt+L}{F1}"},
      {shows("WORK ORDERS - ASK FORM"), "{F2}{Alt+I}{F1}"},
      {shows("NEW WORK ORDERS, LONG"), "{F2}{Alt+N}{F1}"},  // F2 forgets the key
      {message("NO KEY GIVEN"), "{Enter}{F2}{Alt+I}07{F1}"},
      {message("RECORD NOT FOUND"), "{Enter}"}});
  station->Run();
}

TEST(ReportMenuActions, InquireByTheStartOfADescription) {
  EntryCompany company;
  auto station = company.Station(ToWorkOrderScreen() + "{Alt+I}{Enter}WORK{F1}");
  station->Run();
  EXPECT_NE(station->Line(7).find("02"), std::string::npos) << station->Dump();
  EXPECT_NE(station->Line(8).find("WORK ORDERS - ASK FORM"), std::string::npos);
}

TEST(ReportMenuActions, AddChangeAndDeleteASet) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  // A new set: PARAM KEY 5 (stored as 05), back orders, short forms, every location.
  const std::string fill = "ADDED SET{Enter}B{Enter}{Enter}S";
  station = company.Station(std::vector<KeyStep>{
      {nullptr, ToWorkOrderScreen() + "{Alt+A}{Enter}" + fill + "{F1}"},
      {[&] { EXPECT_NE(station->Line(25).find("INVALID PARAM KEY  "), std::string::npos); },
       "{Enter}{F2}{Alt+A}5{Enter}" + fill + "{F1}"},
      {[&] {
         const std::vector<std::string> sets = Sets(company, "041");
         ASSERT_EQ(sets.size(), 3u);
         EXPECT_EQ(sets[2].substr(0, 44), "05ADDED SET                B          S     ");
         EXPECT_EQ(sets[2].substr(44, 207), std::string(207, ' '));
       },
       // The same key again.
       "{F1}"},
      {[&] {
         EXPECT_NE(station->Line(25).find("Duplicate"), std::string::npos) << station->Dump();
       },
       "{Enter}{Alt+I}{F1}{Alt+C}{Enter}CHANGED SET{F1}"},
      {[&] { EXPECT_EQ(text::TrimRight(Sets(company, "041")[2].substr(2, 25)), "CHANGED SET"); },
       // A PARAM KEY does not change.
       "{Home}06{F1}"},
      {[&] {
         EXPECT_NE(station->Line(25).find("Key field may not be changed"), std::string::npos)
             << station->Dump();
         EXPECT_EQ(Sets(company, "041")[2].substr(0, 2), "05");
       },
       "{Enter}{Home}05{Alt+I}{F1}{Alt+D}{F1}"}});
  station->Run();
  const std::vector<std::string> sets = Sets(company, "041");
  ASSERT_EQ(sets.size(), 2u) << station->Dump();
  EXPECT_EQ(sets[0].substr(0, 2), "01");
  EXPECT_EQ(sets[1].substr(0, 2), "02");
}

TEST(ReportMenuActions, DeleteOnAClearedScreenDeletesNoSet) {
  // F2 forgets the set read last with the key: Delete then has no set to delete, not the
  // one the screen no longer shows.
  EntryCompany company;
  auto station = company.Station(ToWorkOrderScreen() + "{Alt+I}{F1}{F2}{Alt+D}{F1}");
  station->Run();
  EXPECT_TRUE(station->Showed("NO KEY GIVEN")) << station->Dump();
  ASSERT_EQ(Sets(company, "041").size(), 2u);
}

// The order report by ORDER NO. from its maintenance line, a set T1 added (its description
// FIRST SET) and on the screen. The report's own sets are 01 OPEN ORDERS and 02 ORDERS FROM -
// ASK.
std::string WithSetT1Added() {
  return ToReport(3) + "{Enter}{Down}{Down}{Enter}" +
         "{Alt+A}T1FIRST SET{Enter}{Enter}{Enter}{Enter}NNNN{Enter}{Enter}{Enter}N{F1}";
}

TEST(ReportMenuActions, ChangeAndDeleteActOnlyOnTheSetTheScreenShows) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // after T1 is added; a step for each message, Enter first
    const char* message;            // shown on row 25 when the action was chosen
    std::vector<std::string> keysLeft;
    const char* t1Description;  // T1's as stored at the end
  };
  const Case cases[] = {
      // The look-up of 03 finds nothing; the file stands on T1, which follows it.
      {"cleared, a look-up that finds nothing, Delete",
       {"{F2}{Alt+I}03{F1}", "{Enter}{Alt+D}{F1}"},
       "NO KEY GIVEN",
       {"01", "02", "T1"},
       "FIRST SET"},
      {"cleared, a look-up that finds nothing, Change",
       {"{F2}{Alt+I}03{F1}",
        "{Enter}{Alt+C}{Enter}CHANGED{Enter}{Enter}{Enter}{Enter}NNNN{Enter}{Enter}{Enter}N{F1}"},
       "NO KEY GIVEN",
       {"01", "02", "T1"},
       "FIRST SET"},
      // No description begins OPEN ORDEX (the look-up takes ten characters); the file stands on
      // the next one, ORDERS FROM - ASK.
      {"cleared, a look-up by description that finds nothing, Delete",
       {"{F2}{Alt+I}{Enter}OPEN ORDEX{F1}", "{Enter}{Alt+D}{F1}"},
       "NO KEY GIVEN",
       {"01", "02", "T1"},
       "FIRST SET"},
      // T1 on the screen, another set's PARAM KEY typed over its own.
      {"T1 shown, 01 typed over its key, Delete",
       {"{Alt+D}01{F1}"},
       "NO KEY GIVEN",
       {"01", "02", "T1"},
       "FIRST SET"},
      {"T1 shown, Delete", {"{Alt+D}{F1}"}, "", {"01", "02"}, ""},
      {"T1 shown, Change",
       {"{Alt+C}{Enter}CHANGED SET{F1}"},
       "",
       {"01", "02", "T1"},
       "CHANGED SET"},
      // T1 read again after the look-up failed: the screen shows it once more.
      {"a look-up that finds nothing, T1 read again, Delete",
       {"{F2}{Alt+I}03{F1}", "{Enter}{F2}{Alt+I}T1{F1}{Alt+D}{F1}"},
       "",
       {"01", "02"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryCompany company;
    std::unique_ptr<EntryStation> station;
    std::vector<KeyStep> steps{{nullptr, WithSetT1Added()}};
    for (const std::string& keys : c.keys) steps.push_back({nullptr, keys});
    station = company.Station(steps);
    station->Run();
    if (*c.message != '\0') {
      EXPECT_NE(station->Line(25).find(c.message), std::string::npos) << station->Dump();
    } else {
      EXPECT_FALSE(station->Showed("NO KEY GIVEN")) << station->Dump();
    }
    std::vector<std::string> keysLeft;
    std::string t1;
    for (const std::string& set : Sets(company, "031")) {
      keysLeft.push_back(set.substr(0, 2));
      if (set.compare(0, 2, "T1") == 0) t1 = text::TrimRight(set.substr(2, 25));
    }
    EXPECT_EQ(keysLeft, c.keysLeft) << station->Dump();
    EXPECT_EQ(t1, c.t1Description);
  }
}

TEST(ReportMenuActions, ASetChangedElsewhereSinceItWasShownIsNeitherChangedNorDeleted) {
  for (const char* action : {"{Alt+C}{Enter}MINE{F1}", "{Alt+D}{F1}"}) {
    SCOPED_TRACE(action);
    EntryCompany company;
    std::unique_ptr<EntryStation> station;
    station = company.Station(std::vector<KeyStep>{{nullptr, WithSetT1Added()},
                                                   {[&] {
                                                      // Another station renames T1 while this one
                                                      // shows it.
                                                      auto other = company.Other("SOPARAMS");
                                                      ASSERT_EQ(other->Read("031T1"), 0);
                                                      other->Record().replace(
                                                          2, 25, "THEIRS" + std::string(19, ' '));
                                                      ASSERT_EQ(other->Update(), 0);
                                                    },
                                                    action}});
    station->Run();
    EXPECT_NE(station->Line(25).find("NO KEY GIVEN"), std::string::npos) << station->Dump();
    const std::vector<std::string> sets = Sets(company, "031");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(text::TrimRight(sets[2].substr(2, 25)), "THEIRS");
  }
}

// ----- The checks of the parameter screen.

TEST(ReportMenuChecks, DateBoundsAreCheckedOnTheCalendarAndInOrder) {
  EntryCompany company;
  Seen index;
  AddReportStandIn(company, "SOSORTX", index);
  std::unique_ptr<EntryStation> station;
  // The order report by ORDER DATE; its set list, then the maintenance line.
  const std::string toScreen = ToReport(3) + "{Down}{Down}{Enter}{Down}{Enter}";
  station = company.Station(std::vector<KeyStep>{
      // Through PARAM KEY, DESCRIPTION and RPT TITLE to the beginning: 03/15/91; the ending
      // 02/30/91 is no date.
      {nullptr, toScreen + "{Enter}{Enter}{Enter}3{Enter}1591" + "2{Enter}3091"},
      {[&] {
         EXPECT_NE(station->Line(13).find("03/15/91"), std::string::npos) << station->Dump();
         EXPECT_EQ(station->Driver().Shown().CursorRow(), 14);  // back on the ending's month
       },
       // 03/14/91 comes before the beginning: back to the beginning's month.
       "3{Enter}1491"},
      {[&] { EXPECT_EQ(station->Driver().Shown().CursorRow(), 13) << station->Dump(); },
       // The beginning 12/01/90, the ending 01/31/91 across the year end.
       "121{Enter}901{Enter}3191NNNN{Enter}{Enter}{Enter}N{Alt+O}{F1}" +
           std::string(kScreenOutput)}});
  station->Run();
  ASSERT_EQ(index.runs, 1) << station->Dump();
  EXPECT_EQ(index.report.RangeKey[1], "901201");
  EXPECT_EQ(index.report.RangeKey[2], "910131");
  EXPECT_EQ(index.report.ParamValue[6], "01");  // the day typed as 1
}

TEST(ReportMenuChecks, ADateBoundOfAtIsComparedAsToday) {
  // The order report by ORDER DATE from its maintenance line, on to the beginning's month.
  // Today lies after 01/01/00: "@" passes as the ending and is refused as the beginning
  // before it (back to the beginning's month, row 13).
  const std::string toBeginning =
      ToReport(3) + "{Down}{Down}{Enter}{Down}{Enter}" + "{Enter}{Enter}{Enter}";
  const std::string at = "@{Enter}{Enter}{Enter}";
  struct Case {
    const char* name;
    std::string bounds;
    int cursorRow;           // where entry goes on after the ending
    std::string begin, end;  // the range keys (YYMMDD) the report is started with
  };
  const Case cases[] = {
      {"01/01/00 to @", "010100" + at, 18, "000101", TodayYymmdd()},
      {"@ to @", at + at, 18, TodayYymmdd(), TodayYymmdd()},
      {"@ to 01/01/00", at + "010100", 13, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryCompany company;
    Seen index;
    AddReportStandIn(company, "SOSORTX", index);
    std::unique_ptr<EntryStation> station;
    station = company.Station(std::vector<KeyStep>{
        {nullptr, toBeginning + c.bounds},
        {[&] {
           EXPECT_EQ(station->Driver().Shown().CursorRow(), c.cursorRow) << station->Dump();
           EXPECT_EQ(station->Driver().BellCount(), c.cursorRow == 13 ? 1 : 0);
         },
         c.cursorRow == 13
             ? ""
             : "NNNN{Enter}{Enter}{Enter}N{Alt+O}{F1}" + std::string(kScreenOutput)}});
    station->Run();
    if (c.cursorRow == 13) {
      EXPECT_EQ(index.runs, 0);
      continue;
    }
    EXPECT_EQ(index.runs, 1) << station->Dump();
    EXPECT_EQ(index.report.RangeKey[1], c.begin);
    EXPECT_EQ(index.report.RangeKey[2], c.end);
  }
}

TEST(ReportMenuChecks, LocationsAnswersAndLinesBetweenLabels) {
  EntryCompany company;
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      // Order report by ORDER NO., maintenance line; to the location field and past it blank.
      {nullptr, ToReport(3) + "{Enter}{Down}{Down}{Enter}" +
                    "{Enter}{Enter}{Enter}{Enter}{Enter}NNNN{Enter}"},
      {[&] {
         EXPECT_NE(station->Line(23).find("Print All Locations"), std::string::npos)
             << station->Dump();
       },
       // A location not on file stays; NORTH is found.
       "{Up}ZZ{Enter}"},
      {[&] {
         EXPECT_NE(station->Line(23).find("-Not on file-"), std::string::npos) << station->Dump();
         EXPECT_EQ(station->Driver().Shown().CursorRow(), 22);
       },
       "NORTH{Enter}"},
      {[&] {
         EXPECT_NE(station->Line(23).find("NORTH BRANCH"), std::string::npos) << station->Dump();
       },
       "{Esc}{Esc}"}});
  station->Run();
}

TEST(ReportMenuChecks, ABlankLocationOfTheCommitmentReportIsNotOnFile) {
  EntryCompany company;
  auto station = company.Station(ToReport(2) + "{Enter}{Down}{Down}{Enter}" +
                                 "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  station->Run();
  EXPECT_NE(station->Line(22).find("-Not on file-"), std::string::npos) << station->Dump();
  EXPECT_EQ(station->Driver().Shown().CursorRow(), 22);
}

TEST(ReportMenuChecks, LinesBetweenLabelsAndAnswersByKind) {
  EntryCompany company;
  Seen seen;
  AddReportStandIn(company, "SOTAGS", seen);
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      // Labels by ORDER NO., maintenance line: lines between labels 14 is refused.
      {nullptr, ToReport(1) + "{Enter}{Down}{Down}{Enter}" + "{Enter}{Enter}{Enter}{Enter}14"},
      {[&] { EXPECT_EQ(station->Driver().Shown().CursorRow(), 17) << station->Dump(); },
       // 13 passes; labels per order 2; which orders "x" is refused, "b" taken as "B".
       "132{Enter}x"},
      {[&] { EXPECT_EQ(station->Driver().Shown().CursorRow(), 22) << station->Dump(); },
       "bYYYYYY{Alt+O}{F1}" + std::string(kScreenOutput)}});
  station->Run();
  ASSERT_EQ(seen.runs, 1) << station->Dump();
  EXPECT_EQ(seen.report.ParamNumber[6], 13);
  EXPECT_EQ(seen.report.ParamValue[8], "B");
}

}  // namespace
}  // namespace so::reports
