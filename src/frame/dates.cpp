/*
 * Reads, checks, reorders and counts dates held as six characters MMDDYY. Texts are first brought
 * to a fixed length, so the position-based helpers can index without length checks. Day arithmetic
 * runs on std::chrono days after IsValidDate has passed the text, and results go back through
 * DateText. The century window bounds what may be returned, since two digits can't tell years a
 * century apart.
 */
#include "frame/dates.h"

#include <time.h>

#include <cstdio>

#include "platform/dos/clock.h"
#include "platform/text/text.h"

namespace so::frame {
namespace {

constexpr int kWindowFirstYear = dos::kCenturyWindowFirstYear;
constexpr int kWindowLastYear = dos::kCenturyWindowLastYear;

std::string SixCharacters(std::string_view text) {
  return text::Padded(text, 6);  // a date text's first six characters, MMDDYY
}

// Reads two characters from `at`, so both must exist; the callers pass six-character texts and 0,
// 2 or 4.
bool IsTwoDigits(std::string_view text, std::size_t at) {
  return text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
}

// Gives a meaningful number only for two digits, so IsTwoDigits has to come first.
int TwoDigitValue(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

int CenturyYear(int twoDigitYear) {
  return dos::CenturyYear(twoDigitYear);
}

bool IsValidDate(std::string_view mmddyy) {
  const std::string date = SixCharacters(mmddyy);
  // A blank or a slash must be turned away here, before the characters are taken as numbers.
  if (!IsTwoDigits(date, 0) || !IsTwoDigits(date, 2) || !IsTwoDigits(date, 4)) return false;
  return dos::IsCalendarDate(TwoDigitValue(date, 0), TwoDigitValue(date, 2),
                             TwoDigitValue(date, 4));
}

std::string ToYYMMDD(std::string_view mmddyy) {
  const std::string date = SixCharacters(mmddyy);
  return date.substr(4, 2) + date.substr(0, 4);  // MMDDYY: YY, then MMDD
}

std::string SlashedDate(std::string_view mmddyy) {
  const std::string date = SixCharacters(mmddyy);
  // MMDDYY: MM, DD and YY with "/" between.
  return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2);
}

std::string UnslashedDate(std::string_view slashed) {
  const std::string date = text::Padded(slashed, 8);
  // MM/DD/YY: MM, DD and YY, whatever parts them.
  return date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2);
}

std::string DateSortKey(std::string_view mmddyy) {
  const std::string date = SixCharacters(mmddyy);
  // Blanks sort below digits, so the blank key comes first, then the zeros, then real years from
  // 1969 on.
  if (date == "      ") return std::string(8, ' ');
  if (date == "000000") return std::string(8, '0');
  // "1231  " becomes two blanks, the blank year and "1231". Month and day aren't checked here, so
  // a key can come from a text that is no calendar date.
  if (!IsTwoDigits(date, 4)) return "  " + ToYYMMDD(date);
  // The year with its century, then MMDD.
  return std::to_string(CenturyYear(TwoDigitValue(date, 4))) + date.substr(0, 4);
}

int CompareDates(std::string_view a, std::string_view b) {
  return DateSortKey(a).compare(DateSortKey(b));
}

namespace {

// The calendar date of a valid MMDDYY text.
std::chrono::sys_days CalendarDay(std::string_view mmddyy) {
  // Doesn't check the text itself: AddDays and DayCount call it after IsValidDate.
  const std::string date = SixCharacters(mmddyy);
  return std::chrono::year_month_day{
      std::chrono::year{CenturyYear(TwoDigitValue(date, 4))},
      std::chrono::month{static_cast<unsigned>(TwoDigitValue(date, 0))},
      std::chrono::day{static_cast<unsigned>(TwoDigitValue(date, 2))}};
}

}  // namespace

std::optional<std::string> AddDays(std::string_view mmddyy, int days) {
  if (!IsValidDate(mmddyy)) return std::nullopt;
  const std::chrono::year_month_day result{CalendarDay(mmddyy) + std::chrono::days{days}};
  const int year = static_cast<int>(result.year());
  // A year outside the window would come back as another date: 12/31/68 plus one day is in 2069,
  // and its text "010169" would be read as 1969.
  if (year < kWindowFirstYear || year > kWindowLastYear) return std::nullopt;
  return DateText(result);
}

namespace {

// The day before the window's first day: day count 0.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{kWindowFirstYear - 1} /
                                         std::chrono::December / 31};

}  // namespace

std::optional<int> DayCount(std::string_view mmddyy) {
  if (!IsValidDate(mmddyy)) return std::nullopt;
  return static_cast<int>((CalendarDay(mmddyy) - kDayZero).count());
}

std::optional<std::string> DateOfDayCount(int dayCount) {
  // Day 1 gives "010169"; day 0 is in 1968 and is turned away below.
  const std::chrono::year_month_day day{kDayZero + std::chrono::days{dayCount}};
  const int year = static_cast<int>(day.year());
  if (year < kWindowFirstYear || year > kWindowLastYear) return std::nullopt;
  return DateText(day);
}

int DaysInMonth(int month, int twoDigitYear) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Dividing by 4 is enough because the one century year in the window, 2000, is a leap year.
  return month == 2 && twoDigitYear % 4 == 0 ? 29 : kDays[month - 1];
}

std::string DateText(std::chrono::year_month_day date) {
  char text[16];
  // Adding 100 keeps the two digits from going negative for a year below zero: -1 gives 99.
  std::snprintf(text, sizeof text, "%02u%02u%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()),
                (static_cast<int>(date.year()) % 100 + 100) % 100);
  return text;
}

std::string TodayDate(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // std::tm counts years from 1900 and months from 0, hence the two additions.
  return DateText(
      std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                  std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                  std::chrono::day{static_cast<unsigned>(local.tm_mday)}});
}

}  // namespace so::frame
