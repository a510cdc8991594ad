// Two small programs that chain to each other, for the whole-station tests: the first
// opens a record-manager file in slot 5, reads its first record and leaves a value in the
// common block; the second, started by the transfer of control, reads the next record from
// the position the first left and shows what it inherited.
#pragma once

#include <string>

#include "platform/runtime/host.h"

namespace so::testing {

// What the test programs keep in the station across the transfer.
struct TestBlock {
  std::string handedOver;
};

void RegisterTestPrograms(rt::ProgramRegistry& programs);

}  // namespace so::testing
