/*
 * Runs real shell commands and compares their status, output and timing with what callers rely on.
 * The RunCommand tests read results back from files in a temporary directory, while those of
 * RunCaptured look at the returned result. The quoting tests first compare the quoted text itself,
 * then send awkward names through the shell and expect them back unchanged.
 */
#include "platform/dos/command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/dos/test_support.h"

namespace so::dos {
namespace {

using testing::ReadHostFile;
using testing::TempDir;
namespace fs = std::filesystem;

TEST(RunCommand, ReturnsTheExitStatus) {
  EXPECT_EQ(RunCommand("true"), 0);
  EXPECT_EQ(RunCommand("exit 3"), 3);
  // $$ is the shell's own pid, so the shell itself dies of signal 15 and the status is 143, not an
  // exit code.
  EXPECT_EQ(RunCommand("kill -TERM $$"), 128 + 15);
  EXPECT_EQ(RunCommand("so-dos-no-such-command-here 2>/dev/null"), 127);
}

TEST(RunCommand, RunsInTheGivenDirectory) {
  TempDir temp;
  EXPECT_EQ(RunCommand("pwd > OUT.TXT", temp.Path()), 0);
  EXPECT_EQ(ReadHostFile(temp.Path() / "OUT.TXT"), temp.Path().string() + "\n");
}

TEST(RunCaptured, KeepsWhatTheCommandSaysAndHowItEnded) {
  struct Case {
    const char* command;
    int status;
    const char* output;
  };
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", 3, "out\nerr\n"},
      {"printf '%s' \"$LC_ALL\"", 0, "C"},
      {"kill -TERM $$", 128 + 15, ""},
      {"so-dos-no-such-command-here", 127, "so-dos-no-such-command-here: not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandResult result = RunCaptured(c.command, std::chrono::seconds(20), {"LC_ALL=C"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.timedOut);
    // Searched for rather than compared, since the shell puts a prefix of its own before the "not
    // found" message.
    EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
  }
  // A command that writes more than is kept is not held up by it.
  const CommandResult flood = RunCaptured("head -c 1000000 /dev/zero", std::chrono::seconds(20));
  EXPECT_EQ(flood.status, 0);
  // The remaining 934464 bytes were read and dropped; had reading stopped at the limit, head would
  // have blocked on a full pipe until the timeout.
  EXPECT_EQ(flood.output.size(), 64u * 1024u);
}

TEST(RunCaptured, ItsInputEndsAtOnceWhateverTheStationsInputIs) {
  // The station's input a pipe that nobody writes to and that never ends, as a terminal
  // nobody types at: the command's "cat" ends at once all the same.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Descriptor 0 is swapped only around the call and restored before the expectations, so a failed
  // one does not leave later tests with the silent pipe as input.
  const int saved = dup(0);
  dup2(pipeEnds[0], 0);
  const auto start = std::chrono::steady_clock::now();
  const CommandResult result = RunCaptured("cat; echo done", std::chrono::seconds(20));
  const auto took = std::chrono::steady_clock::now() - start;
  dup2(saved, 0);
  close(saved);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_EQ(result.output, "done\n");
  EXPECT_FALSE(result.timedOut);
  EXPECT_LT(took, std::chrono::seconds(10));
}

// Whether a process is gone (or only waits to be reaped).
bool ProcessGone(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  std::getline(stat, text);
  // The process name stands in parentheses and may contain some itself, so the last one is looked
  // for; the state letter comes two characters after it.
  const std::size_t close = text.rfind(')');
  return !stat || close == std::string::npos || text.substr(close + 2, 1) == "Z";
}

TEST(RunCaptured, ACommandPastItsTimeIsStoppedWithWhatItStarted) {
  TempDir temp;
  const fs::path pidFile = temp.Path() / "PID";
  const auto start = std::chrono::steady_clock::now();
  // The sleep runs in the background and $! writes its pid to the file; the shell then waits for
  // it, so both are still running when the 300 ms are over.
  const CommandResult result =
      RunCaptured("echo started; sleep 60 & echo $! > " + ShellQuote(pidFile.string()) + "; wait",
                  std::chrono::milliseconds(300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.status, 128 + 9);
  EXPECT_EQ(result.output, "started\n");
  std::string pid = ReadHostFile(pidFile);
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  ASSERT_FALSE(pid.empty());
  bool gone = false;
  // Allows up to 200 tries of 10 ms. RunCaptured reaps only the shell, so the killed sleep may
  // take a little longer to disappear.
  for (int n = 0; n < 200 && !gone; ++n) {
    gone = ProcessGone(pid);
    if (!gone) usleep(10000);
  }
  EXPECT_TRUE(gone) << "the sleep the command started still runs: " << pid;
}

TEST(ShellQuote, QuotesOneWord) {
  EXPECT_EQ(ShellQuote(""), "''");
  EXPECT_EQ(ShellQuote("SCRN.TMP"), "'SCRN.TMP'");
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
  // The explicit length keeps the zero byte inside the string; what follows it, the single quote
  // included, must not show up in the result.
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
    // printf '%s' adds no newline and leaves backslashes alone, so the file must match the name
    // byte for byte, the empty name giving an empty file.
    std::string command = "printf '%s' " + ShellQuote(name) + " > OUT.TXT";
    ASSERT_EQ(RunCommand(command, temp.Path()), 0) << command;
    EXPECT_EQ(ReadHostFile(temp.Path() / "OUT.TXT"), name);
  }
  // The commands ran in this directory, so the file would be here if the shell had carried out one
  // of the touch names instead of printing it.
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "INJECTED"));
}

}  // namespace
}  // namespace so::dos
