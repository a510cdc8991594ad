#include "reports/picture.h"

#include <algorithm>

#include "frame/formulas.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"

namespace so::reports {
namespace {

using text::Padded;

bool StartsNumber(std::string_view mask, std::size_t at) {
  if (mask[at] == '#') return true;
  return mask[at] == '.' && at + 1 < mask.size() && mask[at + 1] == '#';
}

double Number(const PictureValue* value) {
  if (value == nullptr) return 0;
  if (const double* number = std::get_if<double>(value)) return *number;
  return 0;
}

}  // namespace

std::string FormatPicture(std::string_view mask, const std::vector<PictureValue>& values) {
  std::string line;
  std::size_t next = 0;
  std::string date;      // the date whose parts fill the next text fields
  std::size_t part = 3;  // its next part; 3: none left
  // The next text value: a part of the date being laid out, or the next value's text.
  auto text = [&]() -> std::string {
    if (part < 3) return date.substr(2 * part++, 2);
    if (next >= values.size()) return {};
    const PictureValue& value = values[next++];
    if (const std::string* plain = std::get_if<std::string>(&value)) return *plain;
    if (const double* number = std::get_if<double>(&value)) return lib::DoubleToText(*number);
    // A date's MMDDYY gives its month now, its day and year to the next two places.
    date = std::get<PictureDate>(value).mmddyy.substr(0, 6);
    date.resize(6, ' ');
    part = 1;
    return date.substr(0, 2);
  };
  for (std::size_t at = 0; at < mask.size();) {
    const char c = mask[at];
    if (c == '\\') {
      const std::size_t close = mask.find('\\', at + 1);
      if (close == std::string_view::npos) {
        line += mask.substr(at);
        break;
      }
      line += Padded(text(), close - at + 1);
      at = close + 1;
    } else if (c == '!') {
      line += Padded(text(), 1);
      ++at;
    } else if (StartsNumber(mask, at)) {
      std::size_t end = at;
      while (end < mask.size() && (mask[end] == '#' || mask[end] == ',' || mask[end] == '.')) {
        ++end;
      }
      line += lib::FitNumber(Number(next < values.size() ? &values[next++] : nullptr),
                             mask.substr(at, end - at));
      at = end;
    } else {
      line += c;
      ++at;
    }
  }
  return line;
}

std::string AtColumn(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(std::max(0, column - 1)), ' ') + std::string(text);
}

std::string PlacedAt(std::string line, int column, std::string_view text) {
  if (static_cast<int>(line.size()) < column - 1)
    line.resize(static_cast<std::size_t>(column - 1), ' ');
  line += text;
  return line;
}

std::string CentredOn(int width, std::string_view text) {
  return AtColumn(frame::CentreColumn(width, text), text);
}

}  // namespace so::reports
