// The key script of one ten-line order entered through order entry's screens, as the
// benchmarks of order entry type it.
#pragma once

#include <string>

namespace so::bench {

inline constexpr int kLinesPerOrder = 10;
// Ten lines: each item, its quantity; Enter completes the remaining quantity, the tax code,
// the account, and goes on to the next line.
inline constexpr const char* kItems[kLinesPerOrder] = {
    "ROPE-NYL-50", "WINCH-200", "PAINT-AF-GAL", "KIT-MOORING", "SVC-RIGGING",
    "FENDER-M",    "FENDER-L",  "ROPE-NYL-50",  "FENDER-M",    "SVC-RIGGING"};

// From a cleared header screen: customer 00100, the proposed number, an open order ("NN") or
// a quote ("QN"), the ten lines, and F1.
inline std::string OrderKeys(bool open) {
  std::string keys = std::string("{F2}100{Enter}{Enter}{Enter}") + (open ? "{Enter}" : "QN") +
                     "{Enter}{Enter}{Alt+2}";
  for (int n = 0; n < kLinesPerOrder; ++n) {
    keys += std::string(kItems[n]) + "{Enter}" + std::to_string(n % 3 + 1) +
            "{Enter}{Enter}{Enter}{Enter}{Enter}";
  }
  return keys + "{Alt+1}{F1}";
}

}  // namespace so::bench
