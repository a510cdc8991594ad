#include "reports/picture.h"

#include <algorithm>

#include "frame/formulas.h"
#include "lib/numfmt.h"

namespace so::reports {
namespace {

bool StartsNumber(std::string_view mask, std::size_t at) {
  if (mask[at] == '#') return true;
  return mask[at] == '.' && at + 1 < mask.size() && mask[at + 1] == '#';
}

std::string Text(const PictureValue* value) {
  if (value == nullptr) return {};
  if (const std::string* text = std::get_if<std::string>(value)) return *text;
  return lib::DoubleToText(std::get<double>(*value));
}

double Number(const PictureValue* value) {
  if (value == nullptr) return 0;
  if (const double* number = std::get_if<double>(value)) return *number;
  return 0;
}

std::string Fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string FormatPicture(std::string_view mask, const std::vector<PictureValue>& values) {
  std::string line;
  std::size_t next = 0;
  auto take = [&]() -> const PictureValue* {
    return next < values.size() ? &values[next++] : nullptr;
  };
  for (std::size_t at = 0; at < mask.size();) {
    const char c = mask[at];
    if (c == '\\') {
      const std::size_t close = mask.find('\\', at + 1);
      if (close == std::string_view::npos) {
        line += mask.substr(at);
        break;
      }
      line += Fitted(Text(take()), close - at + 1);
      at = close + 1;
    } else if (c == '!') {
      line += Fitted(Text(take()), 1);
      ++at;
    } else if (StartsNumber(mask, at)) {
      std::size_t end = at;
      while (end < mask.size() && (mask[end] == '#' || mask[end] == ',' || mask[end] == '.')) {
        ++end;
      }
      line += lib::FormatNumber(Number(take()), mask.substr(at, end - at));
      at = end;
    } else {
      line += c;
      ++at;
    }
  }
  return line;
}

std::vector<PictureValue> DateParts(std::string_view mmddyy) {
  std::string date(mmddyy.substr(0, 6));
  date.resize(6, ' ');
  return {date.substr(0, 2), date.substr(2, 2), date.substr(4, 2)};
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

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::vector<PictureValue> Join(std::vector<PictureValue> values,
                               const std::vector<PictureValue>& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

}  // namespace so::reports
