#include "lib/entry_texts.h"

#include <cmath>

#include "frame/formulas.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"

namespace so::lib {

std::optional<std::string> EntryNumberText(double value, int length) {
  if (!std::isfinite(value) || length < 1) return std::nullopt;
  const double rounded = frame::RoundTo(value, 100000);
  if (std::fabs(rounded) < 0.00001) return "0";
  // The fitting rule is the engine's, so that a field never shows a number another way.
  return FitNumberText(rounded, length);
}

std::optional<std::string> StandardCommentFileName(std::string_view customerClass) {
  const std::string code = text::Trim(customerClass);
  if (code.empty()) return std::nullopt;
  for (char c : code) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return std::nullopt;
  }
  return "ARC" + code;
}

}  // namespace so::lib
