/*
 * Checks that PrintedZip hyphenates only on request and that CityLine takes the ZIP code as given.
 */
#include "lib/addresses.h"

#include <gtest/gtest.h>

namespace so::lib {
namespace {

TEST(CityLine, CityStateZipAndCountry) {
  EXPECT_EQ(PrintedZip("123456789", true), "12345-6789");
  EXPECT_EQ(PrintedZip("03801    ", true), "03801");
  // Without the hyphen flag a code longer than five characters is only trimmed.
  EXPECT_EQ(PrintedZip("K1A0B1   ", false), "K1A0B1");
  EXPECT_EQ(CityLine("PORTSMOUTH     ", "NH", "03801-4411", "USA"),
            "PORTSMOUTH, NH 03801-4411 USA");
  EXPECT_EQ(CityLine("               ", "NH", "03801"), "NH 03801");
  EXPECT_EQ(CityLine("OTTAWA", "ON", "K1A0B1"), "OTTAWA, ON K1A0B1");
}

}  // namespace
}  // namespace so::lib
