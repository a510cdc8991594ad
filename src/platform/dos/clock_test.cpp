/*
 * Checks the calendar test through tables of dates, first as numbers and then as text, and the
 * date and time texts at fixed instants. The tables lean on the edges: leap days under both year
 * rules, zero days and months, and years between the two-digit and four-digit ranges. The clock
 * test changes the process's TZ variable and puts it back before it reads the current time, of
 * which only the layout is checked.
 */
#include "platform/dos/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>

namespace so::dos {
namespace {

struct DateCase {
  int month, day, year;
  bool valid;
};

TEST(CalendarCheck, DatesByParts) {
  const DateCase cases[] = {
      {1, 31, 92, true},    {12, 31, 99, true},   {2, 28, 91, true},    {2, 29, 92, true},
      {2, 29, 91, false},   {2, 29, 0, true},     {2, 29, 68, true},    {2, 29, 69, false},
      {2, 30, 92, false},   {4, 31, 92, false},   {6, 30, 27, true},    {11, 31, 5, false},
      {13, 1, 92, false},   {0, 1, 92, false},    {1, 0, 92, false},    {1, 32, 92, false},
      {0, 0, 0, false},     {2, 29, 1992, true},  {2, 29, 1900, false}, {2, 29, 2000, true},
      {2, 29, 2100, false}, {12, 31, 9999, true}, {1, 1, 100, false},   {1, 1, 999, false},
      {1, 1, 10000, false}, {1, 1, -1, false},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(IsCalendarDate(c.month, c.day, c.year), c.valid)
        << c.month << "/" << c.day << "/" << c.year;
  }
}

struct DateTextCase {
  const char* text;
  bool valid;
};

TEST(CalendarCheck, DatesAsText) {
  const DateTextCase cases[] = {
      {"02/29/92", true},    {"02/30/92", false}, {"00/00/00", false},   {"2/3/92", true},
      {"12-31-1999", true},  {"12.31.99", true},  {"02/29/1900", false}, {"12/31/199", false},
      {"12/31/0099", false}, {"1/1", false},      {"01/01/92/1", false}, {"ab/01/92", false},
      {" 1/01/92", false},   {"01/01/9 ", false}, {"", false},           {"001/01/92", false},
  };
  for (const DateTextCase& c : cases) {
    EXPECT_EQ(IsCalendarDate(std::string_view(c.text)), c.valid) << '"' << c.text << '"';
  }
}

TEST(Clock, DateAndTimeTexts) {
  // Fixed instants, read in UTC so the test does not depend on the machine's zone.
  const char* oldZone = getenv("TZ");
  // Copied before setenv, because the pointer from getenv may no longer be valid once the variable
  // changes.
  std::string saved = oldZone != nullptr ? oldZone : "";
  setenv("TZ", "UTC", 1);
  // localtime_r is not required to look at TZ itself, so tzset applies the change, here and again
  // after the old value is back.
  tzset();
  EXPECT_EQ(DateText(0), "01-01-1970");
  EXPECT_EQ(TimeText(0), "00:00:00");
  // 951782400 is midnight UTC of that day; the 47109 seconds added make the time of day.
  std::time_t leapDay = 951782400 + 13 * 3600 + 5 * 60 + 9;  // 29 Feb 2000, 13:05:09
  EXPECT_EQ(DateText(leapDay), "02-29-2000");
  EXPECT_EQ(TimeText(leapDay), "13:05:09");
  if (oldZone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  EXPECT_TRUE(std::regex_match(DateText(), std::regex(R"(\d\d-\d\d-\d{4})"))) << DateText();
  EXPECT_TRUE(std::regex_match(TimeText(), std::regex(R"(\d\d:\d\d:\d\d)"))) << TimeText();
}

}  // namespace
}  // namespace so::dos
