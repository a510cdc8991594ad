#include "frame/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "frame/codec.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "platform/sysmgr/system_manager.h"
#include "station_fixture.h"

namespace so::frame {
namespace {

using testing::TestStation;

// A program whose Main is a function of the test, with the frame's routines in reach.
class Probe : public Program {
 public:
  Probe(rt::Station& station, std::function<void(Probe&)> main)
      : Program(station, "TEST PROGRAM"), main_(std::move(main)) {}
  void Main() override { main_(*this); }
  // Called when a lock stays after the silent retries (before the "LOCK ACTIVE" dialogue).
  std::function<std::optional<int>(int, std::string&)> onLockStillHeld;
  std::optional<int> OnLockStillHeld(int slot, std::string& key) override {
    return onLockStillHeld ? onLockStillHeld(slot, key) : std::nullopt;
  }

  using Program::BtrieveCall;
  using Program::CloseDataFile;
  using Program::DataFilePath;
  using Program::DropFieldBuffer;
  using Program::ExitRoutine;
  using Program::GetRecord;
  using Program::keepReportChannel_;
  using Program::LastCallNotWritten;
  using Program::ModuleStart;
  using Program::nextProgram_;
  using Program::OpenDataFile;
  using Program::ownFiles_;
  using Program::plainRecordLength_;
  using Program::PutRecord;
  using Program::RunUnit;
  using Program::RunUnitOrGiveUp;
  using Program::Trap;
  using Program::UnitGivenUp;

 private:
  std::function<void(Probe&)> main_;
};

// The sign-on values the menu puts in the common block, as far as the frame uses them.
void SignOn(rt::Station& station) {
  SessionCommon& c = station.Block<SessionCommon>();
  c.AppList = rt::kApplicationList;
  c.DriveTableOff = 52;
  c.SessionDir = "\\KESTROVA";
  c.SubDir = {"\\CO1", "\\STN001", "\\MGR"};
  c.FilePath[0] = "C:";
  c.LockRetryMax = 3;
  c.LockWaitCount = 1;
  FillStatusTexts(c);
}

// Creates a record-manager file of 20-byte records keyed on bytes 1-5.
void CreateFile(rt::Station& station, const std::string& dosPath) {
  recman::FileDefinition definition;
  definition.recordLength = 20;
  definition.keys.push_back({{{1, 5, recman::SegmentType::kText}}, false, false});
  std::string key = dosPath + '\0';
  std::string data = recman::EncodeStat(definition, 0);
  ASSERT_EQ(station.BtrieveRequest(recman::kCreate, key, 0, data, 40), 0);
}

// Opens ARTEST in slot 7, as a record-manager file (its buffer fielded for state -2).
void OpenSlot7(Probe& p, int state = kStateToOpen) {
  p.Common().FileName[7] = "ARTEST";
  p.Common().FileState[7] = state;
  p.OpenDataFile(7);
}

// Runs a probe; the transfer of control it ends with is the result.
std::string RunProbe(rt::Station& station, std::function<void(Probe&)> main) {
  try {
    Probe(station, std::move(main)).Run();
  } catch (const rt::TransferControl& transfer) {
    return transfer.program;
  }
  return "(no transfer)";
}

TEST(FramePathRule, NamesFindTheirDriveAndDirectory) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  // Drive table: UT = E F, AR = G H, LO (entry 12) = J K; others the current drive C.
  std::string table(28, 'C');
  table[0] = 'E';
  table[1] = 'F';
  table[2] = 'G';
  table[3] = 'H';
  table[24] = 'J';
  table[25] = 'K';
  for (int i = 0; i < 28; ++i) s.Startup().SetByte(52 + i, table[i]);
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"UTSEC.", "F:\\KESTROVA\\MGR"},  // a dot and "UT": the user's directory
      {"UTPRNTR.", "F:\\KESTROVA\\MGR"},
      {"ARONE", "G:\\KESTROVA\\CO1"},  // no dot: company data
      {"arcust", "G:\\KESTROVA\\CO1"},
      {"LOCKFILE", "J:\\KESTROVA\\CO1"},
      {"SOSC2.TMP", "C:\\KESTROVA\\STN001"},  // a dot: the station's directory
      {"AR.TMP", "H:\\KESTROVA\\STN001"},
      {"X", "E:\\KESTROVA\\CO1"},  // not in the list: the first entry
      {"QQ", "E:\\KESTROVA\\CO1"},
  };
  for (const Case& c : cases) {
    RunProbe(s, [&](Probe& p) {
      p.Common().FileName[5] = c.name;
      p.DataFilePath(5);
      EXPECT_EQ(p.Common().FilePath[5], c.path) << c.name;
      p.Common().FilePath[5].clear();
    });
  }
}

TEST(FrameOpen, ARecordFileGetsItsLengthAndABlankBufferAndClosesTwice) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  std::string next = RunProbe(s, [&](Probe& p) {
    SessionCommon& c = p.Common();
    c.FileName[7] = "ARTEST";
    c.FileState[7] = kStateToOpen;
    p.OpenDataFile(7);
    EXPECT_EQ(c.FileState[7], kStateOpen);
    EXPECT_EQ(c.RecLen[7], 20);
    EXPECT_EQ(c.FileBuffer[7], std::string(20, ' '));
    EXPECT_EQ(c.FilePath[7], "C:\\KESTROVA\\CO1");
    p.CloseDataFile(7);
    p.CloseDataFile(7);
    EXPECT_TRUE(c.FilePath[7].empty());
    EXPECT_EQ(c.FileState[7], kStateClosed);
  });
  EXPECT_EQ(next, "SOMENU");
}

TEST(FrameOpen, APlainFileWithNoLengthGets255) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  RunProbe(s, [&](Probe& p) {
    SessionCommon& c = p.Common();
    c.FileName[19] = "SOSC2.TMP";
    c.FileState[19] = kStatePlainFile;
    p.OpenDataFile(19);
    EXPECT_EQ(c.RecLen[19], 255);
    EXPECT_TRUE(s.ChannelOpen(19));
    p.CloseDataFile(19);
    EXPECT_FALSE(s.ChannelOpen(19));
  });
  EXPECT_TRUE(s.FilePresent("C:\\KESTROVA\\STN001\\SOSC2.TMP"));
}

TEST(FrameOpen, AFieldedBufferLivesInTheSlotFileUntilItIsDropped) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  RunProbe(s, [&](Probe& p) {
    SessionCommon& c = p.Common();
    OpenSlot7(p, kStateToOpenFielded);
    EXPECT_EQ(c.FileState[7], kStateOpen + 1);
    EXPECT_TRUE(s.ChannelOpen(7));
    EXPECT_EQ(c.FileBuffer[7], std::string(20, ' '));
    // The slot file of slot 7 in the station's work directory.
    EXPECT_TRUE(s.FilePresent("C:\\KESTROVA\\STN001\\SO07FLD.TMP"));
    // Dropped: the channel goes, the record manager file stays open with a plain buffer.
    p.DropFieldBuffer(7);
    EXPECT_EQ(c.FileState[7], kStateOpen);
    EXPECT_FALSE(s.ChannelOpen(7));
    EXPECT_EQ(c.FileBuffer[7], std::string(20, ' '));
    std::string key;
    EXPECT_EQ(p.BtrieveCall(7, recman::kGetFirst, key, 0), recman::kEndOfFile);
    // A slot that is not fielded is left as it is.
    p.DropFieldBuffer(7);
    EXPECT_EQ(c.FileState[7], kStateOpen);
    p.CloseDataFile(7);
  });
}

TEST(FrameOpen, ASlotInUseIsFatalAndNamesTheSlot) {
  TestStation t("{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  bool returned = false;
  std::string next = RunProbe(s, [&](Probe& p) {
    p.Common().FilePath[7] = "C:\\OLD";
    p.Common().FileName[7] = "ARTEST";
    p.OpenDataFile(7);
    returned = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_EQ(next, "SOMENU");
  EXPECT_EQ(s.Block<SessionCommon>().StatusText[0], "File No. 7 in use prior to open");
}

TEST(FrameCall, KeysArePaddedTo30AndLongerKeysKept) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    std::string key(29, 'k');
    EXPECT_EQ(p.BtrieveCall(7, recman::kGetFirst, key, 0), recman::kEndOfFile);
    EXPECT_EQ(key, std::string(29, 'k') + " ");
    std::string longKey(31, 'k');
    p.BtrieveCall(7, recman::kGetFirst, longKey, 0);
    EXPECT_EQ(longKey.size(), 31u);
  });
}

TEST(FrameCall, AKeyLongerThan30IsPaddedToItsOwnLength) {
  // Key 1 is a 40-character description: a shorter key buffer would be refused (status 21).
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  recman::FileDefinition definition;
  definition.recordLength = 45;
  definition.keys.push_back({{{1, 5, recman::SegmentType::kText}}, false, false});
  definition.keys.push_back({{{6, 40, recman::SegmentType::kText}}, true, true});
  std::string path = std::string("C:\\KESTROVA\\CO1\\ARLONG") + '\0';
  std::string stat = recman::EncodeStat(definition, 0);
  ASSERT_EQ(s.BtrieveRequest(recman::kCreate, path, 0, stat, 40), 0);
  RunProbe(s, [&](Probe& p) {
    SessionCommon& c = p.Common();
    c.FileName[7] = "ARLONG";
    c.FileState[7] = kStateToOpen;
    p.OpenDataFile(7);
    c.FileBuffer[7] = "00001NYLON DOCK LINE 50 FT                   ";
    std::string none;
    ASSERT_EQ(p.BtrieveCall(7, recman::kInsert, none, 0), 0);
    std::string key = "NYLON";
    EXPECT_EQ(p.BtrieveCall(7, recman::kGetGreaterOrEqual, key, 1), recman::kSuccess);
    EXPECT_EQ(key.size(), 40u);
    EXPECT_EQ(c.FileBuffer[7].substr(0, 5), "00001");
    // Key 0 is shorter than 30: its buffer is padded to 30 as ever.
    std::string shortKey = "00001";
    EXPECT_EQ(p.BtrieveCall(7, recman::kGetEqual, shortKey, 0), recman::kSuccess);
    EXPECT_EQ(shortKey.size(), 30u);
  });
}

TEST(FrameCall, StatusThreeIsAcceptedOnCloseAndFatalOnAGet) {
  TestStation t("{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  bool afterGet = false;
  RunProbe(s, [&](Probe& p) {
    std::string key;
    EXPECT_EQ(p.BtrieveCall(8, recman::kClose, key, 0), recman::kFileNotOpen);
    EXPECT_EQ(p.BtrieveCall(8, recman::kUnlock, key, 0), recman::kFileNotOpen);
    p.BtrieveCall(8, recman::kGetFirst, key, 0);
    afterGet = true;
  });
  EXPECT_FALSE(afterGet);
  EXPECT_EQ(t.Showed("FILE ERROR"), true) << "the report is shown";
}

TEST(FrameCall, AStatusTheCallerAcceptsComesBackInsteadOfTheFatalReport) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  bool after = false;
  RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    std::string key;
    p.Common().FileBuffer[7] = std::string("\x09\0\0\0", 4) + std::string(16, ' ');
    EXPECT_EQ(p.BtrieveCall(7, recman::kGetDirect, key, 0, {recman::kInvalidRecordAddress}),
              recman::kInvalidRecordAddress);
    after = true;
  });
  EXPECT_TRUE(after);
  EXPECT_FALSE(t.Showed("FILE ERROR"));
}

// Two stations on one company: a second station with its own record manager, which holds
// record locks and changes records under the first's feet.
struct OtherStation {
  explicit OtherStation(TestStation& first)
      : station(first.Station().Settings(), std::make_unique<console::HeadlessDriver>()) {
    station.SetDirectories("STN002", "MGR", 2);
  }
  int Open(const std::string& dosPath) {
    std::string key = dosPath + '\0';
    std::string owner;
    return station.BtrieveRequest(recman::kOpen, key, 0, owner, 1);
  }
  int Request(int operation, std::string key, std::string& record) {
    key.resize(30, ' ');
    return station.BtrieveRequest(operation, key, 0, record, 1);
  }
  rt::Station station;
};

void InsertRecord(Probe& p, int slot, const std::string& record) {
  p.Common().FileBuffer[slot] = record;
  std::string key;
  ASSERT_EQ(p.BtrieveCall(slot, recman::kInsert, key, 0), 0);
}

// ARTEST in slot 7 with the one record 00001, which the other station holds locked.
void RecordHeldElsewhere(TestStation& t, OtherStation& other) {
  CreateFile(t.Station(), "C:\\KESTROVA\\CO1\\ARTEST");
  RunProbe(t.Station(), [&](Probe& p) {
    OpenSlot7(p);
    InsertRecord(p, 7, "00001 first         ");
  });
  ASSERT_EQ(other.Open("C:\\KESTROVA\\CO1\\ARTEST"), 0);
  std::string held(20, ' ');
  ASSERT_EQ(other.Request(recman::kGetEqual + recman::kNoWaitLock, "00001", held), 0);
}

TEST(FrameLocks, AHeldLockIsRetriedThenOfferedAndEscLeaves) {
  TestStation t("{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  OtherStation other(t);
  RecordHeldElsewhere(t, other);

  bool returned = false;
  std::string next = RunProbe(s, [&](Probe& p) {
    // Slot 7 is still open from the program before: files stay open across a transfer.
    std::string key = "00001";
    p.BtrieveCall(7, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    returned = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_EQ(next, "SOMENU");
  EXPECT_EQ(t.Showed("LOCK ACTIVE"), true);
  EXPECT_GE(t.Driver().BellCount(), 1);
}

TEST(FrameLocks, ThreeRetriesAreFourRequestsAndEnterOnTheDialogueAsksAgain) {
  // LockRetryMax 3: the record is asked for four times, each refusal followed by the busy
  // wait, before the dialogue. Enter on it asks again, and the lock is gone by then.
  TestStation t("{Enter}");
  rt::Station& s = t.Station();
  SignOn(s);
  OtherStation other(t);
  RecordHeldElsewhere(t, other);

  int busyWaits = -1;
  int status = -1;
  std::string record;
  RunProbe(s, [&](Probe& p) {
    const int presentsBefore = t.Driver().PresentCount();
    p.onLockStillHeld = [&](int, std::string&) -> std::optional<int> {
      // Every busy wait shows the screen once.
      busyWaits = t.Driver().PresentCount() - presentsBefore;
      std::string none(20, ' ');
      other.Request(recman::kUnlock, "", none);
      return std::nullopt;
    };
    std::string key = "00001";
    status = p.BtrieveCall(7, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    record = p.Common().FileBuffer[7];
  });
  EXPECT_EQ(busyWaits, 4);
  EXPECT_TRUE(
      t.Showed("LOCK ACTIVE                                 <Enter>=Retry,   <Esc>=Abort/Exit"));
  EXPECT_EQ(status, recman::kSuccess);
  EXPECT_EQ(record, "00001 first         ");
}

TEST(FrameLocks, AnUpdateConflictIsReportedAndReturnsZeroWithNothingWritten) {
  TestStation t("{Enter}");
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  OtherStation other(t);
  RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    InsertRecord(p, 7, "00001 first         ");
    std::string key = "00001";
    ASSERT_EQ(p.BtrieveCall(7, recman::kGetEqual, key, 0), 0);

    ASSERT_EQ(other.Open("C:\\KESTROVA\\CO1\\ARTEST"), 0);
    std::string theirs(20, ' ');
    ASSERT_EQ(other.Request(recman::kGetEqual, "00001", theirs), 0);
    theirs = "00001 theirs        ";
    ASSERT_EQ(other.Request(recman::kUpdate, "", theirs), 0);

    p.Common().FileBuffer[7] = "00001 mine          ";
    EXPECT_EQ(p.BtrieveCall(7, recman::kUpdate, key, 0), 0);
    EXPECT_TRUE(p.LastCallNotWritten());
    key = "00001";
    ASSERT_EQ(p.BtrieveCall(7, recman::kGetEqual, key, 0), 0);
    EXPECT_EQ(p.Common().FileBuffer[7], "00001 theirs        ");
  });
  EXPECT_EQ(t.Showed("UPDATE CONFLICT - Must Re-Inquire & Update"), true);
}

TEST(FrameUnits, ALockInsideAUnitUndoesItsWritesAndEnterRunsItAgain) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  OtherStation other(t);
  ASSERT_EQ(other.Open("C:\\KESTROVA\\CO1\\ARTEST"), 0);
  // Enter on the dialogue runs the unit again; the second run leaves the locked record alone.
  t.Driver().QueueKeys("{Enter}");
  int runs = 0;
  RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    InsertRecord(p, 7, "00009 locked        ");
    std::string held(20, ' ');
    ASSERT_EQ(other.Request(recman::kGetEqual + recman::kNoWaitLock, "00009", held), 0);
    bool done = p.RunUnit(7, [&] {
      ++runs;
      InsertRecord(p, 7, "00010 in the unit   ");
      if (runs == 1) {
        std::string key = "00009";
        p.BtrieveCall(7, recman::kGetEqual + recman::kNoWaitLock, key, 0);
        ADD_FAILURE() << "the lock should have aborted the unit";
      }
    });
    EXPECT_TRUE(done);
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(t.Showed("LOCK ACTIVE"), true);
  std::string record(20, ' ');
  EXPECT_EQ(other.Request(recman::kGetEqual, "00010", record), 0);
  std::string next(20, ' ');
  EXPECT_EQ(other.Request(recman::kGetNext, "", next), recman::kEndOfFile) << "written once";
}

TEST(FrameUnits, EscGivesUpAUnitThatMayBeGivenUpAndTheProgramGoesOn) {
  TestStation t("{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  OtherStation other(t);
  ASSERT_EQ(other.Open("C:\\KESTROVA\\CO1\\ARTEST"), 0);
  bool after = false;
  RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    InsertRecord(p, 7, "00009 locked        ");
    std::string held(20, ' ');
    ASSERT_EQ(other.Request(recman::kGetEqual + recman::kNoWaitLock, "00009", held), 0);
    const bool done = p.RunUnitOrGiveUp(7, [&] {
      InsertRecord(p, 7, "00010 in the unit   ");
      std::string key = "00009";
      p.BtrieveCall(7, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(p.UnitGivenUp());
    EXPECT_TRUE(p.RunUnitOrGiveUp(7, [&] { InsertRecord(p, 7, "00011 the next unit "); }));
    EXPECT_FALSE(p.UnitGivenUp());
    after = true;
  });
  EXPECT_TRUE(after) << "Esc gave the unit up without leaving the program";
  EXPECT_TRUE(t.Showed("LOCK ACTIVE"));
  std::string record(20, ' ');
  EXPECT_EQ(other.Request(recman::kGetEqual, "00010", record), recman::kKeyNotFound);
  EXPECT_EQ(other.Request(recman::kGetEqual, "00011", record), 0);
}

TEST(FrameUnits, AUnitThatCannotBeginWhileAnotherStationsRunsIsOfferedAsALock) {
  TestStation t("{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  OtherStation other(t);
  ASSERT_EQ(other.Open("C:\\KESTROVA\\CO1\\ARTEST"), 0);
  std::string none;
  ASSERT_EQ(other.Request(recman::kBeginTransaction, "", none), 0);
  bool ran = false;
  std::string next = RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    p.RunUnit(7, [&] { ran = true; });
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(next, "SOMENU");
  EXPECT_TRUE(t.Showed("LOCK ACTIVE"));
  EXPECT_FALSE(t.Showed("FILE ERROR"));
  EXPECT_EQ(other.Request(recman::kEndTransaction, "", none), 0);
}

TEST(FrameTrap, EnterRunsTheFailingStatementAgainAndEscLeaves) {
  TestStation t("{Enter}{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  int attempts = 0;
  bool after = false;
  std::string next = RunProbe(s, [&](Probe& p) {
    p.Trap([&] {
      if (++attempts < 2) throw rt::RunTimeError(dos::kFileNotFound, "C:\\X");
    });
    EXPECT_EQ(attempts, 2);
    p.Trap([&] { throw rt::RunTimeError(dos::kDiskFull, "C:\\Y"); });
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(next, "SOMENU");
  EXPECT_TRUE(t.Showed("<Enter>=Try Again      <Esc>=Exit"));
}

TEST(FrameTrap, AnErrorOutsideATrapOffersOnlyTheExit) {
  // Nothing can run the failing statement again: Enter is no answer, Esc leaves.
  TestStation t("{Enter}{Esc}");
  rt::Station& s = t.Station();
  SignOn(s);
  std::string next = RunProbe(s, [](Probe&) { throw rt::RunTimeError(dos::kDiskFull, "C:\\Y"); });
  EXPECT_EQ(next, "SOMENU");
  EXPECT_TRUE(t.Showed("RUN-TIME ERROR"));
  EXPECT_FALSE(t.Showed("Try Again")) << t.Dump();
  EXPECT_EQ(t.Driver().PendingKeys(), 0u);  // the Enter was refused, the Esc taken
  EXPECT_GE(t.Driver().BellCount(), 2);     // the window's signal and the refused Enter
}

TEST(FrameExit, TheOwnFilesCloseAndTheNextProgramRuns) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARTEST");
  std::string next = RunProbe(s, [&](Probe& p) {
    OpenSlot7(p);
    p.ownFiles_ = {7};
    p.nextProgram_ = "SOENTRY";
  });
  EXPECT_EQ(next, "SOENTRY");
  EXPECT_TRUE(s.Block<SessionCommon>().FilePath[7].empty());
  EXPECT_NE(t.Row(25).find("RETURNING TO MENU"), std::string::npos);
}

TEST(FrameStart, APlainFileLeftInTheFileTableIsOpenedAgainForTheNextProgram) {
  TestStation t;
  rt::Station& s = t.Station();
  SignOn(s);
  // The first program opens a plain file, writes a record and leaves it in the file table.
  RunProbe(s, [&](Probe& p) {
    SessionCommon& c = p.Common();
    c.FileName[19] = "WORK.TMP";
    c.FileState[19] = kStatePlainFile;
    p.plainRecordLength_ = 16;
    p.OpenDataFile(19);
    c.FileBuffer[19] = "LEFT FOR THE NEXT";
    p.PutRecord(19, 2);
  });
  EXPECT_FALSE(s.ChannelOpen(19));  // the exit closed every channel
  // The next program starts with the file's channel open again and reads the record.
  std::string read;
  RunProbe(s, [&](Probe& p) {
    p.GetRecord(19, 2);
    read = p.Common().FileBuffer[19];
    p.CloseDataFile(19);
  });
  EXPECT_EQ(read, "LEFT FOR THE NEX");
}

TEST(FrameExit, TheReportChannelIsHandedOnOpenOnlyWhenTheProgramSaysSo) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "handed on" : "closed");
    TestStation t;
    rt::Station& s = t.Station();
    SignOn(s);
    RunProbe(s, [&](Probe& p) {
      s.OpenText(15, "C:\\KESTROVA\\STN001\\REPORT.OUT", dos::TextMode::kOutput);
      s.Text(15).Print("HEADING");
      s.OpenText(3, "C:\\KESTROVA\\STN001\\OTHER.TMP", dos::TextMode::kOutput);
      p.keepReportChannel_ = keep;
    });
    EXPECT_EQ(s.ChannelOpen(15), keep);
    EXPECT_FALSE(s.ChannelOpen(3));
    // The next program goes on writing where the first left off.
    if (keep) {
      RunProbe(s, [&](Probe&) { s.Text(15).Print(" AND BODY"); });
      EXPECT_FALSE(s.ChannelOpen(15));
    }
    std::ifstream in(t.Host("C:\\KESTROVA\\STN001\\REPORT.OUT"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), keep ? "HEADING AND BODY" : "HEADING");
  }
}

TEST(FrameExit, APrintJobTheSpoolerRefusesIsShownEnterTriesAgainEscLeavesWithoutIt) {
  struct Case {
    const char* keys;
    const char* typedAhead;  // typed while the station waited for the spooler: dropped
    const char* spooled;     // what the spooler took
  };
  const Case cases[] = {{"{Enter}", "{Esc}", "JOB\n"}, {"{Esc}", "{Enter}", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestStation base;
    rt::StationSettings settings = base.Station().Settings();
    settings.ports["LPT2"] = "spool:office";
    // The spooler fails the first time it is asked and takes the job the second time.
    std::filesystem::path lp = base.Root() / "lp";
    std::filesystem::path log = base.Root() / "lp.log";
    std::ofstream(lp) << "#!/bin/sh\nif [ ! -e " << base.Root().string() << "/asked ]; then touch "
                      << base.Root().string() << "/asked; exit 3; fi\ncat \"$3\" >> "
                      << log.string() << "\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    settings.spoolCommand = lp.string();
    TestStation t("", settings);
    rt::Station& s = t.Station();
    SignOn(s);
    // The answer is typed on the error window once it is shown.
    t.Driver().SetKeySource([&, given = false](const console::HeadlessDriver&) mutable {
      if (given) return std::optional<std::string>();
      given = true;
      return std::optional<std::string>(c.keys);
    });
    std::string next = RunProbe(s, [&](Probe&) {
      s.OpenText(15, "LPT2:", dos::TextMode::kOutput);
      s.Text(15).PrintLine("JOB");
      t.Driver().QueueKeys(c.typedAhead);
    });
    EXPECT_EQ(next, "SOMENU");
    EXPECT_TRUE(t.Showed("RUN-TIME ERROR")) << t.Dump();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.spooled);
    EXPECT_FALSE(std::filesystem::exists(t.Host("C:\\KESTROVA\\STN001\\SPOOL15.TMP")));
  }
}

}  // namespace
}  // namespace so::frame
