#pragma once

// The driver for a real terminal (xterm, tmux, the Linux console), through ncursesw.

#include <memory>

#include "platform/console/driver.h"

namespace so::console {

// Shows the screen with the Unicode twins of the CP437 characters and the DOS colours (16
// colours where the terminal has them, else 8 with bright foregrounds in bold), and reads
// the keyboard as raw bytes decoded by DecodeTerminalInput. A terminal smaller than 80 x 25
// shows a message and the driver waits until it has grown; a resize draws everything again.
class CursesDriver final : public Driver {
 public:
  // Milliseconds to wait for the rest of a sequence after ESC: a lone Esc key arrives this
  // long after it was pressed.
  static constexpr int kSequenceWaitMs = 40;

  // Takes over the terminal on standard input and output. Throws std::runtime_error when
  // there is none.
  CursesDriver();
  ~CursesDriver() override;
  CursesDriver(const CursesDriver&) = delete;
  CursesDriver& operator=(const CursesDriver&) = delete;

  void Present(const Screen& screen) override;
  std::optional<KeyEvent> ReadKey(int timeoutMs) override;
  bool KeyPressed() override;
  void Suspend() override;
  void Resume() override;
  void Bell() override;
  void DropTypeAhead() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace so::console
