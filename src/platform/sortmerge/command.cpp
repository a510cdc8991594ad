// Reading the two command texts of the sort/merge utility.
#include <cctype>
#include <limits>

#include "platform/sortmerge/sortmerge.h"

namespace so::sortmerge {
namespace {

// A reader over the command text that passes over blanks between items.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // On a mismatch the blanks stay skipped but no letter is taken, so the caller can try another
  // word at the same place. Case must match, and nothing checks what follows the word.
  bool Word(std::string_view word) {
    SkipBlanks();
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  std::optional<int> Number() {
    SkipBlanks();
    long value = 0;
    std::size_t start = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      value = value * 10 + (text_[at_] - '0');
      // Tested digit by digit, so the narrowing at the end cannot change the value.
      if (value > std::numeric_limits<int>::max()) return std::nullopt;
      ++at_;
    }
    // Signs are not digits, so "-5" is refused here just as a missing number is.
    if (at_ == start) return std::nullopt;
    return static_cast<int>(value);
  }
  std::optional<char> Letter() {
    SkipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    return text_[at_++];
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

// Goes on where ParseCommand stopped, after "F(BT)". From OUTR(RBA,1,2,10,4) come the fields {1,
// 2} and {10, 4}; OUTR(RBA) alone is accepted with no fields.
std::variant<ExtractCommand, SortCommand, Status> ParseExtract(Reader& in) {
  ExtractCommand command;
  if (!in.Word("OUTR") || !in.Word("(") || !in.Word("RBA")) return kBadCommand;
  while (in.Word(",")) {
    std::optional<int> position = in.Number();
    if (!position || !in.Word(",")) return kBadCommand;
    std::optional<int> length = in.Number();
    if (!length || *position < 1 || *length < 1) return kBadCommand;
    command.fields.push_back({*position, *length});
  }
  if (!in.Word(")") || !in.AtEnd()) return kBadCommand;
  return command;
}

std::optional<SortType> TypeOf(char letter) {
  switch (letter) {
    case 'C':
      return SortType::kText;
    case 'I':
      return SortType::kInt2;
    case 'S':
      return SortType::kReal4;
    case 'D':
      return SortType::kReal8;
    case 'Y':
      return SortType::kYear;
    default:
      return std::nullopt;
  }
}

// 0 stands for a type that may have any length.
int FixedLength(SortType type) {
  switch (type) {
    case SortType::kInt2:
    case SortType::kYear:
      return 2;
    case SortType::kReal4:
      return 4;
    case SortType::kReal8:
      return 8;
    case SortType::kText:
      return 0;
  }
  return 0;
}

// Goes on after "S(". The rest of S(1,2,I,A) F(FIX,64) gives one ascending kInt2 range over bytes
// 1 and 2 of 64-byte records.
std::variant<ExtractCommand, SortCommand, Status> ParseSort(Reader& in) {
  SortCommand command;
  do {
    SortRange range;
    std::optional<int> start = in.Number();
    if (!start || !in.Word(",")) return kBadCommand;
    std::optional<int> length = in.Number();
    if (!length || !in.Word(",")) return kBadCommand;
    std::optional<char> type = in.Letter();
    if (!type || !TypeOf(*type) || !in.Word(",")) return kBadCommand;
    std::optional<char> order = in.Letter();
    if (!order || (*order != 'A' && *order != 'D')) return kBadCommand;
    if (*start < 1 || *length < 1) return kBadCommand;
    range.start = *start;
    range.length = *length;
    range.type = *TypeOf(*type);
    range.descending = *order == 'D';
    command.ranges.push_back(range);
  } while (in.Word(","));
  if (!in.Word(")") || !in.Word("F") || !in.Word("(") || !in.Word("FIX") || !in.Word(",")) {
    return kBadCommand;
  }
  std::optional<int> recordLength = in.Number();
  if (!recordLength || *recordLength < 1 || !in.Word(")") || !in.AtEnd()) return kBadCommand;
  command.recordLength = *recordLength;
  for (const SortRange& range : command.ranges) {
    // Subtracting avoids the int overflow that start + length could run into. With 64-byte
    // records, start 63 and length 2 pass (62 > 62 is false), start 64 does not.
    if (range.start - 1 > command.recordLength - range.length) return kBadCommand;
  }
  // A loop of its own, so that a range outside the record is reported as kBadCommand before a
  // wrong length in an earlier range is reported as kTypeLength.
  for (const SortRange& range : command.ranges) {
    int fixed = FixedLength(range.type);
    if (fixed != 0 && range.length != fixed) return kTypeLength;
  }
  return command;
}

}  // namespace

std::variant<ExtractCommand, SortCommand, Status> ParseCommand(std::string_view command) {
  Reader in(command);
  if (in.Word("F") && in.Word("(") && in.Word("BT") && in.Word(")")) return ParseExtract(in);
  // A second reader from the start of the text, because the failed attempt may already have taken
  // words from the first.
  Reader sort(command);
  if (sort.Word("S") && sort.Word("(")) return ParseSort(sort);
  return kBadCommand;
}

}  // namespace so::sortmerge
