/*
 * Starts the program with its standard input and output on two pipes and works in lock step with
 * it: one line of keys goes out, then 26 lines come back, 25 rows and a cursor line, and replace
 * the screen kept here. The constructor reads the first screen itself, so typing can follow at
 * once. A failed flush or a short read clears running_, and from then on Type sends nothing; the
 * child is still reaped by Finish.
 */
#include "load/station_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/text/text.h"

extern char** environ;

namespace so::bench::load {

// ----- The screen.

std::string ScreenView::Text(int row, int column, int length) const {
  const std::string& text = Row(row);
  std::string out;
  int at = 1;
  for (std::size_t i = 0; i < text.size() && at < column + length;) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the character's size in UTF-8: 0xC3 moves i by 2 but the column by 1, so
    // later columns stay aligned.
    const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at >= column) out.push_back(lead < 0x80 ? static_cast<char>(lead) : '?');
    i += size;
    ++at;
  }
  return text::Trim(out);
}

bool ScreenView::Shows(std::string_view text) const {
  for (const std::string& row : rows_) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ScreenView::Dump() const {
  std::string out;
  for (const std::string& row : rows_) out += row + "\n";
  out += "cursor " + std::to_string(cursorRow) + " " + std::to_string(cursorColumn) + "\n";
  return out;
}

// ----- The process.

StationProcess::StationProcess(const std::filesystem::path& binary,
                               const std::filesystem::path& settings, const std::string& user) {
  int input[2];
  int output[2];
  // Close-on-exec keeps these ends out of stations started later, where a stray copy would hold
  // this one's input open; the copies adddup2 makes on 0 and 1 survive.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe for a station");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const std::string program = binary.string();
  const std::string settingsFile = settings.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>("--settings"),
                             const_cast<char*>(settingsFile.c_str()),
                             const_cast<char*>("--user"),
                             const_cast<char*>(user.c_str()),
                             const_cast<char*>("--keys"),
                             const_cast<char*>("-"),
                             nullptr};
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies; were output[1] left open here, reading would never meet the end
  // of file once the station is gone.
  close(input[0]);
  close(output[1]);
  if (spawned != 0) {
    close(input[1]);
    close(output[0]);
    throw std::runtime_error("cannot start " + program);
  }
  toStation_ = fdopen(input[1], "w");
  fromStation_ = fdopen(output[0], "r");
  running_ = ReadScreen();
}

StationProcess::~StationProcess() {
  // No grace: a child not yet ended at the first look is killed.
  if (pid_ > 0 && exitStatus_ < 0) Finish(0);
  if (toStation_ != nullptr) fclose(toStation_);
  if (fromStation_ != nullptr) fclose(fromStation_);
}

bool StationProcess::ReadScreen() {
  // 25 rows, then "cursor ROW COLUMN" or "cursor off".
  char* line = nullptr;
  std::size_t capacity = 0;
  bool whole = true;
  for (int row = 0; row < 26 && whole; ++row) {
    const ssize_t length = getline(&line, &capacity, fromStation_);
    if (length <= 0) {
      whole = false;
      break;
    }
    std::string text(line, static_cast<std::size_t>(length));
    if (text.back() == '\n') text.pop_back();
    if (row < 25) {
      screen_.Rows()[static_cast<std::size_t>(row)] = std::move(text);
    } else if (std::sscanf(text.c_str(), "cursor %d %d", &screen_.cursorRow,
                           &screen_.cursorColumn) != 2) {
      screen_.cursorRow = screen_.cursorColumn = 0;
    }
  }
  free(line);
  return whole;
}

bool StationProcess::Type(std::string_view keys) {
  if (!running_) return false;
  std::fwrite(keys.data(), 1, keys.size(), toStation_);
  std::fputc('\n', toStation_);
  // A dead station shows up as a failed flush only while SIGPIPE is ignored; otherwise the signal
  // ends this process.
  if (std::fflush(toStation_) != 0) return running_ = false;
  return running_ = ReadScreen();
}

int StationProcess::Finish(int graceSeconds) {
  if (exitStatus_ >= 0) return exitStatus_;
  if (toStation_ != nullptr) {
    // Closing the pipe is what tells the station its input is over, so it comes before the wait.
    fclose(toStation_);
    toStation_ = nullptr;
  }
  running_ = false;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(graceSeconds);
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // A killed station gives 128 + 9 = 137. A value of 0 or more also marks the child as reaped, so
  // later calls return it without waiting again.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitStatus_;
}

}  // namespace so::bench::load
