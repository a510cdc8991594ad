#include "platform/console/keys.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/console/cp437.h"

namespace so::console {
namespace {

// The letter rows of the keyboard with the scan code of their first key.
struct LetterRow {
  std::string_view letters;
  uint8_t firstScan;
};
constexpr std::array<LetterRow, 3> kLetterRows = {{
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
}};
constexpr std::string_view kDigitRow = "1234567890";  // Alt+1 is 120 ... Alt+0 is 129

// Alt with a letter has a code of its own; every other extended key is scan + 69.
bool IsAltLetterScan(uint8_t scan) {
  for (const LetterRow& row : kLetterRows) {
    if (scan >= row.firstScan && scan < row.firstScan + row.letters.size()) return true;
  }
  return false;
}

char LetterForScan(uint8_t scan) {
  for (const LetterRow& row : kLetterRows) {
    if (scan >= row.firstScan && scan < row.firstScan + row.letters.size()) {
      return row.letters[scan - row.firstScan];
    }
  }
  return 0;
}

// The PC's highest scan code (Alt+F12): a code beyond scan + 69 of it comes from no key.
constexpr uint8_t kLastScan = 139;

struct NamedKey {
  std::string_view name;
  KeyEvent event;
};
constexpr std::array<NamedKey, 30> kNamedKeys = {{
    {"Enter", Character(13)},
    {"Esc", Character(27)},
    {"Tab", Character(9)},
    {"Backspace", Character(8)},
    {"Space", Character(' ')},
    {"Shift+Tab", kEventShiftTab},
    {"F1", Extended(kScanF1)},
    {"F2", Extended(kScanF1 + 1)},
    {"F3", Extended(kScanF1 + 2)},
    {"F4", Extended(kScanF1 + 3)},
    {"F5", Extended(kScanF1 + 4)},
    {"F6", Extended(kScanF1 + 5)},
    {"F7", Extended(kScanF1 + 6)},
    {"F8", Extended(kScanF1 + 7)},
    {"F9", Extended(kScanF1 + 8)},
    {"F10", Extended(kScanF1 + 9)},
    {"Home", Extended(kScanHome)},
    {"Up", Extended(kScanUp)},
    {"PgUp", Extended(kScanPgUp)},
    {"Left", Extended(kScanLeft)},
    {"Right", Extended(kScanRight)},
    {"End", Extended(kScanEnd)},
    {"Down", Extended(kScanDown)},
    {"PgDn", Extended(kScanPgDn)},
    {"Ins", Extended(kScanIns)},
    {"Del", Extended(kScanDel)},
    {"Ctrl+Left", Extended(kScanCtrlLeft)},
    {"Ctrl+Right", Extended(kScanCtrlRight)},
    {"Ctrl+Home", Extended(kScanCtrlHome)},
    {"Ctrl+PgUp", Extended(kScanCtrlPgUp)},
}};

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

[[noreturn]] void Fail(std::string_view script, std::size_t position, std::string_view what) {
  throw KeyScriptError("key script \"" + std::string(script) + "\" at " +
                       std::to_string(position + 1) + ": " + std::string(what));
}

// One key named inside braces (without the repeat count).
std::optional<KeyEvent> NamedEvent(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (SameName(name, key.name)) return key.event;
  }
  if (StartsWithName(name, "Alt+") && name.size() == 5) {
    const char c = name[4];
    if (const uint8_t scan = LetterScan(c)) return Extended(scan);
    if (const uint8_t scan = AltDigitScan(c)) return Extended(scan);
    return std::nullopt;
  }
  if (StartsWithName(name, "Ctrl+") && name.size() == 6) {
    const char c = Upper(name[5]);
    if (c >= 'A' && c <= '_') return Character(static_cast<uint8_t>(c - '@'));
    return std::nullopt;
  }
  for (std::string_view form : {"Char:", "Scan:"}) {
    if (!StartsWithName(name, form)) continue;
    const std::optional<int> value = ParseNumber(name.substr(form.size()));
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    const auto byte = static_cast<uint8_t>(*value);
    return form == "Char:" ? Character(byte) : Extended(byte);
  }
  return std::nullopt;
}

}  // namespace

uint8_t LetterScan(char letter) {
  const char c = Upper(letter);
  for (const LetterRow& row : kLetterRows) {
    const std::size_t at = row.letters.find(c);
    if (c != 0 && at != std::string_view::npos) return static_cast<uint8_t>(row.firstScan + at);
  }
  return 0;
}

uint8_t AltDigitScan(char digit) {
  const std::size_t at = kDigitRow.find(digit);
  if (digit == 0 || at == std::string_view::npos) return 0;
  return static_cast<uint8_t>(kScanAlt1 + at);
}

uint8_t KeyCode(KeyEvent event) {
  if (event.ch != 0) return event.ch;
  if (IsAltLetterScan(event.scan)) return static_cast<uint8_t>(event.scan + 189);
  return static_cast<uint8_t>(event.scan + 69);
}

std::optional<KeyEvent> KeyEventForCode(uint8_t code) {
  if (code == 0) return std::nullopt;
  if (code < 128) return Character(code);
  if (code >= 189 && IsAltLetterScan(static_cast<uint8_t>(code - 189))) {
    return Extended(static_cast<uint8_t>(code - 189));
  }
  const int scan = code - 69;
  if (scan > kLastScan) return std::nullopt;
  return Extended(static_cast<uint8_t>(scan));
}

std::vector<KeyEvent> ParseKeyScript(std::string_view script) {
  std::vector<KeyEvent> keys;
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '{') {
      const Utf8Step step = DecodeUtf8(script.substr(i));
      if (step.kind != Utf8Step::Kind::kChar) Fail(script, i, "not UTF-8");
      uint8_t byte;
      if (step.codePoint < 0x80) {
        byte = static_cast<uint8_t>(step.codePoint);
      } else if (const std::optional<uint8_t> cp437 = UnicodeToCp437(step.codePoint)) {
        byte = *cp437;
      } else {
        Fail(script, i, "a character the PC character set lacks");
      }
      keys.push_back(Character(byte));
      i += step.length;
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      keys.push_back(Character('{'));
      i += 2;
      continue;
    }
    const std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) Fail(script, i, "\"{\" without \"}\"");
    std::string_view name = script.substr(i + 1, close - i - 1);
    int count = 1;
    if (const std::size_t star = name.rfind('*'); star != std::string_view::npos) {
      const std::optional<int> n = ParseNumber(name.substr(star + 1));
      if (!n || *n < 1 || *n > 9999) Fail(script, i, "a repeat count of 1 to 9999 after \"*\"");
      count = *n;
      name = name.substr(0, star);
    }
    const std::optional<KeyEvent> event = NamedEvent(name);
    if (!event) Fail(script, i, "unknown key \"" + std::string(name) + "\"");
    keys.insert(keys.end(), count, *event);
    i = close + 1;
  }
  return keys;
}

std::string DescribeKey(KeyEvent event) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.event == event && key.event.ch != ' ') return "{" + std::string(key.name) + "}";
  }
  if (event.ch != 0) {
    const uint8_t c = event.ch;
    if (c == '{') return "{{";
    if (c < 32) return std::string("{Ctrl+") + static_cast<char>(c + '@') + "}";
    if (c < 127) return std::string(1, static_cast<char>(c));
    return "{Char:" + std::to_string(c) + "}";
  }
  if (const char letter = LetterForScan(event.scan)) return std::string("{Alt+") + letter + "}";
  if (event.scan >= kScanAlt1 && event.scan < kScanAlt1 + kDigitRow.size()) {
    return std::string("{Alt+") + kDigitRow[event.scan - kScanAlt1] + "}";
  }
  return "{Scan:" + std::to_string(event.scan) + "}";
}

}  // namespace so::console
