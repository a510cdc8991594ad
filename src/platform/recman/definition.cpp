/*
 * Checks record-file definitions and converts them to and from a fixed-size binary block and a
 * line-based text. Both full decoders, DecodeStat and ParseDefinition, fill a local result, pass
 * it through Validate and assign the caller's object only on success, so a failure leaves that
 * object untouched. The encoding side does no checking, so a definition should have passed
 * Validate first. Keys are identified by their position in the list, which both forms preserve.
 */
#include "platform/recman/definition.h"

#include <charconv>
#include <cstring>

#include "platform/text/text.h"

namespace so::recman {

namespace {

// The header holds record length at 0, record count at 2, key count at 6, entry count at 8, layout
// version at 10 and the owner from 12. One entry per key segment follows: position at 0, length at
// 2, key number at 4, type at 5, flags at 6 and a zero at 7. EncodeStat and DecodeStat must change
// together.
constexpr int kHeaderLength = 20;
constexpr int kEntryLength = 8;

// Low byte first, and only the low 16 bits are kept: 300 (0x012C) is stored as 2C 01. The string
// must already be long enough.
void PutInt16(std::string& out, int offset, int value) {
  out[offset] = static_cast<char>(value & 0xFF);
  out[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutInt32(std::string& out, int offset, std::int64_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The bytes go through unsigned char so that one above 127 does not spread its sign into the
// other. The result is signed: FF FF reads as -1.
int GetInt16(std::string_view in, int offset) {
  auto b = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(in[offset + i])); };
  return static_cast<std::int16_t>(b(0) | (b(1) << 8));
}

// 0 means that the type allows any length; -1 marks a value outside the enumeration.
int SegmentLengthFor(SegmentType type) {
  switch (type) {
    case SegmentType::kInt16:
      return 2;
    case SegmentType::kInt32:
      return 4;
    case SegmentType::kText:
      return 0;
  }
  return -1;
}

// An empty name is valid. A trailing blank is refused because the block pads the name with blanks
// and DecodeStat trims them, so it could not be read back.
bool ValidOwner(const std::string& owner) {
  if (owner.size() > static_cast<size_t>(kMaxOwnerLength)) return false;
  if (!owner.empty() && owner.back() == ' ') return false;
  for (unsigned char c : owner) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The parts are views into `s`, whose text must outlive them. There is at least one part, even for
// empty text, and neighbouring separators give empty parts: "a,,b" gives three.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = s.find(separator, start);
    parts.push_back(
        s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The whole trimmed text must be a number that fits an int. "12x" returns false but has already
// set `value` to 12, so callers must drop the value on failure.
bool ParseInt(std::string_view text, int& value) {
  const std::string s = text::Trim(text, text::kLineWhitespace);
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size();
}

const char* TypeName(SegmentType type) {
  switch (type) {
    case SegmentType::kInt16:
      return "int16";
    case SegmentType::kInt32:
      return "int32";
    case SegmentType::kText:
      break;
  }
  return "text";
}

}  // namespace

int KeyDefinition::Length() const {
  int length = 0;
  for (const KeySegment& segment : segments) length += segment.length;
  return length;
}

// Returns the first failure found, so the order of the checks decides which status a definition
// with several errors gets.
Status Validate(const FileDefinition& definition) {
  if (definition.recordLength < 1 || definition.recordLength > kMaxRecordLength) {
    return kInvalidRecordLength;
  }
  if (definition.keys.empty()) return kInvalidKeyCount;
  // Counted across all keys, because they share the entries of one block.
  size_t segmentCount = 0;
  for (const KeyDefinition& key : definition.keys) {
    if (key.segments.empty()) return kInvalidKeyCount;
    segmentCount += key.segments.size();
    if (segmentCount > static_cast<size_t>(kMaxSegments)) return kInvalidKeyCount;
    for (const KeySegment& segment : key.segments) {
      int fixed = SegmentLengthFor(segment.type);
      if (fixed < 0) return kInvalidKeyType;
      if (segment.length < 1 || (fixed > 0 && segment.length != fixed)) return kInvalidKeyLength;
      // Positions count from 1. With a record of 100 and a segment of 10, position 91 is the last
      // that fits (90 > 90 is false) and 92 is refused. Subtracting the length, rather than adding
      // it to the position, cannot overflow.
      if (segment.position < 1 || segment.position - 1 > definition.recordLength - segment.length) {
        return kInvalidKeyPosition;
      }
    }
    if (key.Length() > kMaxKeyLength) return kInvalidKeyLength;
  }
  if (!ValidOwner(definition.ownerName)) return kInvalidOwner;
  return kSuccess;
}

std::string EncodeStat(const FileDefinition& definition, std::int64_t recordCount) {
  // The zero fill also sets byte 7 of each entry, which DecodeStat requires to be zero, and clears
  // the entries not used.
  std::string out(kStatLength, '\0');
  PutInt16(out, 0, definition.recordLength);
  // A count too large for the field is stored as the largest signed 32-bit value instead of
  // wrapping round.
  PutInt32(out, 2, recordCount > 0x7FFFFFFF ? 0x7FFFFFFF : recordCount);
  PutInt16(out, 6, static_cast<int>(definition.keys.size()));
  int entry = 0;
  for (size_t k = 0; k < definition.keys.size(); ++k) {
    const KeyDefinition& key = definition.keys[k];
    for (const KeySegment& segment : key.segments) {
      // Keeps the writes within the space for entries; the break ends this key's loop, and later
      // keys stop at the same test.
      if (entry >= kMaxSegments) break;
      int offset = kHeaderLength + entry * kEntryLength;
      PutInt16(out, offset, segment.position);
      PutInt16(out, offset + 2, segment.length);
      out[offset + 4] = static_cast<char>(k);
      out[offset + 5] = static_cast<char>(segment.type);
      // Duplicates and modifiable belong to the key but are repeated in each of its segments;
      // descending is the segment's own.
      std::uint8_t flags = (key.duplicates ? kFlagDuplicates : 0) |
                           (key.modifiable ? kFlagModifiable : 0) |
                           (segment.descending ? kFlagDescending : 0);
      out[offset + 6] = static_cast<char>(flags);
      ++entry;
    }
  }
  // Written after the loop because it holds the number of entries actually stored.
  PutInt16(out, 8, entry);
  PutInt16(out, 10, kStatLayoutVersion);
  std::string owner = definition.ownerName;
  // Brings the name to exactly the field's width, so that the copy below reads no further than the
  // string.
  owner.resize(kMaxOwnerLength, ' ');
  std::memcpy(out.data() + 12, owner.data(), kMaxOwnerLength);
  return out;
}

// Accepts a block longer than needed and does not read the record count, which is not part of the
// definition.
Status DecodeStat(std::string_view block, FileDefinition& definition) {
  if (block.size() < static_cast<size_t>(kStatLength)) return kDataBufferTooShort;
  if (GetInt16(block, 10) != kStatLayoutVersion) return kInvalidDefinition;
  FileDefinition result;
  result.recordLength = GetInt16(block, 0);
  int keyCount = GetInt16(block, 6);
  int entryCount = GetInt16(block, 8);
  // Every key needs at least one segment, so there cannot be fewer entries than keys. This also
  // bounds the loop's reads.
  if (keyCount < 1 || entryCount < keyCount || entryCount > kMaxSegments) return kInvalidKeyCount;
  result.keys.resize(keyCount);
  for (int entry = 0; entry < entryCount; ++entry) {
    int offset = kHeaderLength + entry * kEntryLength;
    int keyNumber = static_cast<unsigned char>(block[offset + 4]);
    auto type = static_cast<unsigned char>(block[offset + 5]);
    auto flags = static_cast<unsigned char>(block[offset + 6]);
    if (block[offset + 7] != '\0') return kInvalidDefinition;
    // Segments come key by key: each entry belongs to the key of the one before or the next.
    int previous = entry == 0 ? 0 : static_cast<unsigned char>(block[offset - kEntryLength + 4]);
    // With three keys, the numbers 0, 0, 1, 2 pass, while 0, 2 fails because 2 is more than 0 + 1.
    if (keyNumber >= keyCount || keyNumber < previous || keyNumber > previous + 1 ||
        (entry == 0 && keyNumber != 0)) {
      return kInvalidDefinition;
    }
    // Checked as a byte before the cast below. A segment type with a higher value than kInt32
    // would need this bound raised.
    if (type > static_cast<unsigned char>(SegmentType::kInt32)) return kInvalidKeyType;
    if ((flags & ~(kFlagDuplicates | kFlagModifiable | kFlagDescending)) != 0) {
      return kInvalidDefinition;
    }
    KeyDefinition& key = result.keys[keyNumber];
    bool duplicates = (flags & kFlagDuplicates) != 0;
    bool modifiable = (flags & kFlagModifiable) != 0;
    // The first segment sets the key's flags, and the later ones must repeat them.
    if (key.segments.empty()) {
      key.duplicates = duplicates;
      key.modifiable = modifiable;
    } else if (key.duplicates != duplicates || key.modifiable != modifiable) {
      return kInvalidDefinition;
    }
    KeySegment segment;
    segment.position = GetInt16(block, offset);
    segment.length = GetInt16(block, offset + 2);
    segment.type = static_cast<SegmentType>(type);
    segment.descending = (flags & kFlagDescending) != 0;
    key.segments.push_back(segment);
  }
  result.ownerName = text::TrimRight(block.substr(12, kMaxOwnerLength));
  // Also catches keys that the entries never reached: three keys with entries 0, 0, 1 leave the
  // last without segments, giving kInvalidKeyCount.
  Status status = Validate(result);
  if (status != kSuccess) return status;
  definition = std::move(result);
  return kSuccess;
}

// Gives, for example, "1:10:text+11:2:int16:desc,dup". The type is written even for text, because
// ParseKey accepts "desc" only as the fourth field.
std::string FormatKey(const KeyDefinition& key) {
  std::string out;
  for (size_t i = 0; i < key.segments.size(); ++i) {
    const KeySegment& segment = key.segments[i];
    if (i > 0) out += '+';
    out += std::to_string(segment.position) + ':' + std::to_string(segment.length) + ':' +
           TypeName(segment.type);
    if (segment.descending) out += ":desc";
  }
  if (key.duplicates) out += ",dup";
  if (key.modifiable) out += ",mod";
  return out;
}

// Checks the syntax only; lengths and positions out of range are left to Validate. `key` is set
// only on success.
bool ParseKey(std::string_view text, KeyDefinition& key, std::string& error) {
  KeyDefinition result;
  const std::string trimmed = text::Trim(text, text::kLineWhitespace);
  // `trimmed` must stay a named variable, since the parts are views into it. Part 0 holds the
  // segments and the others are key flags, which is why the loop starts at 1.
  std::vector<std::string_view> parts = Split(trimmed, ',');
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string flag = text::Trim(parts[i], text::kLineWhitespace);
    if (flag == "dup") {
      result.duplicates = true;
    } else if (flag == "mod") {
      result.modifiable = true;
    } else {
      error = "unknown key flag '" + flag + "' (dup or mod)";
      return false;
    }
  }
  for (std::string_view segmentText : Split(parts[0], '+')) {
    const std::string segmentTrimmed = text::Trim(segmentText, text::kLineWhitespace);
    std::vector<std::string_view> fields = Split(segmentTrimmed, ':');
    KeySegment segment;
    // Empty key text ends here too: it splits into a single field, and at least two are needed.
    if (fields.size() < 2 || fields.size() > 4 || !ParseInt(fields[0], segment.position) ||
        !ParseInt(fields[1], segment.length)) {
      error = "segment '" + segmentTrimmed + "' is not position:length[:type[:desc]]";
      return false;
    }
    // Without a third field the segment keeps the default type of KeySegment.
    if (fields.size() >= 3) {
      const std::string type = text::Trim(fields[2], text::kLineWhitespace);
      if (type == "text") {
        segment.type = SegmentType::kText;
      } else if (type == "int16") {
        segment.type = SegmentType::kInt16;
      } else if (type == "int32") {
        segment.type = SegmentType::kInt32;
      } else {
        error = "unknown segment type '" + type + "' (text, int16 or int32)";
        return false;
      }
    }
    if (fields.size() == 4) {
      const std::string flag = text::Trim(fields[3], text::kLineWhitespace);
      if (flag != "desc") {
        error = "unknown segment flag '" + flag + "' (desc)";
        return false;
      }
      segment.descending = true;
    }
    result.segments.push_back(segment);
  }
  key = std::move(result);
  return true;
}

std::string FormatDefinition(const FileDefinition& definition, bool withOwner) {
  std::string out = "record " + std::to_string(definition.recordLength) + "\n";
  for (const KeyDefinition& key : definition.keys) out += "key " + FormatKey(key) + "\n";
  if (withOwner && !definition.ownerName.empty()) out += "owner " + definition.ownerName + "\n";
  return out;
}

// Lines may come in any order, but the order of the "key" lines sets the key numbers. A repeated
// "record" or "owner" line replaces the earlier value.
bool ParseDefinition(std::string_view text, FileDefinition& definition, std::string& error) {
  FileDefinition result;
  bool haveRecord = false;
  int lineNumber = 0;
  for (std::string_view lineText : Split(text, '\n')) {
    ++lineNumber;
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& message) {
      error = "line " + std::to_string(lineNumber) + ": " + message;
      return false;
    };
    const std::string line = text::Trim(lineText, text::kLineWhitespace);
    // Skipped lines have already been counted, so error messages match the line numbers of the
    // text.
    if (line.empty() || line.front() == '#') continue;
    size_t space = line.find_first_of(" \t");
    // When the line is a single word, `space` is npos and the word is the whole line; `rest` is
    // then empty.
    std::string_view word = std::string_view(line).substr(0, space);
    const std::string rest = space == std::string::npos
                                 ? std::string()
                                 : text::Trim(line.substr(space), text::kLineWhitespace);
    if (word == "record") {
      if (!ParseInt(rest, result.recordLength)) return fail("record wants a length");
      haveRecord = true;
    } else if (word == "key") {
      KeyDefinition key;
      std::string keyError;
      if (!ParseKey(rest, key, keyError)) return fail(keyError);
      result.keys.push_back(std::move(key));
    } else if (word == "owner") {
      result.ownerName.assign(rest);
    } else {
      return fail("unknown statement '" + std::string(word) + "' (record, key or owner)");
    }
  }
  if (!haveRecord) {
    error = "no record length (record N)";
    return false;
  }
  // These rules concern the definition as a whole, so the message carries no line number.
  Status status = Validate(result);
  if (status != kSuccess) {
    error = std::string(StatusText(status));
    return false;
  }
  definition = std::move(result);
  return true;
}

}  // namespace so::recman
