// File services for the DOS layer: record-manager files have no host file of their own, so
// finding, removing and renaming one by name goes through the directory's database.
#include <sys/stat.h>

#include <map>
#include <memory>
#include <system_error>

#include "platform/recman/lock.h"
#include "platform/recman/recman.h"
#include "platform/recman/storage.h"

namespace so::recman {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 200;

Status Lookup(const fs::path& hostPath, std::unique_ptr<Database>& db, CatalogEntry& entry) {
  std::string name = hostPath.filename().string();
  if (name.empty() || IsEngineFile(name)) return kInvalidFileName;
  fs::path directory = hostPath.parent_path().empty() ? fs::path(".") : hostPath.parent_path();
  Status status = Database::Open(directory, false, kBusyTimeoutMs, true, db);
  if (status != kSuccess) return status;
  return db->Find(name, entry);
}

// Tells other stations' read-ahead that the directory changed.
void AnnounceChange(const fs::path& directory) {
  LockFile lockFile;
  if (lockFile.Open(directory / kLockFileName) == kSuccess) {
    lockFile.Advance();
    lockFile.AdvanceCatalog();
  }
}

}  // namespace

bool IsEngineFile(std::string_view fileName) {
  std::string_view database = kDatabaseFileName;
  if (fileName == kLockFileName || fileName == database) return true;
  if (fileName.substr(0, database.size()) != database) return false;
  std::string_view suffix = fileName.substr(database.size());
  return suffix == "-wal" || suffix == "-shm" || suffix == "-journal";
}

bool IsRecordFile(const fs::path& hostPath) {
  try {
    std::unique_ptr<Database> db;
    CatalogEntry entry;
    return Lookup(hostPath, db, entry) == kSuccess;
  } catch (...) {
    return false;
  }
}

int RemoveRecordFile(const fs::path& hostPath) {
  try {
    std::unique_ptr<Database> db;
    CatalogEntry entry;
    Status status = Lookup(hostPath, db, entry);
    if (status != kSuccess) return status;
    status = db->DropFile(entry);
    if (status == kSuccess) AnnounceChange(hostPath.parent_path());
    return status;
  } catch (...) {
    return kIoError;
  }
}

int RenameRecordFile(const fs::path& from, const fs::path& to) {
  try {
    std::error_code error;
    fs::path fromDirectory = from.parent_path().empty() ? fs::path(".") : from.parent_path();
    fs::path toDirectory = to.parent_path().empty() ? fs::path(".") : to.parent_path();
    if (!fs::equivalent(fromDirectory, toDirectory, error) || error) return kInvalidFileName;
    std::string newName = to.filename().string();
    if (newName.empty() || newName == "." || newName == ".." || IsEngineFile(newName) ||
        NormalizeName(newName).empty()) {
      return kInvalidFileName;
    }
    std::unique_ptr<Database> db;
    CatalogEntry entry;
    Status status = Lookup(from, db, entry);
    if (status != kSuccess) return status;
    if (NormalizeName(newName) != NormalizeName(entry.name)) {
      CatalogEntry other;
      status = db->Find(newName, other);
      if (status == kSuccess) return kFileExists;
      if (status != kFileNotFound) return status;
      // A plain host file keeps its name too.
      for (fs::directory_iterator it(toDirectory, error), end; !error && it != end;
           it.increment(error)) {
        std::string hostName = it->path().filename().string();
        if (!IsEngineFile(hostName) && NormalizeName(hostName) == NormalizeName(newName)) {
          return kFileExists;
        }
      }
    }
    status = db->RenameFile(entry, newName);
    if (status == kSuccess) AnnounceChange(fromDirectory);
    return status;
  } catch (...) {
    return kIoError;
  }
}

namespace {

std::vector<std::string> ListUncached(const fs::path& hostDir) {
  std::vector<std::string> names;
  try {
    std::unique_ptr<Database> db;
    if (Database::Open(hostDir, false, kBusyTimeoutMs, true, db) == kSuccess) db->List(names);
  } catch (...) {
    names.clear();
  }
  return names;
}

}  // namespace

std::vector<std::string> ListRecordFiles(const fs::path& hostDir) {
  // The DOS layer asks for the list whenever it matches a name that has no host file, so
  // the list of each directory is kept and read again only when the directory's catalog
  // counter moved (every station advances it when it creates, removes or renames a file).
  // The counter is read before the list, so a change made while listing is seen next time.
  // A directory removed and made again has a new lock file: the kept one is dropped then.
  struct Listed {
    std::unique_ptr<LockFile> lockFile;
    ino_t inode = 0;
    dev_t device = 0;
    std::uint64_t counter = 0;
    std::vector<std::string> names;
  };
  static std::map<fs::path, Listed> listed;
  constexpr size_t kMaxListed = 64;

  std::error_code error;
  struct stat lockInfo {};
  fs::path lockPath = hostDir / kLockFileName;
  if (!fs::is_regular_file(hostDir / kDatabaseFileName, error) ||
      ::stat(lockPath.c_str(), &lockInfo) != 0) {
    listed.erase(hostDir);
    return ListUncached(hostDir);
  }
  auto it = listed.find(hostDir);
  if (it != listed.end() &&
      (it->second.inode != lockInfo.st_ino || it->second.device != lockInfo.st_dev)) {
    listed.erase(it);
    it = listed.end();
  }
  if (it != listed.end() && it->second.lockFile->CatalogCounter() == it->second.counter) {
    return it->second.names;
  }
  if (it == listed.end()) {
    auto lockFile = std::make_unique<LockFile>();
    if (lockFile->Open(lockPath) != kSuccess) return ListUncached(hostDir);
    if (listed.size() >= kMaxListed) listed.clear();
    it = listed
             .emplace(hostDir, Listed{std::move(lockFile), lockInfo.st_ino, lockInfo.st_dev, 0, {}})
             .first;
  }
  Listed& entry = it->second;
  entry.counter = entry.lockFile->CatalogCounter();
  entry.names = ListUncached(hostDir);
  return entry.names;
}

}  // namespace so::recman
