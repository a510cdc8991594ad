#include "lib/names.h"

#include <gtest/gtest.h>

namespace so::lib {
namespace {

TEST(TurnedName, TheFirstNameComesFirst) {
  struct Case {
    const char* stored;
    const char* printed;
  };
  const Case cases[] = {
      {"SMITH/JOHN", "JOHN SMITH"},
      {"SMITH/JOHN                    ", "JOHN SMITH"},  // as a 30-character field holds it
      {"HARBOUR MARINE SUPPLY         ", "HARBOUR MARINE SUPPLY         "},  // no "/": as it is
      {"O'NEIL/MARY ANN", "MARY ANN O'NEIL"},
      {"DOE/JANE/ASSOC", "JANE/ASSOC DOE"},  // the first "/" divides
      {"SMITH/", " SMITH"},
      {"/JOHN", "JOHN "},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnedName(c.stored), c.printed) << c.stored;
}

}  // namespace
}  // namespace so::lib
