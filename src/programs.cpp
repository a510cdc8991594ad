#include "programs.h"

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "menu/menu_program.h"
#include "purge/soclean.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  menu::RegisterMenuPrograms(programs);
  programs.Add("SOSTART", [](rt::Station& s) { entry::OrderEntryStart(s).Run(); });
  programs.Add("SOENTRY", [](rt::Station& s) { entry::OrderEntry(s).Run(); });
  programs.Add("SOCLEAN", [](rt::Station& s) { purge::PurgeOrders(s).Run(); });
}

}  // namespace so
