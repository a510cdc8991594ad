// The definition of a data file as the programs' code states it: its name, record length
// and keys, next to the record layout of the file. Whoever creates a file (the demo company
// builder, a program that initialises a file) creates it from here.
#pragma once

#include <span>
#include <string_view>

#include "platform/recman/definition.h"

namespace so::frame {

enum class KeyType { kText, kInt2, kInt4 };

struct KeySegment {
  int position;  // 1-based
  int length;
  KeyType type;
};

struct KeyDefinition {
  int number;
  std::span<const KeySegment> segments;
  bool duplicates;
  bool modifiable;
};

struct DataFileSpec {
  std::string_view name;
  int recordLength;
  std::span<const KeyDefinition> keys;
};

// The record manager's definition of the file.
recman::FileDefinition ToFileDefinition(const DataFileSpec& file);

}  // namespace so::frame
