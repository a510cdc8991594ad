/*
 * Turns DOS names into host paths below the directories mapped to drive letters, and keeps the
 * current drive and a current directory for each drive. Resolve does the work behind ToHost,
 * ToHostPattern and ChDir: it picks the drive, puts that drive's current directory before a
 * relative path and walks the parts one by one, matching each to an entry on disk and refusing to
 * leave the root. ChDir stores the parts of a finished walk, and later relative paths start from
 * them. Failures are RunTimeErrors.
 */
#include "platform/dos/paths.h"

#include <algorithm>
#include <system_error>

#include "platform/dos/errors.h"
#include "platform/dos/record_files.h"
#include "platform/text/text.h"

namespace so::dos {
namespace fs = std::filesystem;
namespace {

using text::Upper;
using text::UpperChar;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// A part without its trailing dots and blanks, which DOS never keeps in a name.
std::string TrimName(std::string_view name) {
  return text::TrimRight(name, ". ");
}

std::vector<std::string_view> SplitParts(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsSeparator(text[i])) {
      if (i > start) parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Refuses characters no DOS name can hold; wildcards only where a pattern is expected.
void CheckNameCharacters(std::string_view name, bool wildcards, std::string_view dosPath) {
  for (char c : name) {
    // Where char is signed, bytes from 128 up are negative and would pass for control characters
    // without this cast.
    auto u = static_cast<unsigned char>(c);
    bool bad = u < 32 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':';
    if (!wildcards && (c == '*' || c == '?')) bad = true;
    if (bad) throw RunTimeError(kBadFileName, std::string(dosPath));
  }
  // Names beginning with a dot are not DOS names; refusing them also keeps the host's
  // hidden files (the record manager's own files among them) out of reach.
  if (!name.empty() && name[0] == '.') throw RunTimeError(kBadFileName, std::string(dosPath));
}

// Compares whole path components: /d/c holds /d/c/x but not /d/cx, which a comparison of strings
// would let in. Links are not followed, so both paths should be canonical.
bool IsWithin(const fs::path& path, const fs::path& root) {
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

// The host spelling of `name` in `dir`: an existing entry that matches case-insensitively
// (the exact spelling first), else a record-manager file of that name, else the name in
// upper case.
std::string MatchName(const fs::path& dir, const std::string& name,
                      const RecordFileCatalog* catalog) {
  std::string key = NameKey(name);
  std::error_code ec;
  std::vector<std::string> matches;
  // A directory that is missing gives no error: the name just comes back in upper case, which is
  // how paths to files yet to be created get their spelling.
  if (fs::is_directory(dir, ec)) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string entry = it->path().filename().string();
      if (entry == name) return entry;
      if (entry[0] != '.' && NameKey(entry) == key) matches.push_back(std::move(entry));
    }
    if (matches.empty() && catalog != nullptr) {
      for (std::string& entry : catalog->ListRecordFiles(dir)) {
        if (NameKey(entry) == key) matches.push_back(std::move(entry));
      }
    }
  }
  if (matches.empty()) return Upper(name);
  std::string upper = Upper(name);
  // The order of directory entries is not fixed, so the choice must not rest on it: the upper-case
  // spelling wins, else the smallest in byte order. For notes, the entries Notes and nOTES give
  // Notes.
  if (std::find(matches.begin(), matches.end(), upper) != matches.end()) return upper;
  return *std::min_element(matches.begin(), matches.end());
}

bool GlobMatch(std::string_view pattern, std::string_view name) {
  // Iterative match with one backtrack point for the last "*".
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // A mismatch after a star gives the star one more character. With *AB and AAB, B fails
      // against the second A; the star then takes the first A and the rest matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// The form in which names are compared: somenu and SOMENU. have one key.
std::string NameKey(std::string_view name) {
  return Upper(TrimName(name));
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string upperPattern = Upper(pattern);
  bool wild = upperPattern.find_first_of("*?") != std::string::npos;
  if (!wild) upperPattern = TrimName(upperPattern);
  std::string key = NameKey(name);
  if (GlobMatch(upperPattern, key)) return true;
  // A name without an extension is tried again with a dot, so *.* and *. both match SOHELP, while
  // *. does not match NOTES.TXT.
  return key.find('.') == std::string::npos && GlobMatch(upperPattern, key + ".");
}

DriveMap::DriveMap(const std::map<char, fs::path>& drives) {
  for (const auto& [letter, dir] : drives) Set(letter, dir);
}

void DriveMap::Set(char letter, fs::path hostDir) {
  if (!IsLetter(letter)) throw RunTimeError(kBadFileName, std::string("drive ") + letter);
  drives_[UpperChar(letter)] = std::move(hostDir);
}

const fs::path* DriveMap::Find(char letter) const {
  auto it = drives_.find(UpperChar(letter));
  return it == drives_.end() ? nullptr : &it->second;
}

std::vector<char> DriveMap::Letters() const {
  std::vector<char> letters;
  for (const auto& entry : drives_) letters.push_back(entry.first);
  return letters;
}

DosPaths::DosPaths(DriveMap drives, RecordFileCatalog* catalog)
    : drives_(std::move(drives)), catalog_(catalog) {
  // `drives` has been moved from, so the letters come from the member. They are in ascending
  // order: without a C drive the lowest letter becomes current.
  std::vector<char> letters = drives_.Letters();
  if (drives_.Find('C') != nullptr) {
    current_ = 'C';
  } else if (!letters.empty()) {
    current_ = letters.front();
  }
}

void DosPaths::SetCurrentDrive(char letter) {
  if (!IsLetter(letter) || drives_.Find(letter) == nullptr) {
    throw RunTimeError(kPathNotFound, std::string("drive ") + letter + ": is not mapped");
  }
  current_ = UpperChar(letter);
}

fs::path DosPaths::DriveRoot(char letter) const {
  const fs::path* dir = IsLetter(letter) ? drives_.Find(letter) : nullptr;
  if (dir == nullptr) {
    if (letter == 0) throw RunTimeError(kPathNotFound, "no drive is mapped");
    throw RunTimeError(kPathNotFound, std::string("drive ") + letter + ": is not mapped");
  }
  std::error_code ec;
  // Resolved afresh on each call, so a directory that has gone is noticed and reported as a disk
  // not ready. Resolve needs the canonical form to compare link targets with the root.
  fs::path root = fs::canonical(*dir, ec);
  if (ec || !fs::is_directory(root, ec)) {
    throw RunTimeError(kDiskNotReady,
                       std::string("drive ") + UpperChar(letter) + ": (" + dir->string() + ")");
  }
  return root;
}

char DosPaths::DriveOf(std::string_view dosPath) const {
  if (dosPath.size() >= 2 && dosPath[1] == ':' && IsLetter(dosPath[0])) {
    return UpperChar(dosPath[0]);
  }
  return current_;
}

DosPaths::Resolved DosPaths::Resolve(std::string_view dosPath, std::string* patternOut) const {
  // A DOS name ends at its character 0.
  std::string_view text = dosPath.substr(0, dosPath.find('\0'));
  std::string shown(text);
  if (text.empty()) throw RunTimeError(kBadFileName, "empty name");

  Resolved result;
  result.drive = DriveOf(text);
  if (text.size() >= 2 && text[1] == ':') {
    if (!IsLetter(text[0])) throw RunTimeError(kBadFileName, shown);
    // C:NOTES is relative to the current directory of C; C: alone leaves an empty text and
    // resolves to that directory.
    text.remove_prefix(2);
  }
  result.root = DriveRoot(result.drive);

  std::vector<std::string_view> parts = SplitParts(text);
  if (patternOut != nullptr) {
    if (text.empty() || IsSeparator(text.back()) || parts.empty() || parts.back() == "." ||
        parts.back() == "..") {
      throw RunTimeError(kBadFileName, shown);
    }
    std::string_view pattern = parts.back();
    parts.pop_back();
    CheckNameCharacters(pattern, true, shown);
    // A pattern keeps its trailing dot ("*." means: no extension); blanks go.
    size_t end = pattern.size();
    while (end > 0 && pattern[end - 1] == ' ') --end;
    if (end == 0) throw RunTimeError(kBadFileName, shown);
    *patternOut = std::string(pattern.substr(0, end));
  }

  // Relative paths start from the drive's current directory; its parts are walked (and
  // checked) again, so a directory replaced by a link since the CHDIR is caught as well.
  std::vector<std::string> walk;
  if (text.empty() || !IsSeparator(text.front())) {
    auto it = currentDirs_.find(result.drive);
    if (it != currentDirs_.end()) walk = it->second;
  }
  for (std::string_view part : parts) walk.emplace_back(part);

  fs::path host = result.root;
  for (const std::string& part : walk) {
    if (part == ".") continue;
    if (part == "..") {
      // `parts` and `host` grow and shrink together, so empty `parts` means the root, where a
      // further .. is an error. The step back is by name: after a link it leads to the directory
      // holding the link.
      if (result.parts.empty()) {
        throw RunTimeError(kPathNotFound, shown + " leaves drive " + result.drive + ":");
      }
      result.parts.pop_back();
      host = host.parent_path();
      continue;
    }
    CheckNameCharacters(part, false, shown);
    std::string name = TrimName(part);
    if (name.empty()) throw RunTimeError(kBadFileName, shown);
    std::string spelled = MatchName(host, name, catalog_);
    fs::path next = host / spelled;
    std::error_code ec;
    // Earlier parts had their own turn, so only the new one is tested. canonical fails on a link
    // to nothing, which is refused too. The path keeps the link's name, not its target.
    if (fs::is_symlink(fs::symlink_status(next, ec))) {
      fs::path target = fs::canonical(next, ec);
      if (ec || !IsWithin(target, result.root)) {
        throw RunTimeError(kPathNotFound, shown + " leaves drive " + result.drive + ":");
      }
    }
    result.parts.push_back(std::move(spelled));
    host = std::move(next);
  }
  result.host = std::move(host);
  return result;
}

fs::path DosPaths::ToHost(std::string_view dosPath) const {
  return Resolve(dosPath, nullptr).host;
}

DosPaths::Pattern DosPaths::ToHostPattern(std::string_view dosPath) const {
  Pattern pattern;
  Resolved resolved = Resolve(dosPath, &pattern.pattern);
  pattern.drive = resolved.drive;
  pattern.hostDir = std::move(resolved.host);
  return pattern;
}

void DosPaths::ChDir(std::string_view dosPath) {
  Resolved resolved = Resolve(dosPath, nullptr);
  std::error_code ec;
  if (!fs::is_directory(resolved.host, ec)) {
    throw RunTimeError(kPathNotFound, std::string(dosPath.substr(0, dosPath.find('\0'))));
  }
  // Reached only when the walk succeeded and the directory exists, so a failed CHDIR keeps the old
  // one. It changes the directory of the named drive, not the current drive.
  currentDirs_[resolved.drive] = std::move(resolved.parts);
}

std::string DosPaths::CurrentDir(char letter) const {
  if (letter == 0) letter = current_;
  if (!IsLetter(letter) || drives_.Find(letter) == nullptr) {
    throw RunTimeError(kPathNotFound, std::string("drive ") + letter + ": is not mapped");
  }
  letter = UpperChar(letter);
  std::string text = std::string(1, letter) + ":";
  auto it = currentDirs_.find(letter);
  if (it == currentDirs_.end() || it->second.empty()) return text + "\\";
  for (const std::string& part : it->second) text += "\\" + Upper(part);
  return text;
}

// Compares paths as they are written, over all mapped drives. `hostPath` must therefore have the
// form Resolve builds: a canonical root, then the parts in host spelling. A drive whose directory
// cannot be reached is skipped.
bool DosPaths::IsRootOrCurrentDir(const fs::path& hostPath) const {
  for (char letter : drives_.Letters()) {
    fs::path dir;
    try {
      dir = DriveRoot(letter);
    } catch (const RunTimeError&) {
      continue;
    }
    if (hostPath == dir) return true;
    auto it = currentDirs_.find(letter);
    if (it == currentDirs_.end() || it->second.empty()) continue;
    for (const std::string& part : it->second) dir /= part;
    if (hostPath == dir) return true;
  }
  return false;
}

}  // namespace so::dos
