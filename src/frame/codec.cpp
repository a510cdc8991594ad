#include "frame/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace so::frame {
namespace {

// The offset of a field checked against the record; throws when any byte lies outside.
std::size_t FieldOffset(std::size_t recordSize, int position, int length) {
  if (position < 1 || length < 0 ||
      static_cast<std::size_t>(position - 1) + static_cast<std::size_t>(length) > recordSize) {
    throw std::out_of_range("field at position " + std::to_string(position) + ", length " +
                            std::to_string(length) + " outside a record of " +
                            std::to_string(recordSize) + " bytes");
  }
  return static_cast<std::size_t>(position - 1);
}

template <typename Unsigned>
Unsigned GetLittleEndian(std::string_view record, int position) {
  const std::size_t offset = FieldOffset(record.size(), position, sizeof(Unsigned));
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    value |= static_cast<Unsigned>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
  }
  return value;
}

template <typename Unsigned>
void PutLittleEndian(std::string& record, int position, Unsigned value) {
  const std::size_t offset = FieldOffset(record.size(), position, sizeof(Unsigned));
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

std::int16_t GetInt2(std::string_view record, int position) {
  return static_cast<std::int16_t>(GetLittleEndian<std::uint16_t>(record, position));
}

void PutInt2(std::string& record, int position, std::int16_t value) {
  PutLittleEndian(record, position, static_cast<std::uint16_t>(value));
}

std::int32_t GetInt4(std::string_view record, int position) {
  return static_cast<std::int32_t>(GetLittleEndian<std::uint32_t>(record, position));
}

void PutInt4(std::string& record, int position, std::int32_t value) {
  PutLittleEndian(record, position, static_cast<std::uint32_t>(value));
}

float GetReal4(std::string_view record, int position) {
  return std::bit_cast<float>(GetLittleEndian<std::uint32_t>(record, position));
}

void PutReal4(std::string& record, int position, float value) {
  PutLittleEndian(record, position, std::bit_cast<std::uint32_t>(value));
}

double GetReal8(std::string_view record, int position) {
  return std::bit_cast<double>(GetLittleEndian<std::uint64_t>(record, position));
}

void PutReal8(std::string& record, int position, double value) {
  PutLittleEndian(record, position, std::bit_cast<std::uint64_t>(value));
}

std::string GetText(std::string_view record, int position, int length) {
  const std::size_t offset = FieldOffset(record.size(), position, length);
  return std::string(record.substr(offset, static_cast<std::size_t>(length)));
}

void PutText(std::string& record, int position, int length, std::string_view text) {
  const std::size_t offset = FieldOffset(record.size(), position, length);
  const std::size_t size = static_cast<std::size_t>(length);
  const std::size_t copied = std::min(size, text.size());
  // In place, the record keeping its length; the text may be a part of the record itself.
  if (copied > 0) std::memmove(record.data() + offset, text.data(), copied);
  std::memset(record.data() + offset + copied, ' ', size - copied);
}

namespace {

std::string ComputeDecimalText(double value) {
  if (value == 0) return " 0";
  if (std::isnan(value)) return " NaN";  // only a damaged record holds one
  const std::string sign = value < 0 ? "-" : " ";
  if (std::isinf(value)) return sign + "Inf";

  // Sixteen significant digits, correctly rounded: "d.ddddddddddddddde+XX" (to_chars, unlike
  // printf, does not follow the locale's decimal point).
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                  std::chars_format::scientific, 15)
                        .ptr;
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 15);
  int exponent = 0;  // value = d.ddd... * 10^exponent
  const char* exponentStart = buffer + 18 + (buffer[18] == '+' ? 1 : 0);
  std::from_chars(exponentStart, end, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const int pointAt = exponent + 1;  // digits before the decimal point; <= 0 means leading zeros

  // The plain form is used when it needs no more than 16 digits, zeros after the point included.
  const int plainDigits = pointAt >= count ? pointAt : (pointAt > 0 ? count : count - pointAt);
  if (plainDigits <= 16) {
    if (pointAt <= 0) return sign + "." + std::string(-pointAt, '0') + digits;
    if (pointAt >= count) return sign + digits + std::string(pointAt - count, '0');
    return sign + digits.substr(0, pointAt) + "." + digits.substr(pointAt);
  }
  // The first digit, the point and the other digits, then the exponent.
  std::string text = sign + digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "D%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text + exponentText;
}

}  // namespace

std::string DecimalText(double value) {
  // The screens show the same few figures over and over (a line's price and quantity, the
  // totals): the texts of the values met last are kept, each in the place its bits give.
  struct Kept {
    std::uint64_t bits = 0;
    bool used = false;
    std::string text;
  };
  constexpr std::size_t kKept = 64;
  thread_local std::array<Kept, kKept> kept;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  Kept& place = kept[(bits ^ (bits >> 29) ^ (bits >> 47)) % kKept];
  if (!place.used || place.bits != bits) {
    place.text = ComputeDecimalText(value);
    place.bits = bits;
    place.used = true;
  }
  return place.text;
}

double NumberTextValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The number in the form std::from_chars reads (no sign, "e" for the exponent): the digits
  // and point as they stand, and a copy only when an exponent follows.
  auto isDigit = [&text](std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  };
  const std::size_t start = i;
  while (isDigit(i)) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i;
  }
  const std::string_view digits = text.substr(start, i - start);
  if (digits.empty() || digits == ".") return 0;
  std::string number;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    number = digits;
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t firstDigit = j;
    while (isDigit(j)) exponent += text[j++];
    if (j > firstDigit) number += exponent;  // "12E" is 12: a bare letter ends the number
  }
  const std::string_view read = number.empty() ? digits : std::string_view(number);

  double value = 0;
  if (std::from_chars(read.data(), read.data() + read.size(), value).ec != std::errc()) {
    return 0;
  }
  if (value == 0) return 0;  // never -0
  return negative ? -value : value;
}

double GetNumberText(std::string_view record, int position, int length) {
  const std::size_t offset = FieldOffset(record.size(), position, length);
  return NumberTextValue(record.substr(offset, static_cast<std::size_t>(length)));
}

bool PutNumberText(std::string& record, int position, int length, std::string_view numberText) {
  const std::size_t start = std::min(numberText.find_first_not_of(' '), numberText.size());
  const std::string_view text = numberText.substr(start);
  PutText(record, position, length, text);
  const std::size_t wholePart = std::min(text.find('.'), text.size());
  return wholePart <= static_cast<std::size_t>(length);
}

}  // namespace so::frame
