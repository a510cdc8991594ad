/*
 * Holds the key mappings against one another: script text to events, events to one-character
 * codes, and codes back to events. Most cases enter through ParseKeyScript, so a failing code may
 * come from the parser as well as from KeyCode. Loops over the 256 byte values check the round
 * trips, and fixed pairs beside them pin the actual numbers, which a round trip alone would not
 * catch.
 */
#include "platform/console/keys.h"

#include <gtest/gtest.h>

namespace so::console {

// Failure messages show keys in the script form.
static void PrintTo(const KeyEvent& event, std::ostream* out) {
  *out << DescribeKey(event);
}

namespace {

TEST(KeyCode, EveryKeyTheProgramsRead) {
  struct Case {
    std::string_view script;
    uint8_t code;
  };
  // Literal numbers keep the constants from being checked only against themselves. {F1} is scan 59
  // + 69 = 128, while Alt with a letter takes the other offset, so {Alt+Q} is 16 + 189 = 205.
  const Case cases[] = {
      {"{Enter}", kKeyEnter},
      {"{Esc}", kKeyEsc},
      {"{Backspace}", kKeyBackspace},
      {"{Tab}", kKeyTab},
      {"{F1}", 128},
      {"{F2}", kKeyF2},
      {"{F10}", 137},
      {"{Home}", 140},
      {"{Up}", 141},
      {"{PgUp}", 142},
      {"{Left}", 144},
      {"{Right}", 146},
      {"{End}", 148},
      {"{Down}", 149},
      {"{PgDn}", 150},
      {"{Ins}", 151},
      {"{Del}", 152},
      {"{Ctrl+Left}", 184},
      {"{Ctrl+Right}", 185},
      {"{Ctrl+Home}", 188},
      {"{Alt+1}", 189},
      {"{Alt+2}", kKeyAlt2},
      {"{Alt+3}", kKeyAlt3},
      {"{Alt+4}", 192},
      {"{Ctrl+PgUp}", 201},
      {"{Alt+Q}", 16 + 189},
      {"{Alt+P}", 25 + 189},
      {"{Alt+A}", 30 + 189},
      {"{Alt+L}", 38 + 189},
      {"{Alt+Z}", 44 + 189},
      {"{Alt+M}", 50 + 189},
      {"{Alt+C}", kKeyAltC},
      {"{Alt+F}", kKeyAltF},
      {"{Alt+I}", kKeyAltI},
      {"{Alt+N}", kKeyAltN},
      {"{Alt+O}", kKeyAltO},
      {"{Alt+R}", kKeyAltR},
      {"{Alt+S}", kKeyAltS},
      {"{Alt+U}", kKeyAltU},
      {"{Ctrl+Q}", 17},
      {"{Ctrl+]}", 29},
      {"{Ctrl+\\}", 28},
      {"a", 'a'},
      {"é", 130},
  };
  for (const Case& c : cases) {
    const std::vector<KeyEvent> keys = ParseKeyScript(c.script);
    // An assertion that ends the test, because the next line reads keys[0] and an empty result has
    // no such element.
    ASSERT_EQ(keys.size(), 1u) << c.script;
    EXPECT_EQ(KeyCode(keys[0]), c.code) << c.script;
  }
}

TEST(KeyCode, ExtendedKeysCarryTheirScanCodes) {
  EXPECT_EQ(ParseKeyScript("{F1}"), std::vector{Extended(59)});
  EXPECT_EQ(ParseKeyScript("{Ctrl+PgUp}"), std::vector{Extended(132)});
  EXPECT_EQ(ParseKeyScript("{Alt+0}"), std::vector{Extended(129)});
  EXPECT_EQ(ParseKeyScript("{Shift+Tab}"), std::vector{Extended(15)});
  EXPECT_EQ(LetterScan('q'), 16);
  // 0 means "not a letter key", so a caller can try LetterScan first and then AltDigitScan.
  EXPECT_EQ(LetterScan('1'), 0);
  EXPECT_EQ(AltDigitScan('9'), 128);
}

TEST(KeyCode, ShiftTabSharesItsCodeWithT) {
  // Scan 15 + 69: the event, not the code, tells Shift+Tab apart.
  EXPECT_EQ(KeyCode(kEventShiftTab), 'T');
  // The way back is not symmetric: codes 0-127 give the ordinary character, so Shift+Tab cannot be
  // recovered from code 84.
  EXPECT_EQ(KeyEventForCode('T'), Character('T'));
}

TEST(KeyEventForCode, GivesBackAnEventOfThatCode) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code) {
    const std::optional<KeyEvent> event = KeyEventForCode(static_cast<uint8_t>(code));
    // Codes without a key are passed over, so this loop would also succeed if no code gave an
    // event; the fixed expectations after it rule that out.
    if (event) {
      EXPECT_EQ(KeyCode(*event), code) << code;
    }
  }
  EXPECT_EQ(KeyEventForCode(0), std::nullopt);
  EXPECT_EQ(KeyEventForCode(kKeyF1), Extended(kScanF1));
  EXPECT_EQ(KeyEventForCode(kKeyAltP), Extended(25));
  // Code 205 fits both offsets, 205 - 69 = 136 and 205 - 189 = 16, and the Alt letter has to win.
  EXPECT_EQ(KeyEventForCode(kKeyAltQ), Extended(16));  // not scan 136
  EXPECT_EQ(KeyEventForCode(kKeyCtrlPgUp), Extended(kScanCtrlPgUp));
  EXPECT_EQ(KeyEventForCode(kKeyEnter), Character(13));
  // 218 - 189 = 29 lies after P (25) and before A (30).
  EXPECT_EQ(KeyEventForCode(218), std::nullopt);  // between the Alt rows: no key
  EXPECT_EQ(KeyEventForCode(250), std::nullopt);
}

TEST(KeyScript, ReadableScripts) {
  struct Case {
    std::string_view script;
    std::vector<KeyEvent> keys;
  };
  const KeyEvent down = Extended(kScanDown);
  // Names match in either case, and a closing brace with no open name is typed as itself, so
  // "{{x}" gives three characters.
  const Case cases[] = {
      {"ABC{F1}{Enter}{Esc}{Alt+P}{Down*3}",
       {Character('A'), Character('B'), Character('C'), Extended(59), Character(13), Character(27),
        Extended(25), down, down, down}},
      {"{enter}{ALT+p}{pgdn}", {Character(13), Extended(25), Extended(kScanPgDn)}},
      {"{{x}", {Character('{'), Character('x'), Character('}')}},
      {"M\xC3\xBCller",
       {Character('M'), Character(129), Character('l'), Character('l'), Character('e'),
        Character('r')}},
      {"{Char:130}{Scan:87}{Space*2}",
       {Character(130), Extended(87), Character(' '), Character(' ')}},
      {"{Ctrl+a}{Ctrl+_}", {Character(1), Character(31)}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyScript(c.script), c.keys) << c.script;
}

TEST(KeyScript, MistakesAreReportedNotGuessed) {
  // The limits are tried from just outside: F11, a count of 0, byte 256. The last two texts fail
  // differently: the euro sign is well-formed UTF-8 without a CP437 byte, while 0xFF is not UTF-8
  // at all.
  const std::string_view bad[] = {
      "{F1",          "{Nope}",    "{F11}",    "{Down*0}",           "{Down*x}",
      "{Down*10000}", "{Alt+!}",   "{Alt+PP}", "{Ctrl+1}",           "{Ctrl+@}",
      "{Char:256}",   "{Scan:-1}", "{Char:}",  "price \xE2\x82\xAC", "\xFF",
  };
  for (std::string_view script : bad) {
    EXPECT_THROW(ParseKeyScript(script), KeyScriptError) << script;
  }
}

TEST(KeyScript, EveryEventDescribesItselfInAScriptThatGivesItBack) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<uint8_t>(value);
    // For value 0 both calls build the same event, ch 0 and scan 0, and it too must have a script
    // form.
    for (KeyEvent event : {Character(byte), Extended(byte)}) {
      const std::string text = DescribeKey(event);
      EXPECT_EQ(ParseKeyScript(text), std::vector{event}) << text;
    }
  }
  EXPECT_EQ(DescribeKey(Extended(kScanF1)), "{F1}");
  EXPECT_EQ(DescribeKey(Extended(25)), "{Alt+P}");
  EXPECT_EQ(DescribeKey(Character(17)), "{Ctrl+Q}");
  EXPECT_EQ(DescribeKey(Character('{')), "{{");
}

}  // namespace
}  // namespace so::console
