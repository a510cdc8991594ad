/*
 * Builds the ten-byte security file key and flattens the lock group table into distinct codes.
 */
#include "records/system_files.h"

#include <algorithm>
#include <cstdint>

#include "frame/codec.h"

namespace so::records {

std::string SecurityKey(std::string_view program, int functionCode) {
  std::string key(static_cast<std::size_t>(Security::kFunctionCode.End()), '\0');
  frame::PutText(key, Security::kProgram, program);
  frame::PutInt2(key, Security::kFunctionCode.position, static_cast<std::int16_t>(functionCode));
  return key;
}

std::vector<int> LockCodes() {
  std::vector<int> codes;
  std::span<const int> definition(kLockGroupDefinition);
  // Element 0 is the group count; starting there would add 3 as a code.
  for (size_t i = 1; i < definition.size(); ++i) {
    int code = definition[i];
    // Only negatives are skipped; 0 is a code, so the result is 2, 0, 40, 60, 62.
    if (code < 0) continue;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

}  // namespace so::records
