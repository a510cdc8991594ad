/*
 * Ties each program name to a function that builds the matching program object on the station it
 * is given and runs it at once. The object is a temporary: it lives until its Run() returns and is
 * then destroyed, so whatever must outlast one program has to be kept outside its object. The
 * functions capture nothing and depend on the station alone.
 */
#include "programs.h"

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "invoicing/sobill.h"
#include "linechanges/soamend.h"
#include "linechanges/soapply.h"
#include "menu/menu_program.h"
#include "options/soopts.h"
#include "posting/sobook.h"
#include "purge/soclean.h"
#include "reports/soalloc.h"
#include "reports/soforms.h"
#include "reports/soregist.h"
#include "reports/sorepdef.h"
#include "reports/sosortx.h"
#include "reports/sotags.h"
#include "selection/sopick.h"

namespace so {

void RegisterPrograms(rt::ProgramRegistry& programs) {
  menu::RegisterMenuPrograms(programs);
  programs.Add("SOSTART", [](rt::Station& s) { entry::OrderEntryStart(s).Run(); });
  programs.Add("SOENTRY", [](rt::Station& s) { entry::OrderEntry(s).Run(); });
  programs.Add("SOBILL", [](rt::Station& s) { invoicing::InvoicePrinting(s).Run(); });
  programs.Add("SOBOOK", [](rt::Station& s) {
    // Started by itself (so SOBOOK) it signs on first; after invoice printing it has.
    menu::SignOnWithoutMenu(s);
    // Built only after the sign-on call has returned, so whatever the constructor or Run() reads
    // from the station is read after that step. Building the object above that call would change
    // this order.
    posting::InvoicePosting(s).Run();
  });
  programs.Add("SOAMEND", [](rt::Station& s) { linechanges::LineChangeEntry(s).Run(); });
  programs.Add("SOAPPLY", [](rt::Station& s) { linechanges::LineAdjustmentUpdate(s).Run(); });
  // Order selection prepares its own block and files after its start, then runs.
  programs.Add("SOPICK", [](rt::Station& s) { selection::OrderSelection(s).Run(); });
  programs.Add("SOOPTS", [](rt::Station& s) { options::OptionsMaintenance(s).Run(); });
  programs.Add("SOREPDEF", [](rt::Station& s) { reports::ReportMenu(s).Run(); });
  programs.Add("SOFORMS", [](rt::Station& s) { reports::WorkOrdersStandIn(s).Run(); });
  programs.Add("SOSORTX", [](rt::Station& s) { reports::IndexBuilder(s).Run(); });
  programs.Add("SOREGIST", [](rt::Station& s) { reports::OrderReport(s).Run(); });
  programs.Add("SOALLOC", [](rt::Station& s) { reports::CommitmentReport(s).Run(); });
  programs.Add("SOTAGS", [](rt::Station& s) { reports::ShippingLabels(s).Run(); });
  programs.Add("SOCLEAN", [](rt::Station& s) { purge::PurgeOrders(s).Run(); });
}

}  // namespace so
