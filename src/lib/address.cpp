/*
 * Builds the city line of an address from fixed-width fields. CityLine passes the ZIP code and
 * country through ZipCodeText, which picks the hyphenated or the plain form, and hands the result
 * to CityLineOf for assembly.
 */
#include "lib/address.h"

#include "platform/text/text.h"

namespace so::lib {

std::string HyphenatedZip(std::string_view zip) {
  const std::string code = text::TrimRight(zip);
  if (code.size() <= 5) return code;
  return code.substr(0, 5) + "-" + code.substr(5);  // ZIP+4
}

std::string ZipCodeText(std::string_view zip, std::string_view country) {
  const std::string nation = text::TrimRight(country);
  // The country is trimmed first, so a field of blanks counts as domestic; "B3H4R2" with "CAN"
  // skips the hyphen and stays whole.
  if (nation.empty() || nation == "USA") return HyphenatedZip(zip);
  return text::TrimRight(zip);
}

std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::string_view country) {
  return CityLineOf(city, state, ZipCodeText(zip, country), country);
}

std::string CityLineOf(std::string_view city, std::string_view state, std::string_view printedZip,
                       std::optional<std::string_view> country) {
  std::string line = text::TrimRight(city);
  if (!line.empty()) line += ", ";
  // State and country go in untrimmed, so their padding stays in the line.
  line += state;
  line += ' ';
  line += printedZip;
  if (country) {
    line += ' ';
    line += *country;
  }
  return line;
}

}  // namespace so::lib
