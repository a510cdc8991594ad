#pragma once

// What shows the screen and delivers the keys: a real terminal or a test's script.

#include <optional>

#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace so::console {

class Driver {
 public:
  virtual ~Driver() = default;

  // Shows the screen, cells and cursor; only what changed since the last call is drawn.
  virtual void Present(const Screen& screen) = 0;
  // The next key, waiting up to `timeoutMs` milliseconds (-1: until one comes). Nothing when
  // the time ran out.
  virtual std::optional<KeyEvent> ReadKey(int timeoutMs) = 0;
  // Whether a key is waiting, without waiting or taking it.
  virtual bool KeyPressed() = 0;
  // Gives the terminal back (a command is about to run on it) and takes it again afterwards,
  // drawing the whole screen anew.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Bell() = 0;
  // Drops the keys typed ahead and not read yet: a window that comes after the station kept
  // the user waiting is not to be answered by keys typed before it was shown.
  virtual void DropTypeAhead() {}
  // The program did work between two polls of the keyboard (it read records, wrote a file):
  // it polls to see whether the user wants to stop it, not to wait for a key.
  virtual void ProgramWorked() {}
};

}  // namespace so::console
