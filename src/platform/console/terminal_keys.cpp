#include "platform/console/terminal_keys.h"

#include <optional>

#include "platform/console/cp437.h"

namespace so::console {
namespace {

constexpr char kEsc = '\x1b';

constexpr KeyEvent F(int n) {
  return Extended(static_cast<uint8_t>(kScanF1 + n - 1));
}

constexpr TerminalKey kTable[] = {
    // Single bytes with a meaning of their own. Enter arrives as CR (LF from some input
    // paths); Backspace as DEL or BS, depending on the terminal's setting.
    {"\r", Character(kKeyEnter)},
    {"\n", Character(kKeyEnter)},
    {"\x7f", Character(kKeyBackspace)},
    {"\b", Character(kKeyBackspace)},
    {"\t", Character(kKeyTab)},
    {"\x1b[Z", kEventShiftTab},
    {"\x1bOM", Character(kKeyEnter)},  // keypad Enter in application mode

    // Function keys: vt100/xterm (SS3), vt220/xterm/tmux ("~"), old xterm and rxvt F1-F4,
    // and the Linux console's "ESC [ [" letters for F1-F5.
    {"\x1bOP", F(1)},
    {"\x1bOQ", F(2)},
    {"\x1bOR", F(3)},
    {"\x1bOS", F(4)},
    {"\x1b[11~", F(1)},
    {"\x1b[12~", F(2)},
    {"\x1b[13~", F(3)},
    {"\x1b[14~", F(4)},
    {"\x1b[15~", F(5)},
    {"\x1b[17~", F(6)},
    {"\x1b[18~", F(7)},
    {"\x1b[19~", F(8)},
    {"\x1b[20~", F(9)},
    {"\x1b[21~", F(10)},
    {"\x1b[[A", F(1)},
    {"\x1b[[B", F(2)},
    {"\x1b[[C", F(3)},
    {"\x1b[[D", F(4)},
    {"\x1b[[E", F(5)},

    // Cursor keys in normal and application mode.
    {"\x1b[A", Extended(kScanUp)},
    {"\x1b[B", Extended(kScanDown)},
    {"\x1b[C", Extended(kScanRight)},
    {"\x1b[D", Extended(kScanLeft)},
    {"\x1bOA", Extended(kScanUp)},
    {"\x1bOB", Extended(kScanDown)},
    {"\x1bOC", Extended(kScanRight)},
    {"\x1bOD", Extended(kScanLeft)},

    // The editing block: xterm letters, vt220/Linux/tmux numbers, rxvt numbers.
    {"\x1b[H", Extended(kScanHome)},
    {"\x1bOH", Extended(kScanHome)},
    {"\x1b[1~", Extended(kScanHome)},
    {"\x1b[7~", Extended(kScanHome)},
    {"\x1b[F", Extended(kScanEnd)},
    {"\x1bOF", Extended(kScanEnd)},
    {"\x1b[4~", Extended(kScanEnd)},
    {"\x1b[8~", Extended(kScanEnd)},
    {"\x1b[2~", Extended(kScanIns)},
    {"\x1b[3~", Extended(kScanDel)},
    {"\x1b[5~", Extended(kScanPgUp)},
    {"\x1b[6~", Extended(kScanPgDn)},

    // With Ctrl: xterm's modifier 5 ("1;5"), the older "ESC [ 5 X" form, rxvt's lower-case
    // SS3 letters and "^" endings.
    {"\x1b[1;5D", Extended(kScanCtrlLeft)},
    {"\x1b[1;5C", Extended(kScanCtrlRight)},
    {"\x1b[5D", Extended(kScanCtrlLeft)},
    {"\x1b[5C", Extended(kScanCtrlRight)},
    {"\x1bOd", Extended(kScanCtrlLeft)},
    {"\x1bOc", Extended(kScanCtrlRight)},
    {"\x1b[1;5H", Extended(kScanCtrlHome)},
    {"\x1b[7^", Extended(kScanCtrlHome)},
    {"\x1b[5;5~", Extended(kScanCtrlPgUp)},
    {"\x1b[5^", Extended(kScanCtrlPgUp)},
};

std::optional<KeyEvent> Lookup(std::string_view sequence) {
  for (const TerminalKey& key : kTable) {
    if (key.sequence == sequence) return key.event;
  }
  return std::nullopt;
}

TerminalDecode Key(KeyEvent event, std::size_t length) {
  return {TerminalDecode::Kind::kKey, event, length};
}
TerminalDecode Ignore(std::size_t length) {
  return {TerminalDecode::Kind::kIgnore, {}, length};
}
TerminalDecode NeedMore() {
  return {TerminalDecode::Kind::kNeedMore, {}, 0};
}

// An escape sequence no key of the table produces is dropped; it is not an error.
TerminalDecode Sequence(std::string_view sequence) {
  if (std::optional<KeyEvent> event = Lookup(sequence)) return Key(*event, sequence.size());
  return Ignore(sequence.size());
}

// Longest control sequence measured before giving up on it.
constexpr std::size_t kMaxSequence = 32;

// After "ESC [" or "ESC O": parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F),
// then one final byte (0x40-0x7E). rxvt also ends a sequence with "$" (its Shift forms).
TerminalDecode ControlSequence(std::string_view bytes, bool moreMayFollow) {
  std::size_t i = 2;
  // The Linux console's function keys: "ESC [ [" and one letter.
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() >= 4) return Sequence(bytes.substr(0, 4));  // ESC [ [ and the letter
    return moreMayFollow ? NeedMore() : Ignore(bytes.size());
  }
  while (i < bytes.size() && i < kMaxSequence) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if ((b >= 0x40 && b <= 0x7E) || b == '$') return Sequence(bytes.substr(0, i + 1));
    if (b < 0x20 || b > 0x3F) {
      // Not a control sequence after all: drop the introducer, keep the rest.
      return Ignore(i);
    }
    ++i;
  }
  if (i >= kMaxSequence) return Ignore(i);
  return moreMayFollow ? NeedMore() : Ignore(bytes.size());
}

TerminalDecode Escape(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() == 1) {
    return moreMayFollow ? NeedMore() : Key(Character(kKeyEsc), 1);
  }
  const char next = bytes[1];
  // "ESC [" and "ESC O" begin control sequences; on their own they are Alt+[ (no key
  // here) and Alt+O.
  if (next == '[' || next == 'O') {
    if (bytes.size() > 2) return ControlSequence(bytes, moreMayFollow);
    if (moreMayFollow) return NeedMore();
    return next == 'O' ? Key(Extended(LetterScan('O')), 2) : Ignore(2);
  }
  // Alt held with a key: the terminal sends ESC before it.
  if (const uint8_t scan = LetterScan(next)) return Key(Extended(scan), 2);
  if (const uint8_t scan = AltDigitScan(next)) return Key(Extended(scan), 2);
  const auto b = static_cast<uint8_t>(next);
  if (b >= 0x20 && b < 0x7F) return Ignore(2);  // Alt with punctuation: no key here
  // ESC before a control byte or another ESC: Esc pressed, then the next key.
  return Key(Character(kKeyEsc), 1);
}

}  // namespace

std::span<const TerminalKey> TerminalKeyTable() {
  return kTable;
}

TerminalDecode DecodeTerminalInput(std::string_view bytes, bool moreMayFollow) {
  if (bytes.empty()) return moreMayFollow ? NeedMore() : Ignore(0);
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first == static_cast<uint8_t>(kEsc)) return Escape(bytes, moreMayFollow);
  if (first < 0x80) {
    // One byte of the terminal's input, a key of its own.
    if (std::optional<KeyEvent> event = Lookup(bytes.substr(0, 1))) return Key(*event, 1);
    if (first == 0) return Ignore(1);  // Ctrl+Space: no key on the PC
    return Key(Character(first), 1);
  }
  const Utf8Step step = DecodeUtf8(bytes);
  switch (step.kind) {
    case Utf8Step::Kind::kIncomplete:
      return moreMayFollow ? NeedMore() : Ignore(1);
    case Utf8Step::Kind::kInvalid:
      return Ignore(1);
    case Utf8Step::Kind::kChar:
      break;
  }
  const std::optional<uint8_t> byte = UnicodeToCp437(step.codePoint);
  if (!byte) return Ignore(step.length);
  return Key(Character(*byte), step.length);
}

}  // namespace so::console
