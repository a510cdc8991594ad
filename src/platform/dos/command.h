// Running an outside command and waiting for it to end. The command line goes to /bin/sh,
// so a name taken from data or from the user must be passed through ShellQuote first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace so::dos {

// Runs `commandLine` with "/bin/sh -c" in `workDir` (empty: the station's own working
// directory), with the station's terminal, and waits. An empty command line starts the
// interactive shell, which the user leaves with its exit command. Returns the exit status;
// 128 + the signal number when the command was killed; 127 when the shell cannot be started.
// The station ignores Ctrl+C and Ctrl+\ while it waits, so they reach the command only.
int RunCommand(const std::string& commandLine, const std::filesystem::path& workDir = {});

// The text as one shell word: in single quotes, each single quote written as '\''. The text
// ends at a character 0, as a DOS name does.
std::string ShellQuote(std::string_view text);

}  // namespace so::dos
