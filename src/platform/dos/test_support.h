// Shared pieces of the DOS layer's tests: a temporary directory per test and a fake
// record-manager catalog.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/dos/record_files.h"

namespace so::dos::testing {

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "so-dos-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    // Read-only files and directories left by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(
          it->path(), std::filesystem::perms::owner_all,
          std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteHostFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Record-manager files by directory and name; names compare exactly, as the DOS layer hands
// them over in the spelling it resolved.
class FakeCatalog : public RecordFileCatalog {
 public:
  void Add(const std::filesystem::path& hostPath) { files_.insert(hostPath); }
  void RefuseRemove(const std::filesystem::path& hostPath) { refused_.insert(hostPath); }
  bool Has(const std::filesystem::path& hostPath) const { return files_.count(hostPath) != 0; }

  bool IsRecordFile(const std::filesystem::path& hostPath) const override { return Has(hostPath); }
  int RemoveRecordFile(const std::filesystem::path& hostPath) override {
    if (refused_.count(hostPath) != 0) return 88;
    return files_.erase(hostPath) == 1 ? 0 : 12;
  }
  int RenameRecordFile(const std::filesystem::path& from,
                       const std::filesystem::path& to) override {
    if (files_.erase(from) != 1) return 12;
    files_.insert(to);
    return 0;
  }
  std::vector<std::string> ListRecordFiles(const std::filesystem::path& hostDir) const override {
    std::vector<std::string> names;
    for (const auto& file : files_) {
      if (file.parent_path() == hostDir) names.push_back(file.filename().string());
    }
    return names;
  }

 private:
  std::set<std::filesystem::path> files_;
  std::set<std::filesystem::path> refused_;
};

// Runs `body` and gives the RunTimeError number it threw (0 when it threw none).
template <typename Body>
int ErrorNumberOf(Body&& body) {
  try {
    body();
  } catch (const RunTimeError& error) {
    return error.Number();
  }
  return 0;
}

// Runs `body` in a child process and gives the number it returned (0-255), or -1 when it had
// not finished within `timeoutMs` (the child is killed then): for work that must never wait
// for good, such as opening a FIFO. The child ends with _exit, running no destructors of
// the parent's objects; `body` must not use the test's assertions.
template <typename Body>
int InChildWithin(int timeoutMs, Body&& body) {
  pid_t child = fork();
  if (child < 0) return -2;
  if (child == 0) _exit(body() & 0xFF);
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

}  // namespace so::dos::testing
