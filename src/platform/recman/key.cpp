/*
 * Cuts keys out of records and turns them into byte strings that memcmp sorts in key order. Both
 * encoders pass each segment through AppendSegment, one reading a stored key and the other a whole
 * record, so equal values encode alike from either source. For duplicates, AppendSequence extends
 * the encoded key and UpperBound closes the range of entries for that value.
 */
#include "platform/recman/key.h"

#include <cstdint>

namespace so::recman {

namespace {

void AppendSegment(std::string& out, const KeySegment& segment, std::string_view bytes) {
  size_t start = out.size();
  switch (segment.type) {
    case SegmentType::kText:
      out.append(bytes.substr(0, segment.length));
      break;
    case SegmentType::kInt16:
    case SegmentType::kInt32:
      // Little-endian two's complement to big-endian with the sign bit flipped: memcmp
      // then orders negative values before positive ones.
      for (int i = segment.length - 1; i >= 0; --i) out.push_back(bytes[i]);
      // With length 2, -2 is FE FF in the record, FF FE once reversed and 7F FE here, below 80 01
      // for 1. The segment must have at least one byte.
      out[start] = static_cast<char>(static_cast<unsigned char>(out[start]) ^ 0x80);
      break;
  }
  if (segment.descending) {
    // Starting at start leaves earlier segments alone, so each one keeps its own direction.
    for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
  }
}

}  // namespace

std::string ExtractKey(const KeyDefinition& key, std::string_view record) {
  std::string out;
  out.reserve(key.Length());
  for (const KeySegment& segment : key.segments) {
    out.append(record.substr(segment.position - 1, segment.length));
  }
  return out;
}

std::string EncodeKey(const KeyDefinition& key, std::string_view storedKey) {
  std::string out;
  out.reserve(key.Length() + kSequenceLength);
  // Stored segments lie back to back, so offsets come from the lengths, not from the record
  // positions.
  size_t offset = 0;
  for (const KeySegment& segment : key.segments) {
    AppendSegment(out, segment, storedKey.substr(offset, segment.length));
    offset += segment.length;
  }
  return out;
}

std::string EncodeRecordKey(const KeyDefinition& key, std::string_view record) {
  std::string out;
  EncodeRecordKey(key, record, out);
  return out;
}

// The buffer is cleared before the record is read, so record must not be a view of out.
void EncodeRecordKey(const KeyDefinition& key, std::string_view record, std::string& out) {
  out.clear();
  out.reserve(key.Length() + kSequenceLength);
  for (const KeySegment& segment : key.segments) {
    AppendSegment(out, segment, record.substr(segment.position - 1, segment.length));
  }
}

bool SameKey(const KeyDefinition& key, std::string_view a, std::string_view b) {
  for (const KeySegment& segment : key.segments) {
    if (a.substr(segment.position - 1, segment.length) !=
        b.substr(segment.position - 1, segment.length)) {
      return false;
    }
  }
  return true;
}

std::string UpperBound(std::string_view encoded) {
  std::string out;
  UpperBound(encoded, out);
  return out;
}

void UpperBound(std::string_view encoded, std::string& out) {
  // Every sequence starts with a byte below 0xFF (its length, or 0 in an older file).
  out.assign(encoded);
  out.append(kSequenceLength, '\xFF');
}

void AppendSequence(std::string& entry, std::uint64_t sequence) {
  // 255 becomes 01 FF and 256 becomes 02 01 00: the count decides first. Stopping at 8 bytes keeps
  // the shift below 64, where it would be undefined.
  int bytes = 1;
  while (bytes < 8 && (sequence >> (8 * bytes)) != 0) ++bytes;
  entry.push_back(static_cast<char>(bytes));
  for (int i = bytes - 1; i >= 0; --i)
    entry.push_back(static_cast<char>((sequence >> (8 * i)) & 0xFF));
}

}  // namespace so::recman
