#include "load/record_files.h"

#include "platform/recman/recman.h"

namespace so::bench::load {

std::vector<std::string> ReadRecords(const std::filesystem::path& path, std::size_t length) {
  recman::Engine engine;
  std::string name = path.string();
  name.push_back('\0');
  std::string owner;
  recman::PositionBlock pos;
  std::vector<std::string> records;
  if (engine.Request(recman::kOpen, name, recman::kOpenNormal, owner, pos) != 0) return records;
  std::string key(255, ' ');
  std::string data(4096, ' ');
  for (int status = engine.Request(recman::kGetFirst, key, 0, data, pos); status == 0;
       status = engine.Request(recman::kGetNext, key, 0, data, pos)) {
    std::string record = data.substr(0, length);
    record.resize(length, ' ');
    records.push_back(std::move(record));
  }
  std::string none;
  engine.Request(recman::kClose, none, 0, none, pos);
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
