// The order cycle test's stations: the real `so` executable in a process of its own, headless,
// typed at from a file of key lines ("so --keys -": it reads the next line whenever it waits
// for a key and has none, and writes the screen it shows then), and the company's records
// read back through the record manager.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace so::cycle {

// What one station run showed and how it ended.
struct StationRun {
  int exitStatus = -1;
  // Each screen the station showed when it waited for the next key line: its 25 rows, one a
  // line, as UTF-8.
  std::vector<std::string> screens;
  std::string errors;  // what it wrote to its standard error

  // Whether some screen held the text.
  bool Showed(std::string_view text) const;
  // The last screen (for failure messages).
  std::string Last() const { return screens.empty() ? std::string() : screens.back(); }
};

// Runs `so --settings SETTINGS --user MANAGER --keys -` [PROGRAM] in `work` with the key
// lines as its input; the end of the input ends the station.
StationRun RunStation(const std::filesystem::path& binary, const std::filesystem::path& settings,
                      const std::filesystem::path& work, const std::vector<std::string>& lines);

// A file as its lines: CP437 text with CR LF ends, a form feed dropped.
std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace so::cycle
