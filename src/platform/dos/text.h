// Text helpers every layer uses on names and codes: DOS names and record codes compare in
// ASCII upper case, whatever the terminal's locale (CP437 bytes above 127 stay as they are).
#pragma once

#include <string>
#include <string_view>

namespace so::dos {

inline char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

}  // namespace so::dos
