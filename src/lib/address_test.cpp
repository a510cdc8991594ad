/*
 * Checks the city line and ZIP code functions on blank-padded fields, first with the hyphen chosen
 * by country, then with the ZIP code and optional country given by the caller.
 */
#include "lib/address.h"

#include <gtest/gtest.h>

namespace so::lib {
namespace {

TEST(Address, CityLinesWithTheZipCodeOfTheirCountry) {
  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    const char* country;
    const char* line;
  };
  // Blanks in the expected lines count: a blank country still adds its separator and its own three
  // blanks, four in all after "12345-6789". With every field blank, two for the state, one
  // separator, an empty ZIP code, another separator and three for the country make seven.
  const Case cases[] = {
      {"PORTSMOUTH     ", "NH", "038014411", "USA", "PORTSMOUTH, NH 03801-4411 USA"},
      {"PORTSMOUTH     ", "NH", "123456789", "   ", "PORTSMOUTH, NH 12345-6789    "},
      {"CONCORD        ", "NH", "03301    ", "USA", "CONCORD, NH 03301 USA"},
      {"HALIFAX        ", "NS", "B3H4R2   ", "CAN", "HALIFAX, NS B3H4R2 CAN"},
      {"               ", "NH", "03801    ", "USA", "NH 03801 USA"},
      {"               ", "  ", "         ", "   ", "       "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CityLine(c.city, c.state, c.zip, c.country), c.line) << c.city << c.zip;
  }
}

TEST(Address, ZipCodesAndCityLinesAsTheCallerPrintsThem) {
  EXPECT_EQ(HyphenatedZip("123456789"), "12345-6789");
  EXPECT_EQ(HyphenatedZip("K1N5W8   "), "K1N5W-8");  // any code longer than five
  EXPECT_EQ(HyphenatedZip("03801    "), "03801");
  EXPECT_EQ(CityLineOf("OTTAWA         ", "ON", "K1N5W8", std::nullopt), "OTTAWA, ON K1N5W8");
  EXPECT_EQ(CityLineOf("OTTAWA         ", "ON", "K1N5W8", "CAN"), "OTTAWA, ON K1N5W8 CAN");
  EXPECT_EQ(CityLineOf("               ", "NH", "03801", std::nullopt), "NH 03801");
}

}  // namespace
}  // namespace so::lib
