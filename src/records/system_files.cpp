#include "records/system_files.h"

#include <algorithm>

namespace so::records {

std::vector<int> LockCodes() {
  std::vector<int> codes;
  std::span<const int> definition(kLockGroupDefinition);
  for (size_t i = 1; i < definition.size(); ++i) {
    int code = definition[i];
    if (code < 0) continue;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

}  // namespace so::records
