// Ranges, wildcards and the index search of the report programs.
//
// A report reads its data file in the sequence the report menu chose, level 1 the sequence
// itself, level 2 a second field some reports test as well. Each record read is tested
// against the level's range bounds (RangeKey(2L-1), RangeKey(2L)), which may hold the
// wildcards "?" (any character here) and "*" (anything from here on). A sequence with a
// record manager key is read from StartKey by that key; one without is read through the
// report index the index builder sorted: a binary search finds where the range starts,
// then the records follow in index order by their positions.
//
// Dates (type 5) are stored MMDDYY and compared as YYMMDD with the year placed in its
// century (69-99 are 19xx), so a range over the turn of the century holds what lies between
// its bounds, in the order the index builder sorts them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/recman/status.h"
#include "reports/report_common.h"

namespace so::reports {

// The range test's answers.
inline constexpr int kInRange = 0;
inline constexpr int kOutsideRange = 1;  // skip the record and go on
inline constexpr int kBeyondRange = 2;   // stop reading

// Sort level field types.
inline constexpr int kRangeTypeInteger = 1;
inline constexpr int kRangeTypeSingle = 2;
inline constexpr int kRangeTypeText = 3;
inline constexpr int kRangeTypeDouble = 4;
inline constexpr int kRangeTypeDate = 5;

// The statuses of the index search besides the record manager's.
inline constexpr int kNothingInRange = 98;  // no index entry within the range
inline constexpr int kNoIndex = 99;         // an empty index, or the sort failed

// The field of `level` in a record, as the range test compares it: a date as YYMMDD (the
// characters at SortOffset + 4 and + 5, then the four at SortOffset); any other type as its
// SortLength characters at SortOffset. A record too short for it gives what it holds.
std::string RangeField(const ReportCommon& report, int level, std::string_view record);

// The range test of a level's field against its bounds: kInRange, kOutsideRange or
// kBeyondRange.
int TestRange(const ReportCommon& report, int level, std::string_view field);
// The same on explicit bounds and type. Text and dates compare character by character (as
// unsigned bytes) for as long as a bound is long: "?" matches any character, "*" ends the
// comparison passed, and a field too short compares less. An ending bound that the field
// passes gives kBeyondRange, or kOutsideRange when a "?" before the deciding place means a
// later record may still match. Types 1, 2 and 4 compare the bounds' and the field's first
// 2, 4 or 8 bytes as stored numbers; any other type as type 1.
int TestRangeBounds(int type, std::string_view begin, std::string_view end, std::string_view field);

// The key of the first keyed read of `level`: the beginning bound up to its first "?", then
// up to its first "*", followed by 30 blanks.
std::string StartKey(const ReportCommon& report, int level);

// ----- The index search.

// What the search reads: entry n (1-based) of the report index, and the data record at a
// position (the entry's first four bytes) into the data file's record buffer, giving the
// record manager's status; kNoRecordThere when the record has gone since the index was
// built (another station removed it).
struct IndexAccess {
  inline static constexpr int kNoRecordThere = recman::kInvalidRecordAddress;
  std::function<std::string(int entry)> readEntry;
  std::function<int(std::string_view position)> readRecord;
  // Called before a binary search (not when the first entry is taken without one).
  std::function<void()> searching;
};

class IndexSearch {
 public:
  IndexSearch(ReportCommon& report, IndexAccess access) : report_(report), access_(access) {}

  // Where the level-1 range starts in the index and that entry's data record: 0,
  // kNothingInRange, kNoIndex, kEndOfFile (9) when every entry from there on lost its record,
  // or a status of the record read. The search runs on the bounds cut before their wildcards
  // (PrepareSearchBounds), which admit every field the bounds admit, so the entry found is at
  // or before the first one within the range; the report values keep the bounds as given,
  // and the range test of each record read still decides by them, so a pattern picks the
  // same records whether the sequence is read by a key or through the index.
  int SearchSortIndex();
  // The next entry and its data record: 0, kEndOfFile after the last, or a status of the
  // record read.
  int NextIndexedOrder();
  // The level-1 range test of the current entry's key, the field as it was when the index
  // was built (the record may have changed since).
  int TestEntryRange();

  int IndexPos() const { return indexPos_; }

 private:
  // The record of entry indexPos_, or of the first entry after it whose record is still
  // there.
  int ReadFromIndexPos();

  ReportCommon& report_;
  IndexAccess access_;
  int indexPos_ = -1;
};

// The bounds of a level-1 search as the search uses them, for a beginning and an ending
// bound and the level's length: a "?" or "*" in the beginning ends it, followed by `length`
// blanks; in the ending, followed by `length` "~".
void PrepareSearchBounds(std::string& begin, std::string& end, int length);

}  // namespace so::reports
