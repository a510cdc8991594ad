// Registers every program of the application with the host, by its name.
#pragma once

#include "platform/runtime/host.h"

namespace so {
void RegisterPrograms(rt::ProgramRegistry& programs);
}  // namespace so
