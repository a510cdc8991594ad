/*
 * Holds the fixed facts of the four reports the menu offers: the table entry of each, its sort
 * choices and the layout of its parameter screen. The sort choices and screen fields are kept as
 * one text in named blocks, and each call reads its block afresh through a ScreenDefinitionReader,
 * so nothing is cached between calls. The three lookup functions turn a report number outside the
 * table into report 1 before they use it. The action words and their columns extend the shared lib
 * tables by one word, and the first screen field is built from them in code, not read from the
 * text.
 */
#include "reports/report_definitions.h"

#include <array>

#include "fieldentry/field_pack.h"
#include "lib/order_screens.h"

namespace so::reports {
namespace {

// SelectReport finds an entry by its place, not by the number in its first column, so report n
// must stay in row n.
constexpr std::array<ReportEntry, kReportCount> kReports = {{
    {1, "SHIPPING LABELS", "SOTAGS", "W", 16},
    {2, "INVENTORY COMMITMENT REPORT", "SOALLOC", "W", 0},
    {3, "ORDER REPORT", "SOREGIST", "W", 16},
    {4, "PRINT & POST WORK ORDERS", "SOFORMS", "S", 0},
}};

// The action letter field: the action bar is its label, on row 3 from column 12. It is never
// entered; its value shows nowhere (the column after the bar).
constexpr int kActionRow = 3;
// The bar starts here and the entry column follows its end: 77 - 12 leaves 65 columns for the
// joined words. A longer or an added word means moving the entry column too.
constexpr int kActionLabelColumn = 12;
constexpr int kActionEntryColumn = 77;

std::string ActionBar() {
  std::string bar;
  // Element 0 is left out, as words count from 1. They are joined with nothing between them, so
  // each must bring its own blanks, as " Output " does.
  for (int word = 1; word <= kReportActionCount; ++word) bar += kReportActionWords[word];
  return bar;
}

// Gives the heading of a block in kReportDefinitions: report 3 and "Sorts" make "Report3Sorts".
// The number is used as it comes, so callers pass it through Normalised first.
std::string Block(int report, std::string_view part) {
  return "Report" + std::to_string(report) + std::string(part);
}

int Normalised(int report) {
  return report >= 1 && report <= kReportCount ? report : 1;
}

}  // namespace

const std::vector<std::string> kReportActionWords = [] {
  std::vector<std::string> words;
  for (std::string_view word : lib::kActionWord) words.emplace_back(word);
  words.emplace_back(" Output ");
  return words;
}();

const std::vector<int> kReportActionColumns = [] {
  std::vector<int> columns(lib::kActionWordColumn.begin(), lib::kActionWordColumn.end());
  const int last = lib::kActionWordCount;
  // The added word begins where the last shared one ends: a word of 6 characters at column 60
  // would put it at 66. This keeps the columns in step with ActionBar, which joins the words
  // without gaps.
  columns.push_back(columns[last] + static_cast<int>(lib::kActionWord[last].size()));
  return columns;
}();

// The reference is to the static table and stays valid for the whole run. Number 0 becomes 1 and
// so gives the entry at index 0, the shipping labels.
const ReportEntry& SelectReport(int reportNumber) {
  return kReports[static_cast<std::size_t>(Normalised(reportNumber) - 1)];
}

// The "#" lines are part of the text the reader is given, not C++ comments. Counts are kept by
// hand: a new sort choice needs the number under its heading raised. Field rows start at field 2,
// the action letter being field 1, so the 15 rows of report 1 end at field 16, the first number of
// its group row; an added row changes that number and the group bounds after it. The first three
// choices of report 2 differ only in name, so their numbers cannot tell them apart.
const std::string_view kReportDefinitions = R"definition(
# Sort choices: name, key number, position, length, field type, display length. Positions of
# reports 1, 3 and 4 are those of the order header; report 2's those of the records the
# commitment report reads.
#
# Field rows: label, row, column, length, field type, key number, continuation flag, kind.
# Kinds: -1 free entry; 1 and 2 beginning and ending of the level-1 range, 3 and 4 of the
# level-2 range; 5 location key; 6 lines between labels; 7 labels per order; 10 Y or N;
# 12 A, B, N or Q; 13 S or L; 14 N, B, A or Q.
# Group row: last field, 1, group count, then the first and last field of each group.

[Report1Sorts]
6
"ORDER NO. ",             0, 367,  5, 3,  5
"CUSTOMER KEY",           1,   1,  5, 3,  5
"ORDER DATE/ORDER NO.",  -4, 375,  6, 5,  6
"REQUEST DATE/ORDER NO.",-5, 381,  6, 5,  6
"CANCEL DATE/ORDER NO.", -6, 387,  6, 5,  6
"CUSTOMER P.O. ",        -7, 417, 15, 7, 15
[Report1Fields]
16, 1, 6,  2, 3,  4, 5,  6, 7,  8, 8,  9, 14,  15, 16
"PARAM KEY  ",                        7,  3,  2, 3,  0, 0, -1
"DESCRIPTION",                        8,  3, 25, 3,  1, 0, -1
"BEGINNING ",                        12,  3,  4, 3, -1, 0,  1
"ENDING    ",                        13,  3,  4, 3, -1, 0,  2
"NO. OF LINES BETWEEN LABELS     ",  17,  3,  2, 1, -1, 0,  6
"NO. OF LABELS PER ORDER         ",  18,  3,  2, 1, -1, 0,  7
"ALL, BACK, NEW, QUOTES (A/B/N/Q)",  22,  3,  1, 3, -1, 0, 12
"ORDER DATE     ",                   12, 50,  1, 3, -1, 0, 10
"CANCEL DATE    ",                   13, 50,  1, 3, -1, 0, 10
"REQUEST DATE   ",                   14, 50,  1, 3, -1, 0, 10
"CUSTOMER P.O.  ",                   15, 50,  1, 3, -1, 0, 10
"SOURCE LOCATION",                   16, 50,  1, 3, -1, 0, 10
"ORDER NO.      ",                   17, 50,  1, 3, -1, 0, 10
"BEGINNING ",                        21, 46, 10, 3, -1, 0,  3
"ENDING    ",                        22, 46, 10, 3, -1, 0,  4

[Report2Sorts]
6
"ITEM KEY/ORDER NO.",        0,  1, 18, 3, 18
"ITEM KEY/REQ DATE ",        0,  1, 18, 3, 18
"ITEM KEY/CANCEL DATE ",     0,  1, 18, 3, 18
"ITEM DESCRIP/ORDER NO.",    1, 19, 10, 3, 10
"ITEM DESCRIP/REQ DATE",     1, 19, 10, 3, 10
"ITEM DESCRIP/CANCEL DATE",  1, 19, 10, 3, 10
[Report2Fields]
9, 1, 5,  2, 3,  4, 5,  6, 7,  8, 8,  9, 9
"PARAM KEY  ",   7, 25,  2, 3,  0, 0, -1
"DESCRIPTION",   8, 25, 25, 3,  1, 0, -1
"BEGINNING ",   12, 25,  4, 3, -1, 0,  1
"ENDING    ",   13, 25,  4, 3, -1, 0,  2
"BEGINNING ",   17, 25,  4, 3, -1, 0,  3
"ENDING    ",   18, 25,  4, 3, -1, 0,  4
"LOCATION KEY", 22,  3,  5, 3, -1, 0,  5
"DETAIL",       22, 63,  1, 3, -1, 0, 10

[Report3Sorts]
7
"ORDER NO. ",    0, 367,  5, 3,  5
"CUSTOMER KEY",  1,   1,  5, 3,  5
"ORDER DATE",   -4, 375,  6, 5,  6
"REQUEST DATE", -5, 381,  6, 5,  6
"CANCEL DATE",  -6, 387,  6, 5,  6
"CUST P.O. ",   -7, 417, 15, 7, 15
"SALESPERSON",  -8, 469,  5, 3,  5
[Report3Fields]
# The report title carries key number 1, as the description does.
14, 1, 5,  2, 4,  5, 6,  7, 11,  12, 12,  13, 14
"PARAM  KEY ",                       7,  3,  2, 3,  0, 0, -1
"DESCRIPTION",                       8,  3, 25, 3,  1, 0, -1
"RPT TITLE  ",                       9,  3, 30, 3,  1, 0, -1
"BEGINNING  ",                      13,  3,  4, 3, -1, 0,  1
"ENDING     ",                      14,  3,  4, 3, -1, 0,  2
"PRINT RECURRING ONLY    (Y/N)",    18,  3,  1, 3, -1, 0, 10
"PRINT CUSTOMER ADDRESS  (Y/N)",    19,  3,  1, 3, -1, 0, 10
"PRINT ORDER LINE DETAIL (Y/N)",    20,  3,  1, 3, -1, 0, 10
"PRINT SHIPPED ITEMS     (Y/N)",    21,  3,  1, 3, -1, 0, 10
"PRINT FOR WHICH LOCATION KEY ",    22,  3,  5, 3, -1, 0,  5
"PRINT WHICH ORDERS (B/N/Q/C/S)",   12, 42,  5, 3, -1, 0, -1
"PRINT ORDERS WITH STATUS (N/P/p)", 19, 42,  3, 3, -1, 0, -1
"PRINT SELECTED ORDERS ONLY (Y/N)", 20, 42,  1, 3, -1, 0, 10

[Report4Sorts]
1
"ORDER NO. ", 0, 367, 5, 3, 5
[Report4Fields]
8, 1, 4,  2, 3,  4, 4,  5, 6,  7, 8
"PARAM KEY  ",                       7, 25,  2, 3,  0, 0, -1
"DESCRIPTION",                       8, 25, 25, 3,  1, 0, -1
"NEW, BACK, ALL, QUOTES (N/B/A/Q)", 12, 25,  1, 3, -1, 0, 14
"BEGINNING  ",                      16, 25,  4, 3, -1, 0,  1
"ENDING     ",                      17, 25,  4, 3, -1, 0,  2
"SHORT OR LONG FORMS (S/L)",        21, 25,  1, 3, -1, 0, 13
"FOR WHICH LOCATION KEY   ",        22, 25,  5, 3, -1, 0,  5
)definition";

std::vector<SortChoice> ReadSortChoices(int report) {
  lib::ScreenDefinitionReader reader(kReportDefinitions);
  reader.Restore(Block(Normalised(report), "Sorts"));
  const int count = reader.ReadWholeNumber("count of sort choices");
  std::vector<SortChoice> choices;
  // The reader moves forward through the block, so the reads below must keep the column order of
  // the rows. A count lower than the rows present would drop the last choices without notice.
  for (int n = 1; n <= count; ++n) {
    const std::string of = " of sort choice " + std::to_string(n);
    SortChoice choice;
    choice.name = reader.ReadText("name" + of);
    choice.keyNumber = reader.ReadWholeNumber("key number" + of);
    choice.position = reader.ReadWholeNumber("position" + of);
    choice.length = reader.ReadWholeNumber("length" + of);
    choice.type = reader.ReadWholeNumber("type" + of);
    choice.displayLength = reader.ReadWholeNumber("display length" + of);
    choices.push_back(std::move(choice));
  }
  return choices;
}

void ReadParameterFields(int report, lib::ScreenFieldTables& screen) {
  // Starts from empty tables of the same size, so a report with fewer fields keeps none from the
  // report shown before: report 4 ends at field 8, report 1 at 16.
  screen = lib::ScreenFieldTables(screen.MaxField());
  lib::ScreenDefinitionReader reader(kReportDefinitions);
  reader.Restore(Block(Normalised(report), "Fields"));
  // Field 1 has no row in the text and is filled here, after the tables were replaced; set
  // earlier, it would be lost.
  lib::ScreenField& action = screen.fields[1];
  action.fieldLabel = ActionBar();
  action.fieldRow = kActionRow;
  action.labelColumn = kActionLabelColumn;
  action.entryColumn = kActionEntryColumn;
  action.fieldLength = 1;
  action.fieldType = fieldentry::kTypeText;
  action.fieldKeyNumber = -1;
  action.bufferOffset = 1;
  // The group row stands above the field rows in each block, so it has to be read first.
  lib::ReadScreenGroups(reader, screen, lib::GroupRowForm::kReportParameters);
  lib::RunningPosition running{1, 1};
  lib::ReadHeaderFieldDefs(reader, screen, lib::kReportParameterFieldRows, running);
  // Entry begins after the action letter, which is never typed into.
  screen.firstField = 2;
}

}  // namespace so::reports
