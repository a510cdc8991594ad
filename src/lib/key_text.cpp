#include "lib/key_text.h"

namespace so::lib {

std::string KeyBufferPrepare(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  std::string_view digits;
  if (first != std::string_view::npos) {
    digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::string(text);
  return std::string(text.size() - digits.size(), '0') + std::string(digits);
}

bool IsAllZeros(std::string_view text) {
  return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace so::lib
