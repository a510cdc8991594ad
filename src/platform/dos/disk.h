// File and directory services on DOS paths: present, find, delete, rename, make and remove
// directories. Record-manager files are found, deleted and renamed by name like host files,
// through the catalog of the DosPaths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/paths.h"

namespace so::dos {

// True when the path names an existing file (a host file or a record-manager file). Never
// throws: a path that cannot be reached names no file that is present.
bool FilePresent(const DosPaths& paths, std::string_view dosPath) noexcept;

// The names of the files (not directories) matching the pattern of the path's last part
// ("C:\SO\*.TMP"), in name order; empty when none match or the directory is missing.
std::vector<std::string> FindFiles(const DosPaths& paths, std::string_view dosPattern);

// Deletes every file matching the pattern and returns how many went. 53 when none match;
// when some cannot be deleted the others still go and the first failure is thrown.
int DeleteFiles(const DosPaths& paths, std::string_view dosPattern);

// DOS NAME: 53 when `from` is missing, 58 when `to` exists, 74 when the drives differ.
void RenameFile(const DosPaths& paths, std::string_view from, std::string_view to);

// 75 when the directory exists, 76 when its parent is missing.
void MakeDirectory(const DosPaths& paths, std::string_view dosPath);
// 76 when it is missing; 75 when it is not empty, is a drive's root or current directory.
void RemoveDirectory(const DosPaths& paths, std::string_view dosPath);

}  // namespace so::dos
