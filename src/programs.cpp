#include "programs.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  (void)programs;  // the programs register here as they are built
}

}  // namespace so
