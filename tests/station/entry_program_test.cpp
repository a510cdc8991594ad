#include <gtest/gtest.h>

#include "platform/sysmgr/system_manager.h"
#include "station_fixture.h"
#include "test_programs.h"

namespace so::testing {
namespace {

TEST(EntryTestProgram, TypesAFormWithALookUpARefusedDateAndProcesses) {
  // BBB is looked up; 02/30/24 is refused and the cursor goes back to the month; F1 with the
  // name left blank sends the cursor to the name; F1 again processes.
  TestStation t("BBB{Enter}12.5{Enter}023024022924{F1}JOHN{F1}{Esc}");
  rt::ProgramRegistry programs;
  RegisterTestPrograms(programs);
  sysmgr::RunSession(t.Station(), programs, "SOTESTENTRY");
  EXPECT_TRUE(t.Showed("BBB  Bravo")) << t.Dump();
  EXPECT_TRUE(t.Showed("PROCESSED: A BBB JOHN 12.5 02/29/24")) << t.Dump();
  EXPECT_EQ(t.Driver().BellCount(), 2);
}

TEST(EntryTestProgram, BrowsesTheCodesWithF8) {
  TestStation t("{F8}{F8}{Right}ANN{F1}{Esc}");
  rt::ProgramRegistry programs;
  RegisterTestPrograms(programs);
  sysmgr::RunSession(t.Station(), programs, "SOTESTENTRY");
  EXPECT_TRUE(t.Showed("CCC  Charlie")) << t.Dump();
  EXPECT_TRUE(t.Showed("PROCESSED: A AAA ANN")) << t.Dump();
}

}  // namespace
}  // namespace so::testing
