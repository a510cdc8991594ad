#include "platform/dos/command.h"

#include <gtest/gtest.h>

#include "platform/dos/test_support.h"

namespace so::dos {
namespace {

using testing::ReadHostFile;
using testing::TempDir;

TEST(RunCommand, ReturnsTheExitStatus) {
  EXPECT_EQ(RunCommand("true"), 0);
  EXPECT_EQ(RunCommand("exit 3"), 3);
  EXPECT_EQ(RunCommand("kill -TERM $$"), 128 + 15);
  EXPECT_EQ(RunCommand("so-dos-no-such-command-here 2>/dev/null"), 127);
}

TEST(RunCommand, RunsInTheGivenDirectory) {
  TempDir temp;
  EXPECT_EQ(RunCommand("pwd > OUT.TXT", temp.Path()), 0);
  EXPECT_EQ(ReadHostFile(temp.Path() / "OUT.TXT"), temp.Path().string() + "\n");
}

TEST(ShellQuote, QuotesOneWord) {
  EXPECT_EQ(ShellQuote(""), "''");
  EXPECT_EQ(ShellQuote("SCRN.TMP"), "'SCRN.TMP'");
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
  EXPECT_EQ(ShellQuote(std::string("ab\0' cd", 6)), "'ab'");
}

TEST(ShellQuote, NamesReachTheCommandUnchanged) {
  // Each name goes through the shell as one argument, whatever it holds.
  TempDir temp;
  const std::string names[] = {
      "plain",
      "two words",
      "$(touch INJECTED)",
      "`touch INJECTED`",
      "a;touch INJECTED",
      "quote ' and \"",
      "star * and ?",
      "new\nline",
      "-n",
      "back\\slash",
      "",
  };
  for (const std::string& name : names) {
    std::string command = "printf '%s' " + ShellQuote(name) + " > OUT.TXT";
    ASSERT_EQ(RunCommand(command, temp.Path()), 0) << command;
    EXPECT_EQ(ReadHostFile(temp.Path() / "OUT.TXT"), name);
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "INJECTED"));
}

}  // namespace
}  // namespace so::dos
