// The one place that names the record-manager engine's path functions.
#include "platform/dos/record_files.h"

#include "platform/recman/recman.h"

namespace so::dos {
namespace {

// Holds no state: each override passes its paths to the engine and hands back the answer, so a
// non-zero engine status reaches the caller as the refusal.
class EngineCatalog final : public RecordFileCatalog {
 public:
  bool IsRecordFile(const std::filesystem::path& hostPath) const override {
    return so::recman::IsRecordFile(hostPath);
  }
  int RemoveRecordFile(const std::filesystem::path& hostPath) override {
    return so::recman::RemoveRecordFile(hostPath);
  }
  int RenameRecordFile(const std::filesystem::path& from,
                       const std::filesystem::path& to) override {
    return so::recman::RenameRecordFile(from, to);
  }
  std::vector<std::string> ListRecordFiles(const std::filesystem::path& hostDir) const override {
    return so::recman::ListRecordFiles(hostDir);
  }
};

}  // namespace

// Built on the first call and kept until the program ends; callers may hold the reference but do
// not own it.
RecordFileCatalog& RecmanCatalog() {
  static EngineCatalog catalog;
  return catalog;
}

}  // namespace so::dos
