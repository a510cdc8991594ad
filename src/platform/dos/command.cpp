/*
 * Starts /bin/sh through posix_spawn and turns the way it ended into one status number. RunCommand
 * leaves the command on the caller's terminal and blocks until it ends. RunCaptured collects the
 * output through a pipe instead, looping over reads, a non-blocking waitpid and the deadline, and
 * kills the command's process group when time runs out. ShellQuote prepares single words for the
 * command lines that both take.
 */
#include "platform/dos/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

extern char** environ;

namespace so::dos {

int RunCommand(const std::string& commandLine, const std::filesystem::path& workDir) {
  std::vector<std::string> words = {"/bin/sh"};
  if (!commandLine.empty()) {
    words.push_back("-c");
    words.push_back(commandLine);
  }
  // argv points into the strings of words, so that vector must stay unchanged until the spawn. The
  // null pointer marks the end of the list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // As system() does: the station ignores the terminal's interrupt keys while it waits,
  // the command gets them with their default effect.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Set before the spawn, so there is no moment when the command runs and an interrupt key still
  // acts on the caller.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  // Ignored signals stay ignored across an exec; without this reset the command would inherit
  // SIG_IGN for both.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  pid_t child = 0;
  // Stays 127 when posix_spawn fails; otherwise waitpid replaces it with the raw wait status,
  // decoded below.
  int status = 127;
  if (posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), environ) == 0) {
    int waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
      status = 127;
    } else if (WIFEXITED(status)) {
      status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      status = 128 + WTERMSIG(status);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

namespace {

constexpr std::size_t kOutputKept = 64 * 1024;

// Decodes a raw wait status: exit 3 gives 3, death by SIGKILL gives 128 + 9 = 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 127;
}

// The station's environment with `extra` ("NAME=value") set over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    // An inherited entry is left out when extra names the same variable, so LC_ALL=C replaces an
    // existing LC_ALL instead of standing beside it.
    if (std::none_of(extra.begin(), extra.end(),
                     [&](const std::string& e) { return name(e) == name(text); })) {
      result.push_back(std::move(text));
    }
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

}  // namespace

CommandResult RunCaptured(const std::string& commandLine, std::chrono::milliseconds limit,
                          const std::vector<std::string>& environment) {
  using Clock = std::chrono::steady_clock;
  CommandResult result;
  int pipeEnds[2];
  // Close-on-exec keeps these two descriptors out of the command; the copies that dup2 makes on 1
  // and 2 do not carry the flag and stay open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    result.status = 127;
    return result;
  }
  const int readEnd = pipeEnds[0], writeEnd = pipeEnds[1];
  ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);

  std::vector<std::string> words = {"/bin/sh", "-c", commandLine};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, 1);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Group 0 makes the child the leader of a new group whose id is its own pid, which is why the
  // kill below can address -child.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  pid_t child = 0;
  const bool started =
      posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(writeEnd);
  if (!started) {
    ::close(readEnd);
    result.status = 127;
    return result;
  }

  // Reads what the command writes until it has ended or its time is up. Something the
  // command left running may hold the pipe open after it ended: that is not waited for.
  char buffer[4096];
  bool outputEnded = false;
  // Reads until the pipe is empty for the moment (the read end does not block) or has no writer
  // left, which read reports as 0. Bytes beyond kOutputKept are still read and dropped, because a
  // pipe left full would block the command.
  auto drain = [&] {
    for (;;) {
      const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) outputEnded = true;
        return;
      }
      const std::size_t room = kOutputKept - std::min(kOutputKept, result.output.size());
      result.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
  };
  const Clock::time_point deadline = Clock::now() + limit;
  int waitStatus = 0;
  for (;;) {
    if (!outputEnded) drain();
    const pid_t waited = ::waitpid(child, &waitStatus, WNOHANG);
    if (waited == child) {
      // The command may have written between the last drain and its end, so the pipe is read once
      // more.
      if (!outputEnded) drain();
      break;
    }
    if (waited < 0 && errno != EINTR) {
      waitStatus = 127 << 8;  // lost track of it: as a command that could not run
      break;
    }
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      ::kill(-child, SIGKILL);
      // SIGKILL cannot be caught, so this waits for the shell to be reaped and stores the status
      // that becomes 137.
      while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
      }
      result.timedOut = true;
      break;
    }
    // With no writer left, poll would return at once and the loop would spin, so it sleeps up to
    // 10 ms between checks.
    if (outputEnded) {
      ::usleep(static_cast<useconds_t>(std::min(left, 10LL) * 1000));
    } else {
      // Wakes on output, and after 50 ms at the latest, so the end of a silent command is noticed
      // even while another process holds the pipe open.
      pollfd watch{readEnd, POLLIN, 0};
      ::poll(&watch, 1, static_cast<int>(std::min(left, 50LL)));
    }
  }
  ::close(readEnd);
  result.status = StatusOf(waitStatus);
  return result;
}

std::string ShellQuote(std::string_view text) {
  // A name ends at its character 0, and no shell word can hold one.
  text = text.substr(0, text.find('\0'));
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quoted part is closed, an escaped quote
    // added and a new part opened: it's becomes 'it'\''s'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted += "'";
  return quoted;
}

}  // namespace so::dos
