#include "reports/ranges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace so::reports {
namespace {

std::string Le16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
std::string Real8(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

TEST(TestRange, TextWildcardsAndBounds) {
  const std::string last(5, '\xFF');  // the ending bound of a blank ENDING field
  struct Case {
    std::string begin, end, field;
    int result;
  };
  const Case cases[] = {
      // "?" matches one character, in the beginning and in the ending.
      {"A?C", "", "ABC", kInRange},
      {"A?C", "", "AZC", kInRange},
      {"A?C", "", "ABB", kOutsideRange},
      {"", "A?C", "ABD", kOutsideRange},  // not beyond: a later field may match the pattern
      {"", "A?C", "ABC", kInRange},
      {"", "A?C", "AZB", kInRange},
      // "*" passes everything from its place on.
      {"AB*", "", "AB", kInRange},
      {"AB*", "", "ABZZZ", kInRange},
      {"AB*", "", "B", kInRange},
      {"AB*", "", "AAZ", kOutsideRange},
      {"", "AB*", "ABZZZ", kInRange},
      {"", "AB*", "AC", kBeyondRange},
      // Only the ending's own length is compared.
      {"", "M", "NAB", kBeyondRange},
      {"", "M", "MZZ", kInRange},
      {"", "M", "LZZ", kInRange},
      // A field too short for the bound compares less.
      {"ABC", "", "AB", kOutsideRange},
      {"", "ABC", "AB", kInRange},
      // Below the beginning is decided first.
      {"M", "B", "D", kOutsideRange},
      // Blank bounds: every field; the blank ending bound's fill compares above letters.
      {"     ", last, "zzzzz", kInRange},
      {"", "", "anything", kInRange},
      {"00100", "00300", "00300", kInRange},
      {"00100", "00300", "00301", kBeyondRange},
      {"00100", "00300", "00099", kOutsideRange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TestRangeBounds(kRangeTypeText, c.begin, c.end, c.field), c.result)
        << "[" << c.begin << "] [" << c.end << "] " << c.field;
  }
}

TEST(TestRange, DatesCompareAsYearMonthDayWithTheYearInItsCentury) {
  ReportCommon report;
  report.SortType[1] = kRangeTypeDate;
  report.SortOffset[1] = 3;
  report.SortLength[1] = 6;
  struct Case {
    const char* begin;  // YYMMDD, as the report menu leaves a date bound
    const char* end;
    const char* stored;  // MMDDYY in the record
    int result;
  };
  const std::string blankEnd(6, '\xFF');
  const Case cases[] = {
      // One year: June is in, December of the year before is not (though its MMDD is
      // greater).
      {"990101", "991231", "061599", kInRange},
      {"990101", "991231", "121598", kOutsideRange},
      {"990101", "991231", "010100", kBeyondRange},
      // Over the turn of the century.
      {"991201", "000131", "123199", kInRange},
      {"991201", "000131", "010500", kInRange},
      {"991201", "000131", "020100", kBeyondRange},
      {"991201", "000131", "113099", kOutsideRange},
      {"991201", "000131", "010169", kOutsideRange},  // 1969
      {"991201", "000131", "010168", kBeyondRange},   // 2068
      {"000101", "", "123199", kOutsideRange},
      // Wildcards: a "?" year matches either century; a decade keeps its century.
      {"??0615", "", "061405", kOutsideRange},
      {"??0615", "", "061505", kInRange},
      {"", "9?1231", "010100", kBeyondRange},
      {"", "9?1231", "123199", kInRange},
      {"0*", "", "123199", kOutsideRange},
      {"0*", "", "010105", kInRange},
      // A blank date comes before every date; blank bounds take every date.
      {"990101", "", "      ", kOutsideRange},
      {"      ", blankEnd.c_str(), "      ", kInRange},
      {"      ", blankEnd.c_str(), "123167", kInRange},
  };
  for (const Case& c : cases) {
    report.RangeKey[1] = c.begin;
    report.RangeKey[2] = c.end;
    const std::string record = std::string("xx") + c.stored + "yy";
    const std::string field = RangeField(report, 1, record);
    ASSERT_EQ(field, std::string(c.stored).substr(4, 2) + std::string(c.stored).substr(0, 4));
    EXPECT_EQ(TestRange(report, 1, field), c.result)
        << c.begin << " - " << c.end << ": " << c.stored;
  }
}

TEST(TestRange, NumbersCompareAsStoredAndOtherTypesAsIntegers) {
  EXPECT_EQ(TestRangeBounds(kRangeTypeInteger, Le16(10), Le16(20), Le16(15)), kInRange);
  EXPECT_EQ(TestRangeBounds(kRangeTypeInteger, Le16(10), Le16(20), Le16(-5)), kOutsideRange);
  EXPECT_EQ(TestRangeBounds(kRangeTypeInteger, Le16(10), Le16(20), Le16(21)), kBeyondRange);
  EXPECT_EQ(TestRangeBounds(kRangeTypeDouble, Real8(-1.5), Real8(2.25), Real8(2.25)), kInRange);
  EXPECT_EQ(TestRangeBounds(kRangeTypeDouble, Real8(-1.5), Real8(2.25), Real8(-2)), kOutsideRange);
  EXPECT_EQ(TestRangeBounds(9, Le16(10), Le16(20), Le16(30)), kBeyondRange);
  // Both fail: the end wins.
  EXPECT_EQ(TestRangeBounds(kRangeTypeInteger, Le16(10), Le16(5), Le16(7)), kBeyondRange);
}

TEST(RangeField, TakesTheLevelsFieldFromTheRecord) {
  ReportCommon report;
  report.SortType[2] = kRangeTypeText;
  report.SortOffset[2] = 4;
  report.SortLength[2] = 3;
  EXPECT_EQ(RangeField(report, 2, "123ABC789"), "ABC");
  EXPECT_EQ(RangeField(report, 2, "123AB"), "AB");
  EXPECT_EQ(RangeField(report, 2, "12"), "");
}

TEST(StartKey, TheBeginningUpToItsWildcardsThenBlanks) {
  ReportCommon report;
  const std::pair<std::string, std::string> cases[] = {
      {"00120", "00120"}, {"AB?D", "AB"}, {"A*B?", "A"},
      {"?BC", ""},        {"AB*", "AB"},  {"     ", "     "},
  };
  for (const auto& [begin, prefix] : cases) {
    report.RangeKey[3] = begin;
    EXPECT_EQ(StartKey(report, 2), prefix + std::string(30, ' ')) << begin;
  }
}

// A report index in memory: entries of a position and a key, and the records behind them
// (an entry whose record is missing has lost it since the build).
class Index {
 public:
  explicit Index(std::vector<std::string> keys, std::size_t length = 1) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string position = Le16(static_cast<int>(i) + 1) + std::string(2, '\0');
      entries_.push_back(position + keys[i]);
      records_[position] = "RECORD " + keys[i];
    }
    report_.IndexRecordCount = static_cast<int>(keys.size());
    report_.SortType[1] = kRangeTypeText;
    report_.SortLength[1] = static_cast<double>(length);
  }
  void Remove(int entry) {
    records_.erase(entries_[static_cast<std::size_t>(entry - 1)].substr(0, 4));
  }
  ReportCommon& Report() { return report_; }
  IndexSearch Search() {
    IndexAccess access;
    access.readEntry = [this](int n) {
      ++entryReads;
      return entries_.at(static_cast<std::size_t>(n - 1));
    };
    access.readRecord = [this](std::string_view position) {
      auto found = records_.find(std::string(position));
      if (found == records_.end()) return IndexAccess::kNoRecordThere;
      record = found->second;
      return 0;
    };
    access.searching = [this] { ++searches; };
    return IndexSearch(report_, access);
  }
  std::string record;
  int entryReads = 0;
  int searches = 0;

 private:
  std::vector<std::string> entries_;
  std::map<std::string, std::string> records_;
  ReportCommon report_;
};

TEST(SearchSortIndex, FindsTheFirstEntryWithinTheRange) {
  struct Case {
    std::vector<std::string> keys;
    std::string begin, end;
    int status;
    int indexPos;  // after the search
  };
  const Case cases[] = {
      // One entry is not searched: it is read, even outside the range.
      {{"Z"}, "B", "C", 0, 1},
      {{"A", "B", "C", "D", "E"}, "C", "D", 0, 3},
      {{"A", "B", "C", "D", "E"}, "A", "E", 0, 1},
      {{"A", "B", "C", "D", "E"}, "E", "E", 0, 5},
      {{"A", "B", "C", "C", "C", "C", "D"}, "C", "C", 0, 3},  // the first of equal keys
      {{"C", "C", "C"}, "C", "C", 0, 1},
      {{"A", "B", "C"}, "D", "E", kNothingInRange, -1},  // every entry below the beginning
      {{"D", "E", "F"}, "A", "B", kNothingInRange, -1},  // every entry beyond the end
      {{"A", "C", "E"}, "B", "B", kNothingInRange, -1},  // none in between
      {{}, "A", "Z", kNoIndex, -1},
  };
  for (const Case& c : cases) {
    Index index(c.keys);
    index.Report().RangeKey[1] = c.begin;
    index.Report().RangeKey[2] = c.end;
    IndexSearch search = index.Search();
    EXPECT_EQ(search.SearchSortIndex(), c.status) << c.begin << "-" << c.end;
    EXPECT_EQ(search.IndexPos(), c.indexPos) << c.begin << "-" << c.end;
    if (c.status == 0) {
      EXPECT_EQ(index.record, "RECORD " + c.keys[static_cast<std::size_t>(c.indexPos - 1)]);
    }
  }
}

TEST(SearchSortIndex, AFailedSortOrAnOpenBeginningNeedsNoSearch) {
  Index failed({"A", "B"});
  failed.Report().SortStatus = 3;
  EXPECT_EQ(failed.Search().SearchSortIndex(), kNoIndex);

  Index first({"A", "B", "C"});
  first.Report().RangeFlag[1] = 1;
  first.Report().RangeKey[1] = " ";
  first.Report().RangeKey[2] = "B";
  IndexSearch search = first.Search();
  EXPECT_EQ(search.SearchSortIndex(), 0);
  EXPECT_EQ(search.IndexPos(), 1);
  EXPECT_EQ(first.searches, 0);
  EXPECT_EQ(first.entryReads, 1);
}

TEST(SearchSortIndex, TheSearchReadsFewEntriesAndThenStepsThroughToTheEnd) {
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(std::to_string(10000 + i));
  Index index(keys, 5);
  index.Report().RangeKey[1] = "10500";
  index.Report().RangeKey[2] = "10502";
  IndexSearch search = index.Search();
  ASSERT_EQ(search.SearchSortIndex(), 0);
  EXPECT_EQ(search.IndexPos(), 501);
  EXPECT_EQ(index.searches, 1);
  EXPECT_LE(index.entryReads, 12);  // log2(1000) + the entry read for its record
  EXPECT_EQ(search.NextIndexedOrder(), 0);
  EXPECT_EQ(index.record, "RECORD 10501");

  Index two({"A", "B"});
  two.Report().RangeKey[1] = "A";
  two.Report().RangeKey[2] = "B";
  IndexSearch last = two.Search();
  ASSERT_EQ(last.SearchSortIndex(), 0);
  EXPECT_EQ(last.NextIndexedOrder(), 0);
  EXPECT_EQ(last.NextIndexedOrder(), recman::kEndOfFile);  // past the last entry
  EXPECT_EQ(last.NextIndexedOrder(), recman::kEndOfFile);
}

TEST(SearchSortIndex, EntriesWhoseRecordsHaveGoneArePassedOver) {
  Index index({"A", "B", "C", "D", "E"});
  index.Remove(3);  // the first within the range
  index.Remove(4);
  index.Report().RangeKey[1] = "C";
  index.Report().RangeKey[2] = "E";
  IndexSearch search = index.Search();
  ASSERT_EQ(search.SearchSortIndex(), 0);
  EXPECT_EQ(search.IndexPos(), 5);
  EXPECT_EQ(index.record, "RECORD E");
  EXPECT_EQ(search.NextIndexedOrder(), recman::kEndOfFile);

  Index gone({"A", "B", "C"});
  gone.Remove(2);
  gone.Remove(3);
  gone.Report().RangeFlag[1] = 1;
  IndexSearch steps = gone.Search();
  ASSERT_EQ(steps.SearchSortIndex(), 0);
  EXPECT_EQ(steps.NextIndexedOrder(), recman::kEndOfFile);
}

TEST(SearchSortIndex, TheSearchCutsWildcardBoundsAndTheRangeTestKeepsThem) {
  Index index({"AA", "AB", "ABC", "AC", "BA"}, 3);
  index.Report().RangeKey[1] = "A?C";
  index.Report().RangeKey[2] = "AB*";
  IndexSearch search = index.Search();
  ASSERT_EQ(search.SearchSortIndex(), 0);
  // The search runs from "A   " to "AB~~~": it starts at AA, the first entry from A on.
  EXPECT_EQ(search.IndexPos(), 1);
  // The records read are tested by the bounds as given: AA, AB and AC fall outside the
  // pattern (below C in the third place), ABC lies within it, BA beyond the ending.
  EXPECT_EQ(index.Report().RangeKey[1], "A?C");
  EXPECT_EQ(index.Report().RangeKey[2], "AB*");
  EXPECT_EQ(search.TestEntryRange(), kOutsideRange);
  EXPECT_EQ(TestRange(index.Report(), 1, "AB "), kOutsideRange);
  EXPECT_EQ(TestRange(index.Report(), 1, "ABC"), kInRange);
  EXPECT_EQ(TestRange(index.Report(), 1, "AC "), kOutsideRange);
  EXPECT_EQ(TestRange(index.Report(), 1, "BA "), kBeyondRange);
}

TEST(SearchSortIndex, ADateIndexOverTheTurnOfTheCentury) {
  // Entries as the index builder sorts them: year by its century, then month and day.
  Index index({"981231", "990615", "991231", "000105", "050301"}, 6);
  index.Report().SortType[1] = kRangeTypeDate;
  index.Report().RangeKey[1] = "990101";
  index.Report().RangeKey[2] = "001231";
  IndexSearch search = index.Search();
  ASSERT_EQ(search.SearchSortIndex(), 0);
  EXPECT_EQ(search.IndexPos(), 2);
  index.Report().RangeKey[1] = "991201";
  ASSERT_EQ(search.SearchSortIndex(), 0);
  EXPECT_EQ(search.IndexPos(), 3);
  EXPECT_EQ(TestRange(index.Report(), 1, "050301"), kBeyondRange);
}

}  // namespace
}  // namespace so::reports
