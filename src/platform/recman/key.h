// Keys in two forms. The stored form is what a caller passes in the key buffer and gets back:
// the key's segments as they stand in the record, one after the other. The ordered form is
// what the database indexes: the same segments turned into bytes whose memcmp order is the
// key order (integers big-endian with the sign bit flipped, descending segments inverted).
// Keys that allow duplicates carry an insertion sequence after the ordered form, so that every
// index entry is unique and duplicates come back in insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/recman/definition.h"

namespace so::recman {

// The longest insertion sequence, in bytes.
inline constexpr int kSequenceLength = 9;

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

// Appends an insertion sequence (at least 1) to an index entry: a byte that counts the bytes
// of the number, then the number big-endian in that many bytes, so that a larger number
// compares larger. Files written before the file counters carry 8-byte sequences whose first
// byte is 0 (they counted the inserts of one value); every sequence appended here compares
// above those.
void AppendSequence(std::string& entry, std::uint64_t sequence);

}  // namespace so::recman
