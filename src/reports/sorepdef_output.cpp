// The report menu's calls into the report output library: the moving-bar pick list of the
// SEQUENCE BY and set lists, the output selection that opens the report channel, and the
// hand-over of that channel at the exit.
#include "platform/console/keys.h"
#include "reports/interim_output.h"
#include "reports/sorepdef.h"

namespace so::reports {

int ReportMenu::PickList(const PickListRequest& request, std::string& state) {
  return interim::PickList(st_, request, state);
}

void ReportMenu::PickListRedraw(int row, int column, const PickListRequest& request,
                                const std::string& state) {
  interim::PickListRedraw(st_, row, column, request, state);
}

bool ReportMenu::SelectOutput() {
  const std::optional<interim::OutputChoice> choice = Trap([&] {
    return interim::SelectOutput(st_, common_, R().ReportTitle, pitchLetter_, kReportChannel);
  });
  if (!choice) return false;
  R().OutputDest = choice->destination;
  R().OutputPitch = choice->pitch;
  R().OutputPageLen = choice->pageLength;
  R().OutputUsableLines = choice->usableLines;
  R().PrinterNo = static_cast<std::int16_t>(choice->printer);
  return true;
}

void ReportMenu::HandOverReportChannel() {
  for (int channel = 1; channel <= dos::ChannelTable::kMaxChannel; ++channel) {
    if (channel != kReportChannel && st_.ChannelOpen(channel)) st_.CloseChannel(channel);
  }
}

}  // namespace so::reports
