/*
 * Translates a program's description of a data file, with its keys and their segments, into the
 * definition the record manager takes, keeping the order of both lists.
 */
#include "frame/data_file.h"

namespace so::frame {

recman::FileDefinition ToFileDefinition(const DataFileSpec& file) {
  recman::FileDefinition definition;
  definition.recordLength = file.recordLength;
  for (const KeyDefinition& key : file.keys) {
    recman::KeyDefinition k;
    k.duplicates = key.duplicates;
    k.modifiable = key.modifiable;
    for (const KeySegment& segment : key.segments) {
      recman::KeySegment s;
      s.position = segment.position;
      s.length = segment.length;
      // A type other than the two integer kinds ends up as text.
      s.type = segment.type == KeyType::kInt2   ? recman::SegmentType::kInt16
               : segment.type == KeyType::kInt4 ? recman::SegmentType::kInt32
                                                : recman::SegmentType::kText;
      k.segments.push_back(s);
    }
    definition.keys.push_back(std::move(k));
  }
  return definition;
}

}  // namespace so::frame
