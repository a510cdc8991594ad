/*
 * Moves text and single bytes in and out of a fixed 512-byte area that callers address from 1;
 * each access subtracts 1 and checks the index before it touches the array.
 */
#include "platform/runtime/system_areas.h"

namespace so::rt {

std::string CommArea::Read(int position, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    int index = position - 1 + i;
    // Position 0 stops at the first pass with an empty text, while Read(510, 5) gives three bytes,
    // 510 to 512.
    if (index < 0 || index >= comm::kSize) break;
    text.push_back(static_cast<char>(bytes_[index]));
  }
  return text;
}

void CommArea::Write(int position, int length, std::string_view text) {
  for (int i = 0; i < length; ++i) {
    int index = position - 1 + i;
    if (index < 0 || index >= comm::kSize) break;
    bytes_[index] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
  }
}

uint8_t CommArea::ReadByte(int position) const {
  int index = position - 1;
  return index >= 0 && index < comm::kSize ? bytes_[index] : 0;
}

void CommArea::WriteByte(int position, int value) {
  int index = position - 1;
  if (index >= 0 && index < comm::kSize) bytes_[index] = static_cast<uint8_t>(value);
}

}  // namespace so::rt
