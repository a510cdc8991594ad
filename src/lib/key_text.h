// Key texts of the data-entry screens.
#pragma once

#include <string>
#include <string_view>

namespace so::lib {

// A field's text prepared as a record manager key: a text that holds a whole number without
// sign (blanks around it allowed) becomes that number right-aligned with leading zeros in the
// same length ("12   " -> "00012"); a blank text becomes all zeros; any other text stays as
// it is.
std::string KeyBufferPrepare(std::string_view text);

// True for a text of zeros only (the prepared key of an empty field).
bool IsAllZeros(std::string_view text);

}  // namespace so::lib
