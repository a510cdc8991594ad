// Report lines laid out by picture masks, as the report programs print them:
//   "\   \"        a text field as wide as the mask part, backslashes included (here 5):
//                  the value cut or blank padded;
//   "\\"           a text field of two characters (the parts of a date: "\\/\\/\\");
//   "!"            the first character of the value;
//   "#,###.##"     a number field: "#" digit places, "," thousands, "." the decimal point
//                  (lib::FitNumber: a figure too wide loses decimals before it shows the mask);
// every other character as it stands. The values fill the fields from left to right; a
// field without a value is blank. A date (PictureDate, MMDDYY) fills three text fields with
// its month, day and year, as "\\/\\/\\" prints it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/dates.h"
#include "platform/text/text.h"

namespace so::reports {

struct PictureDate {
  std::string mmddyy;
};
using PictureValue = std::variant<std::string, double, PictureDate>;

std::string FormatPicture(std::string_view mask, const std::vector<PictureValue>& values);

// The text starting at a column (from 1; 0 counts as 1), blanks before it.
std::string AtColumn(int column, std::string_view text);
// The line with the text placed from a column on: blanks up to it, or right after what the
// line holds when it is already longer.
std::string PlacedAt(std::string line, int column, std::string_view text);
// The text starting at its centring column on a line of `width`: INT(|width - length| / 2).
std::string CentredOn(int width, std::string_view text);

// The date module's "MM/DD/YY" and the text module's trim of trailing blanks, which the report
// lines use throughout.
using frame::SlashedDate;
using text::TrimRight;

}  // namespace so::reports
