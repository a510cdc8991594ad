#pragma once

// What a terminal sends for a key press, turned into the PC's key events. The terminal
// driver reads raw bytes and hands them here, so the whole keyboard is one table and a
// little grammar, testable without a terminal.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/console/keys.h"

namespace so::console {

// One sequence a terminal sends, and the key it stands for. The table covers the xterm and
// vt100 forms (normal and application cursor mode), the vt220/tmux "~" forms, rxvt's, and
// the Linux console's, plus the single bytes that need a translation (Enter, Backspace).
struct TerminalKey {
  std::string_view sequence;
  KeyEvent event;
};
std::span<const TerminalKey> TerminalKeyTable();

struct TerminalDecode {
  enum class Kind {
    kKey,       // `event` is the first key; it took `length` bytes
    kIgnore,    // the first `length` bytes stand for no key the PC has (drop them)
    kNeedMore,  // the bytes so far begin a longer sequence; wait briefly for the rest
  };
  Kind kind;
  KeyEvent event;
  std::size_t length;
};

// Decodes the first key of `bytes` (which is not empty). `moreMayFollow` says whether further
// bytes of the same key may still arrive; once the short wait for them has passed, decode
// again with false, and the answer is never kNeedMore: a lone ESC is then the Esc key, ESC
// with a letter or digit is Alt with it.
//
// Escape sequences of the CSI ("ESC [") and SS3 ("ESC O") forms are measured by their
// grammar, so an unknown one is dropped whole instead of turning into stray keys. Bytes
// beyond ASCII are UTF-8: a character CP437 has becomes its byte, any other is dropped.
TerminalDecode DecodeTerminalInput(std::string_view bytes, bool moreMayFollow);

}  // namespace so::console
