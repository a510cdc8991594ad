/*
 * Both helpers serve checks that cut fields out at fixed places: every record is brought to one
 * length first, so a short one reads as blanks.
 */
#include "load/record_files.h"

#include "platform/text/text.h"
#include "station_fixture.h"

namespace so::bench::load {

std::vector<std::string> ReadRecords(const std::filesystem::path& path, std::size_t length) {
  std::vector<std::string> records = so::testing::ReadRecordFile(path, 0, length);
  for (std::string& record : records) record.resize(length, ' ');
  return records;
}

std::string Field(const std::string& record, const frame::FieldSpec& field) {
  return text::Trim(frame::GetText(record, field));
}

}  // namespace so::bench::load
