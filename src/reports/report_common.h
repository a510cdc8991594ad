// The report values: the common block of the report programs, kept by the station after the
// shared common block (Station::Block<ReportCommon>()). The report menu (SOREPDEF) fills it
// for the report it starts; the index builder and the report programs read it after the
// transfer of control, and the index builder leaves its results in it.
//
// Arrays are indexed as the programs index them: element 0 carries no value where the table
// below starts at 1. Sort levels: 1 the sequence chosen, 2 the second level of the reports
// that have one. Range bounds (RangeFlag, RangeKey): 1 beginning and 2 ending of level 1,
// 3 and 4 of level 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace so::reports {

inline constexpr int kMaxParameterField = 50;
inline constexpr int kSortLevels = 2;
inline constexpr int kRangeBounds = 4;
inline constexpr int kIndexSegments = 10;

struct ReportCommon {
  // The report being defined: 1 shipping labels, 2 inventory commitment report, 3 order
  // report, 4 print and post work orders.
  double ReportNumber = 0;

  // ----- The sort levels.
  std::array<double, kSortLevels + 1> SortDisplayLen{};  // display length of the level's field
  // The record manager key of level 1; negative: the sequence has no key of its own and the
  // report reads the index the index builder makes.
  std::array<double, kSortLevels + 1> SortKeyNo{};
  // 3 text, 5 date MMDDYY, 7 text without a key of its own (3 before the report starts).
  std::array<double, kSortLevels + 1> SortType{};
  std::array<double, kSortLevels + 1> SortOffset{};  // 1-based position in the data record
  std::array<double, kSortLevels + 1> SortLength{};
  double SortSequence = 0;  // the sort choice chosen, 0 none

  // Title, with more than one sort choice followed by " BY: " and the choice's name.
  std::string ReportTitle;

  // ----- Output: destination 1 printer, 2 screen, 3 disk, 4 worksheet, and page geometry.
  double OutputDest = 0;
  double OutputPageLen = 0;
  double OutputUsableLines = 0;

  // ----- Parameters. RangeFlag(k) 1: bound k was left blank.
  std::array<double, kRangeBounds + 1> RangeFlag{};
  std::array<std::string, kMaxParameterField + 1> ParamValue;  // every field's text
  std::array<double, kMaxParameterField + 1> ParamNumber{};    // numeric value, type not 3
  std::array<std::string, kRangeBounds + 1> RangeKey;          // the bounds as keys

  double ReportSpare1 = 0, ReportSpare2 = 0;  // not set by the report menu

  double ReportNumberCopy = 0;  // the report number as the report table gave it
  double OutputPitch = 0;       // 1 narrow, 2 wide, 3 special
  std::int16_t PrinterNo = 0;   // the printer chosen in the output selection
  double DataFileNo = 0;        // the slot of the data file the report reads (16 SOHDR)
  std::string ReportProgram;    // the program that prints the report
  std::string ReportCaller;     // the program the report programs transfer back to

  // ----- The index builder's working segment table and results.
  std::array<std::int16_t, kIndexSegments + 1> IndexSegmentPosition{};
  std::array<std::int16_t, kIndexSegments + 1> IndexSegmentLength{};
  std::array<std::int16_t, kIndexSegments + 1> IndexSegmentCode{};
  std::int16_t IndexKeyLen = 0;
  std::string IndexFileName;
  std::int32_t IndexRecordCount = 0;  // entries in the index: more than a 2-byte count holds
  std::int16_t SortStatus = 0;
};

}  // namespace so::reports
