// The host: a registry of the programs linked into the executable, and the loop that runs
// one program after another on a station, following each transfer of control. The common
// block and the open files stay in the Station, so a transfer keeps them as they are.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace so::rt {

class Station;

// Non-local exits. Only the host (and the system manager above it) catch them; they do not
// derive from std::exception so that no program code can swallow them by accident.
struct TransferControl {
  std::string program;  // the next program to run
};
struct ProgramEnd {};  // the program ended; the system manager reads the transfer block
struct StationEnd {};  // end the station at once (server lost, leave to the operating system)

using ProgramMain = std::function<void(Station&)>;

class ProgramRegistry {
 public:
  void Add(const std::string& name, ProgramMain main);
  const ProgramMain* Find(const std::string& name) const;  // name matched in upper case
  bool Has(const std::string& name) const { return Find(name) != nullptr; }

 private:
  std::map<std::string, ProgramMain> programs_;
};

// Runs `first` and every program it transfers control to, until a program ends (returns
// or throws ProgramEnd). A transfer to a program that is not registered ends the run with
// the program's name in `missing`. StationEnd passes through to the caller.
struct RunResult {
  std::string lastProgram;
  std::string missing;  // set when a transfer named a program that is not here
};
RunResult RunPrograms(Station& station, const ProgramRegistry& registry, std::string first);

}  // namespace so::rt
