// One station of the load benchmark: the real `so` executable in a process of its own,
// headless, typed at through a pipe as a user types - a line of keys, then a look at the screen
// it shows when it waits for more ("so --keys -").
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace so::bench::load {

// The screen as the station showed it: 25 rows and the cursor.
class ScreenView {
 public:
  ScreenView() : rows_(25) {}
  // Row 1-25 as the station wrote it (UTF-8).
  const std::string& Row(int row) const { return rows_.at(static_cast<std::size_t>(row - 1)); }
  std::vector<std::string>& Rows() { return rows_; }
  // The characters of row `row` from column `column` (1-based), `length` of them, blanks
  // cut at both ends; a character outside ASCII reads as '?'.
  std::string Text(int row, int column, int length) const;
  // Whether any row holds the text.
  bool Shows(std::string_view text) const;
  // The 25 rows, one a line, and the cursor: for a report of what a station was shown.
  std::string Dump() const;

  int cursorRow = 0;  // 0: the cursor is not shown
  int cursorColumn = 0;

 private:
  std::vector<std::string> rows_;
};

class StationProcess {
 public:
  // Starts `binary --settings SETTINGS --user USER --keys -` and reads its first screen.
  StationProcess(const std::filesystem::path& binary, const std::filesystem::path& settings,
                 const std::string& user);
  ~StationProcess();
  StationProcess(const StationProcess&) = delete;
  StationProcess& operator=(const StationProcess&) = delete;

  // Types a key script (one line) and reads the screen the station shows when it waits for
  // keys again. False when the station ended instead: its last screen stays.
  bool Type(std::string_view keys);
  const ScreenView& Screen() const { return screen_; }
  bool Running() const { return running_; }
  // Ends the input and waits for the process: its exit status, or 128 + the signal that ended
  // it. A station still running after `graceSeconds` is killed.
  int Finish(int graceSeconds = 20);

 private:
  bool ReadScreen();

  pid_t pid_ = -1;
  FILE* toStation_ = nullptr;
  FILE* fromStation_ = nullptr;
  bool running_ = false;
  int exitStatus_ = -1;
  ScreenView screen_;
};

}  // namespace so::bench::load
