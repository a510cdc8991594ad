// Addresses as the printed forms show them: the invoice's address blocks and the reports. A
// name kept surname first is turned by lib/names.h.
#pragma once

#include <string>
#include <string_view>

namespace so::lib {

// A ZIP code as printed: without trailing blanks, and a nine-digit code of the United States
// (the country blank or "USA") as its first five characters, "-" and the rest.
std::string ZipCodeText(std::string_view zip, std::string_view country);

// The city line of an address: the city without trailing blanks, ", " when there is a city,
// the state, a blank, the ZIP code (ZipCodeText), a blank and the country.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::string_view country);

}  // namespace so::lib
