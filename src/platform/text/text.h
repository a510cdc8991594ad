// Text helpers every layer uses on record fields, names and codes: blank tests, trims and pads.
//
// A blank is the character ' ' and nothing else: records are blank padded, so a NUL or a tab in a
// field is data, not a blank. The trims cut blanks unless told which characters to cut
// (kLineWhitespace for lines of a text file, kBlankOrNul for texts that the record manager or the
// communication area may end with NUL bytes). Names and codes compare in ASCII upper case,
// whatever the terminal's locale (CP437 bytes above 127 stay as they are).
//
// This module sits below every other folder (it uses nothing of the system's own), so that the
// record manager and the console reach it as the programs do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace so::text {

// What the trims cut: blanks (the default), blanks with tabs and carriage returns, blanks with NUL
// bytes.
inline constexpr std::string_view kBlank = " ";
inline constexpr std::string_view kLineWhitespace = " \t\r";
inline constexpr std::string_view kBlankOrNul{" \0", 2};

inline char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view text);

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when the text holds nothing but blanks; an empty text is blank.
bool IsBlank(std::string_view text);

// The text without the characters of `cut` at its end.
std::string TrimRight(std::string_view text, std::string_view cut = kBlank);

// The text without the characters of `cut` at both ends.
std::string Trim(std::string_view text, std::string_view cut = kBlank);

// The text in exactly `length` characters: cut where it is longer, blank padded where shorter.
std::string Padded(std::string_view text, std::size_t length);

// `count` blanks; none for a count below 1.
std::string Blanks(int count);

}  // namespace so::text
