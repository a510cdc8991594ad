// A test program on the field-entry engine: a maintenance form with the action bar and a few
// fields - a code looked up in a small code file (browsed with F7 and F8), a name the form
// requires, a quantity and a date. F1 shows what was entered; Esc leaves.
#pragma once

#include "platform/runtime/host.h"

namespace so::testing {

void RegisterEntryTestProgram(rt::ProgramRegistry& programs);

}  // namespace so::testing
