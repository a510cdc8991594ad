#include "menu/comm_area.h"

#include <cctype>

#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"

namespace so::menu {
namespace {

constexpr char kEndMark = '\r';

using text::Upper;

}  // namespace

bool FitsTransferCell(std::string_view text) {
  return text.size() + 1 <= static_cast<size_t>(rt::comm::kRunProgramLength);
}

int SetProgramTransfer(rt::Station& station, std::string_view run, std::string_view returnTo,
                       int code) {
  int returnFlag = code > 99 ? 1 : 0;
  std::string mode{'\0', '\1', static_cast<char>(returnFlag)};
  station.CommAreaWrite(rt::comm::kTransferMode, 3, mode);
  station.CommAreaWrite(rt::comm::kRunProgram, rt::comm::kRunProgramLength,
                        std::string(run) + kEndMark);
  station.CommAreaWrite(rt::comm::kReturnProgram, rt::comm::kReturnProgramLength,
                        std::string(returnTo) + kEndMark);
  return FitsTransferCell(run) && FitsTransferCell(returnTo) ? 0 : 1;
}

void SetExitToDos(rt::Station& station, std::string_view name) {
  station.CommAreaWrite(rt::comm::kTransferMode, 1, "1");
  station.CommAreaWrite(rt::comm::kRunProgram, rt::comm::kRunProgramLength,
                        std::string(name) + kEndMark);
  station.CommAreaWrite(rt::comm::kReturnProgram, rt::comm::kReturnProgramLength,
                        std::string(name) + kEndMark);
}

void SetSystemId(rt::Station& station, std::string_view id) {
  station.CommAreaWrite(rt::comm::kSystemId, rt::comm::kSystemIdLength, Upper(id));
}

std::string GetSystemId(const rt::Station& station) {
  std::string id = text::TrimRight(
      station.CommAreaRead(rt::comm::kSystemId, rt::comm::kSystemIdLength), text::kBlankOrNul);
  return id.empty() ? "UT" : id;
}

void SetSelectionTitle(rt::Station& station, std::string_view title) {
  station.CommAreaWrite(rt::comm::kSelectionTitle, rt::comm::kSelectionTitleLength, title);
}

std::string GetSelectionTitle(const rt::Station& station) {
  return text::TrimRight(
      station.CommAreaRead(rt::comm::kSelectionTitle, rt::comm::kSelectionTitleLength),
      text::kBlankOrNul);
}

}  // namespace so::menu
