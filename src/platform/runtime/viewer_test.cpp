#include "platform/runtime/viewer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace so::rt
