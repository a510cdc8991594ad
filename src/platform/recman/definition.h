// The definition of a record-manager file: record length, keys and owner name. Create takes
// it, Stat gives it back in the same 400-byte block, and the command-line tool and the demo
// builder read and write it as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recman/status.h"

namespace so::recman {

inline constexpr int kMaxRecordLength = 8192;
inline constexpr int kMaxKeyLength = 255;  // all segments of one key together
inline constexpr int kMaxSegments = 47;    // all keys together: what the Stat block holds
inline constexpr int kMaxOwnerLength = 8;
inline constexpr int kStatLength = 400;

enum class SegmentType : std::uint8_t {
  kText = 0,   // bytes compared as unsigned bytes
  kInt16 = 1,  // signed 2-byte integer, little-endian
  kInt32 = 2,  // signed 4-byte integer, little-endian
};

struct KeySegment {
  int position = 1;  // 1-based position in the record
  int length = 1;
  SegmentType type = SegmentType::kText;
  bool descending = false;
  bool operator==(const KeySegment&) const = default;
};

struct KeyDefinition {
  std::vector<KeySegment> segments;
  bool duplicates = false;  // several records may hold the same value (kept in insertion order)
  bool modifiable = false;  // Update may change the value
  int Length() const;
  bool operator==(const KeyDefinition&) const = default;
};

struct FileDefinition {
  int recordLength = 0;
  std::vector<KeyDefinition> keys;  // key number = index
  std::string ownerName;            // empty = no owner name
  bool operator==(const FileDefinition&) const = default;
};

// Checks a definition; kSuccess or the status of the first fault found.
Status Validate(const FileDefinition& definition);

// The Stat block, 400 bytes, positions 1-based; integers little-endian:
//
// | bytes   | form            | meaning                                               |
// |---------|-----------------|-------------------------------------------------------|
// | 1-2     | 2-byte integer  | record length                                         |
// | 3-6     | 4-byte integer  | record count (Stat; ignored by Create)                |
// | 7-8     | 2-byte integer  | number of keys                                        |
// | 9-10    | 2-byte integer  | number of segment entries that follow                 |
// | 11-12   | 2-byte integer  | layout version, 1                                     |
// | 13-20   | text            | owner name, blank padded; all blanks = no owner name  |
// | 21-396  | 47 x 8 bytes    | segment entries, key 0's segments first, in order     |
// | 397-400 | zeros           | reserved                                              |
//
// Segment entry (8 bytes):
//
// | bytes | form           | meaning                                                  |
// |-------|----------------|----------------------------------------------------------|
// | 1-2   | 2-byte integer | position of the segment in the record, 1-based           |
// | 3-4   | 2-byte integer | length of the segment                                    |
// | 5     | byte           | key number the segment belongs to                        |
// | 6     | byte           | type: 0 text, 1 2-byte integer, 2 4-byte integer         |
// | 7     | byte           | flags: 1 duplicates, 2 modifiable, 4 descending          |
// | 8     | byte           | reserved, 0                                              |
//
// Duplicates and modifiable are flags of the key and are set alike on all its segments;
// descending belongs to the segment. Unused entries are zeros.
inline constexpr int kStatLayoutVersion = 1;
inline constexpr std::uint8_t kFlagDuplicates = 1;
inline constexpr std::uint8_t kFlagModifiable = 2;
inline constexpr std::uint8_t kFlagDescending = 4;

// Writes the Stat block of a valid definition.
std::string EncodeStat(const FileDefinition& definition, std::int64_t recordCount);
// Reads a Stat block (at least kStatLength bytes); validates the result.
Status DecodeStat(std::string_view block, FileDefinition& definition);

// The definition as text, one statement a line (a line starting with '#' is a comment):
//   record 130
//   key 1:5:text+6:2:int16,dup,mod     (segments position:length[:type[:desc]] joined
//   key 20:4:int32:desc                  by '+', then the key's flags)
//   owner NAME
std::string FormatDefinition(const FileDefinition& definition, bool withOwner);
// Parses the text form; on failure returns false with a message naming the line.
bool ParseDefinition(std::string_view text, FileDefinition& definition, std::string& error);
// Parses one key as written after "key".
bool ParseKey(std::string_view text, KeyDefinition& key, std::string& error);
std::string FormatKey(const KeyDefinition& key);

}  // namespace so::recman
