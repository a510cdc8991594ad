#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace so::text {
namespace {

using namespace std::string_literals;

TEST(Blank, OnlyTheBlankCharacterCounts) {
  struct Case {
    std::string text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},    {"     ", true},  {" x ", false},
      {"\t", false}, {"  \0"s, false},  // a NUL in a record field is data
      {"\r", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBlank(c.text), c.blank) << '"' << c.text << '"';
}

TEST(Trims, CutOnlyWhatTheyAreGiven) {
  struct Case {
    std::string text;
    std::string_view cut;
    std::string right;
    std::string both;
  };
  const Case cases[] = {
      {"", kBlank, "", ""},
      {"    ", kBlank, "", ""},
      {"  A B  ", kBlank, "  A B", "A B"},
      {"ABC", kBlank, "ABC", "ABC"},
      // Blanks only by default: a tab or a NUL stays, and so does what lies beyond it.
      {" A\t ", kBlank, " A\t", "A\t"},
      {"A \0 "s, kBlank, "A \0"s, "A \0"s},
      // Lines of a text file: tabs and carriage returns go too.
      {"\t key = 1 \r", kLineWhitespace, "\t key = 1", "key = 1"},
      {" \t\r", kLineWhitespace, "", ""},
      // Texts that may end in NUL bytes: blanks and NULs in any mix at the end.
      {"SOHDR \0\0 \0"s, kBlankOrNul, "SOHDR", "SOHDR"},
      {"\0\0"s, kBlankOrNul, "", ""},
      {"A\0B\0"s, kBlankOrNul, "A\0B"s, "A\0B"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimRight(c.text, c.cut), c.right) << '"' << c.text << '"';
    EXPECT_EQ(Trim(c.text, c.cut), c.both) << '"' << c.text << '"';
  }
}

TEST(Pads, CutOrPadToTheLength) {
  struct Case {
    std::string_view text;
    std::size_t length;
    std::string padded;
  };
  const Case cases[] = {
      {"AB", 5, "AB   "}, {"ABCDEFG", 5, "ABCDE"}, {"ABCDE", 5, "ABCDE"},
      {"", 3, "   "},     {"AB", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Padded(c.text, c.length), c.padded) << c.text;
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(-2), "");
}

TEST(UpperCase, AsciiLettersOnly) {
  EXPECT_EQ(Upper("sohdr.dat"), "SOHDR.DAT");
  EXPECT_EQ(Upper("c:\\acct\\co1"), "C:\\ACCT\\CO1");
  EXPECT_EQ(Upper("\x82t\xe9"), "\x82T\xe9");  // CP437 letters above 127 stay as they are
  EXPECT_EQ(UpperChar('z'), 'Z');
  EXPECT_EQ(UpperChar('{'), '{');
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_TRUE(IsDigit('9'));
  EXPECT_FALSE(IsDigit('a'));
  EXPECT_FALSE(IsDigit(' '));
}

}  // namespace
}  // namespace so::text
