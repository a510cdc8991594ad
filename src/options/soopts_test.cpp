// Options maintenance: the answer rules, and the program through its screen on the demo
// company, from the menu's MAINTENANCE - OPTIONS MAINTENANCE item and back.
#include "options/soopts.h"

#include <gtest/gtest.h>

#include "frame/common.h"
#include "platform/runtime/system_areas.h"
#include "soentry_fixture.h"

namespace so::options {
namespace {

using entry::testing::EntryCompany;
using entry::testing::EntryStation;
using entry::testing::KeyStep;

// From the top menu: MAINTENANCE, then OPTIONS MAINTENANCE.
constexpr char kToOptions[] = "M{Enter}{Enter}";

// The demo's options: bin number N, long order and invoice forms, company name and fully
// shipped items on both, shipped filled with remaining.
constexpr char kDemoAnswers[] = "NLLYYYYY";

// Row 1-25 of the station's screen as it stands, in the PC character set.
std::string Row(EntryStation& station, int row) {
  return station.Station().Screen().RowText(row);
}

std::string OptionRecord(const EntryCompany& company) {
  for (const std::string& record : company.Records("SOONE", 0, 255)) {
    if (record.compare(0, 2, "R0") == 0) return record;
  }
  return {};
}

std::string Stored(const std::string& answers) {
  return "R0" + answers + std::string(245, ' ');
}

// The answers the menu keeps, in its order of the options 1, 8, 2, 3, 6, 7, 4, 5.
std::string MenuOrder(const std::string& answers) {
  std::string kept;
  for (int option : {1, 8, 2, 3, 6, 7, 4, 5}) kept.push_back(answers[option - 1]);
  return kept;
}

TEST(OptionAnswers, EachOptionHasItsList) {
  EXPECT_EQ(ValidateOptions("YLSNYNYN"), 0);
  EXPECT_EQ(ValidateOptions("yLSNYNYN"), 1);  // lower case is not an answer
  EXPECT_EQ(ValidateOptions("YYSNYNYN"), 2);
  EXPECT_EQ(ValidateOptions("YLNNYNYN"), 3);
  EXPECT_EQ(ValidateOptions("YLSLYNYN"), 4);
  EXPECT_EQ(ValidateOptions("YLSNYNYX"), 8);
  EXPECT_EQ(ValidateOptions("YLSNYNY "), 8);  // nor is a blank
  EXPECT_EQ(ValidateOptions("        "), 1);
  EXPECT_FALSE(SelectMaintenanceSpec(2));
  ASSERT_TRUE(SelectMaintenanceSpec(1));
  EXPECT_EQ(SelectMaintenanceSpec(1)->title, "OPTIONS MAINTENANCE");
}

TEST(OptionsMaintenance, ShowsTheOptionsAndRefusesALowerCaseAnswerOnTheSpot) {
  EntryCompany company;
  auto station = company.Station(std::string(kToOptions) + "y");
  station->Run();
  EXPECT_EQ(Row(*station, 2).find("OPTIONS MAINTENANCE"), 29u) << station->Dump();
  EXPECT_EQ(Row(*station, 7).substr(8, 50), " Print BIN NUMBER on order form (Y/N)             ");
  EXPECT_EQ(Row(*station, 7)[60], 'y');
  EXPECT_EQ(Row(*station, 9)[60], 'L');
  EXPECT_EQ(Row(*station, 18)[60], 'Y');
  EXPECT_NE(Row(*station, 25).find("<F1> = Process, <F2> = Clear Screen, <Esc> = Return to Menu"),
            std::string::npos);
  // The group box: rows 6 to 19, columns 8 to 59.
  EXPECT_EQ(Row(*station, 6)[7], '\xC9');
  EXPECT_EQ(Row(*station, 19)[58], '\xBC');
  const console::Screen& shown = station->Driver().Shown();
  EXPECT_EQ(shown.CursorRow(), 7);  // back on option 1
  EXPECT_EQ(shown.CursorColumn(), 61);
  EXPECT_GE(station->Driver().BellCount(), 1);
}

TEST(OptionsMaintenance, F1WritesTheEightAnswersAndTheMenuReadsThemAgain) {
  EntryCompany company;
  // Each answer moves on by itself; after option 8 the cursor is on option 1 again.
  auto station = company.Station(std::string(kToOptions) + "YSSNNNNN{F1}{Esc}");
  station->Run();
  EXPECT_EQ(OptionRecord(company), Stored("YSSNNNNN")) << station->Dump();
  const frame::SessionCommon& common = station->Station().Block<frame::SessionCommon>();
  EXPECT_EQ(common.SOOption, MenuOrder("YSSNNNNN"));
  EXPECT_TRUE(station->Showed("RETURNING TO MENU"));
  EXPECT_NE(station->Dump().find("OPTIONS MAINTENANCE"), std::string::npos);  // the menu again
}

TEST(OptionsMaintenance, AWrongEighthAnswerIsRefusedAtF1AndNothingIsWritten) {
  EntryCompany company;
  auto station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToOptions) + "YLLYYYYX{F1}"},
      {[&] { EXPECT_EQ(OptionRecord(company), Stored(kDemoAnswers)); }, "N{F1}{Esc}"}});
  station->Run();
  EXPECT_EQ(OptionRecord(company), Stored("YLLYYYYN")) << station->Dump();
}

TEST(OptionsMaintenance, TheCursorGoesToTheFirstWrongAnswerAtF1) {
  EntryCompany company;
  // Option 3 answered with a blank by Right, which runs no check; F1 finds it.
  auto station = company.Station(std::string(kToOptions) + "{Right}{Right} {F1}");
  station->Run();
  EXPECT_EQ(station->Driver().Shown().CursorRow(), 10) << station->Dump();
  EXPECT_EQ(OptionRecord(company), Stored(kDemoAnswers));
}

// An inquiry-only user is refused the write, yet the menu is told to read the options again;
// another station's change in the meantime shows that it does.
TEST(OptionsMaintenance, InquiryOnlyRightsWriteNothingButSetTheSignOnMode) {
  EntryCompany company("MANAGER", "", [](demo::Definitions& d) {
    d.data.push_back(
        {"rights.txt", "[UTSEC. @MANAGER]\nProgram = SOOPTS\nFunctionCode = 1\nRights = R\n"});
  });
  auto other = company.Other("SOONE");
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToOptions) + "Y{F1}"},
      {[&] { EXPECT_TRUE(station->Showed("Access Denied  -  Press <Enter> to continue")); },
       "{Enter}"},
      {[&] {
         ASSERT_EQ(other->Read("R0"), 0);
         other->Record()[5] = 'N';  // option 4 to N
         ASSERT_EQ(other->Update(), 0);
       },
       "{Esc}"}});
  station->Run();
  EXPECT_EQ(OptionRecord(company), Stored("NLLNYYYY")) << station->Dump();
  EXPECT_EQ(station->Station().Block<frame::SessionCommon>().SOOption, MenuOrder("NLLNYYYY"));
}

TEST(OptionsMaintenance, EscWithoutF1LeavesTheMenusOptionsAsTheyWere) {
  EntryCompany company;
  auto other = company.Other("SOONE");
  auto station = company.Station(std::vector<KeyStep>{{nullptr, kToOptions},
                                                      {[&] {
                                                         ASSERT_EQ(other->Read("R0"), 0);
                                                         other->Record()[5] = 'N';
                                                         ASSERT_EQ(other->Update(), 0);
                                                       },
                                                       "{Esc}"}});
  station->Run();
  EXPECT_EQ(station->Station().Block<frame::SessionCommon>().SOOption, MenuOrder(kDemoAnswers));
}

TEST(OptionsMaintenance, AnUnknownSpecAbortsWithItsThreeLines) {
  EntryCompany company("MANAGER", "", [](demo::Definitions& d) {
    const std::string options = "item = OPTIONS MAINTENANCE          | SOOPTS   |   1 | -1 | 35\n";
    const std::size_t at = d.menu.find(options);
    ASSERT_NE(at, std::string::npos);
    d.menu.insert(at + options.size(), "item = SPEC TWO | SOOPTS | 2 | -1 | 35\n");
  });
  auto station = company.Station("M{Enter}{Down}{Enter}");
  station->Run();
  EXPECT_TRUE(station->Showed("*** INVALID SPEC FILE ASSIGNMENT ***")) << station->Dump();
  EXPECT_TRUE(station->Showed("ABORTING"));
  EXPECT_NE(station->Dump().find("SPEC TWO"), std::string::npos);  // back in the menu
  EXPECT_EQ(OptionRecord(company), Stored(kDemoAnswers));
}

TEST(OptionsMaintenance, WithoutTheRecordTheFirstF1InsertsItAndTheNextUpdatesIt) {
  EntryCompany company("MANAGER", "", [](demo::Definitions& d) {
    for (auto& [origin, text] : d.data) {
      const std::size_t at = text.find("[SOONE R0]");
      if (at != std::string::npos) text.erase(at);
    }
  });
  EXPECT_EQ(OptionRecord(company), "");
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, kToOptions},
      {[&] { EXPECT_EQ(Row(*station, 7)[60], ' '); }, "YLLYYYYN{F1}"},
      {[&] { EXPECT_EQ(OptionRecord(company), Stored("YLLYYYYN")); }, "N{F1}{Esc}"}});
  station->Run();
  EXPECT_EQ(OptionRecord(company), Stored("NLLYYYYN")) << station->Dump();
  EXPECT_EQ(company.Records("SOONE", 0, 255).size(), 1u);
}

TEST(OptionsMaintenance, AnotherStationsChangeMeanwhileIsNotOverwritten) {
  EntryCompany company;
  auto other = company.Other("SOONE");
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, kToOptions},
      {[&] {
         ASSERT_EQ(other->Read("R0"), 0);
         other->Record()[3] = 'S';  // option 2 to S
         ASSERT_EQ(other->Update(), 0);
       },
       "Y{F1}"},
      {[&] { EXPECT_TRUE(station->Showed("UPDATE CONFLICT - Must Re-Inquire & Update")); },
       "{Enter}"}});
  station->Run();
  EXPECT_EQ(OptionRecord(company), Stored("NSLYYYYY")) << station->Dump();
  // The options were read again: the screen shows the other station's.
  EXPECT_EQ(Row(*station, 7)[60], 'N');
  EXPECT_EQ(Row(*station, 9)[60], 'S');
}

}  // namespace
}  // namespace so::options
