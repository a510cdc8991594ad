// The report menu's lists and its output selection, through the report output library.
#include "reportout/output_selection.h"
#include "reports/sorepdef.h"

namespace so::reports {
namespace {

constexpr int kListRows = 10;
// The lists stay on the screen after a choice: the set list is drawn over the sequence list.
constexpr int kListStyle = -reportout::kPickListNormal;

}  // namespace

reportout::PickListSpec ReportMenu::MenuList(std::string title,
                                             std::vector<std::string> items) const {
  reportout::PickListSpec list;
  list.rows = kListRows;
  list.style = kListStyle;
  list.title = std::move(title);
  list.items = std::move(items);
  list.helpContext = static_cast<int>(common_.HelpNumber);
  return list;
}

std::vector<std::string> ReportMenu::SortChoiceNames() const {
  std::vector<std::string> names;
  for (const SortChoice& sort : choices_) names.push_back(sort.name);
  return names;
}

bool ReportMenu::SelectOutput() {
  reportout::OutputSelection output;
  output.title = R().ReportTitle;
  output.pitchLetter = pitchLetter_;
  output.channel = reportout::kDefaultReportChannel;
  CallOutputSelection([&] { reportout::OutputSelect(st_, common_, output); });
  if (output.choice == 0) return false;
  R().OutputDest = output.destination;
  R().OutputPitch = output.pitch;
  R().OutputPageLen = output.pageLength;
  R().OutputUsableLines = output.usableLines;
  R().PrinterNo = static_cast<std::int16_t>(output.printerNumber);
  return true;
}

}  // namespace so::reports
