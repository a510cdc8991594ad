#include "programs.h"

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "menu/menu_program.h"
#include "options/soopts.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  menu::RegisterMenuPrograms(programs);
  programs.Add("SOSTART", [](rt::Station& s) { entry::OrderEntryStart(s).Run(); });
  programs.Add("SOENTRY", [](rt::Station& s) { entry::OrderEntry(s).Run(); });
  programs.Add("SOOPTS", [](rt::Station& s) { options::OptionsMaintenance(s).Run(); });
}

}  // namespace so
