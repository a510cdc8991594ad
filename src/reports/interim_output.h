// Stand-ins for the report output library's moving-bar pick list and output selection, which
// the report menu uses until that library is linked into it (sorepdef_output.cpp is the only
// caller). They answer the keys the library's do - Up, Down, Home, End, PgUp, PgDn, Enter and
// Esc - and open the report channel the same way, so that the report menu is used as it will
// be; the library's own routines replace them.
#pragma once

#include <optional>
#include <string>

#include "frame/common.h"
#include "platform/runtime/station.h"
#include "reports/sorepdef.h"

namespace so::reports::interim {

// The item chosen, 0 for Esc; `state` in and out: the bar item and the top offset.
int PickList(rt::Station& station, const PickListRequest& request, std::string& state);
void PickListRedraw(rt::Station& station, int row, int column, const PickListRequest& request,
                    const std::string& state);

struct OutputChoice {
  int destination = 0;  // 1 printer, 2 screen, 3 disk
  int pitch = 1;        // 1 narrow, 2 wide, 3 special
  int pageLength = 0;
  int usableLines = 0;
  int printer = 0;
};
// The destination asked for and opened on `channel`; nothing when the user left (Esc).
std::optional<OutputChoice> SelectOutput(rt::Station& station, frame::SessionCommon& common,
                                         const std::string& title, const std::string& pitchLetter,
                                         int channel);

}  // namespace so::reports::interim
