// The system manager's files that the menu reads: the security file "UTSEC." (the user's
// rights per program and function code), the printer file "UTPRNTR." (the station's
// printers and their control texts) and the lock file LOCKFILE (option locks between
// stations). The first two live in the user's directory, LOCKFILE with the company data.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

using frame::DataFileSpec;
using frame::FieldForm;
using frame::FieldSpec;
using frame::KeyDefinition;
using frame::KeySegment;
using frame::KeyType;
using frame::RecordLayout;

// A user's rights for one program under one function code (UTSEC., 20 bytes). No record:
// the program runs unrestricted.
struct Security {
  static constexpr int kLength = 20;
  static constexpr FieldSpec kProgram{"Program", 1, 8, FieldForm::kText};
  static constexpr FieldSpec kFunctionCode{"FunctionCode", 9, 2, FieldForm::kInt2};
  // "N": the user may not run the program under this function code.
  static constexpr FieldSpec kDenied{"Denied", 11, 1, FieldForm::kText};
  // The rights letter handed to the program ("R": inquiry only).
  static constexpr FieldSpec kRights{"Rights", 12, 1, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kProgram, kFunctionCode, kDenied, kRights};
  static constexpr RecordLayout kLayout{"Security", kLength, kFields};
};

// The key of the rights for a program under a function code: Program (cut or blank padded to
// eight characters) and FunctionCode, as a record holds them.
std::string SecurityKey(std::string_view program, int functionCode);

// A printer of the station (UTPRNTR., 255 bytes).
struct Printer {
  static constexpr int kLength = 255;
  static constexpr int kControlTextCount = 8;  // control texts, 6 character codes each
  static constexpr int kCodesPerText = 6;
  static constexpr FieldSpec kNumber{"Number", 1, 2, FieldForm::kText};  // the key
  static constexpr FieldSpec kName{"Name", 3, 20, FieldForm::kText};
  static constexpr FieldSpec kPort{"Port", 23, 10, FieldForm::kText};  // "LPT1:"
  static constexpr FieldSpec kPageLength{"PageLength", 33, 2, FieldForm::kInt2};
  // All blanks: the control texts are in this record; else the control file's name, in the
  // user's directory.
  static constexpr FieldSpec kControlFile{"ControlFile", 35, 10, FieldForm::kText};
  static constexpr FieldSpec kServer{"Server", 45, 16, FieldForm::kText};
  static constexpr FieldSpec kQueue{"Queue", 61, 16, FieldForm::kText};
  // Eight texts of six 2-byte character codes, in the order (1,0) (1,1) (2,1) (1,2) (2,2)
  // (1,3) (2,3) (1,4) of the printer codes table.
  static constexpr FieldSpec kControlTexts{"ControlTexts", 77, 96, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kNumber,      kName,   kPort,  kPageLength,
                                          kControlFile, kServer, kQueue, kControlTexts};
  static constexpr RecordLayout kLayout{"Printer", kLength, kFields};
};

// An option lock (LOCKFILE, 42 bytes). Every lock code n has a lock record with key n,
// which a station running the option holds locked, followed by a holder record with key
// n + 1 naming the last station that took the lock.
struct OptionLock {
  static constexpr int kLength = 42;
  static constexpr FieldSpec kCode{"Code", 1, 2, FieldForm::kInt2};
  // Holder record: the user's directory name; the station number as a 2-byte integer, or
  // two blanks; the menu item that holds the lock.
  static constexpr FieldSpec kUser{"User", 3, 8, FieldForm::kText};
  static constexpr FieldSpec kStation{"Station", 11, 2, FieldForm::kText};
  static constexpr FieldSpec kOption{"Option", 13, 30, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kCode, kUser, kStation, kOption};
  static constexpr RecordLayout kLayout{"OptionLock", kLength, kFields};
};

// The application's lock groups as the menu reads them: the number of groups, then each
// group's own lock code followed by the codes that must not be running, ended by -1.
inline constexpr int kLockGroupDefinition[] = {3, 2, 0, 40, -1, 60, 62, -1, 62, 60, -1};

// Every lock code the groups name, each once, in the order met.
std::vector<int> LockCodes();

namespace detail {
inline constexpr KeySegment kSecurityKey0[] = {{1, 8, KeyType::kText}, {9, 2, KeyType::kInt2}};
inline constexpr KeyDefinition kSecurityKeys[] = {{0, kSecurityKey0, false, false}};
inline constexpr KeySegment kPrinterKey0[] = {{1, 2, KeyType::kText}};
inline constexpr KeyDefinition kPrinterKeys[] = {{0, kPrinterKey0, false, false}};
inline constexpr KeySegment kLockKey0[] = {{1, 2, KeyType::kInt2}};
inline constexpr KeyDefinition kLockKeys[] = {{0, kLockKey0, false, false}};
}  // namespace detail

inline constexpr DataFileSpec kUtsecFile{"UTSEC.", Security::kLength, detail::kSecurityKeys};
inline constexpr DataFileSpec kUtprntrFile{"UTPRNTR.", Printer::kLength, detail::kPrinterKeys};
inline constexpr DataFileSpec kLockFile{"LOCKFILE", OptionLock::kLength, detail::kLockKeys};

}  // namespace so::records
