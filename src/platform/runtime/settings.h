// Station settings: the plain text file the system manager reads at sign-on. One
// "key = value" per line; "#" starts a comment; blank lines are ignored. Relative host
// paths are taken from the directory of the settings file. Every key is documented in
// README.md.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace so::rt {

struct UserSettings {
  std::string name;       // sign-on name, upper case
  std::string directory;  // the user's directory under the sign-on directory
};

struct StationSettings {
  std::filesystem::path baseDirectory;  // directory of the settings file

  std::string companyCode = "CO1";
  std::string companyName;
  std::string homeDirectory = "\\KESTROVA";  // sign-on directory on the current drive
  char currentDrive = 'C';
  std::map<char, std::filesystem::path> drives;  // drive letter -> host directory
  // Drive letters per application, in the application list order, two per application
  // (files without a dot, files with a dot). Missing entries use the current drive.
  std::string driveTable;

  std::vector<UserSettings> users;
  std::string user;  // the user to sign on; empty: ask when there are several
  bool security = true;

  int lockRetries = 3;
  int lockWait = 2000;  // busy-wait counts; one count is one microsecond here
  // Every committed save is synced to the disk, so it survives a power cut; "no" for scratch
  // work, where a power cut may take the last commits.
  bool commitSync = true;

  int colourNormalFore = 7, colourNormalBack = 1, colourFurther = 3;
  int colourAccent1 = 14, colourAccent2 = 12, colourAccent3 = 15, colourLookup = 11;
  int cursorStart = 6, cursorStop = 7;
  bool headingAddress = true;
  int pageLengthScreen = 60, pageLengthDisk = 66;

  // Printer ports: "LPT1" -> "file:NAME" (a file in the station's work directory, or a
  // DOS path) or "spool:QUEUE" (the spool command with that queue).
  std::map<std::string, std::string> ports;
  std::string spoolCommand = "lp";
  // Asked, with the queue name after it, whether a queue takes jobs before a report prints
  // on it: the queue is ready when it ends with status 0 without saying "not accepting".
  // Empty: a queue is taken to be ready whenever the spool command can be found.
  std::string spoolQuery = "lpstat -a";
  // How long the query and the spool command may take before they are stopped, in seconds.
  int spoolTimeout = 20;

  // Settings read by the upper layers (owner names and the like), by key.
  std::map<std::string, std::string> values;

  const UserSettings* FindUser(const std::string& name) const;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a settings file; throws SettingsError naming the file and line.
StationSettings LoadSettings(const std::filesystem::path& file);
// Checks on the host what a sign-on needs before the station starts: the current drive's
// directory exists, and the sign-on directory lies inside it and is a directory (or does
// not exist yet). Throws SettingsError naming the setting and its value.
void CheckSignOnPaths(const StationSettings& settings);
// Parses settings text (for tests); `origin` names it in errors.
StationSettings ParseSettings(const std::string& text, const std::filesystem::path& baseDirectory,
                              const std::string& origin = "settings");

}  // namespace so::rt
