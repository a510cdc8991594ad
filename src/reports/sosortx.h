// SOSORTX, the index builder. The report menu starts it in place of the report program when
// the chosen sequence has no record manager key of its own (SortKeyNo(1) negative): it reads
// the sequence's key definition from SOKEYS, has the sort/merge utility extract each
// record's position and key fields from the data file (IDX.TMP) and sort them into the
// report index TIM.TMP in the station's work directory, leaves the index's name, key
// length, entry count and the sort status in the report values with the sort levels the
// definition gives, and transfers control to the report program with the report channel
// still open. A sort that fails shows "Sort Error during Index Generation" and goes back to
// the menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/report_common.h"
#include "reports/report_program.h"

namespace so::reports {

inline constexpr int kIndexKeysSlot = 19;  // SOKEYS
inline constexpr char kExtractFileName[] = "IDX.TMP ";
inline constexpr char kIndexFileName[] = "TIM.TMP";

// A segment of a key definition: a field of the data record and its code (hundreds digit 1
// descending; units digit the field type, 5 the two-digit year of a date).
struct IndexSegment {
  int position = 0;
  int length = 0;
  int code = 0;
};

// The key of a definition in SOKEYS: the data file's name blank padded or cut to eight
// characters, then the key number as two digits ("SOHDR   04").
std::string IndexDefinitionKey(std::string_view fileName, int keyNumber);
// The segments of a definition record that count: at most ten, up to the first whose
// position is below 1.
std::vector<IndexSegment> CountedSegments(std::string_view definition);

// The utility's type letter of a segment: I, S, C, D for the units digits 1 to 4, Y (the
// year placed in its century) for 5, C for any other; and its order letter.
char SortTypeLetter(int code);
char SortOrderLetter(int code);

struct IndexCommands {
  std::string extract;  // F(BT) OUTR(RBA,position,length,...)
  std::string sort;     // S(start,length,type,order,...) F(FIX,4 + keyLength)
  int keyLength = 0;
};
IndexCommands BuildIndexCommands(const std::vector<IndexSegment>& segments);

// Sort levels 1 and 2 from the segments: each level takes the type, position and length of
// its segment; a date (type 5) takes the month-day segment after the year as its position,
// with length 6. A level without a segment is all 0.
void SetSortLevels(const std::vector<IndexSegment>& segments, ReportCommon& report);

class IndexBuilder : public ReportProgram {
 public:
  explicit IndexBuilder(rt::Station& station);

 protected:
  void Main() override;

 private:
  // The status of the first call that failed: the error window, then the menu.
  [[noreturn]] void SortError(const std::string& input, const std::string& output,
                              const std::string& command, const sortmerge::Result& result);
};

}  // namespace so::reports
