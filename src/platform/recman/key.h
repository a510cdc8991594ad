// Keys in two forms. The stored form is what a caller passes in the key buffer and gets back:
// the key's segments as they stand in the record, one after the other. The ordered form is
// what the database indexes: the same segments turned into bytes whose memcmp order is the
// key order (integers big-endian with the sign bit flipped, descending segments inverted).
// Keys that allow duplicates carry an 8-byte insertion sequence after the ordered form, so
// that every index entry is unique and duplicates come back in insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/recman/definition.h"

namespace so::recman {

inline constexpr int kSequenceLength = 8;

// The key's segments cut from a record (record.size() must reach every segment).
std::string ExtractKey(const KeyDefinition& key, std::string_view record);

// Ordered form of a key in stored form (at least key.Length() bytes; the rest is ignored).
std::string EncodeKey(const KeyDefinition& key, std::string_view storedKey);

// Ordered form of the key of a record; the second form reuses `out`'s buffer.
std::string EncodeRecordKey(const KeyDefinition& key, std::string_view record);
void EncodeRecordKey(const KeyDefinition& key, std::string_view record, std::string& out);

// Whether two records have the same key (each segment's bytes alike).
bool SameKey(const KeyDefinition& key, std::string_view a, std::string_view b);

// For duplicate keys: the largest index entry an encoded value can have, so that
// "entry <= UpperBound(value)" holds for every duplicate of that value. The second form
// reuses `out`'s buffer.
std::string UpperBound(std::string_view encoded);
void UpperBound(std::string_view encoded, std::string& out);

// Big-endian 8-byte sequence; Sequence() reads the one at the end of an index entry.
std::string EncodeSequence(std::uint64_t sequence);
std::uint64_t DecodeSequence(std::string_view entry);

}  // namespace so::recman
