// DOS paths on the host. Drive letters map to host directories (the station settings);
// each drive has its own current directory, and one drive is current. A DOS path
// ("C:\ACCT\CO1\SOHDR", "\ACCT\X", "..\X", "SOHDR"; "\" or "/" between the parts) becomes a
// host path under its drive's directory:
//  - each part is matched case-insensitively against what exists; a part that does not
//    exist (a new file) keeps the name as written, upper-cased;
//  - trailing dots and blanks of a part are dropped ("UTSEC." and "UTSEC" are one file);
//  - "." and ".." are resolved within the drive; the name ends at a character 0;
//  - a path that would leave its drive's directory (".." above the root, a symbolic link
//    pointing elsewhere, an unmapped drive) is refused with RunTimeError 76, a name that
//    DOS could not hold with 64. A leading "/" is the root of the drive, like "\", so an
//    absolute host path lands inside the drive and never reaches the host file it names.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace so::dos {

class RecordFileCatalog;

class DriveMap {
 public:
  DriveMap() = default;
  explicit DriveMap(const std::map<char, std::filesystem::path>& drives);

  // `letter` A-Z in either case; a later Set of the same letter replaces the directory.
  void Set(char letter, std::filesystem::path hostDir);
  const std::filesystem::path* Find(char letter) const;  // nullptr: not mapped
  std::vector<char> Letters() const;                     // upper case, in order

 private:
  std::map<char, std::filesystem::path> drives_;
};

class DosPaths {
 public:
  // The current drive starts as C when it is mapped, else as the first mapped letter; every
  // drive's current directory starts at its root. `catalog` (may be null) lets names of
  // record-manager files be matched like host files.
  explicit DosPaths(DriveMap drives, RecordFileCatalog* catalog = nullptr);

  const DriveMap& Drives() const { return drives_; }
  RecordFileCatalog* Catalog() const { return catalog_; }

  char CurrentDrive() const { return current_; }
  void SetCurrentDrive(char letter);  // 76 when the letter is not mapped
  // DOS CHDIR: makes the path the current directory of its drive (the current drive does
  // not change). 76 when it is not an existing directory.
  void ChDir(std::string_view dosPath);
  // "C:\ACCT\CO1" ("C:\" at the root); letter 0 = the current drive.
  std::string CurrentDir(char letter = 0) const;

  // The drive a path names (its letter, or the current drive).
  char DriveOf(std::string_view dosPath) const;
  // The host path of a DOS path. A path naming a directory ("C:", "C:\ACCT\", "..") gives
  // that directory.
  std::filesystem::path ToHost(std::string_view dosPath) const;

  // A path whose last part is a pattern (may hold "*" and "?"): the host directory of the
  // other parts and the pattern. 64 when there is no last part.
  struct Pattern {
    char drive = 0;
    std::filesystem::path hostDir;
    std::string pattern;
  };
  Pattern ToHostPattern(std::string_view dosPath) const;

  // The drive's host directory, symbolic links resolved: 76 when the letter is not
  // mapped, 71 when its directory is missing.
  std::filesystem::path DriveRoot(char letter) const;
  // True when the host path is a drive's root or a drive's current directory.
  bool IsRootOrCurrentDir(const std::filesystem::path& hostPath) const;

 private:
  struct Resolved {
    char drive = 0;
    std::filesystem::path root;
    std::vector<std::string> parts;  // host spelling, below the root
    std::filesystem::path host;
  };
  Resolved Resolve(std::string_view dosPath, std::string* patternOut) const;

  DriveMap drives_;
  RecordFileCatalog* catalog_;
  char current_ = 0;
  std::map<char, std::vector<std::string>> currentDirs_;  // host spelling below the root
};

// DOS name comparison form: upper case, trailing dots and blanks dropped.
std::string NameKey(std::string_view name);
// Case-insensitive match of a file name against a pattern with "*" (any run of characters)
// and "?" (one character). A name without a dot also matches as if it ended in ".", so that
// "*.*" finds every file and "*." the files without an extension.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace so::dos
