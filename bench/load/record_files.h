// The company's files as the load benchmark's checks read them: every record of a file, in the
// order of its first key, straight through the record manager.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frame/record_layout.h"

namespace so::bench::load {

// The records of the file at `path`, each cut or padded to `length`; none when the file is
// not there.
std::vector<std::string> ReadRecords(const std::filesystem::path& path, std::size_t length);

// A field's text, blanks cut at both ends.
std::string Field(const std::string& record, const frame::FieldSpec& field);

}  // namespace so::bench::load
