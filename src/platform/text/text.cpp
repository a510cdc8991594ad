/*
 * Reads the caller's text through views and hands back trimmed, padded or upper-cased text as new
 * strings, so a result does not depend on its source's lifetime.
 */
#include "platform/text/text.h"

namespace so::text {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string TrimRight(std::string_view text, std::string_view cut) {
  const std::size_t last = text.find_last_not_of(cut);
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text, std::string_view cut) {
  const std::size_t first = text.find_first_not_of(cut);
  if (first == std::string_view::npos) return {};
  // A kept character exists here, so the last one is at or after first: " AB " gives 2 - 1 + 1 =
  // 2.
  return std::string(text.substr(first, text.find_last_not_of(cut) - first + 1));
}

std::string Padded(std::string_view text, std::size_t length) {
  std::string padded(text.substr(0, length));
  padded.resize(length, ' ');
  return padded;
}

std::string Blanks(int count) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' ');
}

}  // namespace so::text
