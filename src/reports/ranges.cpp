#include "reports/ranges.h"

#include <algorithm>
#include <cstring>

#include "frame/dates.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"

namespace so::reports {
namespace {

constexpr std::size_t kStartKeyPad = 30;

int TwoDigits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// A date field YYMMDD as the comparison sees it: a two-digit year becomes its four-digit
// year; anything else (a blank date) gets two blanks in front, so it comes first, as the
// index builder's year type sorts it.
std::string CenturyField(std::string_view yymmdd) {
  if (yymmdd.size() >= 2 && text::IsDigit(yymmdd[0]) && text::IsDigit(yymmdd[1])) {
    return std::to_string(frame::CenturyYear(TwoDigits(yymmdd))) + std::string(yymmdd.substr(2));
  }
  return "  " + std::string(yymmdd);
}

// A date bound YYMMDD the same way, wildcards and all: two digits become the year; a digit
// followed by something else (a wildcard, a blank) gets the century of that decade in front
// ("9?" is 199?, "0*" is 200*); a bound that begins with anything else gets that character
// twice in front, so a "?" stays a wildcard over the century, a "*" still passes everything,
// and blanks or fill characters keep their place.
std::string CenturyBound(std::string_view yymmdd) {
  if (yymmdd.empty()) return {};
  if (!text::IsDigit(yymmdd[0])) return std::string(2, yymmdd[0]) + std::string(yymmdd);
  if (yymmdd.size() >= 2 && text::IsDigit(yymmdd[1])) return CenturyField(yymmdd);
  const int century = frame::CenturyYear((yymmdd[0] - '0') * 10) / 100;
  return std::to_string(century) + std::string(yymmdd);
}

unsigned char At(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

int TestText(std::string_view begin, std::string_view end, std::string_view field) {
  for (std::size_t i = 0; i < begin.size(); ++i) {
    if (begin[i] == '?') continue;
    if (begin[i] == '*') break;
    if (i >= field.size() || At(field, i) < At(begin, i)) return kOutsideRange;
    if (At(field, i) > At(begin, i)) break;
  }
  bool wildcardBefore = false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (end[i] == '?') {
      wildcardBefore = true;
      continue;
    }
    if (end[i] == '*') break;
    if (i >= field.size() || At(field, i) < At(end, i)) break;
    if (At(field, i) > At(end, i)) return wildcardBefore ? kOutsideRange : kBeyondRange;
  }
  return kInRange;
}

template <class Number>
Number Stored(std::string_view bytes) {
  char buffer[sizeof(Number)] = {};
  std::memcpy(buffer, bytes.data(), std::min(bytes.size(), sizeof(Number)));
  Number value;
  std::memcpy(&value, buffer, sizeof(Number));  // the stored forms are low byte first
  return value;
}

template <class Number>
int TestNumber(std::string_view begin, std::string_view end, std::string_view field) {
  const Number value = Stored<Number>(field);
  if (Stored<Number>(end) < value) return kBeyondRange;
  if (Stored<Number>(begin) > value) return kOutsideRange;
  return kInRange;
}

std::string UpToWildcards(std::string key) {
  for (char wildcard : {'?', '*'}) key = key.substr(0, key.find(wildcard));
  return key;
}

}  // namespace

std::string RangeField(const ReportCommon& report, int level, std::string_view record) {
  const auto offset = static_cast<std::size_t>(report.SortOffset[level]);
  if (offset < 1 || offset > record.size()) return {};
  const std::string_view from = record.substr(offset - 1);
  if (report.SortType[level] == kRangeTypeDate) {
    // A date field, MMDDYY, compared by year first: YY, then MMDD.
    return std::string(from.substr(std::min<std::size_t>(4, from.size()), 2)) +
           std::string(from.substr(0, 4));
  }
  return std::string(from.substr(0, static_cast<std::size_t>(report.SortLength[level])));
}

int TestRangeBounds(int type, std::string_view begin, std::string_view end,
                    std::string_view field) {
  switch (type) {
    case kRangeTypeText:
      return TestText(begin, end, field);
    case kRangeTypeDate:
      return TestText(CenturyBound(begin), CenturyBound(end), CenturyField(field));
    case kRangeTypeSingle:
      return TestNumber<float>(begin, end, field);
    case kRangeTypeDouble:
      return TestNumber<double>(begin, end, field);
    default:
      return TestNumber<std::int16_t>(begin, end, field);
  }
}

int TestRange(const ReportCommon& report, int level, std::string_view field) {
  return TestRangeBounds(static_cast<int>(report.SortType[level]), report.RangeKey[2 * level - 1],
                         report.RangeKey[2 * level], field);
}

std::string StartKey(const ReportCommon& report, int level) {
  return UpToWildcards(report.RangeKey[2 * level - 1]) + std::string(kStartKeyPad, ' ');
}

void PrepareSearchBounds(std::string& begin, std::string& end, int length) {
  const auto fill = static_cast<std::size_t>(std::max(0, length));
  for (char wildcard : {'?', '*'}) {
    if (std::size_t at = begin.find(wildcard); at != std::string::npos) {
      begin = begin.substr(0, at) + std::string(fill, ' ');
    }
  }
  for (char wildcard : {'?', '*'}) {
    if (std::size_t at = end.find(wildcard); at != std::string::npos) {
      end = end.substr(0, at) + std::string(fill, '~');
    }
  }
}

// ----- The index search.

int IndexSearch::SearchSortIndex() {
  const int count = report_.IndexRecordCount;
  if (count < 1 || report_.SortStatus != 0) return kNoIndex;
  const auto length = static_cast<int>(report_.SortLength[1]);
  // The search looks for where the range starts between bounds cut before their wildcards;
  // the bounds themselves, patterns and all, stay for the range tests of the records read.
  std::string begin = report_.RangeKey[1];
  std::string end = report_.RangeKey[2];
  PrepareSearchBounds(begin, end, length);
  const int type = static_cast<int>(report_.SortType[1]);

  indexPos_ = 1;
  if (report_.RangeFlag[1] != 1 && count != 1) {
    if (access_.searching) access_.searching();
    indexPos_ = -1;
    int low = 0;
    int high = count + 1;
    while (high != low && high != 1 && low != count) {
      const int mid = (high + low) / 2;
      const std::string entry = access_.readEntry(mid);
      const std::string_view field = std::string_view(entry).substr(
          std::min<std::size_t>(4, entry.size()), static_cast<std::size_t>(length));
      switch (TestRangeBounds(type, begin, end, field)) {
        case kInRange:
          indexPos_ = mid;  // an earlier entry may match too
          high = mid;
          break;
        case kOutsideRange:
          low = mid == low ? count : mid;
          break;
        default:
          high = mid == high ? 1 : mid;
          break;
      }
    }
    if (indexPos_ == -1) return kNothingInRange;
  }
  return ReadFromIndexPos();
}

int IndexSearch::NextIndexedOrder() {
  if (indexPos_ >= report_.IndexRecordCount) return recman::kEndOfFile;
  ++indexPos_;
  return ReadFromIndexPos();
}

int IndexSearch::TestEntryRange() {
  const std::string entry = access_.readEntry(indexPos_);
  const auto length = static_cast<std::size_t>(report_.SortLength[1]);
  return TestRange(report_, 1,
                   std::string_view(entry).substr(
                       std::min<std::size_t>(recman::kPositionLength, entry.size()), length));
}

int IndexSearch::ReadFromIndexPos() {
  for (;;) {
    const std::string entry = access_.readEntry(indexPos_);
    const int status =
        access_.readRecord(std::string_view(entry).substr(0, recman::kPositionLength));
    // An entry whose record another station has removed since the build: the next one.
    if (status != IndexAccess::kNoRecordThere) return status;
    if (indexPos_ >= report_.IndexRecordCount) return recman::kEndOfFile;
    ++indexPos_;
  }
}

}  // namespace so::reports
