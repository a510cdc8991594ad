#include "records/system_files.h"

#include <gtest/gtest.h>

#include <string>

namespace so::records {
namespace {

TEST(SecurityKey, IsTheRecordsProgramAndFunctionCode) {
  struct Case {
    const char* program;
    int functionCode;
    std::string key;
  };
  const Case cases[] = {
      // Eight characters of name, blank padded, then the code low byte first: 3 is 03 00, 258
      // is 02 01.
      {"SOENTRY", 3, std::string("SOENTRY \x03\x00", 10)},
      {"SOSHELL", 0, std::string("SOSHELL \x00\x00", 10)},
      {"*2", 258, std::string("*2      \x02\x01", 10)},
      // A longer name is cut to the field.
      {"SOREPDEFX", 1, std::string("SOREPDEF\x01\x00", 10)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecurityKey(c.program, c.functionCode), c.key) << c.program;
    // A record written through the layout starts with the same key.
    std::string record = Security::kLayout.BlankRecord();
    frame::PutText(record, Security::kProgram, c.program);
    frame::PutNumber(record, Security::kFunctionCode, c.functionCode);
    EXPECT_EQ(record.substr(0, 10), c.key) << c.program;
  }
  // The file's key covers exactly these ten bytes.
  int keyLength = 0;
  for (const KeySegment& segment : kUtsecFile.keys[0].segments) keyLength += segment.length;
  EXPECT_EQ(keyLength, 10);
}

}  // namespace
}  // namespace so::records
