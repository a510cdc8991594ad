// Names as the printed forms show them.
#pragma once

#include <string>
#include <string_view>

namespace so::lib {

// A name stored as surname "/" first name, turned around for print: the part after the first
// "/" up to its last non-blank character, a blank, then the part before the "/"
// ("SMITH/JOHN" gives "JOHN SMITH"). A name without "/" stays as it is. The invoice form,
// the adjustment listing and the reports turn the customer's and the salesperson's names.
std::string TurnedName(std::string_view name);

}  // namespace so::lib
