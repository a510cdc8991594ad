// Names and addresses as the printed forms show them: the invoice's address blocks, the
// line change listing and the reports.
#pragma once

#include <string>
#include <string_view>

namespace so::lib {

// A name kept as surname, "/", first name prints as the first name, a blank and the surname:
// the part after the first "/" up to its last non-blank character, a blank, and the part
// before the "/" ("SMITH/JOHN" gives "JOHN SMITH"). A name without "/" stays as it is.
std::string TurnName(std::string_view name);

// A ZIP code as printed: without trailing blanks, and a nine-digit code of the United States
// (the country blank or "USA") as its first five characters, "-" and the rest.
std::string ZipCodeText(std::string_view zip, std::string_view country);

// The city line of an address: the city without trailing blanks, ", " when there is a city,
// the state, a blank, the ZIP code (ZipCodeText), a blank and the country.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::string_view country);

}  // namespace so::lib
