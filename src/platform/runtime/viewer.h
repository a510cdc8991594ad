// The text-file viewer: a scrollable full-screen view of a plain text file (report output,
// help and notes files). Up, Down, PgUp, PgDn, Home, End move through the lines, Left and
// Right scroll sideways, Esc leaves. The screen is restored afterwards.
//
// The file is not held: one pass counts its lines and notes where every so many of them
// start - at most a few thousand places, spread wider as the file is longer - and each page
// is read from the nearest such place before it. A report of hundreds of megabytes is paged
// in the memory of a small one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos/files.h"

namespace so::rt {

class Station;

// The lines of a text file as the viewer shows them: line ends CR LF, LF or CR; a form feed
// starts a new line; tabs become blanks to the next multiple of 8; a Ctrl+Z ends the file.
std::vector<std::string> ViewerLines(const std::string& content);

// The lines of a text file, taken as ViewerLines takes them, read a page at a time.
class ViewerText {
 public:
  // How the file is read: every `stride`-th line's start is kept, and when more than
  // `maxStarts` would be, every other one is let go and the stride doubles; the first pass
  // reads `scanBytes` at a time, a page `pageBytes` at a time.
  struct Reading {
    long stride = 256;
    std::size_t maxStarts = 4096;
    std::size_t scanBytes = 1 << 18;
    std::size_t pageBytes = 1 << 16;
  };

  // Reads the file once through; its read errors are the file's RunTimeErrors.
  explicit ViewerText(dos::FileReader file) : ViewerText(std::move(file), Reading{}) {}
  ViewerText(dos::FileReader file, Reading reading);

  long LineCount() const { return lineCount_; }
  // Lines `first` (from 0) to `first` + `count` - 1 as far as the file has them, each cut to
  // `width` characters (after its tabs are expanded).
  std::vector<std::string> Lines(long first, int count,
                                 std::size_t width = std::numeric_limits<std::size_t>::max()) const;

 private:
  // Where a line starts, and whether a CR ended the line before it (an LF there belongs to
  // that line end).
  struct LineStart {
    std::int64_t offset = 0;
    bool afterCr = false;
  };

  dos::FileReader file_;
  Reading reading_;
  std::vector<LineStart> starts_;  // of lines 0, stride, 2 * stride, ... (reading_.stride)
  long lineCount_ = 0;
  std::int64_t end_ = 0;  // where the text ends: the file's end, or its Ctrl+Z
};

// Shows the file; a file that cannot be read (missing, or not a regular file) shows a
// message naming it instead. Returns 0, or the run-time error number when it was not shown.
int ViewTextFile(Station& station, const std::filesystem::path& hostPath, const std::string& title);

}  // namespace so::rt
