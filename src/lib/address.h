// Addresses as the printed forms show them: the invoice's address blocks, the reports and
// the labels. A name kept surname first is turned by lib/names.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

// A ZIP code without its trailing blanks, a code longer than five characters as its first
// five, "-" and the rest ("038014411" gives "03801-4411").
std::string HyphenatedZip(std::string_view zip);

// A ZIP code as printed: without trailing blanks, and a nine-digit code of the United States
// (the country blank or "USA") as its first five characters, "-" and the rest.
std::string ZipCodeText(std::string_view zip, std::string_view country);

// The city line of an address: the city without trailing blanks, ", " when there is a city,
// the state, a blank, the ZIP code (ZipCodeText), a blank and the country.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::string_view country);

// The same with the ZIP code as the caller prints it, and the country only when one is given
// (the labels with the country file give the country a line of its own).
std::string CityLineOf(std::string_view city, std::string_view state, std::string_view printedZip,
                       std::optional<std::string_view> country);

}  // namespace so::lib
