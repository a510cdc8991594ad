#include "platform/console/cp437.h"

#include <gtest/gtest.h>

namespace so::console {
namespace {

TEST(Cp437, EveryUpperByteTypesBackAsItself) {
  // A duplicate or a typo in the twin table shows up as a byte that maps back elsewhere.
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t twin = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(UnicodeToCp437(twin), byte) << "byte " << byte;
  }
  for (int byte = 32; byte < 127; ++byte) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(byte)), static_cast<char32_t>(byte));
  }
}

TEST(Cp437, GlyphsTheProgramsDrawWith) {
  struct Case {
    uint8_t byte;
    char32_t twin;
  };
  const Case cases[] = {
      {201, U'╔'}, {205, U'═'}, {187, U'╗'}, {186, U'║'}, {200, U'╚'}, {188, U'╝'}, {204, U'╠'},
      {185, U'╣'}, {218, U'┌'}, {196, U'─'}, {179, U'│'}, {192, U'└'}, {217, U'┘'}, {181, U'╡'},
      {198, U'╞'}, {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {220, U'▄'}, {223, U'▀'},
      {16, U'►'},  {17, U'◄'},  {18, U'↕'},  {24, U'↑'},  {25, U'↓'},  {26, U'→'},  {27, U'←'},
      {29, U'↔'},  {30, U'▲'},  {31, U'▼'},  {130, U'é'}, {225, U'ß'}, {0, U' '},   {255, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.twin) << int(c.byte);
}

TEST(Cp437, TypedCharactersNeverBecomeControlCodes) {
  EXPECT_EQ(UnicodeToCp437(U'☺'), std::nullopt);  // the glyph of byte 1
  EXPECT_EQ(UnicodeToCp437(U'→'), std::nullopt);  // the glyph of byte 26
  EXPECT_EQ(UnicodeToCp437(U'⌂'), std::nullopt);  // the glyph of byte 127
  EXPECT_EQ(UnicodeToCp437(U'\t'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);  // not in the set at all
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);           // look-alike of the sharp s
}

TEST(Cp437, TextBothWays) {
  const std::string utf8 = "╔═╗ Müller ½ ░";
  const std::optional<std::string> cp437 = Utf8ToCp437(utf8);
  ASSERT_TRUE(cp437.has_value());
  EXPECT_EQ(*cp437, "\xC9\xCD\xBB M\x81ller \xAB \xB0");
  EXPECT_EQ(Cp437ToUtf8(*cp437), utf8);

  EXPECT_EQ(Utf8ToCp437("price €5"), std::nullopt);
  EXPECT_EQ(Utf8ToCp437("bad \xC3"), std::nullopt);
}

TEST(Cp437, Utf8Steps) {
  struct Case {
    std::string_view bytes;
    Utf8Step::Kind kind;
    char32_t codePoint;
    std::size_t length;
  };
  using K = Utf8Step::Kind;
  const Case cases[] = {
      {"A", K::kChar, U'A', 1},
      {"\xC3\xA9z", K::kChar, U'é', 2},
      {"\xE2\x95\x94", K::kChar, U'╔', 3},
      {"\xF0\x9F\x98\x80", K::kChar, 0x1F600, 4},
      {"\xC3", K::kIncomplete, 0, 0},
      {"\xE2\x95", K::kIncomplete, 0, 0},
      {"\x80", K::kInvalid, 0, 1},          // a continuation byte first
      {"\xC0\x80", K::kInvalid, 0, 1},      // overlong NUL
      {"\xE0\x80\x80", K::kInvalid, 0, 1},  // overlong three-byte form
      {"\xED\xA0\x80", K::kInvalid, 0, 1},  // a surrogate
      {"\xC3(", K::kInvalid, 0, 1},         // broken continuation
      {"\xFF", K::kInvalid, 0, 1},
  };
  for (const Case& c : cases) {
    const Utf8Step step = DecodeUtf8(c.bytes);
    EXPECT_EQ(step.kind, c.kind) << c.bytes;
    EXPECT_EQ(step.length, c.length) << c.bytes;
    if (c.kind == K::kChar) {
      EXPECT_EQ(step.codePoint, c.codePoint) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace so::console
