#include "reports/soforms.h"

#include "reportout/page_control.h"
#include "reports/report_common.h"

namespace so::reports {

WorkOrdersStandIn::WorkOrdersStandIn(rt::Station& station)
    : Program(station, "PRINT & POST WORK ORDERS") {}

void WorkOrdersStandIn::Main() {
  const ReportCommon& report = st_.Block<ReportCommon>();
  // As a report's exit does: the channel the report menu opened is closed, here with
  // nothing printed on it, and a network printer released.
  reportout::PageControl output(st_, common_);
  output.OutputDest = static_cast<int>(report.OutputDest);
  output.PrinterNo = report.PrinterNo;
  output.CloseReportOutput();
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
