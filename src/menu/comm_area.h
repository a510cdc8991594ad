// The menu's writers of the system manager's communication area: the system id, the title
// of the selection being run, and the program transfer block that tells the system manager
// what to run when the menu program ends and where to come back to.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/station.h"

namespace so::menu {

// Whether a text fits a run or return cell of the transfer block with its carriage return.
bool FitsTransferCell(std::string_view text);

// Run `run`, then come back to `returnTo` when `code` is above 99. The run and return cells
// hold 80 characters: a longer text is stored cut, without its carriage return. Returns 0,
// or 1 when a text had to be cut (callers that must not cut check FitsTransferCell first).
int SetProgramTransfer(rt::Station& station, std::string_view run, std::string_view returnTo,
                       int code);
// Leave to the operating system: the exit mode and `name` in both cells.
void SetExitToDos(rt::Station& station, std::string_view name);

// The system id, kept in upper case; an empty id reads as "UT".
void SetSystemId(rt::Station& station, std::string_view id);
std::string GetSystemId(const rt::Station& station);

void SetSelectionTitle(rt::Station& station, std::string_view title);
std::string GetSelectionTitle(const rt::Station& station);

}  // namespace so::menu
