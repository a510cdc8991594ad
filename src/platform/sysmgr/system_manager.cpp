/*
 * Takes a user from sign-on to the end of the station's session. RunSystemManager settles the user
 * first, then takes a station number, derives the work directory from it, fills the start-up block
 * and enters RunSession. That loop runs one program after another and steers by the transfer block
 * in the communication area, which an ended program may have written. The number is held by a file
 * lock that lasts as long as the StationLease object.
 */
#include "platform/sysmgr/system_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "platform/console/headless_driver.h"
#include "platform/console/keys.h"
#include "platform/dos/clock.h"
#include "platform/text/text.h"

namespace so::sysmgr {
namespace {

using text::Upper;

// A cell of the transfer block: its text up to the carriage return that ends it.
std::string TransferCell(const rt::Station& station, int position, int length) {
  std::string text = const_cast<rt::Station&>(station).CommAreaRead(position, length);
  // What follows the carriage return may be left from a longer text: "SOMENU \rOLD" is cut to
  // "SOMENU " and trimmed to "SOMENU". Without a carriage return the whole cell counts.
  size_t end = text.find('\r');
  if (end != std::string::npos) text.resize(end);
  return text::TrimRight(text, text::kBlankOrNul);
}

// Only blanks separate words. For "  sopost 12" start is 2 and end is 8, which gives "SOPOST"; an
// empty or blank command gives an empty name.
std::string FirstWord(const std::string& command) {
  size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  size_t end = command.find(' ', start);
  return Upper(command.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// What the system manager does with the program a transfer block names.
enum class Next { kReturn, kLeave };

Next RunNamed(rt::Station& station, const rt::ProgramRegistry& programs,
              const std::string& command) {
  std::string name = FirstWord(command);
  if (name.empty()) return Next::kReturn;
  if (name == "UTMENU") {
    // Status 0 lets the session go on; any other status ends it.
    return station.RunAndReturn(command) == 0 ? Next::kReturn : Next::kLeave;
  }
  if (programs.Has(name)) {
    // Only the name is passed on, so words after it in the command do not reach an own program.
    rt::RunPrograms(station, programs, name);
    return Next::kReturn;
  }
  // Outside programs run only as this station's stand-ins; a name it does not know is not
  // handed to the operating system.
  station.RunAndReturn("UTNOTHERE " + command);
  return Next::kReturn;
}

}  // namespace

// ----- Station number.

StationLease::StationLease(const std::filesystem::path& signOnHostDir) {
  std::filesystem::create_directories(signOnHostDir);
  std::filesystem::path file = signOnHostDir / ".stations.lck";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0)
    throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
  for (int n = 1; n <= 999; ++n) {
    // Zeroed because an F_OFD_SETLK request must carry an l_pid of 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A lock may lie beyond the end of the file, so the file can stay empty. Number n is byte n,
    // and byte 0 is not used.
    lock.l_start = n;
    lock.l_len = 1;
    // The lock belongs to this open file description, so a second lease in the same process is
    // refused the byte too. With 1 and 3 held, the next station gets 2.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) {
      number_ = n;
      return;
    }
  }
  ::close(fd_);
  // A constructor that throws gets no destructor call, so the descriptor has to be closed here.
  fd_ = -1;
  throw std::runtime_error("all 999 station numbers are in use");
}

StationLease::~StationLease() {
  // Closing the descriptor drops the lock and frees the number.
  if (fd_ >= 0) ::close(fd_);
}

std::string StationDirectoryName(int stationNumber) {
  std::string digits = std::to_string(stationNumber);
  // Pads to three digits: 7 gives "STN007", 42 gives "STN042". The min keeps the count of zeros
  // from wrapping below nothing for longer numbers.
  return "STN" + std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

// ----- Start-up block.

void FillStartupBlock(rt::Station& station, const std::string& date) {
  namespace su = rt::startup;
  const rt::StationSettings& s = station.Settings();
  rt::StartupBlock& block = station.Startup();
  block = rt::StartupBlock();
  std::string mmddyy = date;
  // Brings the date to exactly six characters, so the indexes below stay in range.
  mmddyy.resize(6, '0');
  block.SetByte(su::kDateFirst, mmddyy[0]);
  block.SetByte(su::kDateFirst + 1, mmddyy[1]);
  block.SetByte(su::kDateMiddle, mmddyy[2]);
  block.SetByte(su::kDateMiddle + 1, mmddyy[3]);
  block.SetByte(su::kDateLast, mmddyy[4]);
  block.SetByte(su::kDateLast + 1, mmddyy[5]);
  block.SetByte(su::kColourNormalFore, s.colourNormalFore);
  block.SetByte(su::kColourNormalBack, s.colourNormalBack);
  block.SetByte(su::kColourFurther, s.colourFurther);
  block.SetByte(su::kColourAccent1, s.colourAccent1);
  block.SetByte(su::kColourAccent2, s.colourAccent2);
  block.SetByte(su::kColourAccent3, s.colourAccent3);
  block.SetByte(su::kColourLookup, s.colourLookup);
  block.SetByte(su::kCursorStop, s.cursorStop);
  block.SetByte(su::kCursorStart, s.cursorStart);
  block.SetByte(su::kHeadingAddressFlag, s.headingAddress ? 1 : 0);
  const int applications = static_cast<int>(std::strlen(rt::kApplicationList)) / 3;
  // Two letters per application. Positions beyond the settings' table get the current drive: with
  // 4 applications and a table of 5 letters, positions 5 to 7 do.
  for (int i = 0; i < 2 * applications; ++i) {
    char letter = i < static_cast<int>(s.driveTable.size()) ? s.driveTable[i] : s.currentDrive;
    block.SetByte(su::kDriveTable + i, letter);
  }
  block.SetByte(su::kApplicationIndex, 2);  // "SO" in the application list
  block.SetByte(su::kCurrentMenu, 1);
  block.SetByte(su::kCurrentItem, 1);
  block.SetByte(su::kSignOnMode, 0);
  block.SetByte(su::kSecurityOn, s.security ? 1 : 0);
  block.SetByte(su::kLockRetryMax, s.lockRetries);
  block.SetWord(su::kLockWaitCount, s.lockWait);
  block.SetByte(su::kPageLengthScreen, s.pageLengthScreen);
  block.SetByte(su::kPageLengthDisk, s.pageLengthDisk);
}

// ----- The session.

void RunSession(rt::Station& station, const rt::ProgramRegistry& programs, std::string first) {
  std::string next = first.empty() ? "SOMENU" : Upper(first);
  for (;;) {
    // Until the menu writes its own, an ended program leaves the way out in the block.
    station.CommAreaWrite(rt::comm::kTransferMode, 1, "1");
    try {
      rt::RunResult result = rt::RunPrograms(station, programs, next);
      if (!result.missing.empty()) {
        station.RunAndReturn("UTNOTHERE " + result.missing);
        if (!programs.Has("SOMENU")) return;
        next = "SOMENU";
        continue;
      }
    } catch (const rt::StationEnd&) {
      // This handler and the next stand before the general one, so that neither a station's end
      // nor a key script that has run out is reported as a failed program and answered with a new
      // menu.
      return;
    } catch (const console::ScriptExhausted&) {
      throw;
    } catch (const std::exception& error) {
      // A program failed in a way it did not foresee: say so and start the menu afresh.
      station.RunAndReturn("UTFAILED " + std::string(error.what()));
      station.Startup().SetByte(rt::startup::kSignOnMode, 0);
      next = "SOMENU";
      continue;
    }
    // The program ended: the transfer block says what comes next.
    if (station.CommAreaReadByte(rt::comm::kTransferMode) == '1') return;
    // This flag is the byte value 1, while the mode above is the character '1'.
    bool comeBack = station.CommAreaReadByte(rt::comm::kTransferMode + 2) == 1;
    // Both names are copied before RunNamed, so what that program writes to the block cannot
    // change where this pass goes next.
    std::string run = TransferCell(station, rt::comm::kRunProgram, rt::comm::kRunProgramLength);
    std::string back =
        TransferCell(station, rt::comm::kReturnProgram, rt::comm::kReturnProgramLength);
    if (RunNamed(station, programs, run) == Next::kLeave) return;
    if (!comeBack || back.empty()) {
      // "UTMENU" with no program to return to: the system manager's menu brings the
      // user back to the application's menu or signs off.
      if (FirstWord(run) != "UTMENU") return;
      back = "SOMENU";
    }
    next = FirstWord(back);
  }
}

namespace {

// Asks which user signs on when the settings name none and know several.
std::string AskUser(rt::Station& station) {
  const rt::StationSettings& s = station.Settings();
  station.ColourSelectA();
  station.ClearScreen();
  station.DrawScreenBox(6, 20, 40, 7 + static_cast<int>(s.users.size()));
  station.PrintAtRowCol(7, 33, "SYSTEM SIGN-ON");
  // The company's name, as much of it as the box holds.
  station.PrintAtRowCol(8, 22, "Company: " + s.companyCode + " " + s.companyName.substr(0, 24));
  int row = 10;
  for (const rt::UserSettings& user : s.users) station.PrintAtRowCol(row++, 26, user.name);
  station.MessageLine(1, "Type a user name, <Enter>=Sign on, <Esc>=Leave");
  for (;;) {
    // The row has moved past the names: three users fill rows 10 to 12, and the window asks at row
    // 14. Only Esc or a known name leaves the loop.
    rt::MessageWindowRequest request;
    request.row = row + 1;
    request.column = 24;
    request.text = "User: ";
    request.inputLength = 8;
    request.uppercase = true;
    rt::MessageWindowAnswer answer = station.MessageWindow(request);
    if (answer.key == console::kKeyEsc) return {};
    if (s.FindUser(answer.answer) != nullptr) return Upper(answer.answer);
    station.AlertSignal();
  }
}

}  // namespace

int RunSystemManager(rt::StationSettings settings, std::unique_ptr<console::Driver> driver,
                     const rt::ProgramRegistry& programs, const SignOnOptions& options,
                     std::function<void()> atEnd) {
  rt::Station station(std::move(settings), std::move(driver), &programs);
  // Locals are destroyed in reverse order: the lease frees its number, then this guard runs atEnd,
  // then the station goes. The early returns below run it too.
  struct AtEnd {
    std::function<void()> run;
    ~AtEnd() {
      if (run) run();
    }
  } guard{std::move(atEnd)};
  // The settings parameter has been moved from, so they are read back from the station.
  const rt::StationSettings& s = station.Settings();
  RegisterStandIns(station);

  // The option wins over the settings' user, then a sole user is taken, and only then is anyone
  // asked.
  std::string user = !options.user.empty() ? Upper(options.user) : s.user;
  if (user.empty() && s.users.size() == 1) user = s.users.front().name;
  if (user.empty()) user = AskUser(station);
  if (user.empty()) return 0;
  const rt::UserSettings* signedOn = s.FindUser(user);
  if (signedOn == nullptr) {
    std::cerr << "so: no user " << user << " in the settings\n";
    return 2;
  }

  std::filesystem::path signOnDir = station.HostPath(station.GetHomeDirectory());
  // Taken only once the user is known, so leaving the sign-on uses up no number.
  StationLease lease(signOnDir);
  station.SetDirectories(StationDirectoryName(lease.Number()), signedOn->directory, lease.Number());

  std::string today = dos::DateText();  // MM-DD-YYYY, handed on as MMDDYY
  // "03-09-2024" gives "03", "09" and "24", joined to "030924".
  FillStartupBlock(station, today.substr(0, 2) + today.substr(3, 2) + today.substr(8, 2));
  RunSession(station, programs, options.firstProgram);
  // An exception from the session skips this clearing.
  station.ColourSelectA();
  station.ClearScreen();
  station.Refresh();
  return 0;
}

}  // namespace so::sysmgr
