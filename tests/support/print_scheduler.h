// A print scheduler of its own for the tests that print through a real spooler: the cupsd of
// the Debian cups packages, started in a scratch directory with its own configuration,
// listening on a local socket there, with raw queues to a listener on a free local port
// that keeps every job it receives. Where the scheduler cannot start (not installed, not
// allowed), Ready() is false and Why() says why, for the test to skip with.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "station_fixture.h"

namespace so::testing {

class PrintScheduler {
 public:
  PrintScheduler();
  ~PrintScheduler();
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  bool Ready() const { return why_.empty(); }
  const std::string& Why() const { return why_; }

  // The settings lines of a station that prints through this scheduler: the spool command
  // and its query, which ask it by its socket, and their time limit.
  std::string Settings(int timeoutSeconds) const;
  // Runs one of the spooler's commands (lpadmin, cupsreject, lpstat ...) on this scheduler
  // with the arguments given (the socket is put in front of them); true when it ended with
  // status 0. What it said goes to `said` when given.
  bool Command(const std::string& program, const std::string& arguments,
               std::string* said = nullptr) const;
  // A raw queue of that name to the listener, accepting jobs and enabled.
  bool AddRawQueue(const std::string& queue) const;
  // The jobs the listener received so far, once `count` of them are there or `wait` has
  // passed.
  std::vector<std::string> Jobs(std::size_t count, std::chrono::seconds wait);
  // A signal to the scheduler: SIGSTOP makes it hang, SIGCONT go on.
  void Signal(int signal) const;
  // Stops the scheduler (the listener stays).
  void Stop();

 private:
  bool Start();
  bool StartListener();
  void Listen();

  TempDir dir_;
  std::string socket_;
  std::string why_;
  pid_t scheduler_ = -1;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread listening_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
};

}  // namespace so::testing
