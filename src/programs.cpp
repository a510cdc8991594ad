#include "programs.h"

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "menu/menu_program.h"
#include "options/soopts.h"
#include "reports/soforms.h"
#include "reports/sorepdef.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  menu::RegisterMenuPrograms(programs);
  programs.Add("SOSTART", [](rt::Station& s) { entry::OrderEntryStart(s).Run(); });
  programs.Add("SOENTRY", [](rt::Station& s) { entry::OrderEntry(s).Run(); });
  programs.Add("SOOPTS", [](rt::Station& s) { options::OptionsMaintenance(s).Run(); });
  programs.Add("SOREPDEF", [](rt::Station& s) { reports::ReportMenu(s).Run(); });
  programs.Add("SOFORMS", [](rt::Station& s) { reports::WorkOrdersStandIn(s).Run(); });
}

}  // namespace so
