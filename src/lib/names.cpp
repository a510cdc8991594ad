/*
 * Turns a name around at its first slash, trimming trailing blanks only from the part that moves
 * forward.
 */
#include "lib/names.h"

#include "platform/text/text.h"

namespace so::lib {

std::string TurnedName(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return std::string(name);
  std::string turned = text::TrimRight(name.substr(slash + 1));
  turned.push_back(' ');
  turned.append(name.substr(0, slash));
  return turned;
}

}  // namespace so::lib
