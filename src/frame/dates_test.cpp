/*
 * Pins down the date rules: the century window, validity, sort order, the slashed form, day
 * arithmetic and the local date of a clock time. Most tests run a table of cases and name the
 * failing one in the message. The cases gather at the edges, such as leap days, year ends, both
 * ends of the window and texts that are no dates. The last test changes the process's time zone,
 * so its fixture saves and restores it.
 */
#include "frame/dates.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace so::frame {
namespace {

using namespace std::chrono_literals;

// The four years are both ends of the window and both sides of the turn from 99 to 00.
TEST(DateWindow, TwoDigitYearsFallIn1969To2068) {
  EXPECT_EQ(CenturyYear(69), 1969);
  EXPECT_EQ(CenturyYear(99), 1999);
  EXPECT_EQ(CenturyYear(0), 2000);
  EXPECT_EQ(CenturyYear(68), 2068);
}

TEST(DateValidity, MonthDayAndLeapYear) {
  struct Case {
    const char* date;
    bool valid;
  };
  // February 29 is tried in four kinds of year: 92 and 00 are leap years, 68 is one as 2068, and
  // 69 is not, as 1969. "01019" fails because padding leaves a blank in the year.
  const Case cases[] =
      {
          {"010591", true},  {"123199", true},  {"022992", true},  {"022900", true},
          {"022991", false}, {"023092", false}, {"043191", false}, {"053191", true},
          {"130191", false}, {"000191", false}, {"010091", false}, {"013291", false},
          {"0101 1", false}, {"      ", false}, {"01019", false},  {"1/1/91", false},
          {"022968", true},  {"022969", false}, {"0105270", true},  // the seventh character is
                                                                    // ignored
      };
  for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.date), c.valid) << c.date;
}

TEST(DateOrder, CenturyWindowSortsAcross2000) {
  std::vector<std::string> dates = {"010527", "123199", "      ", "060169",
                                    "010100", "000000", "123168", "070470"};
  // CompareDates gives a three-way result, so "less than zero" is the strict order std::sort
  // requires.
  std::sort(dates.begin(), dates.end(),
            [](const std::string& a, const std::string& b) { return CompareDates(a, b) < 0; });
  // "123168" comes last because it is 2068, although its digits 68 are below 69.
  const std::vector<std::string> expected = {"      ", "000000", "060169", "070470",
                                             "123199", "010100", "010527", "123168"};
  EXPECT_EQ(dates, expected);
  EXPECT_EQ(CompareDates("031592", "031592"), 0);
  EXPECT_GT(CompareDates("010527", "123199"), 0);
  EXPECT_EQ(DateSortKey("010527"), "20270105");
  // The year is blank, so the key is two blanks, the blank year and "1231".
  EXPECT_EQ(DateSortKey("1231  "), "    1231");
}

TEST(DateOrder, ToYYMMDDKeepsTheCharacters) {
  EXPECT_EQ(ToYYMMDD("123199"), "991231");
  EXPECT_EQ(ToYYMMDD("      "), "      ");
  // The record's own text must stay as it was after the call.
  const std::string record = "010527";
  EXPECT_EQ(ToYYMMDD(record), "270105");
  EXPECT_EQ(record, "010527");
}

TEST(DateOrder, SlashedAndUnslashedForms) {
  struct Case {
    const char* slashed;
    const char* mmddyy;
  };
  // Both directions keep the characters as they are: a blank or damaged date is shown as it
  // stands, never checked or changed.
  const Case cases[] = {
      {"01/05/27", "010527"}, {"12/31/99", "123199"}, {"  /  /  ", "      "},
      {"00/00/00", "000000"}, {"1 /3 /9A", "1 3 9A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlashedDate(c.mmddyy), c.slashed) << c.mmddyy;
    EXPECT_EQ(UnslashedDate(c.slashed), c.mmddyy) << c.slashed;
  }
  // Short texts are taken blank padded, long ones cut.
  EXPECT_EQ(SlashedDate(""), "  /  /  ");
  EXPECT_EQ(SlashedDate("0105"), "01/05/  ");
  EXPECT_EQ(SlashedDate("0105271"), "01/05/27");
  EXPECT_EQ(UnslashedDate(""), "      ");
  EXPECT_EQ(UnslashedDate("01/05"), "0105  ");
  // Characters 7 and 8 are "20", the first half of the four-digit year, so the result ends in 20
  // and not in 27.
  EXPECT_EQ(UnslashedDate("01-05-2027"), "010520");  // positions, not the separators
}

TEST(AddDays, CountsOnTheCalendar) {
  struct Case {
    const char* date;
    int days;
    std::optional<std::string> expected;
  };
  // 730 days from 01/01/91 stop at 12/31/92, a day short of two full years, because 1992 has 366.
  // The three empty results at the end of the table before the blank date are both edges of the
  // window and a day February doesn't have.
  const Case cases[] = {
      {"013191", 1, "020191"},      {"022892", 1, "022992"},
      {"022891", 1, "030191"},      {"030192", 0, "030192"},
      {"120191", 30, "123191"},     {"123199", 1, "010100"},
      {"022800", 1, "022900"},      {"010193", -1, "123192"},
      {"123192", 60, "030193"},   // into the year after a leap year
      {"120191", 120, "033092"},  // into a leap year past its 29 February
      {"010191", 730, "123192"},    {"123168", 1, std::nullopt},  // beyond the window
      {"010169", -1, std::nullopt}, {"023091", 1, std::nullopt},  // not a date
      {"      ", 30, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddDays(c.date, c.days), c.expected) << c.date << " + " << c.days;
  }
}

TEST(DayCount, DifferencesAreTheDaysBetweenAcrossTheCentury) {
  struct Case {
    const char* later;
    const char* earlier;
    int days;
  };
  // The 9867 days are 27 years of 365 (9855), 7 leap days from 2000 to 2024, and 5 days into
  // January 2027.
  const Case cases[] = {
      {"030192", "022892", 2},  // 1992 is a leap year
      {"030191", "022891", 1},  {"010192", "123191", 1},  {"010100", "123199", 1},  // across 2000
      {"030100", "022800", 2},  // 2000 is a leap year
      {"043092", "033192", 30}, {"043092", "032992", 32}, {"010527", "123199", 9867},
  };
  for (const Case& c : cases) {
    // Both counts must exist before they are dereferenced below.
    ASSERT_TRUE(DayCount(c.later) && DayCount(c.earlier)) << c.later << " " << c.earlier;
    EXPECT_EQ(*DayCount(c.later) - *DayCount(c.earlier), c.days) << c.later << " - " << c.earlier;
  }
  EXPECT_EQ(DayCount("010169"), 1);
  EXPECT_EQ(DayCount("      "), std::nullopt);
  EXPECT_EQ(DayCount("023091"), std::nullopt);
  // Going to a day count and back must give the same text, at both ends of the window as well as
  // across 2000.
  for (const char* date : {"010169", "022900", "123199", "010100", "123168"}) {
    EXPECT_EQ(DateOfDayCount(*DayCount(date)), date);
  }
  // Day 0 is 12/31/1968, just before the window; the next line tries the day just after its end.
  EXPECT_EQ(DateOfDayCount(0), std::nullopt);
  EXPECT_EQ(DateOfDayCount(*DayCount("123168") + 1), std::nullopt);
}

TEST(DaysInMonth, FebruaryOfALeapYearHas29) {
  EXPECT_EQ(DaysInMonth(1, 91), 31);
  EXPECT_EQ(DaysInMonth(2, 91), 28);
  EXPECT_EQ(DaysInMonth(2, 92), 29);
  EXPECT_EQ(DaysInMonth(2, 0), 29);
  EXPECT_EQ(DaysInMonth(4, 0), 30);
  EXPECT_EQ(DaysInMonth(13, 0), 0);
}

TEST(DateText, MonthDayAndTwoDigitYear) {
  EXPECT_EQ(DateText(std::chrono::year{2027} / 1 / 5), "010527");
  EXPECT_EQ(DateText(std::chrono::year{1999} / 12 / 31), "123199");
  EXPECT_EQ(DateText(std::chrono::year{2000} / 2 / 29), "022900");
}

// The station's time zone decides the date near midnight.
class TodayDateTest : public testing::Test {
 protected:
  // getenv's text is copied into a string, since a later setenv may change or release it.
  void SetUp() override {
    const char* tz = getenv("TZ");
    if (tz != nullptr) savedTz_ = tz;
  }
  void TearDown() override {
    if (savedTz_) {
      // A zone that was unset before is unset again, not set to an empty text.
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void UseZone(const char* zone) {
    // localtime_r need not look at TZ again by itself, so tzset has to follow the change.
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // Empty when TZ wasn't set before the test.
  std::optional<std::string> savedTz_;
};

TEST_F(TodayDateTest, LocalDateOfTheClock) {
  // Two hours after midnight UTC is 21:00 of the day before in EST5, five hours behind; that day
  // is February 29, as 2024 is a leap year.
  const auto now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + 2h;
  UseZone("UTC0");
  EXPECT_EQ(TodayDate(now), "030124");
  UseZone("EST5");
  EXPECT_EQ(TodayDate(now), "022924");
}

}  // namespace
}  // namespace so::frame
