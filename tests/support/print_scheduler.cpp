/*
 * Runs a private cupsd and, beside it, a thread that plays the raw printer it sends to. The
 * constructor opens the listener first, then writes the configuration and starts cupsd; a failure
 * in either leaves its reason in why_, which is what Ready() tests. Commands reach the scheduler
 * through the path in socket_, while a printed job goes from lp through cupsd to the loopback
 * port, where Listen() stores it in jobs_ under mutex_ and wakes Jobs(). scheduler_ is above 0
 * just while there is a child process to signal and reap.
 */
#include "print_scheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/command.h"

extern char** environ;

namespace so::testing {
namespace {

namespace fs = std::filesystem;

// Generous waits: other builds and tests may keep the machine busy.
constexpr auto kStartWait = std::chrono::seconds(60);
constexpr auto kCommandWait = std::chrono::seconds(60);

// A file that cannot be opened reads as empty text, so the failure messages built from the logs
// work before cupsd has written any.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program on the PATH, or in the system directories, where the Debian packages put it;
// empty when it is nowhere.
std::string FindProgram(const std::string& name) {
  std::string dirs = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');) {
    // With PATH unset the list starts with a colon, so its first piece is empty and is passed over
    // here instead of naming the current directory.
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

PrintScheduler::PrintScheduler() {
  if (!StartListener()) return;
  // A cupsd that was spawned but never answered is still running and has to be ended. After the
  // other failures scheduler_ is -1 and Stop() returns at once.
  if (!Start()) Stop();
}

PrintScheduler::~PrintScheduler() {
  Stop();
  // The thread sees this flag after at most one 100 ms poll. The socket is closed after the join,
  // so the thread never polls a descriptor that is already closed.
  stopping_ = true;
  if (listening_.joinable()) listening_.join();
  if (listener_ >= 0) close(listener_);
}

bool PrintScheduler::StartListener() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // a free port, whichever the system gives
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    why_ = "no local socket to listen on";
    return false;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses listener_ from its first step.
  listening_ = std::thread([this] { Listen(); });
  return true;
}

void PrintScheduler::Listen() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The timeout brings the loop back to stopping_ even when nobody connects.
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // One job a connection, as a printer's raw port takes it: everything until the end.
    std::string job;
    char buffer[8192];
    while (!stopping_) {
      pollfd reading{connection, POLLIN, 0};
      if (poll(&reading, 1, 100) <= 0) continue;
      const ssize_t got = read(connection, buffer, sizeof buffer);
      // Zero is the sender's end of the job and a negative value a read error; either way the
      // bytes received so far are kept as the job.
      if (got <= 0) break;
      job.append(buffer, static_cast<std::size_t>(got));
    }
    close(connection);
    if (job.empty()) continue;  // a look whether the printer is there
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    arrived_.notify_all();
  }
}

bool PrintScheduler::Start() {
  const std::string cupsd = FindProgram("cupsd");
  if (cupsd.empty() || FindProgram("lpadmin").empty() || FindProgram("lp").empty() ||
      FindProgram("lpstat").empty()) {
    why_ =
        "no print scheduler here: cupsd, lp, lpstat and lpadmin come with the Debian "
        "packages cups and cups-client (tools/install-deps.sh)";
    return false;
  }
  const fs::path root = dir_.Path();
  // The scheduler runs the backend that sends a job to the listener as another user, who
  // must reach the spool directory below.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // These must exist before the spawn, which opens log/output for the child.
  for (const char* dir : {"spool", "cache", "state", "log", "tmp"})
    fs::create_directory(root / dir);
  socket_ = (root / "cups.sock").string();
  const std::string r = root.string();
  // The unnamed stream is closed at the end of the statement, so the whole configuration is on
  // disk before cupsd reads it.
  std::ofstream(root / "cupsd.conf") << "Listen " << socket_ << "\n"
                                     << "LogLevel warn\n"
                                     << "Browsing No\n"
                                     << "WebInterface No\n"
                                     << "DefaultAuthType None\n"
                                     << "<Location />\n  Order allow,deny\n  Allow all\n"
                                     << "</Location>\n"
                                     << "<Policy default>\n  <Limit All>\n"
                                     << "    Order allow,deny\n    Allow all\n"
                                     << "  </Limit>\n</Policy>\n";
  std::ofstream(root / "cups-files.conf") << "ServerRoot " << r << "\n"
                                          << "RequestRoot " << r << "/spool\n"
                                          << "TempDir " << r << "/tmp\n"
                                          << "CacheDir " << r << "/cache\n"
                                          << "StateDir " << r << "/state\n"
                                          << "ErrorLog " << r << "/log/error_log\n"
                                          << "AccessLog " << r << "/log/access_log\n"
                                          << "PageLog " << r << "/log/page_log\n"
                                          << "Printcap " << r << "/printcap\n";

  // With -f cupsd stays in the foreground, so the spawned pid is the scheduler itself; waitpid and
  // the signals depend on that.
  std::vector<std::string> words = {
      cupsd, "-f", "-c", r + "/cupsd.conf", "-s", r + "/cups-files.conf"};
  std::vector<char*> argv;
  // The pointers refer to the buffers of `words`, which must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string log = r + "/log/output";
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added: output 1 is the log by now, so errors go there too.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);  // its own group, stopped as a whole
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  const bool spawned =
      posix_spawn(&scheduler_, cupsd.c_str(), &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (!spawned) {
    scheduler_ = -1;
    why_ = "cupsd could not be started";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Reaps a cupsd that gave up early, and the -1 keeps Stop() from signalling a pid that is no
    // longer ours.
    if (waitpid(scheduler_, &status, WNOHANG) == scheduler_) {
      scheduler_ = -1;
      why_ = "cupsd ended at its start: " + ReadText(log) + ReadText(r + "/log/error_log");
      return false;
    }
    std::string said;
    // The answer "scheduler is not running" does not contain "is running", so the search tells the
    // two apart; Command() sets LC_ALL=C to keep the wording English.
    if (Command("lpstat", "-r", &said) && said.find("is running") != std::string::npos) {
      return true;
    }
    usleep(100000);
  }
  why_ = "cupsd did not answer within a minute: " + ReadText(r + "/log/error_log");
  return false;
}

std::string PrintScheduler::Settings(int timeoutSeconds) const {
  return "spool.command = lp -h " + dos::ShellQuote(socket_) + "\nspool.query = lpstat -h " +
         dos::ShellQuote(socket_) + " -a\nspool.timeout = " + std::to_string(timeoutSeconds) + "\n";
}

bool PrintScheduler::Command(const std::string& program, const std::string& arguments,
                             std::string* said) const {
  // `arguments` goes into the command line as it stands, so callers quote names themselves, as
  // AddRawQueue() does.
  const dos::CommandResult result = dos::RunCaptured(
      program + " -h " + dos::ShellQuote(socket_) + " " + arguments, kCommandWait, {"LC_ALL=C"});
  if (said != nullptr) *said = result.output;
  return result.status == 0 && !result.timedOut;
}

bool PrintScheduler::AddRawQueue(const std::string& queue) const {
  // For lpadmin, -E after -p enables the queue and lets it accept jobs; before -p it would ask for
  // encryption instead.
  return Command("lpadmin", "-p " + dos::ShellQuote(queue) +
                                " -E -v socket://127.0.0.1:" + std::to_string(port_) + " -m raw");
}

std::vector<std::string> PrintScheduler::Jobs(std::size_t count, std::chrono::seconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before waiting, so jobs that came earlier count. jobs_ is never
  // emptied: after one job, waiting for the next means asking for 2. On a timeout the result is
  // simply shorter than `count`.
  arrived_.wait_for(lock, wait, [&] { return jobs_.size() >= count; });
  return jobs_;
}

void PrintScheduler::Signal(int signal) const {
  if (scheduler_ > 0) kill(scheduler_, signal);
}

void PrintScheduler::Stop() {
  if (scheduler_ <= 0) return;
  // A scheduler halted by SIGSTOP would not act on SIGTERM until it is continued.
  kill(scheduler_, SIGCONT);
  kill(scheduler_, SIGTERM);
  int status = 0;
  bool ended = false;
  // 200 tries 50 ms apart give cupsd about ten seconds to end in its own time.
  for (int n = 0; n < 200 && !ended; ++n) {
    ended = waitpid(scheduler_, &status, WNOHANG) == scheduler_;
    if (!ended) usleep(50000);
  }
  // What is left of its group (a backend still sending) goes too.
  kill(-scheduler_, SIGKILL);
  // The SIGKILL to the group has reached a cupsd that outlasted the loop, so this wait without a
  // time limit returns and leaves no zombie.
  if (!ended) waitpid(scheduler_, &status, 0);
  scheduler_ = -1;
}

}  // namespace so::testing
