#include "platform/console/terminal_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace so::console {

// Failure messages show keys in the script form.
static void PrintTo(const KeyEvent& event, std::ostream* out) {
  *out << DescribeKey(event);
}

namespace {

using Kind = TerminalDecode::Kind;

// The bytes shown with escapes, for failure messages.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b == 0x1B) {
      out += "ESC";
    } else if (b < 0x20 || b >= 0x7F) {
      out += "\\x" + std::to_string(b);
    } else {
      out += c;
    }
  }
  return out;
}

KeyEvent Key(std::string_view script) {
  return ParseKeyScript(script).at(0);
}

// Feeds `bytes` as a driver does: decoding as bytes arrive, and once more with the wait
// over at the end.
std::vector<KeyEvent> DecodeAll(std::string_view bytes) {
  std::vector<KeyEvent> keys;
  std::string pending;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const bool last = i == bytes.size();
    if (!last) pending += bytes[i];
    while (!pending.empty()) {
      const TerminalDecode d = DecodeTerminalInput(pending, !last);
      if (d.kind == Kind::kNeedMore) break;
      if (d.kind == Kind::kKey) keys.push_back(d.event);
      pending.erase(0, d.length);
    }
  }
  return keys;
}

TEST(TerminalKeys, SequencesOfTheTerminalsWeRunOn) {
  struct Case {
    std::string_view bytes;
    std::string_view key;
  };
  const Case cases[] = {
      // xterm, tmux (normal and application cursor mode)
      {"\x1b[A", "{Up}"},
      {"\x1bOB", "{Down}"},
      {"\x1b[C", "{Right}"},
      {"\x1bOD", "{Left}"},
      {"\x1bOP", "{F1}"},
      {"\x1bOS", "{F4}"},
      {"\x1b[15~", "{F5}"},
      {"\x1b[17~", "{F6}"},
      {"\x1b[21~", "{F10}"},
      {"\x1b[H", "{Home}"},
      {"\x1bOF", "{End}"},
      {"\x1b[1~", "{Home}"},
      {"\x1b[4~", "{End}"},
      {"\x1b[2~", "{Ins}"},
      {"\x1b[3~", "{Del}"},
      {"\x1b[5~", "{PgUp}"},
      {"\x1b[6~", "{PgDn}"},
      {"\x1b[1;5D", "{Ctrl+Left}"},
      {"\x1b[1;5C", "{Ctrl+Right}"},
      {"\x1b[1;5H", "{Ctrl+Home}"},
      {"\x1b[5;5~", "{Ctrl+PgUp}"},
      {"\x1b[Z", "{Shift+Tab}"},
      {"\x1bOM", "{Enter}"},
      // The Linux console
      {"\x1b[[A", "{F1}"},
      {"\x1b[[E", "{F5}"},
      // old xterm, rxvt
      {"\x1b[11~", "{F1}"},
      {"\x1b[14~", "{F4}"},
      {"\x1b[7~", "{Home}"},
      {"\x1b[8~", "{End}"},
      {"\x1bOd", "{Ctrl+Left}"},
      {"\x1bOc", "{Ctrl+Right}"},
      {"\x1b[7^", "{Ctrl+Home}"},
      {"\x1b[5^", "{Ctrl+PgUp}"},
      // Alt as an ESC prefix
      {"\x1bp", "{Alt+P}"},
      {"\x1bP", "{Alt+P}"},
      {"\x1bz", "{Alt+Z}"},
      {"\x1b"
       "1",
       "{Alt+1}"},
      {"\x1b"
       "4",
       "{Alt+4}"},
      {"\x1b"
       "0",
       "{Alt+0}"},
      // Single bytes
      {"\r", "{Enter}"},
      {"\n", "{Enter}"},
      {"\x7f", "{Backspace}"},
      {"\b", "{Backspace}"},
      {"\t", "{Tab}"},
      {"\x11", "{Ctrl+Q}"},
      {"\x1d", "{Ctrl+]}"},
      {"\x1c", "{Ctrl+\\}"},
      {"q", "q"},
      {" ", " "},
      // UTF-8 typed characters
      {"\xC3\xA9", "{Char:130}"},
      {"\xC3\x9C", "{Char:154}"},
      {"\xC2\xBD", "{Char:171}"},
  };
  for (const Case& c : cases) {
    for (bool moreMayFollow : {true, false}) {
      const TerminalDecode d = DecodeTerminalInput(c.bytes, moreMayFollow);
      EXPECT_EQ(d.kind, Kind::kKey) << Shown(c.bytes) << " more " << moreMayFollow;
      EXPECT_EQ(d.event, Key(c.key)) << Shown(c.bytes);
      EXPECT_EQ(d.length, c.bytes.size()) << Shown(c.bytes);
    }
  }
}

TEST(TerminalKeys, EveryTableEntryIsReachedWhole) {
  // An entry the grammar measures differently (or one hidden by another) never matches.
  for (const TerminalKey& entry : TerminalKeyTable()) {
    const TerminalDecode d = DecodeTerminalInput(entry.sequence, true);
    EXPECT_EQ(d.kind, Kind::kKey) << Shown(entry.sequence);
    EXPECT_EQ(d.event, entry.event) << Shown(entry.sequence);
    EXPECT_EQ(d.length, entry.sequence.size()) << Shown(entry.sequence);
  }
}

TEST(TerminalKeys, BeginningsWaitForTheRest) {
  const std::string_view beginnings[] = {
      "\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[1;5", "\x1b[15", "\x1b[[", "\xC3", "\xE2\x95",
  };
  for (std::string_view bytes : beginnings) {
    EXPECT_EQ(DecodeTerminalInput(bytes, true).kind, Kind::kNeedMore) << Shown(bytes);
  }
}

TEST(TerminalKeys, WhenTheWaitIsOver) {
  struct Case {
    std::string_view bytes;
    Kind kind;
    std::string_view key;  // for kKey
    std::size_t length;
  };
  const Case cases[] = {
      {"\x1b", Kind::kKey, "{Esc}", 1},     // a lone Esc
      {"\x1bO", Kind::kKey, "{Alt+O}", 2},  // Alt with capital O
      {"\x1b[", Kind::kIgnore, "", 2},      // Alt+[: no such key here
      {"\x1b[1;5", Kind::kIgnore, "", 5},   // a broken sequence is dropped
      {"\x1b[[", Kind::kIgnore, "", 3},    {"\xC3", Kind::kIgnore, "", 1},  // half a character
  };
  for (const Case& c : cases) {
    const TerminalDecode d = DecodeTerminalInput(c.bytes, false);
    EXPECT_EQ(d.kind, c.kind) << Shown(c.bytes);
    EXPECT_EQ(d.length, c.length) << Shown(c.bytes);
    if (c.kind == Kind::kKey) {
      EXPECT_EQ(d.event, Key(c.key)) << Shown(c.bytes);
    }
  }
}

TEST(TerminalKeys, KeysWithNoPcTwinAreDroppedWhole) {
  struct Case {
    std::string_view bytes;
    std::size_t length;
  };
  const Case cases[] = {
      {"\x1b[1;2A", 6},                     // Shift+Up
      {"\x1b[200~", 6},                     // start of a bracketed paste
      {"\x1b[24~", 5},                      // F12
      {"\x1bOX", 3},       {"\x1b[2$", 4},  // rxvt Shift+Ins
      {"\x1b-", 2},                         // Alt+-
      {"\xE2\x82\xAC", 3},                  // the euro sign: not in the character set
      {"\xE2\x98\xBA", 3},                  // a face: only on the screen, never typed
      {"\xFF", 1},         {std::string_view("\0", 1), 1},
  };
  for (const Case& c : cases) {
    const TerminalDecode d = DecodeTerminalInput(c.bytes, true);
    EXPECT_EQ(d.kind, Kind::kIgnore) << Shown(c.bytes);
    EXPECT_EQ(d.length, c.length) << Shown(c.bytes);
  }
}

TEST(TerminalKeys, AStreamOfKeys) {
  // Keys typed quickly arrive together; nothing is lost or merged.
  EXPECT_EQ(DecodeAll("a\x1b[A\x1bOP\x1bp\x7f\r\x1b[1;2Ab\x1b\x1b[B\xC3\xA9\x1b"),
            ParseKeyScript("a{Up}{F1}{Alt+P}{Backspace}{Enter}b{Esc}{Down}é{Esc}"));
  // Esc before Enter is Esc, then Enter; a sequence broken by a control byte loses only
  // its introducer.
  EXPECT_EQ(DecodeAll("\x1b\r\x1b[\rx"), ParseKeyScript("{Esc}{Enter}{Enter}x"));
}

}  // namespace
}  // namespace so::console
