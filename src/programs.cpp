#include "programs.h"

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "linechanges/soamend.h"
#include "linechanges/soapply.h"
#include "menu/menu_program.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  menu::RegisterMenuPrograms(programs);
  programs.Add("SOSTART", [](rt::Station& s) { entry::OrderEntryStart(s).Run(); });
  programs.Add("SOENTRY", [](rt::Station& s) { entry::OrderEntry(s).Run(); });
  programs.Add("SOAMEND", [](rt::Station& s) { linechanges::LineChangeEntry(s).Run(); });
  programs.Add("SOAPPLY", [](rt::Station& s) { linechanges::LineAdjustmentUpdate(s).Run(); });
}

}  // namespace so
