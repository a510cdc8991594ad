// A disk that is full after a few thousand bytes, for the tests of what a program does when a
// write does not find room: a memory file system of a given size over one directory, seen only
// by a child process that runs the test's work.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace so::testing {

// What OnSmallDisk answers when this machine cannot give a process a file system of its own
// (no mount namespace for this user).
inline constexpr int kNoSmallDisk = 254;

// Runs `body` in a child process in whose own view of the files `directory` (which must exist)
// is an empty file system of `bytes` bytes, rounded up to whole pages of memory. The rest of the
// files are the parent's; what the child writes on the small disk goes with it. Answers what
// `body` returned (0-253), kNoSmallDisk, or 255 when the child did not end by itself. The child
// ends with _exit, running no destructors of the parent's objects; `body` must not use the
// test's assertions.
int OnSmallDisk(const std::filesystem::path& directory, std::size_t bytes,
                const std::function<int()>& body);

}  // namespace so::testing
