// The shared common block: the sign-on state every program of the application inherits
// from the one before it. The menu fills it at sign-on; the other programs read it and a
// few write single values. One object per station (Station::Block<SessionCommon>()), kept
// across every transfer of control. The programs that need more append their own blocks
// (entry, report, selection), each a type of its own kept by the station the same way.
#pragma once

#include <array>
#include <string>

namespace so::frame {

inline constexpr int kSlotCount = 40;
inline constexpr int kMaxPrinters = 50;

// FileState values of a slot.
inline constexpr int kStateClosed = 0;
inline constexpr int kStateToOpen = -1;         // to be opened as a record-manager file
inline constexpr int kStateToOpenFielded = -2;  // the same, record buffer in a slot file
inline constexpr int kStatePlainFile = -3;      // a plain random file
inline constexpr int kStateOpen = 1;            // an open record-manager file
// Above 1: an open record-manager file whose buffer lives in a slot file.

struct SessionCommon {
  // ----- Start-up block address and screen.
  double StartupSeg = 0;
  int ColourNormalBack = 1;
  std::string Blank255 = std::string(255, ' ');
  int ColourFurther = 0;  // start-up block position 15
  double CursorStart = 6, CursorStop = 7;

  // ----- Named keys and the sign-on date.
  std::string KeyCtrlHome, KeyCtrlLeft, KeyCtrlRight;
  std::string SessionDate;  // "MM/DD/YY"
  std::string KeyDel;
  double KeptValue = 0;  // start-up block positions 22-23
  int DriveTableOff = 52;
  std::string KeyEnter, KeyEsc;

  // ----- Colours and more keys.
  int ColourAccent2 = 12, ColourAccent3 = 15, ColourNormalFore = 7;
  std::string KeyEnd;
  int ColourAccent1 = 14;
  std::string KeyHome, KeyIns;
  double HeadingAddressFlag = 0;
  std::string KeyPgDn, KeyPgUp;
  double PrinterCount = 0;
  double StartupOff = 0;
  std::string AppList;
  int ColourLookup = 11;
  std::string StartFlag = "N";  // "Y" when start-up block position 90 holds 1
  int LockWaitCount = 0, LockRetryMax = 0;
  std::string KeyAlt1, KeyAlt2, KeyAlt3, KeyAlt4;

  // ----- Status texts. Element 0 is a message slot shared between programs (the rights
  // letter of the running menu item, the "in use prior to open" text, the viewer command,
  // the command for the command runner); 1-100 are the record manager's status texts.
  std::array<std::string, 101> StatusText;

  // ----- Directories and the file table (slots 1-40; element 0 of FilePath is the
  // current drive letter and colon).
  std::string SessionDir;  // the sign-on directory, no drive, no trailing backslash
  std::string DataSubdir = "\\DATA";
  std::array<std::string, 3> SubDir;  // "\" + company, "\" + station, "\" + user
  std::array<std::string, kSlotCount + 1> FilePath;
  std::array<int, kSlotCount + 1> FileState{};
  std::array<std::string, kSlotCount + 1> FileName;
  std::array<std::string, kSlotCount + 1> FileBuffer;
  std::array<double, kSlotCount + 1> RecLen{};

  // ----- Printers (1 to PrinterCount). PrinterTable(0, n) network queue, (1, n) name,
  // (2, n) port; PrinterCodes(a, b, n) the control texts.
  std::array<double, 3> PageLength{};  // 1 screen, 2 disk
  std::array<std::array<std::string, kMaxPrinters + 1>, 3> PrinterTable;
  std::array<std::array<std::array<std::string, kMaxPrinters + 1>, 5>, 3> PrinterCodes;
  std::array<double, kMaxPrinters + 1> PrinterPageLen{};

  // ----- More file table.
  std::array<double, kSlotCount + 1> StatRecLen{};

  // ----- Keys and system. KeyTable 1-10 F1-F10, 11 Up, 12 Down, 13 Right, 14 Left,
  // 15 Backspace, 16-18 the characters 17, 29 and 28.
  std::array<std::string, 20> KeyTable;
  std::string SystemCode = "SO";
  double HelpNumber = 0;

  // ----- Application options (filled by the menu's sign-on start-up).
  int ArOptionNumber = 0;            // "R0" positions 3-4
  std::string ArOption5, ArOption6;  // "R0" positions 5 and 6
  std::string CompanyName, CompanyAddr, CompanyCityLine;
  std::string IVInterface = "N";  // "R8" 134
  std::string ArOption135, ArOption136;
  std::string LineHistory = "N";  // "R8" 137
  std::string GLInterface = "N";  // "R8" 138
  std::string ArOption139, ArOption140;
  std::string GLAccountSource;              // "R8" 143
  std::string TaxRule;                      // "R8" 144
  std::array<int, 4> AgeLimit{};            // 1-3
  std::array<std::string, 4> ArTexts;       // "R8" 151-190, four texts of 10
  std::string GLCompany = "   ";            // the ledger company code
  std::array<std::string, 3> IVOption;      // "IVONE" "R0" 134, 135, 136
  std::array<std::string, 6> ARTypeName;    // 1-5
  std::array<std::string, 8> DistTypeName;  // 1-7
  std::array<std::string, 8> StatusCodes;   // 1-7
  int StatusCodeCount = 0;
  // The eight order options in the order 1, 8, 2, 3, 6, 7, 4, 5 of the option record.
  std::string SOOption = std::string(8, ' ');
};

}  // namespace so::frame
