#include "reports/soforms.h"

#include "reports/report_common.h"
#include "reports/sorepdef.h"

namespace so::reports {

WorkOrdersStandIn::WorkOrdersStandIn(rt::Station& station)
    : Program(station, "PRINT & POST WORK ORDERS") {}

void WorkOrdersStandIn::Main() {
  const ReportCommon& report = st_.Block<ReportCommon>();
  // As a report's exit does: the channel the report menu opened is closed, here unused.
  st_.CloseChannel(kReportChannel);
  ColourPairNormal();
  ClearScreen();
  st_.AlertSignal();
  ShowMessageLine(std::string(kWorkOrdersMissing) + "     <Esc> = Return to Menu");
  WaitForOneOf({frame::kEsc});
  ShowMessageLine("");
  // Back to the report menu that handed the report over.
  nextProgram_ = report.ReportCaller.empty() ? std::string("SOREPDEF") : report.ReportCaller;
  transferFlag_.assign(1, 'Y');
}

}  // namespace so::reports
