// SHA-256, for keeping owner names as salted hashes rather than in the clear.
#pragma once

#include <string>
#include <string_view>

namespace so::recman {

// The 32-byte digest of the data.
std::string Sha256(std::string_view data);

}  // namespace so::recman
