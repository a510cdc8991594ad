// Dates as the records hold them: six characters MMDDYY with a two-digit year.
//
// The record form is never changed; every comparison, sort and day count goes through this module,
// which places a two-digit year in its century by a fixed window: 69-99 are 1969-1999, 00-68 are
// 2000-2068, so that 01/05/27 comes after 12/31/99. Within the window a year is a leap year exactly
// when its two digits divide by 4 (00 is 2000, a leap year).
//
// A text shorter or longer than six characters is taken as its first six, blank padded.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace so::frame {

// The four-digit year of a two-digit year (0-99) under the century window.
int CenturyYear(int twoDigitYear);

// True for six digits that form a calendar date: month 1-12, day within the month.
bool IsValidDate(std::string_view mmddyy);

// The same six characters in the order YYMMDD (no century: for keys that keep the old order).
std::string ToYYMMDD(std::string_view mmddyy);

// The date as screens and print show it, "MM/DD/YY": the six characters with "/" between month,
// day and year, whatever they hold (a blank date gives "  /  /  ").
std::string SlashedDate(std::string_view mmddyy);

// A date shown as "MM/DD/YY" (the session date, a date typed so) in the record form MMDDYY: its
// characters 1-2, 4-5 and 7-8, whatever stands between them. A text shorter than eight
// characters is taken blank padded.
std::string UnslashedDate(std::string_view slashed);

// An eight-character key that sorts dates in calendar order: the century year then MMDD. A blank
// date gives eight blanks and "000000" gives "00000000", both before every real date; a text whose
// year is not two digits keeps its characters behind two blanks.
std::string DateSortKey(std::string_view mmddyy);

// Negative, zero or positive as date a is before, the same as or after date b (by DateSortKey).
int CompareDates(std::string_view a, std::string_view b);

// The date n days after (n < 0: before) the given one, as MMDDYY, counted on the calendar.
// Empty when the date is not valid or the result falls outside the window (1969-2068).
std::optional<std::string> AddDays(std::string_view mmddyy, int days);

// The days from 12/31/1968 to the date (1 for 01/01/69): the difference of two day counts is the
// number of days between the dates, across the century. Nothing when the date is not valid.
std::optional<int> DayCount(std::string_view mmddyy);

// The date of a day count as MMDDYY; nothing outside the window.
std::optional<std::string> DateOfDayCount(int dayCount);

// The days of month 1-12 of a two-digit year (February has 29 when its two digits divide by 4).
int DaysInMonth(int month, int twoDigitYear);

// A calendar date as MMDDYY (the year's last two digits).
std::string DateText(std::chrono::year_month_day date);

// Today's date as MMDDYY: the local calendar date of the time now given by the station's clock.
std::string TodayDate(std::chrono::system_clock::time_point now);

}  // namespace so::frame
