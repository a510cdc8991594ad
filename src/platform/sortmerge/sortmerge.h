// The sort/merge utility of the index builder: one call with an input file, an output file
// and a command text, which answers with the number of records written and a status.
//
// Two commands (numbers are decimal digits; blanks may stand between the items):
//
//   F(BT) OUTR(RBA,p1,l1,p2,l2,...)
//     Reads the input as a record-manager file, record by record in position order, and
//     writes for each record an output record of its 4-byte position (low byte first, as Get
//     Position reports it and Get Direct takes it) followed by the bytes at p1 (1-based) of
//     length l1, at p2 of length l2, and so on.
//
//   S(s1,l1,t1,o1,s2,l2,t2,o2,...) F(FIX,n)
//     Reads the input as fixed records of n bytes and writes them sorted by the byte ranges
//     (start s, 1-based, and length l), the first range first. Each range compares by its
//     type t: C text (bytes, unsigned), I 2-byte integer, S 4-byte real, D 8-byte real (all
//     low byte first), Y a two-digit year, placed in its century by the window 69-99 = 19xx,
//     00-68 = 20xx (two bytes that are not both digits come before every year, by their
//     bytes); and in the order o, A ascending or D descending. The sort is stable: records
//     that compare equal keep their input order.
//
// Names: a trailing blank is dropped; a name that is not absolute is taken from the current
// directory of the options (the record manager's, for the index builder). Output files are
// plain files of fixed records without line ends; the output is written under a work name
// and takes its own name only when it is complete, so a failed call leaves no partial file.
//
// Memory: at most `memoryBudget` bytes of records are held for sorting; a larger input is
// sorted in runs that go to work files beside the output, which are then merged (several
// passes when there are many) and removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace so::sortmerge {

// Statuses: 0 success; each failure has its own number.
enum Status : int {
  kSuccess = 0,
  kBadCommand = 1,    // not one of the two commands, a range outside the record, a record
                      // length that the input is not made of
  kInputMissing = 2,  // no input file by that name
  kIoError = 3,       // the input could not be read, or the output or a work file written
  kTypeLength = 4,    // a range whose length does not fit its type: I not 2, S not 4, D not 8,
                      // Y not 2
};

inline constexpr std::size_t kDefaultMemoryBudget = std::size_t{4} << 20;

struct Options {
  std::filesystem::path currentDirectory;  // where names that are not absolute are taken from
  // Maps a name (its trailing blank dropped) to a host path in place of the rule above;
  // nothing when the name can name no file here.
  std::function<std::optional<std::filesystem::path>(std::string_view name)> mapName;
  std::size_t memoryBudget = kDefaultMemoryBudget;
};

struct Result {
  std::int32_t count = 0;  // records written to the output
  int status = kSuccess;
};

Result SortMerge(std::string_view input, std::string_view output, std::string_view command,
                 const Options& options = {});

// ----- The commands as read.

struct ExtractField {
  int position = 0;  // 1-based
  int length = 0;
};
struct ExtractCommand {
  std::vector<ExtractField> fields;
};

enum class SortType : char { kText = 'C', kInt2 = 'I', kReal4 = 'S', kReal8 = 'D', kYear = 'Y' };
struct SortRange {
  int start = 0;  // 1-based
  int length = 0;
  SortType type = SortType::kText;
  bool descending = false;
};
struct SortCommand {
  std::vector<SortRange> ranges;
  int recordLength = 0;
};

// The command, or the status that refuses it (kBadCommand, kTypeLength). A sort range must
// lie inside the record; an extraction field is checked against the records it is read
// from.
std::variant<ExtractCommand, SortCommand, Status> ParseCommand(std::string_view command);

}  // namespace so::sortmerge
