/*
 * Gives a running program its station: record requests, screen, keyboard, files and outside
 * commands, all working on state that lasts between calls. DOS paths go through paths_ to become
 * host paths before the record engine or a random file channel sees them. Drawing changes only
 * screen_; the driver shows it when Refresh, a key call, Pause or the return from an outside
 * command presents it. Colour, shadow and print position stay set until changed, so the order of
 * the screen calls matters.
 */
#include "platform/runtime/station.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/dos/command.h"
#include "platform/dos/disk.h"
#include "platform/dos/record_files.h"
#include "platform/runtime/host.h"
#include "platform/text/text.h"

namespace so::rt {
namespace {

using text::Upper;

// The text of a key buffer up to its character 0 (or all of it).
std::string UpToNul(const std::string& buffer) {
  // Key buffers can be longer than the path they carry, and what follows the character 0 is not
  // part of it.
  size_t nul = buffer.find('\0');
  return nul == std::string::npos ? buffer : buffer.substr(0, nul);
}

// The scan codes of the letter keys: Alt with one of them is an Alt combination.
bool IsAltLetterScan(uint8_t scan) {
  // The three ranges are the letter rows of the keyboard: 10, 9 and 7 keys, 26 in all.
  return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50);
}

}  // namespace

// The paths and the engine are built from settings_, not from the moved-from parameter, so
// settings_ must be declared ahead of them in the class.
Station::Station(StationSettings settings, std::unique_ptr<console::Driver> driver,
                 const ProgramRegistry* programs)
    : settings_(std::move(settings)),
      driver_(std::move(driver)),
      programs_(programs),
      paths_(dos::DriveMap(settings_.drives), &dos::RecmanCatalog()),
      engine_(recman::EngineOptions{.durableCommits = settings_.commitSync}) {
  if (settings_.drives.count(settings_.currentDrive) != 0) {
    paths_.SetCurrentDrive(settings_.currentDrive);
  }
  // Must follow SetCurrentDrive, because GetHomeDirectory puts the current drive in front of the
  // path.
  recordManagerDirectory_ = GetHomeDirectory();
  attribute_ = console::MakeAttribute(settings_.colourNormalFore, settings_.colourNormalBack);
  savedAttribute_ = attribute_;
  screen_.SetCursorShape(settings_.cursorStart, settings_.cursorStop);
}

Station::~Station() {
  // Spooled print jobs still open go to the spooler; files close with their channels.
  while (!printers_.empty()) {
    // Takes the first remaining entry on each pass, so closing or dropping the job has to remove
    // it from printers_ for the loop to end. Exceptions are caught because one that leaves a
    // destructor terminates the process.
    int channel = printers_.begin()->first;
    try {
      CloseChannel(channel);
    } catch (...) {
      DropPrintJob(channel);
    }
  }
}

void Station::SetDirectories(std::string stationDirectory, std::string userDirectory,
                             int stationNumber) {
  stationDirectory_ = std::move(stationDirectory);
  userDirectory_ = std::move(userDirectory);
  stationNumber_ = stationNumber;
}

// ----- The sign-on's directories.

std::string Station::GetHomeDirectory() const {
  return std::string(1, paths_.CurrentDrive()) + ":" + settings_.homeDirectory;
}

char Station::GetDriveForKey(std::string_view key) const {
  std::string k = Upper(key);
  int application = 0;
  if (k.size() >= 2) {
    // The key's first two letters name its application.
    size_t found = std::string_view(kApplicationList).find(k.substr(0, 2));
    // Entries in the list are three characters apart, so a match at any other offset straddles two
    // entries and does not count. A match at 6 gives application 2; an unknown prefix stays with
    // application 0.
    if (found != std::string::npos && found % 3 == 0) application = static_cast<int>(found / 3);
  }
  int withDot = k.size() >= 3 && k[2] == 'W' ? 1 : 0;
  // Each application has two bytes in the table, the second for keys with 'W' as third letter:
  // application 2 with a 'W' reads offset 5.
  int letter = startup_.Byte(startup::kDriveTable + 2 * application + withDot);
  if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  // A byte that is no letter, such as a blank or 0, means the current drive.
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter) : paths_.CurrentDrive();
}

void Station::GetCompany(std::string& code, std::string& name) const {
  code = settings_.companyCode;
  name = settings_.companyName;
}

// ----- Record manager.

std::filesystem::path Station::MapRecordPath(std::string_view dosPath) const {
  std::string path(dosPath);
  bool hasDrive = path.size() >= 2 && path[1] == ':';
  // Completes a path from the record manager's own directory, not from the current drive. With
  // "C:\KESTROVA", "\DATA\X" becomes "C:\DATA\X" and "X" becomes "C:\KESTROVA\X". A path that
  // cannot be mapped throws RunTimeError, which the callers turn into a status or an empty result.
  if (!hasDrive) {
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
      path = recordManagerDirectory_.substr(0, 2) + path;  // its drive, "C:"
    } else {
      path = recordManagerDirectory_ + "\\" + path;
    }
  }
  return paths_.ToHost(path);
}

int Station::KeyLength(int slot, int keyNumber) const {
  // Uses find, so asking about a slot that was never used gives 0 and does not create a position
  // block for it.
  auto position = positions_.find(slot);
  return position == positions_.end() ? 0 : engine_.KeyLength(position->second, keyNumber);
}

int Station::BtrieveRequest(int operation, std::string& keyBuffer, int keyNumber,
                            std::string& dataBuffer, int slot) {
  // Remembered until the next KeyPressed, which passes it on to the driver.
  worked_ = true;
  // Creates the slot's position block on first use; later requests with the same slot continue
  // from it.
  recman::PositionBlock& position = positions_[slot];
  switch (operation) {
    case recman::kOpen:
    case recman::kCreate: {
      std::string hostKey;
      try {
        // For open and create the key buffer holds a file path. The host path goes into a separate
        // string, so the caller's buffer keeps its DOS path.
        hostKey = MapRecordPath(UpToNul(keyBuffer)).string();
      } catch (const RunTimeError&) {
        return recman::kFileNotFound;
      }
      // The host path is ended by character 0, as the path in a key buffer is.
      hostKey.push_back('\0');
      if (watcher_) watcher_(slot, operation, hostKey, keyNumber, dataBuffer);
      return engine_.Request(operation, hostKey, keyNumber, dataBuffer, position);
    }
    case recman::kSetDirectory: {
      std::string dos = text::TrimRight(UpToNul(keyBuffer));
      try {
        std::filesystem::path host = MapRecordPath(dos);
        // The directory must exist before it is taken over; on either error return the old one
        // stays in force.
        if (!std::filesystem::is_directory(host)) return recman::kDirectoryError;
      } catch (const RunTimeError&) {
        return recman::kDirectoryError;
      }
      if (dos.size() < 2 || dos[1] != ':') {
        // A path from the root takes the directory's drive ("C:"); any other goes below it.
        dos = (!dos.empty() && dos[0] == '\\') ? recordManagerDirectory_.substr(0, 2) + dos
                                               : recordManagerDirectory_ + "\\" + dos;
      }
      while (dos.size() > 3 && dos.back() == '\\') dos.pop_back();
      // Stored with its drive and in upper case, as MapRecordPath and the get request rely on the
      // first two characters being the drive.
      recordManagerDirectory_ = Upper(dos);
      return recman::kSuccess;
    }
    case recman::kGetDirectory: {
      // The directory without its drive, ended by character 0; the rest of the buffer stays.
      std::string dir = recordManagerDirectory_.substr(2) + '\0';
      // For "C:\KESTROVA" the answer takes 10 characters with its end mark. A shorter buffer grows
      // to that size; a 20-character one keeps its last 10.
      if (keyBuffer.size() < dir.size()) keyBuffer.resize(dir.size(), ' ');
      keyBuffer.replace(0, dir.size(), dir);
      return recman::kSuccess;
    }
    default:
      // The watcher is called before the engine, so it sees the buffers as the program passed
      // them.
      if (watcher_) watcher_(slot, operation, keyBuffer, keyNumber, dataBuffer);
      return engine_.Request(operation, keyBuffer, keyNumber, dataBuffer, position);
  }
}

std::string Station::RecordManagerDirectory() const {
  return recordManagerDirectory_;
}

sortmerge::Result Station::SortMerge(std::string_view input, std::string_view output,
                                     std::string_view command) {
  sortmerge::Options options;
  // Gives the sort the same path rules as record requests. A name that cannot be mapped comes back
  // as nullopt, so the RunTimeError does not travel through the sort.
  options.mapName = [this](std::string_view name) -> std::optional<std::filesystem::path> {
    try {
      return MapRecordPath(name);
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
  };
  return sortmerge::SortMerge(input, output, command, options);
}

// ----- Screen.

void Station::SetColourPair(int fore, int back) {
  attribute_ = console::MakeAttribute(fore, back);
}

void Station::PrintAtRowCol(int row, int column, std::string_view text) {
  SetPrintPosition(row, column);
  PrintAtPosition(text);
}

void Station::SetPrintPosition(int row, int column) {
  printRow_ = row;
  printColumn_ = column;
}

void Station::PrintAtPosition(std::string_view text) {
  // Print returns the column to go on from, so calls in a row continue one line of text.
  printColumn_ = screen_.Print(printRow_, printColumn_, text, attribute_);
}

// Recolours at the print position without moving it. While a shadow is on, the fixed pair 8 on 0
// replaces the current attribute; printed text keeps using attribute_.
void Station::PaintAttribute(int width) {
  screen_.Paint(printRow_, printColumn_, width,
                shadow_ ? console::MakeAttribute(8, 0) : attribute_);
}

void Station::ColourSelectA() {
  SetColourPair(settings_.colourNormalFore, settings_.colourNormalBack);
}
void Station::ColourSelectB() {
  SetColourPair(settings_.colourNormalBack, settings_.colourNormalFore);
}
void Station::ColourSelectC() {
  SetColourPair(settings_.colourAccent1, settings_.colourNormalBack);
}
void Station::ColourSelectD() {
  SetColourPair(15, 4);
}
void Station::ColourSelectE() {
  // The mask brings the further colour into 0 to 7 for use as a background: 11 becomes 3.
  SetColourPair(settings_.colourNormalBack, settings_.colourFurther & 7);
}
void Station::ColourSelectF() {
  SetColourPair(settings_.colourLookup, settings_.colourNormalBack);
}

void Station::ShadowBegin() {
  savedAttribute_ = attribute_;
  shadow_ = true;
}
// Unlike ShadowBegin, it saves nothing, so the next ShadowEnd restores the attribute saved by an
// earlier ShadowBegin.
void Station::ShadowColour() {
  shadow_ = true;
}
void Station::ShadowEnd() {
  shadow_ = false;
  attribute_ = savedAttribute_;
}

void Station::ClearScreen() {
  screen_.Clear(attribute_);
  // Clearing wipes a message window as well, so the flag must not go on saying that it is shown.
  messageWindowShown_ = false;
}

void Station::DrawScreenBox(int top, int left, int width, int height) {
  screen_.DrawBox(top, left, width, height, console::BoxLine::kDouble, attribute_);
}

// Moves the visible cursor and the print position together, whereas SetPrintPosition moves only
// the latter.
void Station::Locate(int row, int column) {
  screen_.SetCursor(row, column);
  SetPrintPosition(row, column);
}

void Station::CursorOn(bool visible) {
  screen_.ShowCursor(visible);
}

void Station::CursorShape(int start, int stop) {
  screen_.SetCursorShape(start, stop);
}

// Restores colours, shadow and cursor shape but leaves the screen's contents alone.
void Station::ScreenReset() {
  ColourSelectA();
  shadow_ = false;
  screen_.SetCursorShape(settings_.cursorStart, settings_.cursorStop);
}

void Station::Refresh() {
  driver_->Present(screen_);
}

// ----- Keyboard.

KeyRead Station::GetKey(int helpNumber) {
  (void)helpNumber;
  // Returns only for a key meant for the program. An empty read or a key that opened a text file
  // starts another round, which presents the screen again first.
  for (;;) {
    driver_->Present(screen_);
    std::optional<console::KeyEvent> event = driver_->ReadKey(-1);
    if (!event) continue;
    if (*event == console::Character(console::kKeyTab) || *event == console::kEventShiftTab) {
      // Slot 1 is the help file on Tab and slot 2 the notes file on Shift+Tab. Without a help
      // file, Tab is passed on as an ordinary key.
      int slot = *event == console::kEventShiftTab ? 2 : 1;
      auto file = hotKeyFiles_.find(slot);
      if (file != hotKeyFiles_.end()) {
        ShowTextFile(file->second, slot == 1 ? "HELP" : "NOTES");
        continue;
      }
      if (event->ch == 0) continue;  // Shift+Tab without a notes file: nothing
    }
    KeyRead key;
    key.code = console::KeyCode(*event);
    // Ordinary letters can carry a scan code too, so only an event without a character counts as
    // Alt.
    key.alt = event->ch == 0 && IsAltLetterScan(event->scan);
    return key;
  }
}

std::string Station::WaitKey() {
  for (;;) {
    driver_->Present(screen_);
    std::optional<console::KeyEvent> event = driver_->ReadKey(-1);
    if (!event) continue;
    // A key without a character is returned as two: character 0, then its scan code. The braces
    // keep the leading 0, which would end a plain string literal.
    if (event->ch == 0) return std::string{'\0', static_cast<char>(event->scan)};
    return std::string(1, static_cast<char>(event->ch));
  }
}

bool Station::KeyPressed() {
  driver_->Present(screen_);
  // Tells the driver that record requests were made since the last poll, then clears the mark so
  // that each burst of work is reported once.
  if (worked_) driver_->ProgramWorked();
  worked_ = false;
  return driver_->KeyPressed();
}

void Station::Bell() {
  driver_->Bell();
}

void Station::Pause(int counts) {
  driver_->Present(screen_);
  if (counts > 0 && pauseScale_ > 0) {
    // Widened to 64 bits before multiplying, so a long pause cannot overflow int. With a scale of
    // 1, 2000 counts are 2 milliseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(int64_t{counts} * pauseScale_));
  }
}

void Station::SetHotKeyFile(int slot, std::string dosPath) {
  hotKeyFiles_[slot] = std::move(dosPath);
}

// ----- Files and directories.

bool Station::FilePresent(std::string_view dosPath) const {
  return dos::FilePresent(paths_, dosPath);
}

std::vector<std::string> Station::FindFiles(std::string_view dosPattern) const {
  return dos::FindFiles(paths_, dosPattern);
}

void Station::MakeDirectory(std::string_view dosPath) {
  dos::MakeDirectory(paths_, dosPath);
}

void Station::RemoveDirectory(std::string_view dosPath) {
  dos::RemoveDirectory(paths_, dosPath);
}

void Station::DeleteFiles(std::string_view dosPattern) {
  dos::DeleteFiles(paths_, dosPattern);
}

void Station::OpenRandom(int channel, std::string_view dosPath, int recordLength) {
  channels_.OpenRandom(channel, paths_.ToHost(dosPath), recordLength);
}

void Station::CloseAllChannels(int keep) {
  // The printers' channels first: a spooled job whose channel is closed already still waits.
  std::vector<int> channels;
  // The channel numbers are copied first, so closing can change the maps without disturbing a loop
  // over them.
  for (auto& [channel, printer] : printers_) channels.push_back(channel);
  for (int channel : channels_.OpenChannels()) {
    // A printer's channel may be open as well; it is already listed and must not be closed twice.
    if (printers_.count(channel) == 0) channels.push_back(channel);
  }
  std::exception_ptr first;
  for (int channel : channels) {
    if (channel == keep) continue;
    try {
      CloseChannel(channel);
    } catch (const RunTimeError&) {
      // One failed close does not keep the other channels open: the first error is held and thrown
      // again after the loop, and later ones are dropped.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

// ----- Outside programs and commands.

void Station::RegisterOutsideProgram(const std::string& name, OutsideProgram program) {
  outside_[Upper(name)] = std::move(program);
}

int Station::RunAndReturn(const std::string& commandLine) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < commandLine.size()) {
    while (i < commandLine.size() && commandLine[i] == ' ') ++i;
    size_t start = i;
    while (i < commandLine.size() && commandLine[i] != ' ') ++i;
    if (i > start) words.push_back(commandLine.substr(start, i - start));
  }
  if (!words.empty()) {
    // Registered programs come first and run inside this process, without suspending the driver.
    // The name is matched in upper case, as it was registered, and gets the remaining words as
    // arguments.
    auto program = outside_.find(Upper(words[0]));
    if (program != outside_.end()) {
      std::vector<std::string> arguments(words.begin() + 1, words.end());
      return program->second(*this, arguments);
    }
  }
  std::filesystem::path workDir;
  try {
    // If the station's directory cannot be mapped, workDir stays empty and the command is still
    // run.
    workDir = paths_.ToHost(GetHomeDirectory() + "\\" + stationDirectory_);
  } catch (const RunTimeError&) {
  }
  // The driver lets go of the terminal while the command uses it. Resume has to come before
  // Present, which puts the station's screen back over whatever the command left.
  driver_->Suspend();
  int status = dos::RunCommand(commandLine, workDir);
  driver_->Resume();
  driver_->Present(screen_);
  return status;
}

}  // namespace so::rt
