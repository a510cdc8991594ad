// A station: one user at one terminal, and everything the run-time services keep for it
// across the programs that run on it one after another - the screen and keyboard, the DOS
// drives, the record manager with a position block per file slot, the file channels, the
// system manager's start-up block and communication area, the printers, and the common
// blocks of the programs. The services the programs call are the member functions.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/console/driver.h"
#include "platform/console/screen.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/recman/recman.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/system_areas.h"
#include "platform/sortmerge/sortmerge.h"

namespace so::rt {

class ProgramRegistry;

// Run-time errors (file not found, disk full, device unavailable, path not found ...): the
// DOS layer raises them, the services pass them on, the program frame's error trap shows
// them and runs the failing statement again or leaves.
using RunTimeError = dos::RunTimeError;

// One key as the programs read it: the one-character code, and whether it came from an Alt
// combination.
struct KeyRead {
  int code = 0;
  bool alt = false;
};

// The message window: a framed box in the middle of the screen (row 0), or a text at a given
// row and column; optionally followed by an input field.
struct MessageWindowRequest {
  int row = 0;  // 0: the framed window, text on row 13 ending at column 49
  int column = 0;
  std::string text;
  int inputLength = 0;        // 0: show only
  std::string defaultAnswer;  // shown in the input field at the start
  bool uppercase = false;     // typed letters become capitals
  std::string title;          // the framed window's title
};
struct MessageWindowAnswer {
  std::string answer;  // the input field without trailing blanks
  int key = 0;         // the key that ended the input (Enter or Esc), 0 without input
};

// An outside program the station can run in place of a command: the viewer, the system
// manager's menu, a "not installed here" stand-in. Gets the arguments after the name and
// returns the command's exit status.
using OutsideProgram = std::function<int(class Station&, const std::vector<std::string>&)>;

class Station {
 public:
  // `workDirectory` is the host directory the DOS layer maps for the station's temporary
  // files (it is created by the system manager). `programs` may be null in tests.
  Station(StationSettings settings, std::unique_ptr<console::Driver> driver,
          const ProgramRegistry* programs = nullptr);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // ----- State kept across transfers of control.
  const StationSettings& Settings() const { return settings_; }
  console::Screen& Screen() { return screen_; }
  console::Driver& Driver() { return *driver_; }
  dos::DosPaths& Paths() { return paths_; }
  StartupBlock& Startup() { return startup_; }
  CommArea& Comm() { return comm_; }
  const ProgramRegistry* Programs() const { return programs_; }

  // The station's work directory name (its subdirectory of the sign-on directory) and the
  // user's; set by the sign-on.
  void SetDirectories(std::string stationDirectory, std::string userDirectory, int stationNumber);
  int StationNumber() const { return stationNumber_; }

  // The common blocks of the programs, one object of each type per station, made on first
  // use and kept until the station ends.
  template <class T>
  T& Block() {
    auto it = blocks_.find(std::type_index(typeid(T)));
    if (it == blocks_.end()) {
      it = blocks_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
    }
    return *static_cast<T*>(it->second.get());
  }

  // ----- Record manager.
  // One request on the slot's position block. For Open, Create and Set Directory the key
  // buffer holds a DOS path ended by character 0; Get Directory gives the record manager's
  // directory without its drive, ended by character 0. A DOS path that cannot be mapped
  // gives status 12 (Open) or 35 (Set Directory).
  int BtrieveRequest(int operation, std::string& keyBuffer, int keyNumber, std::string& dataBuffer,
                     int slot);
  // The length of key `keyNumber` of the file open on the slot, 0 when none.
  int KeyLength(int slot, int keyNumber) const;
  // The record manager's current directory in DOS form ("C:\KESTROVA").
  std::string RecordManagerDirectory() const;
  // Tests and benchmarks watch the requests that go to the engine: the watcher is called with
  // each one before it runs - slot, operation, key buffer (the host path for Open and
  // Create), key number and data buffer. An empty function stops the watching.
  using RequestWatcher = std::function<void(int slot, int operation, const std::string& key,
                                            int keyNumber, const std::string& data)>;
  void WatchRequests(RequestWatcher watcher) { watcher_ = std::move(watcher); }

  // ----- The sort/merge utility (platform/sortmerge/sortmerge.h): the input and output are
  // DOS paths, a trailing blank dropped, and a name without a directory is in the record
  // manager's current directory. A name outside the mapped drives finds no input and
  // writes no output.
  sortmerge::Result SortMerge(std::string_view input, std::string_view output,
                              std::string_view command);

  // ----- Start-up block and communication area.
  std::string CommAreaRead(int position, int length) const { return comm_.Read(position, length); }
  void CommAreaWrite(int position, int length, std::string_view text) {
    comm_.Write(position, length, text);
  }
  int CommAreaReadByte(int position) const { return comm_.ReadByte(position); }
  void CommAreaWriteByte(int position, int value) { comm_.WriteByte(position, value); }

  // ----- Screen.
  void SetColourPair(int fore, int back);
  uint8_t CurrentAttribute() const { return attribute_; }
  void PrintAtRowCol(int row, int column, std::string_view text);
  void SetPrintPosition(int row, int column);
  // Prints at the print position in the current pair and moves the position past the text.
  void PrintAtPosition(std::string_view text);
  // Sets the attribute of `width` cells from the print position.
  void PaintAttribute(int width);
  int PrintRow() const { return printRow_; }
  int PrintColumn() const { return printColumn_; }
  // The colour pairs of the windows: A normal, B reverse, C accent on normal, D the error
  // window, E the pick list, F the look-up window.
  void ColourSelectA();
  void ColourSelectB();
  void ColourSelectC();
  void ColourSelectD();
  void ColourSelectE();
  void ColourSelectF();
  // Between ShadowBegin and ShadowEnd, PaintAttribute paints the shadow colour.
  void ShadowBegin();
  void ShadowColour();
  void ShadowEnd();
  void SaveScreen(console::SaveBuffer& buffer) const { screen_.Save(buffer); }
  void RestoreScreen(const console::SaveBuffer& buffer) { screen_.Restore(buffer); }
  void ClearScreen();
  // A framed double-line box in the current pair, inside blanked.
  void DrawScreenBox(int top, int left, int width, int height);
  // The cursor: position (LOCATE), visibility, and shape (start, stop lines).
  void Locate(int row, int column);
  void CursorOn(bool visible);
  void CursorShape(int start, int stop);
  // The screen back to its plain state: normal colours, cursor shape of the sign-on.
  void ScreenReset();
  // Shows the screen now (key reads and pauses do it by themselves).
  void Refresh();

  // ----- Keyboard.
  // One key as a one-character code. Tab shows the help file and Shift+Tab the notes file
  // registered with SetHotKeyFile, then waits for the next key.
  KeyRead GetKey(int helpNumber = 0);
  // One key in the raw form: an extended key is character 0 followed by its scan code.
  std::string WaitKey();
  // Whether a key is waiting (it stays waiting). Between two polls the program has usually
  // worked (records read, a file written): the driver is told, so that a test's script
  // that has ended does not take a working program for one stuck polling.
  bool KeyPressed();
  // The refusal signal, and the signal before a lock or conflict message.
  void RejectKey() { Bell(); }
  void AlertSignal() { Bell(); }
  void Bell();
  // Drops the keys typed ahead: before an error window that follows a long wait.
  void DropTypeAhead() { driver_->DropTypeAhead(); }
  void PrepareKeyInput() {}
  // A counted busy wait of the old programs, as a short sleep (the screen is shown first).
  void Pause(int counts);
  // Registers the plain text file the Tab (slot 1) or Shift+Tab (slot 2) key shows.
  void SetHotKeyFile(int slot, std::string dosPath);

  // ----- Message window and message line.
  MessageWindowAnswer MessageWindow(const MessageWindowRequest& request);
  // Removes the framed message window (restores what it covered).
  void ClearMessageWindow();
  // The bottom line: mode 1 a message in the reverse pair, mode 3 a legend in accent colour.
  void MessageLine(int mode, std::string_view text);
  void SetPopupContext(int number) { popupContext_ = number; }

  // ----- Files and directories (DOS paths).
  bool FilePresent(std::string_view dosPath) const;
  // Names (without directory) matching a pattern with "*" and "?", record-manager files
  // included, sorted.
  std::vector<std::string> FindFiles(std::string_view dosPattern) const;
  std::filesystem::path HostPath(std::string_view dosPath) const { return paths_.ToHost(dosPath); }
  void MakeDirectory(std::string_view dosPath);
  void RemoveDirectory(std::string_view dosPath);
  void DeleteFiles(std::string_view dosPattern);  // 53 when nothing matched
  void ChangeDirectory(std::string_view dosPath) { paths_.ChDir(dosPath); }
  // Channels: numbered open files. A device name ("LPT1:", "PRN") opens the printer port
  // mapped by the settings (68 when none is).
  void OpenRandom(int channel, std::string_view dosPath, int recordLength);
  void OpenText(int channel, std::string_view dosPath, dos::TextMode mode);
  dos::RandomFile& Random(int channel) {
    worked_ = true;
    return channels_.Random(channel);
  }
  dos::TextFile& Text(int channel) {
    worked_ = true;
    return channels_.Text(channel);
  }
  bool ChannelOpen(int channel) const { return channels_.IsOpen(channel); }
  // Closing a printer's channel hands a spooled job to the spooler; a spooler that does not
  // take it (within the time limit of the settings) is a run-time error (57) that carries
  // what the spooler said, and the job stays, so closing the channel again hands it on again.
  void CloseChannel(int channel);
  // Every channel but `keep` (0: all of them). The first failure is raised after all.
  void CloseAllChannels(int keep = 0);
  // Drops a spooled job that the spooler would not take (its file goes with it).
  void DropPrintJob(int channel);
  // Whether the channel writes a print job for a spooler.
  bool PrintJobSpooled(int channel) const;
  // The title the channel's spooled print jobs go to the spooler with (the report's or the
  // run's name); without one the spooler names a job after its file.
  void SetPrintJobTitle(int channel, std::string title);
  // What the channel's spooled print job holds so far goes to the spooler now, as a job of
  // its own (an alignment form, to line the paper up by before the rest prints); the channel
  // goes on with a new, empty job. Raises as CloseChannel does, the job kept whole for the
  // next try; on a channel that is no spooled job it only writes out what is buffered.
  void HandOverPrintJob(int channel);

  // ----- The report channel: the channel the output selection opened a report's output
  // on (15 unless the program asked for another). Like every channel it stays open across a
  // transfer of control while no one closes it; a program's exit closes it unless the
  // program hands it on open to the next one.
  int ReportChannel() const { return reportChannel_; }
  void SetReportChannel(int channel) { reportChannel_ = channel; }

  // ----- The sign-on's directories.
  std::string GetHomeDirectory() const;  // "C:\KESTROVA"
  char GetCurrentDrive() const { return paths_.CurrentDrive(); }
  // The drive of a key: two letters of an application ("AR") for its files without a dot,
  // the letters and "W" for its files with a dot; "LOW" is the resource drive.
  char GetDriveForKey(std::string_view key) const;
  void GetCompany(std::string& code, std::string& name) const;
  std::string GetDirectoryA() const { return stationDirectory_; }  // the station's
  std::string GetDirectoryB() const { return userDirectory_; }     // the user's

  // ----- Printers.
  // 0 when the port's printer is ready: a port that prints into a file always is; a spooled
  // port when the spool query of the settings says that its queue accepts jobs (a queue that
  // holds its jobs for now is ready), or without a query when the spool command can be found.
  // Otherwise non-zero, with what the spooler said in `why` when it is given. The query runs
  // under the spooler's time limit; keys typed while it ran are dropped when it fails.
  int PrinterReady(std::string_view port, std::string* why = nullptr);
  int ReleasePrinter(std::string_view port);

  // ----- Outside programs and commands.
  void RegisterOutsideProgram(const std::string& name, OutsideProgram program);
  // Runs a command line and waits for it: an outside program of this station by its first
  // word, else the operating system's command (an empty line: the command interpreter). The
  // screen is given back to the terminal meanwhile and restored afterwards.
  int RunAndReturn(const std::string& commandLine);

  // ----- Reports that wait for the user.
  // The run-time error window; returns the key (Enter: run again, Esc: leave). Not
  // retryable: the statement cannot run again, and only the way out is offered. The detail
  // shows whole, a line of the window for each of its lines ("\n" between them).
  int RunTimeErrorReport(int error, const std::string& detail, const std::string& title,
                         bool retryable = true);
  // A framed notice in the error colours: a heading, lines of text and a key line; waits
  // for one of the accepted keys and returns it. The screen is restored afterwards.
  int Notice(const std::string& heading, const std::vector<std::string>& lines,
             const std::string& keys, const std::vector<int>& accepted);
  void BtrieveErrorReport(int slot, int operation, int keyNumber, std::string_view key,
                          std::string_view fileName, std::string_view title,
                          std::string_view statusText, int status);

  // Tests: one pause count in microseconds (0 makes busy waits free).
  void SetPauseScale(int microsecondsPerCount) { pauseScale_ = microsecondsPerCount; }

 private:
  struct OpenPrinter {
    std::string port;
    std::string queue;               // empty: the port prints to a file
    std::filesystem::path hostFile;  // the file the channel writes
    std::string title;               // of a spooled job; empty: none given
  };
  // Hands the job's file to the spooler (nothing when it is empty); raises 57 with what the
  // spooler said when it does not take it.
  void SpoolJob(const OpenPrinter& job);
  void ShowTextFile(const std::string& dosPath, const std::string& title);
  std::filesystem::path MapRecordPath(std::string_view dosPath) const;

  StationSettings settings_;
  std::unique_ptr<console::Driver> driver_;
  const ProgramRegistry* programs_;
  console::Screen screen_;
  dos::DosPaths paths_;
  dos::ChannelTable channels_;
  recman::Engine engine_;
  RequestWatcher watcher_;
  std::map<int, recman::PositionBlock> positions_;
  std::string recordManagerDirectory_;  // DOS form, drive included
  StartupBlock startup_;
  CommArea comm_;
  std::map<std::type_index, std::shared_ptr<void>> blocks_;
  std::map<std::string, OutsideProgram> outside_;
  std::map<int, std::string> hotKeyFiles_;
  std::map<int, std::unique_ptr<OpenPrinter>> printers_;  // by channel
  int reportChannel_ = 15;

  std::string stationDirectory_;
  std::string userDirectory_;
  int stationNumber_ = 0;

  uint8_t attribute_ = console::MakeAttribute(7, 1);
  uint8_t savedAttribute_ = attribute_;
  bool shadow_ = false;
  int printRow_ = 1;
  int printColumn_ = 1;
  int popupContext_ = 0;
  int pauseScale_ = 10;
  bool worked_ = false;  // a record manager request or a file channel used since the last poll
  bool messageWindowShown_ = false;
  console::SaveBuffer underMessageWindow_{};
};

}  // namespace so::rt
