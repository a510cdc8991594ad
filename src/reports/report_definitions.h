// The four reports the report menu defines and starts: the report table (title, program, pitch,
// data file) and each report's definition - its sort choices, its group row and its parameter
// field rows - as one screen definition text with a block per report.
//
// Report numbers: 1 shipping labels, 2 inventory commitment report, 3 order report, 4 print and
// post work orders. Any other number is taken as report 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/screen_defs.h"

namespace so::reports {

inline constexpr int kReportCount = 4;

struct ReportEntry {
  int number;
  std::string_view title;
  std::string_view program;      // the program that prints the report
  std::string_view pitchLetter;  // "W" wide, "S" special (the output selection's pitch)
  int dataFileNo;                // the slot of the file the report reads; 0: left as it is
};

// The report's entry; any number but 1 to 4 gives report 1's.
const ReportEntry& SelectReport(int reportNumber);

// One sort choice of a report (a SEQUENCE BY line). A negative key number: the sequence has no
// record manager key of its own, so the index builder runs before the report.
struct SortChoice {
  std::string name;
  int keyNumber = 0;
  int position = 0;  // of the sort field in the data record
  int length = 0;
  int type = 3;  // 3 text, 5 date MMDDYY, 7 text without a key of its own
  int displayLength = 0;
};

// The definition text: for report n a block [ReportnSorts] (the count of sort choices, then the
// choices) and a block [ReportnFields] (the group row and the field rows: label, row, column,
// length, type, key number, continuation flag, field kind).
extern const std::string_view kReportDefinitions;

// The sort choices of the report (1 to 4).
std::vector<SortChoice> ReadSortChoices(int report);

// The report's parameter screen as its definition gives it, before a sort choice shapes it:
// field 1 the action letter (the action bar is its label), fields 2 to the last from the field
// rows, buffer positions from 2 on, entry columns 3 after the label.
void ReadParameterFields(int report, lib::ScreenFieldTables& screen);

// The action bar of the report menu: the eight actions of the maintenance screens and Output.
inline constexpr int kReportActionCount = 9;
extern const std::vector<std::string> kReportActionWords;  // element 0 unused
extern const std::vector<int> kReportActionColumns;

}  // namespace so::reports
