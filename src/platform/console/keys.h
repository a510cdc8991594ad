#pragma once

// Keys as the PC keyboard gives them, and the one-character codes the programs see.
//
// A key press is an (ASCII, scan code) pair. An ordinary character carries its byte in `ch`
// (CP437 for characters beyond ASCII) and scan 0: no program looks at the scan code of an
// ordinary key. An extended key (function keys, cursor keys, Alt combinations) has ch 0 and
// the PC's scan code. The programs read every key as one character: the ordinary character
// itself, Alt with a letter as its scan code + 189, any other extended key as its scan
// code + 69.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace so::console {

struct KeyEvent {
  uint8_t ch = 0;
  uint8_t scan = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// PC scan codes of the extended keys.
inline constexpr uint8_t kScanEsc = 1, kScanBackspace = 14, kScanTab = 15, kScanEnter = 28;
inline constexpr uint8_t kScanF1 = 59;  // F1-F10 are 59-68
inline constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75,
                         kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
                         kScanIns = 82, kScanDel = 83;
inline constexpr uint8_t kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlHome = 119;
inline constexpr uint8_t kScanAlt1 = 120;  // Alt+1 to Alt+9 are 120-128, Alt+0 is 129
inline constexpr uint8_t kScanCtrlPgUp = 132;

// The scan code of a letter key (either case) or a digit key of the top row, 0 for others.
// Digits give the scan code they have with Alt held (120-129).
uint8_t LetterScan(char letter);
uint8_t AltDigitScan(char digit);

inline constexpr KeyEvent Extended(uint8_t scan) {
  return KeyEvent{0, scan};
}
inline constexpr KeyEvent Character(uint8_t ch) {
  return KeyEvent{ch, 0};
}

// Shift+Tab has no one-character code of its own (its code is that of "T"): callers that
// react to it look at the event.
inline constexpr KeyEvent kEventShiftTab = Extended(kScanTab);

// The one-character code the programs see.
uint8_t KeyCode(KeyEvent event);

// The event that gives a code: 0-127 the ordinary character, 128-255 the extended key (Alt
// with a letter where the code is one). Nothing for a code no key gives.
std::optional<KeyEvent> KeyEventForCode(uint8_t code);

// Key scripts: a readable text of key presses for tests, such as
// "ABC{F1}{Enter}{Esc}{Alt+P}{Down*3}". Text outside braces is typed as it stands (UTF-8, each
// character becoming its CP437 byte); "{{" types "{". Inside braces, case does not matter:
//   Enter Esc Tab Shift+Tab Backspace Space F1-F10 Home End Up Down Left Right PgUp PgDn Ins
//   Del Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+PgUp, Alt+<letter or digit>,
//   Ctrl+<letter or one of [ \ ] ^ _> (the control character), Char:<0-255> (that byte as
//   an ordinary character), Scan:<0-255> (the extended key of that scan code);
// and "*N" after a name repeats the key N times.
class KeyScriptError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};
std::vector<KeyEvent> ParseKeyScript(std::string_view script);

// The key in the key-script form ("A", "{F1}", "{Alt+P}", "{Ctrl+Q}", "{Scan:87}"); parsing
// the text gives the event back.
std::string DescribeKey(KeyEvent event);

// The one-character codes.
inline constexpr uint8_t kKeyBackspace = 8;
inline constexpr uint8_t kKeyTab = 9;
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyEsc = 27;
inline constexpr uint8_t kKeyF1 = 128, kKeyF2 = 129, kKeyF3 = 130, kKeyF4 = 131, kKeyF5 = 132,
                         kKeyF6 = 133, kKeyF7 = 134, kKeyF8 = 135, kKeyF9 = 136, kKeyF10 = 137;
inline constexpr uint8_t kKeyHome = 140;
inline constexpr uint8_t kKeyUp = 141;
inline constexpr uint8_t kKeyPgUp = 142;
inline constexpr uint8_t kKeyLeft = 144;
inline constexpr uint8_t kKeyRight = 146;
inline constexpr uint8_t kKeyEnd = 148;
inline constexpr uint8_t kKeyDown = 149;
inline constexpr uint8_t kKeyPgDn = 150;
inline constexpr uint8_t kKeyIns = 151;
inline constexpr uint8_t kKeyDel = 152;
inline constexpr uint8_t kKeyCtrlLeft = 184;
inline constexpr uint8_t kKeyCtrlRight = 185;
inline constexpr uint8_t kKeyCtrlHome = 188;
inline constexpr uint8_t kKeyAlt1 = 189, kKeyAlt2 = 190, kKeyAlt3 = 191, kKeyAlt4 = 192;
inline constexpr uint8_t kKeyCtrlPgUp = 201;
// Alt with a letter: the letter's scan code + 189.
inline constexpr uint8_t kKeyAltQ = 205, kKeyAltW = 206, kKeyAltE = 207, kKeyAltR = 208,
                         kKeyAltT = 209, kKeyAltY = 210, kKeyAltU = 211, kKeyAltI = 212,
                         kKeyAltO = 213, kKeyAltP = 214;
inline constexpr uint8_t kKeyAltA = 219, kKeyAltS = 220, kKeyAltD = 221, kKeyAltF = 222,
                         kKeyAltG = 223, kKeyAltH = 224, kKeyAltJ = 225, kKeyAltK = 226,
                         kKeyAltL = 227;
inline constexpr uint8_t kKeyAltZ = 233, kKeyAltX = 234, kKeyAltC = 235, kKeyAltV = 236,
                         kKeyAltB = 237, kKeyAltN = 238, kKeyAltM = 239;

}  // namespace so::console
