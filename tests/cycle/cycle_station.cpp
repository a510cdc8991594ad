/*
 * Runs one station as a child process through the shell and turns what it leaves behind into a
 * StationRun. The key lines go to a numbered file that becomes its standard input, while its
 * screens and error text go to files of the same number. Those are read only after the process has
 * ended, so a run blocks its caller. ReadLines stands apart and splits a printed file for the
 * checks.
 */
#include "cycle_station.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace so::cycle {

namespace fs = std::filesystem;

bool StationRun::Showed(std::string_view text) const {
  for (const std::string& screen : screens) {
    if (screen.find(text) != std::string::npos) return true;
  }
  return false;
}

namespace {

std::string Quoted(const fs::path& path) {
  std::string out = "'";
  for (char c : path.string()) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The station's output: screens of 25 rows, each followed by "cursor ROW COLUMN" or "cursor
// off".
std::vector<std::string> ParseScreens(std::istream& in) {
  std::vector<std::string> screens;
  std::string screen;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    // After 25 rows the next line is the cursor line, which is dropped: 52 lines give two screens.
    if (rows == 25) {
      screens.push_back(screen);
      screen.clear();
      rows = 0;
      continue;
    }
    screen += line + "\n";
    ++rows;
  }
  // Keeps a last screen that has no cursor line after it, even a partial one.
  if (rows > 0) screens.push_back(screen);
  return screens;
}

}  // namespace

StationRun RunStation(const fs::path& binary, const fs::path& settings, const fs::path& work,
                      const std::vector<std::string>& lines) {
  static int runs = 0;
  ++runs;
  const fs::path keys = work / ("keys" + std::to_string(runs) + ".txt");
  const fs::path out = work / ("screens" + std::to_string(runs) + ".txt");
  const fs::path errors = work / ("errors" + std::to_string(runs) + ".txt");
  {
    // The block closes the file, flushing the keys before the station reads them.
    std::ofstream file(keys);
    for (const std::string& line : lines) file << line << "\n";
  }
  // Paths are resolved after the cd, so relative ones would be taken from work.
  const std::string command = "cd " + Quoted(work) + " && " + Quoted(binary) + " --settings " +
                              Quoted(settings) + " --user MANAGER --keys - < " + Quoted(keys) +
                              " > " + Quoted(out) + " 2> " + Quoted(errors);
  StationRun run;
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream screens(out);
  run.screens = ParseScreens(screens);
  std::ifstream messages(errors);
  std::stringstream text;
  text << messages.rdbuf();
  run.errors = text.str();
  return run;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  for (char c : text.str()) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r' && c != '\f') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace so::cycle
