/*
 * Resolves DOS paths and patterns through DosPaths, then works on the host directory, or on the
 * record-file catalog when no host entry has the name. FindFiles and DeleteFiles share one route:
 * ToHostPattern yields the directory and pattern, MatchFiles merges both sources into one sorted
 * list, and each match remembers its source. Host errors become RunTimeError through
 * ErrorFromErrno, except where an operation needs another number than that general mapping gives.
 */
#include "platform/dos/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>

#include "platform/dos/errors.h"
#include "platform/dos/record_files.h"

namespace so::dos {
namespace fs = std::filesystem;
namespace {

// recordFile decides how DeleteFiles removes the match: through the catalog when set, with unlink
// otherwise.
struct Match {
  std::string name;
  bool recordFile = false;
};

// Compares whole path components, not characters: with root /t/C, the path /t/CD/X differs at "CD"
// and is outside, while /t/C itself is inside. Links and ".." are not resolved here, so the caller
// passes a canonical path.
bool IsWithin(const fs::path& path, const fs::path& root) {
  auto rootEnd = std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first;
  return rootEnd == root.end();
}

// A directory entry counts as a file when it is a regular file, or a link to one that
// stays inside the drive.
bool IsDriveFile(const fs::directory_entry& entry, const fs::path& root) {
  std::error_code ec;
  if (entry.is_symlink(ec)) {
    // canonical follows the whole chain of links; a dangling one sets ec, and the entry then does
    // not count as a file.
    fs::path target = fs::canonical(entry.path(), ec);
    return !ec && IsWithin(target, root) && fs::is_regular_file(target, ec);
  }
  return entry.is_regular_file(ec);
}

std::vector<Match> MatchFiles(const DosPaths& paths, const DosPaths::Pattern& pattern) {
  std::vector<Match> matches;
  fs::path root = paths.DriveRoot(pattern.drive);
  std::error_code ec;
  if (!fs::is_directory(pattern.hostDir, ec)) return matches;
  // A failing increment sets ec instead of throwing, so the listing ends with the names gathered
  // so far.
  for (fs::directory_iterator it(pattern.hostDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name[0] == '.') continue;  // not a DOS name (the host's hidden files)
    if (IsDriveFile(*it, root) && WildcardMatch(pattern.pattern, name)) {
      matches.push_back({std::move(name), false});
    }
  }
  if (RecordFileCatalog* catalog = paths.Catalog()) {
    for (std::string& name : catalog->ListRecordFiles(pattern.hostDir)) {
      if (!WildcardMatch(pattern.pattern, name)) continue;
      // A matching host file hides a record file with the same key, so the name is listed once and
      // deleted as a host file.
      bool known = std::any_of(matches.begin(), matches.end(),
                               [&](const Match& m) { return NameKey(m.name) == NameKey(name); });
      if (!known) matches.push_back({std::move(name), true});
    }
  }
  // The key puts b.tmp between A.TMP and SOBOOK.TMP; the raw name settles the order of host files
  // whose keys are equal.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return std::make_pair(NameKey(a.name), a.name) < std::make_pair(NameKey(b.name), b.name);
  });
  return matches;
}

// The link itself is looked at, not its target, so even a dangling link occupies its name. A
// failed lookup counts as absent.
bool HostEntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool IsRecordFile(const DosPaths& paths, const fs::path& host) {
  return paths.Catalog() != nullptr && paths.Catalog()->IsRecordFile(host);
}

std::string Shown(std::string_view dosPath) {
  return std::string(dosPath.substr(0, dosPath.find('\0')));
}

}  // namespace

bool FilePresent(const DosPaths& paths, std::string_view dosPath) noexcept {
  try {
    fs::path host = paths.ToHost(dosPath);
    std::error_code ec;
    if (fs::is_regular_file(host, ec)) return true;
    // The catalog is asked only when nothing stands at the host path, so a directory there is
    // never reported as a file.
    return !fs::exists(host, ec) && IsRecordFile(paths, host);
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<std::string> FindFiles(const DosPaths& paths, std::string_view dosPattern) {
  std::vector<std::string> names;
  for (Match& match : MatchFiles(paths, paths.ToHostPattern(dosPattern))) {
    names.push_back(std::move(match.name));
  }
  return names;
}

int DeleteFiles(const DosPaths& paths, std::string_view dosPattern) {
  DosPaths::Pattern pattern = paths.ToHostPattern(dosPattern);
  std::vector<Match> matches = MatchFiles(paths, pattern);
  if (matches.empty()) throw RunTimeError(kFileNotFound, Shown(dosPattern));
  int deleted = 0;
  std::exception_ptr first;
  for (const Match& match : matches) {
    fs::path host = pattern.hostDir / match.name;
    try {
      if (match.recordFile) {
        if (paths.Catalog()->RemoveRecordFile(host) != 0) {
          throw RunTimeError(kPathFileAccessError, host.string());
        }
      } else if (::unlink(host.c_str()) != 0) {
        throw ErrorFromErrno(errno, host.string());
      }
      ++deleted;
    } catch (const RunTimeError&) {
      // The first failure is thrown after the loop, so the caller then gets no count although
      // other files may be gone.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  return deleted;
}

void RenameFile(const DosPaths& paths, std::string_view from, std::string_view to) {
  fs::path source = paths.ToHost(from);
  fs::path target = paths.ToHost(to);
  // Tested before existence: a missing source with a target on another drive gives 74, not 53.
  if (paths.DriveOf(from) != paths.DriveOf(to)) {
    throw RunTimeError(kRenameAcrossDisks, Shown(from) + " -> " + Shown(to));
  }
  bool hostSource = HostEntryExists(source);
  bool recordSource = !hostSource && IsRecordFile(paths, source);
  if (!hostSource && !recordSource) throw RunTimeError(kFileNotFound, Shown(from));
  if (HostEntryExists(target) || IsRecordFile(paths, target)) {
    throw RunTimeError(kFileAlreadyExists, Shown(to));
  }
  if (recordSource) {
    if (paths.Catalog()->RenameRecordFile(source, target) != 0) {
      throw RunTimeError(kPathFileAccessError, Shown(from) + " -> " + Shown(to));
    }
    return;
  }
  std::error_code ec;
  // A rename into a missing directory fails with ENOENT, which ErrorFromErrno would turn into 53
  // instead of 76.
  if (!fs::is_directory(target.parent_path(), ec)) throw RunTimeError(kPathNotFound, Shown(to));
  // No-replace, so that a file another station created since the test above is kept; a
  // file system without that flag gets the plain rename.
  int done = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (done != 0 && errno == EINVAL) done = ::rename(source.c_str(), target.c_str());
  if (done != 0) throw ErrorFromErrno(errno, Shown(from) + " -> " + Shown(to));
}

void MakeDirectory(const DosPaths& paths, std::string_view dosPath) {
  fs::path host = paths.ToHost(dosPath);
  if (HostEntryExists(host) || IsRecordFile(paths, host)) {
    throw RunTimeError(kPathFileAccessError, Shown(dosPath));
  }
  std::error_code ec;
  if (!fs::is_directory(host.parent_path(), ec)) {
    throw RunTimeError(kPathNotFound, Shown(dosPath));
  }
  if (::mkdir(host.c_str(), 0777) != 0) {
    int err = errno;
    // Something took the name after the test above; ErrorFromErrno would give 58 here.
    if (err == EEXIST) throw RunTimeError(kPathFileAccessError, Shown(dosPath));
    throw ErrorFromErrno(err, Shown(dosPath));
  }
}

void RemoveDirectory(const DosPaths& paths, std::string_view dosPath) {
  fs::path host = paths.ToHost(dosPath);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(host, ec)) || !fs::is_directory(host, ec)) {
    throw RunTimeError(kPathNotFound, Shown(dosPath));
  }
  // rmdir would remove an empty current directory, so it has to be refused before the call.
  if (paths.IsRootOrCurrentDir(host)) throw RunTimeError(kPathFileAccessError, Shown(dosPath));
  if (::rmdir(host.c_str()) != 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) throw RunTimeError(kPathNotFound, Shown(dosPath));
    // rmdir may report a directory with entries by either value, and ErrorFromErrno would turn
    // EEXIST into 58.
    if (err == EEXIST || err == ENOTEMPTY) {
      throw RunTimeError(kPathFileAccessError, Shown(dosPath));
    }
    throw ErrorFromErrno(err, Shown(dosPath));
  }
}

}  // namespace so::dos
