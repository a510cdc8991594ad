// Record-manager files have no host file of their own (they are tables of a database in
// their directory), so the DOS file services ask this catalog to find, delete and rename
// them by name. The engine-backed catalog is RecmanCatalog(); tests give a fake.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace so::dos {

class RecordFileCatalog {
 public:
  virtual ~RecordFileCatalog() = default;

  // True when a record-manager file of that name exists (directory + file name).
  virtual bool IsRecordFile(const std::filesystem::path& hostPath) const = 0;
  // 0 when the file was removed or renamed; any other value is the engine's refusal.
  virtual int RemoveRecordFile(const std::filesystem::path& hostPath) = 0;
  virtual int RenameRecordFile(const std::filesystem::path& from,
                               const std::filesystem::path& to) = 0;
  // The names of the record-manager files in a directory.
  virtual std::vector<std::string> ListRecordFiles(const std::filesystem::path& hostDir) const = 0;
};

// The catalog of the record-manager engine.
RecordFileCatalog& RecmanCatalog();

}  // namespace so::dos
