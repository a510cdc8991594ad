// Running an outside command and waiting for it to end. The command line goes to /bin/sh,
// so a name taken from data or from the user must be passed through ShellQuote first.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace so::dos {

// Runs `commandLine` with "/bin/sh -c" in `workDir` (empty: the station's own working
// directory), with the station's terminal, and waits. An empty command line starts the
// interactive shell, which the user leaves with its exit command. Returns the exit status;
// 128 + the signal number when the command was killed; 127 when the shell cannot be started.
// The station ignores Ctrl+C and Ctrl+\ while it waits, so they reach the command only.
int RunCommand(const std::string& commandLine, const std::filesystem::path& workDir = {});

// What a command run apart from the terminal did.
struct CommandResult {
  int status = 0;         // as RunCommand gives it; 128 + 9 when it was stopped at its limit
  bool timedOut = false;  // it had not ended within its time limit, and was stopped
  std::string output;     // what it wrote to its standard output and error, in turn
};

// Runs `commandLine` with "/bin/sh -c" apart from the station's terminal: its standard input
// reads /dev/null (a command that reads its input ends at once instead of waiting for the
// terminal's keys), its standard output and error are kept (the first 64 KiB), and it runs in
// a process group of its own, which is killed - whatever the command started - once `limit`
// has passed. `environment` holds "NAME=value" entries set for the command on top of the
// station's own.
CommandResult RunCaptured(const std::string& commandLine, std::chrono::milliseconds limit,
                          const std::vector<std::string>& environment = {});

// The text as one shell word: in single quotes, each single quote written as '\''. The text
// ends at a character 0, as a DOS name does.
std::string ShellQuote(std::string_view text);

}  // namespace so::dos
