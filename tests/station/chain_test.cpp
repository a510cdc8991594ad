/*
 * Plays whole sessions on a station whose keys are scripted beforehand: RunSession starts the
 * program with the given name, and the checks then look for texts the station showed.
 */
#include <gtest/gtest.h>

#include "platform/sysmgr/system_manager.h"
#include "station_fixture.h"
#include "test_programs.h"

namespace so::testing {
namespace {

TEST(Chaining, TheNextProgramInheritsTheCommonBlockAndTheOpenFileWithItsPosition) {
  TestStation t("{Enter}{F2}{Down}{Enter}{Esc}");
  rt::ProgramRegistry programs;
  RegisterTestPrograms(programs);
  // Only SOTEST1 is started here, so the TEST TWO text needs the transfer, and record 0002 after
  // 0001 needs the kept file position.
  sysmgr::RunSession(t.Station(), programs, "SOTEST1");
  EXPECT_TRUE(t.Showed("Picked: 0002")) << t.Dump();
  EXPECT_TRUE(t.Showed("First record: 0001 ALPHA")) << t.Dump();
  EXPECT_TRUE(t.Showed("TEST TWO: inherited value from TEST ONE")) << t.Dump();
  EXPECT_TRUE(t.Showed("Next record: 0002 BRAVO")) << t.Dump();
}

TEST(Chaining, ATransferToAProgramThatIsNotHereSaysSoAndEnds) {
  TestStation t("{Esc}");
  rt::ProgramRegistry programs;
  sysmgr::RunSession(t.Station(), programs, "SONOWHERE");
  EXPECT_TRUE(t.Showed("SONOWHERE is not installed here.")) << t.Dump();
}

}  // namespace
}  // namespace so::testing
