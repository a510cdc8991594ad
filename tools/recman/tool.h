// The recman command-line tool: create, stat, dump and load a record-manager file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace so::tools {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitStatus = 1;  // the record manager refused (its status is printed)
inline constexpr int kExitUsage = 2;   // bad command line, definition or dump text

// Runs one command; args exclude the program name. `in` feeds load when no dump file is given.
int RunRecmanTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err);

// The dump's record text: printable ASCII as it is, "\\" for a backslash, "\xHH" for any other
// byte; trailing blanks are left off (load pads records with blanks).
std::string EscapeRecord(const std::string& record);
bool UnescapeRecord(const std::string& text, std::string& record, std::string& error);

}  // namespace so::tools
