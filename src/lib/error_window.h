// The error window: a framed message in the middle of the screen that waits for Esc; and the
// user's text of a record manager status.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/station.h"

namespace so::lib {

// Shows `message` - lines each ended by "~" - in a framed window in the error colours with
// "Esc=Continue" on its border, sounds the signal and waits for Esc; the screen is restored
// afterwards. An empty message does nothing. A text after the last "~" is not shown.
void ErrorWindow(rt::Station& station, std::string_view message);

// The user's text of a record manager status.
std::string BtrieveErrorText(int status);

}  // namespace so::lib
