// File services for the DOS layer: record-manager files have no host file of their own, so
// finding, removing and renaming one by name goes through the directory's database.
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
  Status status = Database::Open(directory, false, kBusyTimeoutMs, db);
  if (status != kSuccess) return status;
  return db->Find(name, entry);
}

// Tells other stations' read-ahead that the directory changed.
void AnnounceChange(const fs::path& directory) {
  LockFile lockFile;
  if (lockFile.Open(directory / kLockFileName) == kSuccess) lockFile.Advance();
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
    return db->RenameFile(entry, newName);
  } catch (...) {
    return kIoError;
  }
}

std::vector<std::string> ListRecordFiles(const fs::path& hostDir) {
  std::vector<std::string> names;
  try {
    std::unique_ptr<Database> db;
    if (Database::Open(hostDir, false, kBusyTimeoutMs, db) == kSuccess) db->List(names);
  } catch (...) {
    names.clear();
  }
  return names;
}

}  // namespace so::recman
