// A station executable with the test programs beside the application's own.
#include "platform/sysmgr/system_manager.h"
#include "programs.h"
#include "test_programs.h"

int main(int argc, char** argv) {
  so::rt::ProgramRegistry programs;
  so::RegisterPrograms(programs);
  so::testing::RegisterTestPrograms(programs);
  return so::sysmgr::StationMain(argc, argv, programs);
}
