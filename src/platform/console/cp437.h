#pragma once

// The PC character set (code page 437) and its Unicode twins. The screen holds CP437 bytes;
// the terminal shows and types Unicode, so every conversion between the two goes through here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace so::console {

// The Unicode character shown for a CP437 byte. Byte 0 shows as a blank, as on the PC; bytes
// 1-31 and 127 are the PC's glyphs (faces, card suits, arrows, the house), not control codes.
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte for a Unicode character: ASCII 32-126 is itself; 128-255 are found through
// their twins (and a few look-alikes such as Greek beta for the sharp s). The glyphs of bytes
// 1-31 and 127 are not returned, so nothing typed turns into a control character.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// One step of UTF-8 decoding at the start of `bytes`.
struct Utf8Step {
  enum class Kind {
    kChar,        // a complete character: codePoint and length are set
    kIncomplete,  // a valid start whose remaining bytes have not arrived yet
    kInvalid,     // not UTF-8: length 1, skip that byte
  };
  Kind kind;
  char32_t codePoint;
  std::size_t length;
};
Utf8Step DecodeUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t codePoint);

// CP437 text to UTF-8, byte by byte through the twin table.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 text to CP437 bytes; control characters 0-31 and 127 pass through unchanged. Nothing
// when the text is not UTF-8 or holds a character CP437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

}  // namespace so::console
