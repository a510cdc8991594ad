// The system manager stand-in: signs the user on from the station settings, fills the
// start-up block and the communication area, gives the station its own work directory and
// number, starts the application's menu, and when the menu ends runs what its program
// transfer block names - an own program, an outside program's stand-in, or the way out.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/console/driver.h"
#include "platform/runtime/host.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"

namespace so::sysmgr {

// Holds the station's number for as long as the station runs: a no-wait lock on one byte
// of a lock file in the sign-on directory, so two stations started at once get different
// numbers (and work directories) and a station that dies frees its number.
class StationLease {
 public:
  // Takes the lowest free number 1-999; throws std::runtime_error when none is free.
  explicit StationLease(const std::filesystem::path& signOnHostDir);
  ~StationLease();
  StationLease(const StationLease&) = delete;
  StationLease& operator=(const StationLease&) = delete;
  int Number() const { return number_; }

 private:
  int fd_ = -1;
  int number_ = 0;
};

// The station's work directory name for a station number: "STN" and three digits.
std::string StationDirectoryName(int stationNumber);

// Fills the start-up block and communication area of a station from its settings, for
// the user signed on (today's date, colours, cursor, drive table, security, lock settings,
// page lengths; the application index of this application; sign-on mode 0).
void FillStartupBlock(rt::Station& station, const std::string& date /* MMDDYY */);

// Registers the stand-ins of the outside programs the application names: the viewer
// "UTVIEW", the system manager's menu "UTMENU", the date program "UTDATE", and "not
// installed here" for the utilities and other applications.
void RegisterStandIns(rt::Station& station);

struct SignOnOptions {
  std::string user;          // empty: the settings' user, else ask when there are several
  std::string firstProgram;  // empty: the menu
};

// Signs on and runs the station until the user leaves. Returns the process exit status.
// `atEnd` runs when the session ends (also by an exception), while the station still exists.
int RunSystemManager(rt::StationSettings settings, std::unique_ptr<console::Driver> driver,
                     const rt::ProgramRegistry& programs, const SignOnOptions& options,
                     std::function<void()> atEnd = {});

// The part after sign-on, for tests that build their own station: runs `first`, then what
// the transfer block names, until the user leaves.
void RunSession(rt::Station& station, const rt::ProgramRegistry& programs, std::string first);

}  // namespace so::sysmgr

namespace so::sysmgr {

// The command line of a station executable:
//   so [--settings FILE] [--user NAME] [--keys SCRIPT-FILE|- [--screen FILE]] [PROGRAM]
// The settings file is FILE, else $SO_SETTINGS, else "so.settings" in the current
// directory. --keys runs headless from a key script and writes the last screen to --screen
// (for whole-process tests); "--keys -" takes the keys from standard input a line at a time
// and writes the screen and its cursor to standard output whenever the station waits for
// keys (for a program that drives stations as users do). PROGRAM starts the station there instead
// of at the menu.
int StationMain(int argc, char** argv, const rt::ProgramRegistry& programs);

}  // namespace so::sysmgr
