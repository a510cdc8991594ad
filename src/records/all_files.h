// Every data file a company of this application holds, as the demo company builder creates
// them, and the record layouts of the records it can load into them. Later programs add
// their files here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// Where a file lives: with the company's data, in every user's directory (the system
// manager's per-user files), or in the resource directory (look-up definitions).
enum class FilePlace { kCompany, kUser, kResource };

struct DataFileEntry {
  const frame::DataFileSpec* spec;
  FilePlace place;
  // The name is completed by the ledger company code as its extension (the chart).
  bool ledgerExtension = false;
  // The programs switch a feature on when the file exists (kits, invoice history, purchased
  // serials, country names): a company holds it only when it has records for it.
  bool onlyWithRecords = false;
};

std::span<const DataFileEntry> AllDataFiles();

// The layout of a record of a file: `kind` (the record's first two characters) chooses
// among the record kinds of a control file such as ARONE; files with one kind take an
// empty kind. Nothing when the file or the kind is not known.
struct RecordKindLayout {
  std::string_view file;
  std::string_view kind;  // empty: the file's only layout
  const frame::RecordLayout* layout;
};
std::span<const RecordKindLayout> AllRecordLayouts();
std::optional<RecordKindLayout> FindRecordLayout(std::string_view file, std::string_view kind);

}  // namespace so::records
