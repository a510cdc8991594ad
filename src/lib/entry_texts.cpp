#include "lib/entry_texts.h"

#include <cmath>

#include "frame/formulas.h"
#include "lib/numfmt.h"

namespace so::lib {

std::optional<std::string> EntryNumberText(double value, int length) {
  if (!std::isfinite(value) || length < 1) return std::nullopt;
  const double rounded = frame::RoundTo(value, 100000);
  if (std::fabs(rounded) < 0.00001) return "0";
  // The fitting rule is the engine's, so that a field never shows a number another way.
  return FitNumberText(rounded, length);
}

std::optional<std::string> StandardCommentFileName(std::string_view customerClass) {
  const std::size_t first = customerClass.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view code =
      customerClass.substr(first, customerClass.find_last_not_of(' ') - first + 1);
  for (char c : code) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return std::nullopt;
  }
  return "ARC" + std::string(code);
}

}  // namespace so::lib
