/*
 * Carries a program from start to exit and stands between it and the station's files, locks,
 * transactions, messages and keys. Run reattaches files, calls Main and ends through ExitRoutine,
 * which leaves by throwing a transfer of control. The state of the file slots sits in the session
 * block, so the next program can go on with files still open. BtrieveCall sorts statuses into
 * those it returns, those it retries and those that end the program. Inside a unit, locks and
 * conflicts are thrown instead, so that the transaction is aborted before the user is asked.
 */
#include "frame/program.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "frame/codec.h"
#include "frame/data_path.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"

namespace so::frame {
namespace {

constexpr std::size_t kKeyPadLength = 30;

using text::Upper;

// The run time's text of a small whole number: a leading blank for a positive one.
std::string NumberWithSign(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace

Program::Program(rt::Station& station, std::string title)
    : st_(station), common_(station.Block<SessionCommon>()), title_(std::move(title)) {}

// ----- Start and exit.

void Program::Run() {
  // Stands outside the try block: a run-time error that escapes the start goes to Run's caller.
  // Run itself doesn't return normally, because ExitRoutine ends in a throw.
  ModuleStart();
  try {
    Main();
  } catch (const rt::RunTimeError& error) {
    // A run-time error no statement of the program traps: it cannot be run again, so the
    // report offers only the exit.
    ReportRunTimeError(error, false);
    ExitRoutine();
  }
  ExitRoutine();
}

void Program::ModuleStart() {
  // Set before the files are reattached, so an exit during the start already has a destination.
  // With system code "SO" it is "SOMENU".
  nextProgram_ = common_.SystemCode + "MENU";
  ReattachFiles();
  ScreenSetup();
}

void Program::ReattachFiles() {
  // A slot whose buffer lives in a slot file lost its channel at the last exit; it is
  // opened again. Slots in state 1 need nothing: their files stay open in the station.
  // A plain random file that the previous program left in the file table for this one
  // (order entry's line work file) lost its channel too, and is opened again the same way.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (common_.FileState[slot] > kStateOpen) {
      Trap([&] {
        if (!st_.ChannelOpen(slot)) {
          st_.OpenRandom(slot, SlotFilePath(slot), static_cast<int>(common_.StatRecLen[slot]));
        }
      });
    } else if (common_.FileState[slot] == kStatePlainFile && !common_.FilePath[slot].empty()) {
      Trap([&] {
        if (!st_.ChannelOpen(slot)) {
          st_.OpenRandom(slot, common_.FilePath[slot] + "\\" + common_.FileName[slot],
                         static_cast<int>(common_.StatRecLen[slot]));
        }
      });
    }
  }
}

void Program::ExitRoutine() {
  ExitSteps();
  // A program that cleared the name still goes to the menu.
  std::string next = nextProgram_.empty() ? common_.SystemCode + "MENU" : nextProgram_;
  throw rt::TransferControl{next};
}

void Program::ExitSteps() {
  // The flag is read before it is set. If closing a file fails fatally, FatalBtrieveError comes
  // back here through ExitRoutine, and this second pass skips the closes and the directory call,
  // so the exit can't go round in circles.
  bool reentered = exiting_;
  exiting_ = true;
  st_.MessageLine(1, messageText_);
  rt::MessageWindowRequest leave;
  leave.row = 25;
  leave.column = 1;
  leave.text = transferFlag_ == "Y" ? "TRANSFERRING CONTROL" : "RETURNING TO MENU";
  st_.MessageWindow(leave);
  if (!reentered) {
    // Files listed as the program's own are closed. For the other slots just the field buffers are
    // dropped, so their data files stay open for the next program.
    for (int slot : ownFiles_) CloseDataFile(slot);
    DropAllFieldBuffers();
  }
  // Back to the sign-on's directory. A fatal status there re-enters the exit, which then
  // finishes without it rather than trying again for ever.
  if (!reentered) {
    std::string dir = common_.FilePath[0] + common_.SessionDir;
    dir.push_back('\0');
    BtrieveCall(0, recman::kSetDirectory, dir, 0);
  }
  if (!keepReportChannel_) CloseReportChannelAtExit();
  st_.Locate(23, 1);
  st_.CursorOn(false);
  st_.CloseAllChannels(keepReportChannel_ ? st_.ReportChannel() : 0);
}

void Program::CloseReportChannelAtExit() {
  // The report channel closes (a spooled print job goes to the spooler), then a network
  // printer is released. A failure is shown: Enter tries again; Esc goes on leaving without
  // the print job.
  for (;;) {
    try {
      st_.CloseChannel(st_.ReportChannel());
      break;
    } catch (const rt::RunTimeError& error) {
      if (!ReportRunTimeError(error)) {
        st_.DropPrintJob(st_.ReportChannel());
        break;
      }
    }
  }
  ReleasePrinterAtExit();
}

// Leaves without the exit steps: it closes no data file through the record manager, shows no
// leaving message and names no next program.
void Program::EndProgram() {
  st_.CloseAllChannels();
  throw rt::ProgramEnd{};
}

// ----- The file table.

int ApplicationIndex(const SessionCommon& common, std::string_view fileName) {
  std::string two = Upper(fileName.substr(0, 2));  // the file name's application code
  if (two.empty()) return 0;
  size_t found = common.AppList.find(two);
  // A code not in the list shares index 0 with the first application.
  if (found == std::string::npos) return 0;
  // The list has three characters to an entry: a code found at offset 3 gives 4 / 3 = 1, one at
  // offset 6 gives 7 / 3 = 2.
  return static_cast<int>((found + 1) / 3);
}

std::string DataFilePathFor(const SessionCommon& common, const rt::StartupBlock& startup,
                            char currentDrive, std::string_view fileName,
                            bool ledgerInCompanyData) {
  std::string name = Upper(fileName);
  // Kept as a number because it serves twice: as the choice between the two drive bytes of the
  // application and as the index of the subdirectory.
  int dot = name.find('.') != std::string::npos ? 1 : 0;
  if (ledgerInCompanyData && name.rfind("GL", 0) == 0 &&
      (name.size() < 3 || name.substr(name.size() - 3) != "TMP")) {
    // Treating the ledger file as dotless changes both its drive and its directory, so the two
    // stay in step.
    dot = 0;
  }
  int app = ApplicationIndex(common, name);
  int directory = dot;
  // A file name of the first application of the list (its two-letter code).
  if (dot == 1 && common.AppList.size() >= 2 && name.substr(0, 2) == common.AppList.substr(0, 2)) {
    // Just the directory differs for these files; the drive is still the one for dotted names.
    directory = 2;
  }
  // Two bytes to an application: index 3 with a dot reads offset 2 * 3 + 1 = 7 of the table. A
  // byte that is no letter, such as 0, gives the current drive.
  int letter = startup.Byte(common.DriveTableOff + 2 * app + dot);
  if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  if (letter < 'A' || letter > 'Z') letter = currentDrive;
  return std::string(1, static_cast<char>(letter)) + ":" + common.SessionDir +
         common.SubDir[directory];
}

void Program::DataFilePath(int slot) {
  common_.FilePath[slot] =
      DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), common_.FileName[slot]);
}

// Expects FileName and FileState to be set for the slot, and openMode_, ownerName_ and
// plainRecordLength_ where the defaults won't do. On return the slot has its path, record length
// and a blank buffer.
void Program::OpenDataFile(int slot) {
  if (!openedFileYet_) {
    openedFileYet_ = true;
    st_.ClearMessageWindow();
    st_.MessageLine(1, messageText_);
  }
  ColourPairReverse();
  PrintAt(25, 1, "OPENING FILE:");
  ColourPairNormal();
  PrintAt(25, 14, " " + common_.FileName[slot] + std::string(8, ' '));

  if (!common_.FilePath[slot].empty()) {
    // The call below passes status 0, and FatalBtrieveError looks its text up by status, so the
    // message has to be put in entry 0 first. That call doesn't return.
    common_.StatusText[0] = "File No." + NumberWithSign(slot) + " in use prior to open";
    FatalBtrieveError(slot, recman::kOpen, common_.FilePath[slot], openMode_, 0);
  }
  DataFilePath(slot);
  // Must be noted now: the state is overwritten with kStateOpen before the field buffer is opened.
  bool fielded = common_.FileState[slot] == kStateToOpenFielded;
  if (common_.FileState[slot] == kStatePlainFile) {
    // The slot's own length comes first, then the one the caller gave, then 255.
    if (common_.StatRecLen[slot] < 1) common_.StatRecLen[slot] = plainRecordLength_;
    if (common_.StatRecLen[slot] < 1) common_.StatRecLen[slot] = 255;
  } else {
    common_.FileState[slot] = kStateOpen;
    std::string key = common_.FilePath[slot] + "\\" + common_.FileName[slot];
    key.push_back('\0');
    // The open request takes the owner name from the data buffer, ended by character 0; without an
    // owner the buffer is empty.
    common_.FileBuffer[slot] = ownerName_.empty() ? std::string() : ownerName_ + '\0';
    BtrieveCall(slot, recman::kOpen, key, openMode_);
    std::string stat(64, ' ');
    // The buffer needs room for the whole answer before the request. The file's real record length
    // is then read from its first two bytes.
    common_.FileBuffer[slot] = std::string(recman::kStatLength, ' ');
    BtrieveCall(slot, recman::kStat, stat, 0);
    common_.StatRecLen[slot] = GetInt2(common_.FileBuffer[slot], 1);
  }
  common_.RecLen[slot] = common_.StatRecLen[slot];
  if (common_.FileState[slot] == kStatePlainFile || fielded) {
    OpenFieldBuffer(slot);
  } else {
    common_.FileBuffer[slot] = std::string(static_cast<size_t>(common_.RecLen[slot]), ' ');
  }
  // These three hold for one open. Left set, they would apply to the next file as well.
  openMode_ = 0;
  plainRecordLength_ = 0;
  ownerName_.clear();
}

// Slot 7 under system code "SO" gives "SO07FLD.TMP" in the station's work directory. The name
// depends on nothing but the code and the slot, which is how ReattachFiles finds the same file
// again.
std::string Program::SlotFilePath(int slot) {
  std::string digits = std::to_string(slot);
  if (digits.size() < 2) digits = "0" + digits;
  std::string name = common_.SystemCode + digits + "FLD.TMP";
  ResolvedPath resolved = ResolveDataPath(st_, name);
  return resolved.path.empty() ? name : resolved.path + "\\" + name;
}

void Program::OpenFieldBuffer(int slot) {
  int length = static_cast<int>(common_.StatRecLen[slot]);
  if (common_.FileState[slot] == kStatePlainFile) {
    std::string path = common_.FilePath[slot] + "\\" + common_.FileName[slot];
    Trap([&] { st_.OpenRandom(slot, path, length); });
  } else {
    std::string path = SlotFilePath(slot);
    Trap([&] { st_.OpenRandom(slot, path, length); });
    // A state above kStateOpen marks a slot with a slot file behind it; ReattachFiles,
    // CloseDataFile and DropFieldBuffer go by that. A state already higher is kept.
    if (common_.FileState[slot] <= kStateOpen) common_.FileState[slot] = kStateOpen + 1;
  }
  common_.FileBuffer[slot] = std::string(static_cast<size_t>(common_.RecLen[slot]), ' ');
}

void Program::CloseDataFile(int slot) {
  if (common_.FileState[slot] > kStateClosed) {
    std::string key;
    // A file that turns out not to be open is no error here, as BtrieveCall returns that status
    // for a close.
    BtrieveCall(slot, recman::kClose, key, 0);
  }
  if (common_.FileState[slot] > kStateOpen || common_.FileState[slot] == kStatePlainFile) {
    st_.CloseChannel(slot);
  }
  // The path must be emptied, because OpenDataFile takes a path still present as a slot in use.
  common_.FilePath[slot].clear();
  common_.FileName[slot].clear();
  common_.StatRecLen[slot] = 0;
  common_.RecLen[slot] = 0;
  common_.FileState[slot] = kStateClosed;
}

void Program::DropFieldBuffer(int slot) {
  if (common_.FileState[slot] > kStateOpen) {
    st_.CloseChannel(slot);
    // The data file itself stays open to the record manager; the slot just goes back to a plain
    // buffer of the full record length, blank. What the field buffer held is gone.
    common_.FileState[slot] = kStateOpen;
    common_.FileBuffer[slot] = std::string(static_cast<size_t>(common_.StatRecLen[slot]), ' ');
  }
}

void Program::DropAllFieldBuffers() {
  for (int slot = 1; slot <= kSlotCount; ++slot) DropFieldBuffer(slot);
}

void Program::GetRecord(int slot, long recordNumber) {
  Trap([&] {
    std::string record = st_.Random(slot).Read(recordNumber);
    // The program sees no more than RecLen characters, even if the record on disk is longer.
    common_.FileBuffer[slot] = record.substr(0, static_cast<size_t>(common_.RecLen[slot]));
  });
}

void Program::PutRecord(int slot, long recordNumber) {
  Trap([&] {
    // The record is read first so that characters beyond the buffer survive: a buffer of 100 over
    // a record of 128 leaves the last 28 as they were. A longer buffer is cut to the record.
    std::string record = st_.Random(slot).Read(recordNumber);
    std::string& buffer = common_.FileBuffer[slot];
    record.replace(0, std::min(buffer.size(), record.size()), buffer.substr(0, record.size()));
    st_.Random(slot).Write(recordNumber, record);
  });
}

void Program::OpenRecordFile(int slot, std::string_view name) {
  common_.FileName[slot] = std::string(name);
  common_.FileState[slot] = kStateToOpen;
  OpenDataFile(slot);
}

void Program::OpenPlainFile(int slot, std::string_view name, int recordLength) {
  common_.FileName[slot] = std::string(name);
  common_.FileState[slot] = kStatePlainFile;
  plainRecordLength_ = recordLength;
  OpenDataFile(slot);
}

Program::FoundFile Program::FindDataFile(int slot, const std::string& name) {
  common_.FileName[slot] = name;
  DataFilePath(slot);
  FoundFile file;
  file.path = common_.FilePath[slot] + "\\" + name;
  file.found = st_.FilePresent(file.path);
  // The path was borrowed for the look-up. Left in place, it would make the next OpenDataFile on
  // this slot report it as in use. For the same reason the slot must not hold an open file when
  // this is called; its name stays replaced.
  common_.FilePath[slot].clear();
  return file;
}

// ----- The record manager call.

int Program::BtrieveCall(int slot, int operation, std::string& key, int keyNumber) {
  return BtrieveCall(slot, operation, key, keyNumber, {});
}

int Program::BtrieveCall(int slot, int operation, std::string& key, int keyNumber,
                         std::initializer_list<int> alsoAccepted) {
  // Cleared at the start of a call, so the flag speaks of the latest one; callers must read it
  // before calling again.
  lastCallNotWritten_ = false;
  int retries = 0;
  // Blanks up to 30 characters, and further up to the length of the key used: a key of the
  // file longer than 30 (an item's description) must never find its buffer too short.
  const std::size_t padded = std::max<std::size_t>(
      kKeyPadLength, static_cast<std::size_t>(st_.KeyLength(slot, keyNumber)));
  if (key.size() < padded) key.resize(padded, ' ');
  for (;;) {
    int status = st_.BtrieveRequest(operation, key, keyNumber, common_.FileBuffer[slot], slot);
    if (status == recman::kFileNotOpen &&
        (operation == recman::kClose || operation == recman::kUnlock)) {
      return status;
    }
    // Tested before the switch, so a caller can take over a status that would otherwise be
    // retried, asked about or fatal, a lock included.
    if (std::find(alsoAccepted.begin(), alsoAccepted.end(), status) != alsoAccepted.end()) {
      return status;
    }
    switch (status) {
      // Ordinary outcomes of a search or a write, left for the caller to judge.
      case recman::kSuccess:
      case recman::kKeyNotFound:
      case recman::kDuplicateKey:
      case recman::kInvalidPositioning:
      case recman::kEndOfFile:
      case recman::kKeyNotModifiable:
        return status;
      case recman::kRecordLocked:
      case recman::kFileLocked:
        // With LockRetryMax 3 the request is made four times before anything further happens, with
        // a pause after each refusal. After the dialogue the count starts at 1 again, so three
        // more refusals bring the dialogue back.
        st_.Pause(common_.LockWaitCount);
        ++retries;
        if (retries <= common_.LockRetryMax) continue;
        // Inside a unit nobody is asked here: RunUnitWith first aborts the transaction, so its
        // locks aren't held while the user decides.
        if (unitDepth_ > 0) throw UnitLocked{slot, key};
        // A program may settle the lock itself by giving a status, which is returned as the result
        // of the call.
        if (std::optional<int> answer = OnLockStillHeld(slot, key)) return *answer;
        LockActiveDialogue();
        retries = 0;
        st_.Pause(common_.LockWaitCount);
        ++retries;
        continue;
      case recman::kConflict:
        if (unitDepth_ > 0) throw UnitConflict{};
        ConflictDialogue();
        // The caller gets kSuccess although the record wasn't written; this flag is what tells the
        // two apart.
        lastCallNotWritten_ = true;
        return recman::kSuccess;
      case recman::kServerError:
        OnServerLost();
        break;
      default:
        FatalBtrieveError(slot, operation, key, keyNumber, status);
    }
  }
}

void Program::LockActiveDialogue() {
  if (!AskLockRetry()) ExitRoutine();
}

bool Program::AskLockRetry() {
  st_.AlertSignal();
  st_.MessageLine(1,
                  "LOCK ACTIVE                                 <Enter>=Retry,   <Esc>=Abort/Exit");
  // Enter keeps the caller waiting for the lock, Esc gives up. The message line is put back just
  // for Enter, so a caller that goes on after Esc restores it itself, as RunUnitWith does.
  int key = WaitForOneOf({kEnter, kEsc});
  if (key == kEsc) return false;
  st_.MessageLine(1, messageText_);
  return true;
}

void Program::ConflictDialogue() {
  st_.AlertSignal();
  st_.MessageLine(1,
                  "UPDATE CONFLICT - Must Re-Inquire & Update                   <Enter>=Continue");
  WaitForOneOf({kEnter});
  st_.MessageLine(1, messageText_);
}

void Program::OnServerLost() {
  ShowMessageWindow("Server no longer active");
  st_.MessageLine(1, "<Esc>=Return to Dos");
  st_.AlertSignal();
  WaitForOneOf({kEsc});
  st_.CloseAllChannels();
  // Ends the station's session, not just the program: without the server there is no menu to
  // return to, and the exit's file closes are skipped.
  throw rt::StationEnd{};
}

void Program::FatalBtrieveError(int slot, int operation, const std::string& key, int keyNumber,
                                int status) {
  // Setting the depth to 0 keeps RunUnitWith from aborting a second time when the exit's exception
  // passes through it.
  if (unitDepth_ > 0) {
    // Nothing of an unfinished unit stays written.
    std::string none;
    st_.BtrieveRequest(recman::kAbortTransaction, none, 0, none, slot);
    unitDepth_ = 0;
  }
  // The session's text wins over the record manager's own, which fills in for an empty entry or a
  // status outside 0 to 100.
  std::string text = status >= 0 && status <= 100 ? common_.StatusText[status] : std::string();
  if (text.empty()) text = std::string(recman::StatusText(status));
  st_.BtrieveErrorReport(slot, operation, keyNumber, key, common_.FileName[slot], title_, text,
                         status);
  // Throws, and callers count on it: BtrieveCall and BeginUnitTransaction would otherwise go round
  // their loops again.
  ExitRoutine();
}

// Another station's unit holds the directory's write lock for as long as its transaction
// lasts: the begin is retried silently, then offered as any lock is, so a busy company never
// ends a program. False when the user gave the unit up there.
bool Program::BeginUnitTransaction(int slot, const std::function<bool()>& retry) {
  int retries = 0;
  for (;;) {
    std::string none;
    std::string data;
    // Sent straight to the station and not through BtrieveCall, because a lock here is answered by
    // the unit's own retry question.
    int begun = st_.BtrieveRequest(recman::kBeginTransaction, none, 0, data, slot);
    if (begun == recman::kSuccess) return true;
    if (begun != recman::kFileLocked && begun != recman::kRecordLocked)
      FatalBtrieveError(slot, recman::kBeginTransaction, none, 0, begun);
    st_.Pause(common_.LockWaitCount);
    if (++retries <= common_.LockRetryMax) continue;
    if (!retry()) return false;
    retries = 0;
  }
}

bool Program::RunUnit(int slot, const std::function<void()>& body) {
  return RunUnitWith(slot, body, false);
}

bool Program::RunUnitOrGiveUp(int slot, const std::function<void()>& body) {
  return RunUnitWith(slot, body, true);
}

bool Program::RunUnitWith(int slot, const std::function<void()>& body, bool escGivesUp) {
  // False is returned both for a conflict and for a unit given up with Esc; this flag tells the
  // caller which it was.
  unitGivenUp_ = false;
  // Enter on the lock dialogue runs the whole unit again; Esc leaves, or gives the unit up.
  auto retry = [&] {
    if (AskLockRetry()) return true;
    if (!escGivesUp) ExitRoutine();
    st_.MessageLine(1, messageText_);
    unitGivenUp_ = true;
    return false;
  };
  for (;;) {
    if (!BeginUnitTransaction(slot, retry)) return false;
    ++unitDepth_;
    auto abort = [&] {
      std::string k, d;
      st_.BtrieveRequest(recman::kAbortTransaction, k, 0, d, slot);
      unitDepth_ = 0;
    };
    try {
      // May run more than once, since a lock aborts the transaction and starts the unit over.
      // Values the body changes in memory are not rolled back, so it has to set them afresh on
      // each run.
      body();
      --unitDepth_;
      std::string k, d;
      int ended = st_.BtrieveRequest(recman::kEndTransaction, k, 0, d, slot);
      // A lock can still turn up when the transaction is ended. The unit is then aborted and
      // offered again as a whole.
      if (ended == recman::kFileLocked || ended == recman::kRecordLocked) {
        abort();
        if (retry()) continue;
        return false;
      }
      if (ended != recman::kSuccess) FatalBtrieveError(slot, recman::kEndTransaction, k, 0, ended);
      return true;
    } catch (const UnitLocked&) {
      abort();
      if (retry()) continue;
      return false;
    } catch (const UnitConflict&) {
      abort();
      // A conflict isn't retried: the user has to inquire again, as the message says. The abort
      // comes first, so nothing stays locked while it waits for Enter.
      ConflictDialogue();
      lastCallNotWritten_ = true;
      return false;
    } catch (...) {
      // Also met by the exit's own exception. After FatalBtrieveError the depth is already 0 and
      // the abort has been sent.
      if (unitDepth_ > 0) abort();
      throw;
    }
  }
}

bool Program::FilesWithTheOrders(int ordersSlot, std::initializer_list<int> written,
                                 const std::string& heading, const std::string& done) {
  namespace fs = std::filesystem;
  const std::string& orders = common_.FilePath[ordersSlot];
  for (int slot : written) {
    if (common_.FileState[slot] == kStateClosed) continue;
    std::error_code error;
    // Compares the directories themselves and not their spelling, so two paths to the same place
    // pass. If the file system can't compare them, the result is false and the notice is shown.
    if (fs::equivalent(st_.HostPath(common_.FilePath[slot]), st_.HostPath(orders), error)) {
      continue;
    }
    std::string name = common_.FileName[slot];
    // Removes trailing blanks; for a name of blanks alone the search gives npos, npos + 1 is 0,
    // and the whole name goes.
    name.erase(name.find_last_not_of(' ') + 1);
    st_.Notice(heading,
               {name + " is in " + common_.FilePath[slot] + ",",
                "not with the order files in " + orders + ".",
                "An invoice is " + done + " whole or not at all only when every",
                "file it writes is in the directory of the order files."},
               "<Esc>=Return to Menu", {console::kKeyEsc});
    return false;
  }
  return true;
}

// ----- Screen, colour, message and key services.

void Program::ScreenSetup() {
  common_.StartupOff = 0;
  common_.StartupSeg = 0;
}

void Program::ColourPairNormal() {
  st_.SetColourPair(common_.ColourNormalFore, common_.ColourNormalBack);
}
void Program::ColourPairReverse() {
  st_.SetColourPair(common_.ColourNormalBack, common_.ColourNormalFore);
}
void Program::ColourPairAccent1() {
  st_.SetColourPair(common_.ColourAccent1, common_.ColourNormalBack);
}
void Program::ColourPairAccent2() {
  st_.SetColourPair(common_.ColourAccent2, common_.ColourNormalBack);
}
void Program::ColourPairAccent3() {
  // Unlike the other two accents, this one stands on the normal foreground colour, as the reverse
  // pair does.
  st_.SetColourPair(common_.ColourAccent3, common_.ColourNormalFore);
}

void Program::PrintAt(int row, int column, std::string_view text) {
  if (!text.empty()) st_.PrintAtRowCol(row, column, text);
}

void Program::ShowMessageWindow(const std::string& text) {
  rt::MessageWindowRequest request;
  request.text = text;
  request.title = title_;
  st_.MessageWindow(request);
}

void Program::ShowMessageWindowAt(int row, int column, const std::string& text) {
  rt::MessageWindowRequest request;
  request.row = row;
  request.column = column;
  request.text = text;
  request.title = title_;
  st_.MessageWindow(request);
}

rt::MessageWindowAnswer Program::AskMessageWindow(const std::string& text, int length,
                                                  const std::string& defaultAnswer, int row,
                                                  int column, bool uppercase) {
  rt::MessageWindowRequest request;
  request.row = row;
  request.column = column;
  request.text = text;
  request.inputLength = length;
  request.defaultAnswer = defaultAnswer;
  request.uppercase = uppercase;
  request.title = title_;
  rt::MessageWindowAnswer answer = st_.MessageWindow(request);
  // The closing key goes where ReadKey puts its own, so later code finds the last key in one
  // place.
  keyAnswer_ = answer.key;
  return answer;
}

void Program::ShowMessageLine(const std::string& text, int mode) {
  // Remembered because the lock and conflict dialogues write over the line through the station
  // directly and then restore this text.
  messageText_ = text;
  st_.MessageLine(mode, text);
}

int Program::ReadKey() {
  rt::KeyRead key = st_.GetKey(static_cast<int>(common_.HelpNumber));
  keyAnswer_ = key.code;
  keyWasAlt_ = key.alt;
  return keyAnswer_;
}

int Program::WaitForOneOf(std::initializer_list<int> keys) {
  for (;;) {
    int key = ReadKey();
    // Other keys are read and dropped, though keyAnswer_ and keyWasAlt_ follow them until an
    // accepted one arrives.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return key;
  }
}

bool Program::ReadOnlyUser() const {
  // Entry 0 of the status texts carries this mark; FillStatusTexts starts at 1 and leaves it
  // alone.
  return !common_.StatusText[0].empty() && common_.StatusText[0][0] == 'R';
}

void Program::AccessDeniedMessage() {
  ShowMessageLine(std::string(kAccessDenied), 3);
  do {
    // Sounds again after a key other than Enter.
    st_.AlertSignal();
  } while (WaitForKey() != kEnter);
  ShowMessageLine("");
}

void Program::DrawScreenBox(int top, int left, int width, int height) {
  st_.DrawScreenBox(top, left, width, height);
}

void Program::DrawDividerLine(int top, int left, int width, int offset) {
  std::string line(1, static_cast<char>(204));
  // The two end characters count in the width: 80 gives 78 between them. A width below 2 still
  // prints both ends.
  line.append(static_cast<size_t>(std::max(0, width - 2)), static_cast<char>(205));
  line.push_back(static_cast<char>(185));
  PrintAt(top + offset, left, line);
}

bool Program::ReportRunTimeError(const rt::RunTimeError& error, bool retryable) {
  int key = st_.RunTimeErrorReport(error.Number(), error.Detail(), title_, retryable);
  // True means "try again", and just Enter gives it. The screen is reset first, because the report
  // has taken it over.
  if (key != kEnter) return false;
  st_.ScreenReset();
  st_.MessageLine(1, messageText_);
  return true;
}

void FillStatusTexts(SessionCommon& common) {
  for (int status = 1; status <= 100; ++status) {
    common.StatusText[status] = std::string(recman::StatusText(status));
  }
}

}  // namespace so::frame
