// The station executable: every program of the application, started by the system
// manager's sign-on.
#include "platform/sysmgr/system_manager.h"
#include "programs.h"

int main(int argc, char** argv) {
  so::rt::ProgramRegistry programs;
  so::RegisterPrograms(programs);
  return so::sysmgr::StationMain(argc, argv, programs);
}
