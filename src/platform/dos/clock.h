// Date and time of day from the host clock, in the forms the programs read them, and the
// calendar check that stands in for "would the system accept this as its date". Nothing
// here sets the clock.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace so::dos {

std::string DateText();  // today, local time: "MM-DD-YYYY"
std::string DateText(std::time_t when);
std::string TimeText();  // now, local time: "HH:MM:SS" (24-hour)
std::string TimeText(std::time_t when);

// The century window of two-digit years: 69-99 are 1969-1999, 00-68 are 2000-2068. The
// date module and the sort utility's year type place a two-digit year (0-99) by it.
inline constexpr int kCenturyWindowFirstYear = 1969;
inline constexpr int kCenturyWindowLastYear = 2068;
constexpr int CenturyYear(int twoDigitYear) {
  return twoDigitYear >= kCenturyWindowFirstYear % 100 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

// True when month/day/year is a date of the calendar. A year below 100 is a two-digit
// year: every one, 00 to 99, is accepted, and it is a leap year when it divides by 4 (this
// is right for every year of the window 1969-2068 that two-digit years stand for, 2000
// included). A year of 1000 to 9999 is a four-digit year with the full leap-year rule.
bool IsCalendarDate(int month, int day, int year);

// The same check on a text "MM/DD/YY" or "MM-DD-YYYY": month and day of one or two digits,
// a year of two or four, parted by "/", "-" or ".", nothing else.
bool IsCalendarDate(std::string_view text);

}  // namespace so::dos
