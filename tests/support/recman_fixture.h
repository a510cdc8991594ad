// Test helpers for the record manager: a scratch directory and short forms of requests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/recman/recman.h"
#include "platform/text/text.h"

namespace so::recman::testing {

// Low byte first, whatever the machine's own order: 258 gives the bytes 02 01, and -1 gives FF FF.
inline std::string Le16(int value) {
  auto v = static_cast<std::uint16_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The bytes are widened as unsigned so that a high one does not spill its sign into the other; the
// last cast restores the sign, FF FF becoming 65535 and then -1. `bytes` must hold at least two.
inline int FromLe16(std::string_view bytes) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                   (static_cast<unsigned char>(bytes[1]) << 8));
}

// Items: 20-byte records. Key 0: the code, a 2-byte integer at 1-2, unique. Key 1: the group,
// text at 3-8, duplicates allowed, modifiable. 9-20: free text.
inline FileDefinition ItemsDefinition() {
  FileDefinition definition;
  definition.recordLength = 20;
  // Segments give a position counted from 1 and a length: {1, 2} is the code, and {3, 6} below
  // covers bytes 3-8.
  definition.keys.push_back({{{1, 2, SegmentType::kInt16, false}}, false, false});
  definition.keys.push_back({{{3, 6, SegmentType::kText, false}}, true, true});
  return definition;
}

// resize cuts as well as pads, so the record is 2 + 6 + 12 = 20 bytes for any input; a group
// "ABCDEFG" is stored as "ABCDEF".
inline std::string Item(int code, std::string group, std::string text = "") {
  group.resize(6, ' ');
  text.resize(12, ' ');
  return Le16(code) + group + text;
}

inline int CodeOf(const std::string& record) {
  return FromLe16(record);
}
inline std::string TextOf(const std::string& record) {
  // Offset 8 is position 9 of the layout. Blanks that ended the original text are lost with the
  // padding.
  return text::TrimRight(record.substr(8, 12));
}

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "recman-XXXXXX").string();
    // mkdtemp fills in the X's in place, which is why the pattern is a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code error;
    // The overload with an error code does not throw for a file system error, as befits a
    // destructor.
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One station's view: an engine plus short forms of its requests.
class Station {
 public:
  explicit Station(EngineOptions options = {}) : engine_(options) {}

  Engine& engine() { return engine_; }

  int Call(int operation, PositionBlock& pos, std::string& key, int keyNumber, std::string& data) {
    return engine_.Request(operation, key, keyNumber, data, pos);
  }

  int Create(const std::filesystem::path& path, const FileDefinition& definition) {
    // Appending the character adds a real zero byte, which ends the path inside the key buffer.
    std::string key = path.string() + '\0';
    std::string data = EncodeStat(definition, 0);
    PositionBlock unused;
    return engine_.Request(kCreate, key, 0, data, unused);
  }

  int Open(PositionBlock& pos, const std::filesystem::path& path, int mode = kOpenNormal,
           const std::string& owner = "") {
    std::string key = path.string() + '\0';
    // The open mode travels as the key number, and the owner name in the data: 20 blanks for none,
    // otherwise the name and a zero byte.
    std::string data = owner.empty() ? std::string(20, ' ') : owner + '\0';
    return engine_.Request(kOpen, key, mode, data, pos);
  }

  int Close(PositionBlock& pos) {
    std::string key, data;
    return engine_.Request(kClose, key, 0, data, pos);
  }

  int Insert(PositionBlock& pos, const std::string& record, int keyNumber = 0) {
    std::string key(30, ' ');
    // Copied because the request takes its data by non-const reference, while the caller's record
    // must stay as it was.
    std::string data = record;
    return engine_.Request(kInsert, key, keyNumber, data, pos);
  }

  int Update(PositionBlock& pos, const std::string& record, int keyNumber = 0) {
    std::string key(30, ' ');
    std::string data = record;
    return engine_.Request(kUpdate, key, keyNumber, data, pos);
  }

  int Delete(PositionBlock& pos) {
    std::string key(30, ' ');
    std::string data(20, ' ');
    return engine_.Request(kDelete, key, 0, data, pos);
  }

  // A read; the record found lands in `record` (20 bytes unless given longer).
  int Get(int operation, PositionBlock& pos, int keyNumber, std::string key, std::string& record) {
    // Short buffers are widened and longer ones kept, so a caller makes room for longer records by
    // passing a longer `record`. The key is this method's own copy; changes to it do not reach the
    // caller.
    if (key.size() < 30) key.resize(30, ' ');
    if (record.size() < 20) record.assign(20, ' ');
    return engine_.Request(operation, key, keyNumber, record, pos);
  }
  int Get(int operation, PositionBlock& pos, int keyNumber = 0, std::string key = "") {
    // For tests that need just the status; the record read is dropped.
    std::string record;
    return Get(operation, pos, keyNumber, std::move(key), record);
  }

  int Simple(int operation, PositionBlock& pos) {
    std::string key(30, ' ');
    std::string data(400, ' ');
    return engine_.Request(operation, key, 0, data, pos);
  }

  std::int64_t Count(PositionBlock& pos) {
    std::string key(64, ' ');
    std::string data(400, ' ');
    if (engine_.Request(kStat, key, 0, data, pos) != kSuccess) return -1;
    std::int64_t count = 0;
    // The count sits in bytes 2-5 of the answer, low byte first, so the loop starts at the
    // highest: 2C 01 00 00 gives 0x012C, or 300. A failed request gives -1, which an empty file's
    // 0 cannot be mistaken for.
    for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<unsigned char>(data[2 + i]);
    return count;
  }

 private:
  Engine engine_;
};

}  // namespace so::recman::testing
