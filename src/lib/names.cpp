#include "lib/names.h"

namespace so::lib {

std::string TurnedName(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return std::string(name);
  std::string_view after = name.substr(slash + 1);
  const std::size_t last = after.find_last_not_of(' ');
  after = last == std::string_view::npos ? std::string_view() : after.substr(0, last + 1);
  std::string turned(after);
  turned.push_back(' ');
  turned.append(name.substr(0, slash));
  return turned;
}

}  // namespace so::lib
