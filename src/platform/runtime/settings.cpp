/*
 * Turns settings text into a StationSettings and checks the result against the host. LoadSettings
 * reads the file and hands its text to ParseSettings, which feeds a Parser line by line and takes
 * the settings from Finish once the text is used up. A rejected line becomes a SettingsError that
 * carries the origin and the line number. CheckSignOnPaths is a separate call on settings already
 * parsed, because it looks at real directories.
 */
#include "platform/runtime/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/text/text.h"

namespace so::rt {
namespace {

using text::Upper;

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class Parser {
 public:
  Parser(std::filesystem::path base, std::string origin) : origin_(std::move(origin)) {
    settings_.baseDirectory = std::move(base);
  }

  // Splits at the first "=", so a value may hold more of them, but a "#" cuts the line wherever it
  // stands. The key is lowered here while the value keeps its case; Assign decides for each key
  // whether to fold it.
  void Line(int number, const std::string& raw) {
    line_ = number;
    std::string text = raw;
    if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    text = text::Trim(text, text::kLineWhitespace);
    if (text.empty()) return;
    size_t equals = text.find('=');
    if (equals == std::string::npos) Fail("expected \"key = value\"");
    std::string key = Lower(text::Trim(text.substr(0, equals), text::kLineWhitespace));
    std::string value = text::Trim(text.substr(equals + 1), text::kLineWhitespace);
    Assign(key, value);
  }

  // Runs after the last line so that drive.current and its drive setting may come in either order.
  // With no drive.current the default C still needs a drive.c. The settings are moved out, so the
  // parser is finished after this call.
  StationSettings Finish() {
    if (settings_.drives.find(settings_.currentDrive) == settings_.drives.end()) {
      // The fault belongs to the whole text, so the message must not blame the last line read.
      line_ = 0;
      Fail(std::string("the current drive ") + settings_.currentDrive + ": has no drive." +
           static_cast<char>(std::tolower(settings_.currentDrive)) + " setting");
    }
    return std::move(settings_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    std::string where = origin_;
    if (line_ > 0) where += ":" + std::to_string(line_);
    throw SettingsError(where + ": " + message);
  }

  // The number must fill the whole value: "12x" stops early, an empty value has no digits and a
  // value too big for int sets the error, so all three fail. "-1" parses but fails wherever low is
  // 0.
  int Number(const std::string& value, int low, int high) const {
    int result = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size() || result < low ||
        result > high) {
      Fail("\"" + value + "\" is not a number from " + std::to_string(low) + " to " +
           std::to_string(high));
    }
    return result;
  }

  // Both halves share one range. Only the first comma splits, so in "1,2,3" the second half is
  // "2,3", which Number refuses.
  std::pair<int, int> Pair(const std::string& value, int low, int high) const {
    size_t comma = value.find(',');
    if (comma == std::string::npos) Fail("expected two numbers separated by a comma");
    return {Number(text::Trim(value.substr(0, comma), text::kLineWhitespace), low, high),
            Number(text::Trim(value.substr(comma + 1), text::kLineWhitespace), low, high)};
  }

  bool YesNo(const std::string& value) const {
    std::string v = Lower(value);
    if (v == "yes" || v == "on" || v == "true" || v == "1") return true;
    if (v == "no" || v == "off" || v == "false" || v == "0") return false;
    Fail("\"" + value + "\" is not yes or no");
  }

  // Takes "c" or "c:" and gives 'C'; drive letters are compared and stored in this upper-case
  // form.
  char DriveLetter(const std::string& value) const {
    std::string v = Upper(value);
    if (!v.empty() && v.back() == ':') v.pop_back();
    if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z') Fail("\"" + value + "\" is not a drive letter");
    return v[0];
  }

  // Without dots, slashes or colons the name can only be a single path component, so "../x" is
  // refused.
  std::string DosName(const std::string& value) const {
    std::string v = Upper(value);
    if (v.empty() || v.size() > 8) Fail("\"" + value + "\" is not a name of 1 to 8 characters");
    for (char c : v) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
        Fail("\"" + value + "\" may hold only letters, digits, \"_\" and \"-\"");
      }
    }
    return v;
  }

  void Assign(const std::string& key, const std::string& value) {
    StationSettings& s = settings_;
    if (key == "company.code") {
      s.companyCode = DosName(value);
    } else if (key == "company.name") {
      s.companyName = value;
    } else if (key == "signon.directory") {
      // "/kestrova/" becomes "\KESTROVA": upper case, backslashes, no trailing one. The size test
      // keeps a lone "\", which stands for the root.
      std::string dir = Upper(value);
      std::replace(dir.begin(), dir.end(), '/', '\\');
      if (dir.empty() || dir[0] != '\\') Fail("the sign-on directory must begin with \"\\\"");
      while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
      s.homeDirectory = dir;
    } else if (key == "drive.current") {
      s.currentDrive = DriveLetter(value);
    } else if (key.size() == 7 && key.rfind("drive.", 0) == 0) {
      // Seven characters is "drive." plus one letter, so "drive.table" does not land here. Line
      // lowered the key, and DriveLetter raises the letter again for the map.
      char letter = DriveLetter(key.substr(6));
      std::filesystem::path dir = value;
      // With base "/base", "data/c" becomes "/base/data/c"; an absolute path is kept.
      if (dir.is_relative()) dir = s.baseDirectory / dir;
      s.drives[letter] = dir.lexically_normal();
    } else if (key == "drive.table") {
      std::string table;
      // Spaces and commas only group the letters for the reader: "CC CD, DD" is stored as
      // "CCCDDD".
      for (char c : Upper(value)) {
        if (c == ' ' || c == ',') continue;
        if (c < 'A' || c > 'Z') Fail("the drive table holds drive letters only");
        table.push_back(c);
      }
      s.driveTable = table;
    } else if (key == "user") {
      s.user = Upper(value);
    } else if (key.rfind("user.", 0) == 0 && key.size() > 15 &&
               key.substr(key.size() - 10) == ".directory") {
      // 15 is the 5 characters of "user." plus the 10 of ".directory". "user.clerk.directory" has
      // 20, so the name is the 5 characters from offset 5.
      std::string name = DosName(key.substr(5, key.size() - 15));
      // FindUser folds case, so "user.a" and "user.A" count as the same user.
      if (s.FindUser(name) != nullptr) Fail("user " + name + " is defined twice");
      s.users.push_back({name, DosName(value)});
    } else if (key == "security") {
      s.security = YesNo(value);
    } else if (key == "lock.retries") {
      s.lockRetries = Number(value, 0, 255);
    } else if (key == "lock.wait") {
      s.lockWait = Number(value, 0, 65535);
    } else if (key == "commit.sync") {
      s.commitSync = YesNo(value);
    } else if (key == "colour.normal") {
      std::tie(s.colourNormalFore, s.colourNormalBack) = Pair(value, 0, 15);
    } else if (key == "colour.further") {
      s.colourFurther = Number(value, 0, 15);
    } else if (key == "colour.accent1") {
      s.colourAccent1 = Number(value, 0, 15);
    } else if (key == "colour.accent2") {
      s.colourAccent2 = Number(value, 0, 15);
    } else if (key == "colour.accent3") {
      s.colourAccent3 = Number(value, 0, 15);
    } else if (key == "colour.lookup") {
      s.colourLookup = Number(value, 0, 15);
    } else if (key == "cursor") {
      std::tie(s.cursorStart, s.cursorStop) = Pair(value, 0, 15);
    } else if (key == "heading.address") {
      s.headingAddress = YesNo(value);
    } else if (key == "page.screen") {
      s.pageLengthScreen = Number(value, 1, 255);
    } else if (key == "page.disk") {
      s.pageLengthDisk = Number(value, 1, 255);
    } else if (key.rfind("port.", 0) == 0 && key.size() > 5) {
      // "port.lpt1:" and "port.LPT1" both end up under "LPT1". The value is stored with its
      // "file:" or "spool:" prefix, which must be written in lower case.
      std::string port = Upper(key.substr(5));
      if (port.back() == ':') port.pop_back();
      if (value.rfind("file:", 0) != 0 && value.rfind("spool:", 0) != 0) {
        Fail("a port is \"file:NAME\" or \"spool:QUEUE\"");
      }
      s.ports[port] = value;
    } else if (key == "spool.command") {
      s.spoolCommand = value;
    } else if (key == "spool.query") {
      s.spoolQuery = value;
    } else if (key == "spool.timeout") {
      s.spoolTimeout = Number(value, 1, 3600);
    } else if (key.rfind("setting.", 0) == 0 && key.size() > 8) {
      // The rest of the key is already in lower case, so lookups in values must use lower case
      // too.
      s.values[key.substr(8)] = value;
    } else {
      Fail("unknown setting \"" + key + "\"");
    }
  }

  StationSettings settings_;
  std::string origin_;
  // 0 means that no line is to blame, and Fail then leaves the number out.
  int line_ = 0;
};

}  // namespace

// Returns a pointer into users, valid until that vector changes, or null. Only the wanted name is
// folded, which relies on the stored names being upper case, as DosName makes them.
const UserSettings* StationSettings::FindUser(const std::string& name) const {
  std::string wanted = Upper(name);
  for (const UserSettings& u : users) {
    if (u.name == wanted) return &u;
  }
  return nullptr;
}

StationSettings ParseSettings(const std::string& text, const std::filesystem::path& baseDirectory,
                              const std::string& origin) {
  Parser parser(baseDirectory, origin);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) parser.Line(++number, line);
  return parser.Finish();
}

StationSettings LoadSettings(const std::filesystem::path& file) {
  std::string text;
  try {
    text = dos::ReadRegularFile(file);
  } catch (const dos::RunTimeError& error) {
    // Asked only after the read has failed, to give a directory a clearer message. The error_code
    // form keeps this check from throwing an error of its own.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
      throw SettingsError(file.string() + ": a directory, not a settings file");
    }
    throw SettingsError(file.string() + ": cannot be read (" + dos::ErrorText(error.Number()) +
                        ")");
  }
  // Made absolute first, because a bare file name has an empty parent path and relative drives
  // would lose their base.
  std::filesystem::path base = std::filesystem::absolute(file).parent_path();
  return ParseSettings(text, base, file.string());
}

void CheckSignOnPaths(const StationSettings& settings) {
  const char letter = settings.currentDrive;
  auto drive = settings.drives.find(letter);
  if (drive == settings.drives.end()) {
    throw SettingsError(std::string("the current drive ") + letter + ": is not mapped");
  }
  const std::string driveSetting =
      std::string("drive.") + letter + " = " + drive->second.string() + ": ";
  std::error_code error;
  // Follows symbolic links, so a link to a directory passes. A missing path is told apart from
  // other types to give it its own message.
  const auto type = std::filesystem::status(drive->second, error).type();
  if (type == std::filesystem::file_type::not_found) {
    throw SettingsError(driveSetting + "there is no such directory");
  }
  if (type != std::filesystem::file_type::directory) {
    throw SettingsError(driveSetting + "not a directory");
  }
  const std::string home = std::string(1, letter) + ":" + settings.homeDirectory;
  const std::string homeSetting = "signon.directory = " + settings.homeDirectory + ": ";
  std::filesystem::path host;
  try {
    // Mapping the path is itself a check: ToHost throws when the path climbs out of the drive, and
    // the text of that error is kept behind the setting's name.
    host = dos::DosPaths(dos::DriveMap(settings.drives)).ToHost(home);
  } catch (const dos::RunTimeError& failure) {
    throw SettingsError(homeSetting + failure.what());
  }
  // A sign-on directory that does not exist yet passes; only something else standing in its place
  // is refused.
  if (std::filesystem::exists(host, error) && !std::filesystem::is_directory(host, error)) {
    throw SettingsError(homeSetting + home + " is not a directory");
  }
}

}  // namespace so::rt
