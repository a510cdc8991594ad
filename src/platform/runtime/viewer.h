// The text-file viewer: a scrollable full-screen view of a plain text file (report output,
// help and notes files). Up, Down, PgUp, PgDn, Home, End move through the lines, Left and
// Right scroll sideways, Esc leaves. The screen is restored afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace so::rt {

class Station;

// The lines of a text file as the viewer shows them: line ends CR LF, LF or CR; a form feed
// starts a new line; tabs become blanks to the next multiple of 8; a Ctrl+Z ends the file.
std::vector<std::string> ViewerLines(const std::string& content);

// Shows the file; a file that cannot be read (missing, or not a regular file) shows a
// message naming it instead. Returns 0, or the run-time error number when it was not shown.
int ViewTextFile(Station& station, const std::filesystem::path& hostPath, const std::string& title);

}  // namespace so::rt
