// Texts that order entry builds from values: the number text it writes into a field, and the
// name of a customer class's standard comment file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::lib {

// A number as order entry writes it into a field of `length` characters: rounded to five
// decimals, "0" when that is below 0.00001 in absolute value, otherwise the plain decimal text
// without the sign position of a positive number, left aligned (".25", "-3", "17.991"). A text
// longer than the field is rounded to fewer decimals until it fits. Nothing when even its sign
// and whole part do not fit, or the value is not finite: the field is then refused rather than
// given another number.
std::optional<std::string> EntryNumberText(double value, int length);

// The standard comment file of a customer class: "ARC" followed by the class text with its
// surrounding blanks removed. Nothing when that text is empty or holds anything but the letters
// A-Z, a-z and the digits, so that a class code can only ever name a file of the data directory.
std::optional<std::string> StandardCommentFileName(std::string_view customerClass);

}  // namespace so::lib
