// The program frame: what every program of the application carries - its start and exit
// with the transfer of control, the numbered file table with open, close and record
// buffers, the record manager call that sorts statuses into accepted, lock or conflict
// dialogue and fatal, the screen, colour, message and key wrappers, and the error trap.
//
// A program derives from Program, implements Main(), and is run by Run(). Its variables
// live in the derived class and last as long as the program runs; the shared common block
// lives in the station and survives every transfer of control.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/common.h"
#include "platform/runtime/host.h"
#include "platform/runtime/station.h"

namespace so::frame {

// Key codes the frame and the programs compare with.
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kF1 = 128;
inline constexpr int kF2 = 129;

inline constexpr std::string_view kAccessDenied = "Access Denied  -  Press <Enter> to continue";

class Program {
 public:
  Program(rt::Station& station, std::string title);
  virtual ~Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts the program (ModuleStart), runs Main, and leaves through ExitRoutine, which
  // transfers control to the next program. A run-time error that no statement traps is
  // reported and ends the program through its exit.
  void Run();

  const std::string& Title() const { return title_; }
  rt::Station& Station() { return st_; }
  SessionCommon& Common() { return common_; }

 protected:
  virtual void Main() = 0;

  // ----- Start and exit.
  // The first thing every program does: the slot count, the next program (the menu),
  // fielded buffers left open registered again, the screen set-up.
  void ModuleStart();
  // The only regular way out: the leave message, the program's own files closed, the
  // record manager's directory back to the sign-on's, channels closed, and control passed
  // to the next program. The error trap, a fatal status and an abandoned lock leave here
  // too.
  [[noreturn]] void ExitRoutine();
  // The steps of the exit before the transfer of control. A program with a way out of its
  // own (the menu) overrides them; it may end the program itself (EndProgram).
  virtual void ExitSteps();
  // A printing program releases the printer of its last output here (network queues).
  virtual void ReleasePrinterAtExit() {}
  // A program that hands its open report channel on to the next program (the report menu
  // to the report program) sets this: its exit then neither closes the channel nor
  // releases the printer.
  bool keepReportChannel_ = false;
  // Ends the program without a transfer of control (the system manager reads the transfer
  // block next).
  [[noreturn]] void EndProgram();

  std::string nextProgram_;         // the program to transfer control to
  std::string transferFlag_ = "N";  // "Y": the next program is not the menu
  std::vector<int> ownFiles_;       // slots the program opened itself and closes at its exit

  // ----- The file table.
  // Opens slot F: FileName(F) and FileState(F) (-1, -2 or -3) set by the caller; for a
  // plain file the record length wanted in plainRecordLength_. Does not return on a fatal
  // status.
  void OpenDataFile(int slot);
  // FilePath(F) by the path rule.
  virtual void DataFilePath(int slot);
  void OpenFieldBuffer(int slot);
  void CloseDataFile(int slot);
  void DropFieldBuffer(int slot);
  void DropAllFieldBuffers();
  // Record `recordNumber` of a plain random file (state -3) into FileBuffer(F), and back.
  void GetRecord(int slot, long recordNumber);
  void PutRecord(int slot, long recordNumber);
  // Opens a record-manager file in slot F under its name (the path rule places it).
  void OpenRecordFile(int slot, std::string_view name);
  // Opens a plain random file of `recordLength`-byte records in slot F (the path rule
  // places it: a name with a dot in the station's work directory).
  void OpenPlainFile(int slot, std::string_view name, int recordLength);
  // The full path of a file by the path rule, found through slot F (whose directory is
  // cleared again), and whether the file is there.
  struct FoundFile {
    std::string path;
    bool found = false;
  };
  FoundFile FindDataFile(int slot, const std::string& name);

  int openMode_ = 0;           // the open mode of the next OpenDataFile (back to 0 after)
  int plainRecordLength_ = 0;  // record length of the next plain file opened
  std::string ownerName_;      // the owner name of the next record-manager file opened

  // ----- The record manager call.
  // One request on the slot's buffer with the key padded with blanks to 30 characters, or
  // to the length of the file's key `keyNumber` when that is longer; returns 0, 4, 5,
  // 8, 9 or 10 (3 after Close or Unlock). Lock statuses are retried silently, then offered
  // to the user; an update conflict is reported and returns 0 with LastCallNotWritten() set;
  // a lost server ends the station; any other status is fatal (does not return).
  int BtrieveCall(int slot, int operation, std::string& key, int keyNumber);
  // The same, and the statuses in `alsoAccepted` come back to the caller as well: a Get
  // Direct that finds no record at a position another station's delete has emptied (43).
  int BtrieveCall(int slot, int operation, std::string& key, int keyNumber,
                  std::initializer_list<int> alsoAccepted);
  // True when the last BtrieveCall returned 0 after an update conflict: nothing was written.
  bool LastCallNotWritten() const { return lastCallNotWritten_; }
  // The fatal report, then the exit.
  [[noreturn]] void FatalBtrieveError(int slot, int operation, const std::string& key,
                                      int keyNumber, int status);

  // An atomic unit: the body's record manager writes happen all or not at all. The body
  // runs inside a transaction on the directory of `slot`'s file. No dialogue waits while
  // the transaction is open: a lock the silent retries do not clear aborts the unit and
  // then the "LOCK ACTIVE" dialogue runs (Enter runs the whole body again, Esc leaves); an
  // update conflict aborts the unit, shows its message and returns false. A fatal status
  // or a run-time error aborts the unit before it is reported.
  bool RunUnit(int slot, const std::function<void()>& body);
  // The same for a program that goes on without the unit when the user gives it up: Esc in
  // the "LOCK ACTIVE" dialogue returns false, with UnitGivenUp() set, instead of leaving.
  bool RunUnitOrGiveUp(int slot, const std::function<void()>& body);
  // True when the last unit returned false because the user gave it up at a lock.
  bool UnitGivenUp() const { return unitGivenUp_; }
  bool InUnit() const { return unitDepth_ > 0; }

  // A unit is one transaction of the record manager, which spans the files of one
  // directory: true when every open file of `written` is in the directory of the order
  // headers' file (slot `ordersSlot`). Otherwise a notice under `heading` names the first that
  // is not and says why ("An invoice is <done> whole or not at all only when every file it
  // writes is in the directory of the order files."), waits for Esc, and the answer is false.
  bool FilesWithTheOrders(int ordersSlot, std::initializer_list<int> written,
                          const std::string& heading, const std::string& done);

  // Hooks of the menu's own status dialogue. Called when a lock status stays after the
  // silent retries: return a status to hand back instead of the "LOCK ACTIVE" dialogue.
  virtual std::optional<int> OnLockStillHeld(int slot, std::string& key) { return std::nullopt; }
  // The server is gone: by default "Server no longer active", Esc, and the station ends.
  [[noreturn]] virtual void OnServerLost();
  // "UPDATE CONFLICT - Must Re-Inquire & Update" on the message line until Enter.
  void ConflictDialogue();

  // ----- Screen, colour, message and key services.
  void ScreenSetup();
  int StartupByte(int offset) const { return st_.Startup().Byte(offset); }
  void SetStartupByte(int offset, int value) { st_.Startup().SetByte(offset, value); }
  void ColourPairNormal();
  void ColourPairReverse();
  void ColourPairAccent1();
  void ColourPairAccent2();
  void ColourPairAccent3();
  void PrintAt(int row, int column, std::string_view text);  // skipped when text is empty
  void ClearScreen() { st_.ClearScreen(); }
  // The message window in the middle of the screen; an empty text removes it.
  void ShowMessageWindow(const std::string& text);
  // A line of a window at a given row and column.
  void ShowMessageWindowAt(int row, int column, const std::string& text);
  // The message window with an input of `length` characters; the answer and the key that
  // ended it (Enter or Esc).
  rt::MessageWindowAnswer AskMessageWindow(const std::string& text, int length,
                                           const std::string& defaultAnswer = "", int row = 0,
                                           int column = 0, bool uppercase = false);
  // The message line (mode 1): the text is kept as the program's current message.
  void ShowMessageLine(const std::string& text, int mode = 1);
  // The key services: the key answer (code) and whether it was an Alt combination.
  int ReadKey();
  int WaitForKey() { return ReadKey(); }
  int keyAnswer_ = 0;
  bool keyWasAlt_ = false;
  // A box: top row, left column, width, height; and a divider across it at `offset` rows.
  void DrawScreenBox(int top, int left, int width, int height);
  void DrawDividerLine(int top, int left, int width, int offset);
  // Reads keys until one of `keys` comes; returns it.
  int WaitForOneOf(std::initializer_list<int> keys);
  // The rights letter the menu left for the running item (StatusText(0)) is "R": the user may
  // look, not write.
  bool ReadOnlyUser() const;
  // The refusal of a user without the right: "Access Denied  -  Press <Enter> to continue" on
  // the message line, the signal with every key until Enter, then the line cleared.
  void AccessDeniedMessage();

  // ----- The error trap. Runs a statement that can raise a run-time error: the error is
  // shown with its number; Enter runs the statement again, Esc leaves through the exit.
  template <class F>
  auto Trap(F&& statement) -> decltype(statement()) {
    for (;;) {
      try {
        return statement();
      } catch (const rt::RunTimeError& error) {
        if (!ReportRunTimeError(error)) ExitRoutine();
      }
    }
  }
  // The error trap for a statement that hands the report channel's print job to the
  // spooler: Esc drops the job before leaving, so that the exit does not offer it again.
  template <class F>
  void TrapPrintJob(F&& statement) {
    for (;;) {
      try {
        statement();
        return;
      } catch (const rt::RunTimeError& error) {
        if (ReportRunTimeError(error)) continue;
        st_.DropPrintJob(st_.ReportChannel());
        ExitRoutine();
      }
    }
  }
  // The error window; true when the user asked to run the statement again. Outside a trap
  // (retryable false) the window offers only the exit.
  bool ReportRunTimeError(const rt::RunTimeError& error, bool retryable = true);

  // A printing program's output selection under the error trap. `select` runs the report
  // output library's selection from its start (OutputSelect on the program's own selection
  // values). A run-time error inside it - a port or a file that will not open, a full disk -
  // is shown; Enter runs the selection again from its start, with the values the program
  // passed (the selection never changes them), Esc leaves through the exit.
  void CallOutputSelection(const std::function<void()>& select) { Trap(select); }

  rt::Station& st_;
  SessionCommon& common_;
  std::string title_;
  std::string messageText_;  // the current text of the message line

 private:
  struct UnitLocked {
    int slot;
    std::string key;
  };
  struct UnitConflict {};
  void ReattachFiles();
  void CloseReportChannelAtExit();
  bool BeginUnitTransaction(int slot, const std::function<bool()>& retry);
  void LockActiveDialogue();
  // The "LOCK ACTIVE" dialogue: true for Enter (try again), false for Esc.
  bool AskLockRetry();
  bool RunUnitWith(int slot, const std::function<void()>& body, bool escGivesUp);
  std::string SlotFilePath(int slot);

  bool openedFileYet_ = false;
  bool exiting_ = false;
  bool lastCallNotWritten_ = false;
  bool unitGivenUp_ = false;
  int unitDepth_ = 0;
};

// The record manager's status texts into StatusText(1) to StatusText(100); the menu does it
// at sign-on.
void FillStatusTexts(SessionCommon& common);

// The path rule's application index of a file name: the position of its first two
// characters in the application list, divided by 3 (0 when not there).
int ApplicationIndex(const SessionCommon& common, std::string_view fileName);

// The directory the frame's path rule gives a file name (what DataFilePath puts in
// FilePath): the drive of the name's application from the start-up block's drive table,
// the sign-on directory and the subdirectory by the name's dot. With
// `ledgerInCompanyData` (the menu's variant) a name beginning "GL" and not ending in "TMP"
// counts as a name without a dot, so the ledger chart is found in the company data.
std::string DataFilePathFor(const SessionCommon& common, const rt::StartupBlock& startup,
                            char currentDrive, std::string_view fileName,
                            bool ledgerInCompanyData = false);

}  // namespace so::frame
