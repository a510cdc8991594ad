// Two test programs on the report output library, started from a menu item:
//   SOTESTRPT ("REPORT TEST") offers a pick list of report lengths and the output
//   selection, keeps what was chosen in the station and transfers control to SOTESTPRN with
//   the report channel open;
//   SOTESTPRN ("REPORT PRINT") prints the paged report on that channel - headings, lines
//   with an amount column, the abort check after every line, the closing printer codes -
//   and leaves for the command runner (the viewer) after screen, disk or worksheet output,
//   else for the menu; its exit closes the channel.
#pragma once

#include "platform/runtime/host.h"

namespace so::testing {

// The lines of each report length of the pick list.
inline constexpr int kShortReportLines = 20;
inline constexpr int kLongReportLines = 150;

void RegisterReportTestPrograms(rt::ProgramRegistry& programs);

}  // namespace so::testing
