#include "lib/address.h"

namespace so::lib {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

std::string HyphenatedZip(std::string_view zip) {
  const std::string_view code = WithoutTrailingBlanks(zip);
  if (code.size() <= 5) return std::string(code);
  return std::string(code.substr(0, 5)) + "-" + std::string(code.substr(5));  // ZIP+4
}

std::string ZipCodeText(std::string_view zip, std::string_view country) {
  const std::string_view nation = WithoutTrailingBlanks(country);
  if (nation.empty() || nation == "USA") return HyphenatedZip(zip);
  return std::string(WithoutTrailingBlanks(zip));
}

std::string CityLine(std::string_view city, std::string_view state, std::string_view zip,
                     std::string_view country) {
  return CityLineOf(city, state, ZipCodeText(zip, country), country);
}

std::string CityLineOf(std::string_view city, std::string_view state, std::string_view printedZip,
                       std::optional<std::string_view> country) {
  std::string line(WithoutTrailingBlanks(city));
  if (!line.empty()) line += ", ";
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
