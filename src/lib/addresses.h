// The parts of a printed address that the reports and the labels build from the bill-to or
// ship-to block of an order (the name turned around its "/" is lib/names.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

// A ZIP code without its trailing blanks; with `hyphen`, a code longer than five characters
// is written as its first five, "-" and the rest ("038014411" gives "03801-4411").
std::string PrintedZip(std::string_view zip, bool hyphen);

// The city line: the city without its trailing blanks and ", " (nothing when the city is
// empty), the state, a blank and the ZIP code as given; then, when a country is given, a
// blank and the country.
std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::optional<std::string_view> country = std::nullopt);

}  // namespace so::lib
