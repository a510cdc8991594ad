// The menu's small rules that need no station: texts it builds and values it reads from
// records and control files.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace so::menu {

// A text as the run time prepares a field for display: trailing blanks dropped.
std::string FieldTextPrepare(std::string_view text);

// The company's city line: city, then ", " + state + " " when a state is given (else one
// blank), then the zip, shown as its first five characters, "-" and the rest when it is
// longer than five and a state is given. Each part without its trailing blanks.
std::string CompanyCityLine(std::string_view city, std::string_view state, std::string_view zip);

// A menu title without its frame: leading and trailing blanks, characters 196 and "-".
std::string TrimMenuTitle(std::string_view title);

// True for the name of one of the application's sixteen programs (whether or not this
// installation has it yet).
bool IsApplicationProgram(std::string_view program);

// The message that names who holds an option lock, from the holder record's user (8
// characters), station (2 bytes: two blanks, or a 2-byte integer) and option (30
// characters) fields. The option is cut so that option, station and user take at most 35.
std::string HolderMessage(std::string_view user, std::string_view station, std::string_view option);

// The command for another application's program: the program and the six directory
// arguments, each after one blank (none for an empty program).
struct SignOnDirectories {
  std::string currentDrive;  // "C:"
  std::string dataDrive;     // "D:"
  std::string sessionDir;    // "\ACCT"
  std::string companyDir;    // SubDir(0), "\C01"
  std::string userDir;       // SubDir(2), "\USR"
};
std::string ApplicationCommand(std::string_view program, const SignOnDirectories& dirs);

// ----- Printer control texts.
// The order in which a printer record and a control file hold the eight control texts, as
// (a, b) elements of the printer codes table.
inline constexpr std::array<std::pair<int, int>, 8> kControlTextOrder = {
    {{1, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {1, 4}}};

// One control text of a printer record: six 2-byte character codes from `position`; a 0
// before the first other code adds nothing.
std::string RecordControlText(std::string_view record, int position);

// The control texts of a control file, from its items (`nextItem` gives the next item, or
// nothing at the end of the file or on a read error). An item holds codes separated by
// "\"; 999 ends the current text; texts not reached stay empty.
std::array<std::string, 8> ReadControlTexts(
    const std::function<std::optional<std::string>()>& nextItem);

}  // namespace so::menu
