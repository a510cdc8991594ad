#include "load/record_files.h"

#include "station_fixture.h"

namespace so::bench::load {

std::vector<std::string> ReadRecords(const std::filesystem::path& path, std::size_t length) {
  std::vector<std::string> records = so::testing::ReadRecordFile(path, 0, length);
  for (std::string& record : records) record.resize(length, ' ');
  return records;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string Field(const std::string& record, const frame::FieldSpec& field) {
  return Trimmed(frame::GetText(record, field));
}

}  // namespace so::bench::load
