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

}  // namespace
}  // namespace so::lib
