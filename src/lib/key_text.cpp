/*
 * Turns field text into key text of the same length and recognises a key made of zeros only.
 */
#include "lib/key_text.h"

#include "platform/text/text.h"

namespace so::lib {

std::string KeyBufferPrepare(std::string_view text) {
  const std::string digits = text::Trim(text);
  // Blank text trims to nothing, holds no other character, and so goes on to become all zeros.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::string(text);
  return std::string(text.size() - digits.size(), '0') + digits;
}

bool IsAllZeros(std::string_view text) {
  // Without the first test an empty text would count as zeros, since the search finds nothing in
  // it either.
  return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace so::lib
