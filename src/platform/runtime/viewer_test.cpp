#include "platform/runtime/viewer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "station_fixture.h"

namespace so::rt {
namespace {

TEST(ViewerLines, ReportTextWithCrLfLineEndsAndCp437Bytes) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF, as a report writes them",
       "HEAD\xC4\xC4\r\n\r\nBODY\r\n",
       {"HEAD\xC4\xC4", "", "BODY"}},
      {"LF or CR alone", "A\nB\rC", {"A", "B", "C"}},
      {"a form feed starts a line", "A\fB\r\n", {"A", "B"}},
      {"tabs to the next multiple of 8", "AB\tC\r\n", {"AB      C"}},
      {"Ctrl+Z ends the file",
       "A\r\n\x1a"
       "B\r\n",
       {"A"}},
      {"characters 0 to 31 stay for the screen to show",
       std::string("\x1b"
                   "E\0X",
                   4),
       {std::string("\x1b"
                    "E\0X",
                    4)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewerLines(c.content), c.lines) << c.name;
  }
}

// A text written to a file and paged: the lines of every page are those ViewerLines takes
// from the whole text, however the reading falls on the line ends - a CR at the end of a
// piece read with its LF in the next, a kept line start right after a CR.
TEST(ViewerText, EveryPageHoldsTheLinesOfTheWholeText) {
  std::string long_;
  for (int n = 0; n < 40; ++n) long_ += static_cast<char>('A' + n % 26);
  const std::pair<const char*, std::string> texts[] = {
      {"CR LF", "ONE\r\nTWO\r\n\r\nFOUR\r\nFIVE\r\nSIX\r\nSEVEN\r\n"},
      {"CR alone and CR CR LF", "A\rB\r\rC\r\r\nD\rE\r"},
      {"LF and form feeds", "A\nB\fC\n\fD\nE"},
      {"tabs", "\tA\r\nAB\tC\tD\r\n" + long_ + "\t!\r\n"},
      {"Ctrl+Z in the middle", "A\r\nB\r\nC\x1a\r\nD\r\n"},
      {"no line end at the end", "A\r\nB\r\nC"},
      {"line ends only", "\r\n\r\n\n\r"},
      {"empty", ""},
  };
  // The usual reading; small strides and pieces; two places kept at most, so that they
  // spread out as the lines are counted.
  const ViewerText::Reading readings[] = {
      {}, {3, 4096, 5, 4}, {1, 4096, 1, 1}, {2, 4096, 7, 3}, {1, 2, 3, 2}};
  so::testing::TempDir dir;
  const std::filesystem::path path = dir.Path() / "REPORT.OUT";
  for (const auto& [name, content] : texts) {
    std::ofstream(path, std::ios::binary) << content;
    const std::vector<std::string> whole = ViewerLines(content);
    for (const ViewerText::Reading& reading : readings) {
      SCOPED_TRACE(std::string(name) + ", stride " + std::to_string(reading.stride));
      const ViewerText text(dos::FileReader::Open(path), reading);
      ASSERT_EQ(text.LineCount(), static_cast<long>(whole.size()));
      for (long first = 0; first <= text.LineCount(); ++first) {
        for (int count : {1, 2, 23}) {
          const auto from = static_cast<std::size_t>(first);
          const auto to = std::min(whole.size(), from + static_cast<std::size_t>(count));
          EXPECT_EQ(text.Lines(first, count),
                    std::vector<std::string>(whole.begin() + static_cast<long>(from),
                                             whole.begin() + static_cast<long>(to)))
              << first << " " << count;
        }
        // Cut to the width shown.
        std::vector<std::string> cut;
        if (first < text.LineCount()) cut.push_back(whole[static_cast<std::size_t>(first)]);
        for (std::string& line : cut) line = line.substr(0, 5);
        EXPECT_EQ(text.Lines(first, 1, 5), cut) << first;
      }
    }
  }
}

TEST(ViewTextFile, PagesThroughAFileAndScrollsSideways) {
  // 100 lines LINE 001 to LINE 100, each followed by the letters A to Z.
  so::testing::TestStation t("{End}{PgUp}{Up}{Home}{Right}{Esc}");
  const std::filesystem::path path = t.Root() / "REPORT.OUT";
  {
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= 100; ++n) {
      const std::string number = std::to_string(1000 + n).substr(1);
      out << "LINE " << number << " ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    }
  }
  EXPECT_EQ(ViewTextFile(t.Station(), path, "VIEW"), 0);
  // The last page is lines 78 to 100; a page up 55 to 77, a line up from 54.
  EXPECT_TRUE(t.Showed("Line 78 of 100")) << t.Dump();
  EXPECT_TRUE(t.Showed("LINE 100 ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_TRUE(t.Showed("Line 55 of 100"));
  EXPECT_TRUE(t.Showed("Line 54 of 100"));
  EXPECT_TRUE(t.Showed("Line 1 of 100"));
  // Ten columns to the right the lines begin with their letters from C.
  EXPECT_TRUE(t.Showed("CDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_FALSE(t.Showed("1 CDEFGHIJKLMNOPQRSTUVWXYZ"));
}

}  // namespace
}  // namespace so::rt
