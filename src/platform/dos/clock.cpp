/*
 * Formats local date and time in a fixed layout and decides whether a month, day and year exist on
 * the calendar. The overloads without an argument read the current time and pass it to those that
 * take an instant. The text form of the calendar check splits and converts its fields, then leaves
 * ranges and leap years to the numeric form.
 */
#include "platform/dos/clock.h"

#include <cstdio>
#include <vector>

namespace so::dos {
namespace {

std::tm LocalTime(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  return parts;
}

}  // namespace

std::string DateText() {
  return DateText(std::time(nullptr));
}

std::string DateText(std::time_t when) {
  std::tm parts = LocalTime(when);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900, so February 2000 arrives as 1 and 100.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.tm_mon + 1, parts.tm_mday,
                parts.tm_year + 1900);
  return text;
}

std::string TimeText() {
  return TimeText(std::time(nullptr));
}

std::string TimeText(std::time_t when) {
  std::tm parts = LocalTime(when);
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

bool IsCalendarDate(int month, int day, int year) {
  bool leap;
  if (year >= 0 && year <= 99) {
    leap = year % 4 == 0;
  } else if (year >= 1000 && year <= 9999) {
    leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  } else {
    return false;
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Has to come before the table lookup, since month - 1 must lie in 0 to 11.
  if (month < 1 || month > 12 || day < 1) return false;
  int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

bool IsCalendarDate(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Runs one step past the last character so that the final field is closed too; "1//92" gives an
  // empty middle field, which fails the size test below.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '-' || text[i] == '.') {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (fields.size() != 3) return false;
  int values[3];
  for (int f = 0; f < 3; ++f) {
    std::string_view field = fields[f];
    bool sized =
        f < 2 ? (field.size() == 1 || field.size() == 2) : (field.size() == 2 || field.size() == 4);
    if (!sized) return false;
    values[f] = 0;
    for (char c : field) {
      if (c < '0' || c > '9') return false;
      values[f] = values[f] * 10 + (c - '0');
    }
  }
  // A four-digit year must be written as one: "0092" is not the year 92.
  if (fields[2].size() == 4 && values[2] < 1000) return false;
  return IsCalendarDate(values[0], values[1], values[2]);
}

}  // namespace so::dos
