// Two stations on one directory, each in its own process: record locks, update conflicts,
// a busy database, and a station killed inside a transaction.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/recman/recman.h"
#include "recman_fixture.h"

namespace so::recman {
namespace {

namespace fs = std::filesystem;
using testing::Item;
using testing::ItemsDefinition;
using testing::Le16;
using testing::ScratchDirectory;
using testing::Station;
using testing::TextOf;

// The other station: a child process that runs the steps it is told to, one at a time, with
// its own engine and position blocks. It is forked before the parent opens any database, so
// that no SQLite state crosses the fork.
class ChildStation {
 public:
  using Step = std::function<int(Station&, std::vector<PositionBlock>&)>;

  // The steps are copied into the child by the fork itself, so only a step's index and its int
  // result ever cross the pipes. What a step captured is therefore fixed when the child starts: a
  // test must list every step here and cannot add one later.
  explicit ChildStation(std::vector<Step> steps) {
    int down[2];
    int up[2];
    if (pipe(down) != 0 || pipe(up) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      // The child drops its copies of the parent's ends. If it kept down[1], it would itself be a
      // writer of the pipe it reads, and its read would never see end of file once the parent is
      // gone.
      close(down[1]);
      close(up[0]);
      Serve(steps, down[0], up[1]);
    }
    // With up[1] closed here the child is the pipe's last writer, so if it dies during a step the
    // read in Run comes back short instead of waiting forever.
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
  }

  // Ends the child in the orderly way: -1 fails the `index >= 0` test in Serve and the loop stops.
  // The wait then reaps the process, so no child is left over for the next test. After Kill pid_
  // is -1 and only the pipe ends remain to be closed.
  ~ChildStation() {
    if (pid_ > 0) {
      int stop = -1;
      if (write(toChild_, &stop, sizeof stop) != sizeof stop) kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(toChild_);
    close(fromChild_);
  }

  // Runs step `index` in the child and gives its result.
  int Run(int index) {
    // Run blocks until the child has finished the step, which is what puts the work of the two
    // stations in the exact order a test writes it. -100 means the pipe failed; -99 comes from the
    // child when the index lies past its last step.
    if (write(toChild_, &index, sizeof index) != sizeof index) return -100;
    int result = -100;
    if (read(fromChild_, &result, sizeof result) != sizeof result) return -100;
    return result;
  }

  // SIGKILL cannot be caught, so the child runs no destructor, closes no file and ends no
  // transaction; the kernel does all the cleaning up. The wait matters: after it the process is
  // gone and its locks with it, so the parent can test for them at once. pid_ = -1 keeps the
  // destructor from signalling or waiting again.
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  // The child's whole life. The engine and the three position blocks outlast the single steps, so
  // a file opened, a record locked or a transaction begun by one step is still there for the next.
  [[noreturn]] static void Serve(const std::vector<Step>& steps, int in, int out) {
    Station station(EngineOptions{.busyTimeoutMs = 50});
    std::vector<PositionBlock> pos(3);
    int index = 0;
    // A short read (the parent closed its end or died) ends the loop just as a negative index
    // does.
    while (read(in, &index, sizeof index) == sizeof index && index >= 0) {
      int result = index < static_cast<int>(steps.size()) ? steps[index](station, pos) : -99;
      if (write(out, &result, sizeof result) != sizeof result) break;
    }
    // _exit, not exit: the child carries copies of the parent's test framework state and unflushed
    // output, and a normal exit would run the exit handlers and could print that output a second
    // time.
    _exit(0);
  }

  // The child's process id in the parent; -1 when there is no child left to signal or reap.
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

// Each test starts from a new pair of files: ITEMS with the codes 1 to 5, all with the text
// "original", and LINES with no records. Tests construct their ChildStation before their own
// Station, so that the fork happens while the parent has no engine open.
class StationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    items_ = dir_.path() / "ITEMS";
    lines_ = dir_.path() / "LINES";
    // Both the engine and the position block are local, so they are closed before the test body
    // forks its child. The block is declared after the engine and so is destroyed before it.
    Station setup;
    ASSERT_EQ(setup.Create(items_, ItemsDefinition()), kSuccess);
    ASSERT_EQ(setup.Create(lines_, ItemsDefinition()), kSuccess);
    PositionBlock pos;
    ASSERT_EQ(setup.Open(pos, items_), kSuccess);
    for (int code = 1; code <= 5; ++code) {
      ASSERT_EQ(setup.Insert(pos, Item(code, "G", "original")), kSuccess);
    }
  }

  // The path is copied to a local first so that the lambda holds the value and not a pointer to
  // the fixture. The file goes into p[0], the block that Read also uses by default.
  ChildStation::Step OpenItems() {
    fs::path path = items_;
    return [path](Station& s, std::vector<PositionBlock>& p) { return s.Open(p[0], path); };
  }

  // Gives a step that performs one Get on key path 0 and reports just its status; the record's
  // bytes are dropped. With a locking operation the lock belongs to p[slot] and stays after the
  // step has returned.
  static ChildStation::Step Read(int operation, int code, int slot = 0) {
    return [operation, code, slot](Station& s, std::vector<PositionBlock>& p) {
      return s.Get(operation, p[slot], 0, Le16(code));
    };
  }

  ScratchDirectory dir_;
  fs::path items_;
  fs::path lines_;
};

// 5 + 200 = 205: Get Equal that also takes the record lock without waiting.
constexpr int kLockEqual = kGetEqual + kNoWaitLock;

TEST_F(StationsTest, ALockedRecordCanBeReadButNotLockedUpdatedOrDeleted) {
  ChildStation child({OpenItems(), Read(kLockEqual, 2)});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);

  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kRecordLocked);
  std::string record;
  // Update and Delete work on the current record, so this plain read has to place pos on record 2
  // first. The two refusals after it then come from the child's lock and not from a missing
  // position.
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(2), record), kSuccess);
  EXPECT_EQ(TextOf(record), "original");
  EXPECT_EQ(station.Update(pos, Item(2, "G", "mine")), kRecordLocked);
  EXPECT_EQ(station.Delete(pos), kRecordLocked);
  // A locked read that fails leaves the position where it was: Next goes on from record 2.
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(1)), kSuccess);
  EXPECT_EQ(station.Get(kGetNext + kNoWaitLock, pos, 0, "", record), kRecordLocked);
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(testing::CodeOf(record), 2);
  // Other records are free.
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(3)), kSuccess);
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(2), record), kSuccess);
}

// One way in which a holder loses its lock. When `kill` is set the child is killed instead of
// being told to run step 2, so `release` may be null.
struct Release {
  const char* name;
  ChildStation::Step release;  // run in the child while it holds the lock on record 2
  bool kill;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failing case
// would show the struct's raw bytes.
void PrintTo(const Release& c, std::ostream* os) {
  *os << c.name;
}

class LockRelease : public StationsTest, public ::testing::WithParamInterface<Release> {};

TEST_P(LockRelease, FreesTheRecordForTheOtherStation) {
  ChildStation child({OpenItems(), Read(kLockEqual, 2), GetParam().release});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  // Shows that the child really holds the lock. Without this refusal the success after the release
  // would prove nothing.
  ASSERT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kRecordLocked);
  if (GetParam().kill) {
    child.Kill();
  } else {
    ASSERT_EQ(child.Run(2), kSuccess);
  }
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kSuccess);
  // The locked read just before has fetched the record as it now stands, so even in the case where
  // the child wrote "theirs" this update meets no conflict.
  EXPECT_EQ(station.Update(pos, Item(2, "G", "mine")), kSuccess);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, LockRelease,
                         ::testing::Values(Release{"Unlock",
                                                   [](Station& s, std::vector<PositionBlock>& p) {
                                                     return s.Simple(kUnlock, p[0]);
                                                   },
                                                   false},
                                           Release{"NextLockedRead",
                                                   [](Station& s, std::vector<PositionBlock>& p) {
                                                     // From record 2 this reads and locks record 3. A
                                                     // position block gives up its earlier lock at the
                                                     // next locked read, so 2 becomes free while 3 is now
                                                     // held.
                                                     return s.Get(kGetNext + kNoWaitLock, p[0]);
                                                   },
                                                   false},
                                           Release{"Close",
                                                   [](Station& s, std::vector<PositionBlock>& p) {
                                                     return s.Close(p[0]);
                                                   },
                                                   false},
                                           Release{"UpdateOfTheLockedRecord",
                                                   [](Station& s, std::vector<PositionBlock>& p) {
                                                     return s.Update(p[0], Item(2, "G", "theirs"));
                                                   },
                                                   false},
                                           Release{"KilledHolder", nullptr, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The child's steps are 0 open, 1 close, 2 open exclusively and 3 close the exclusive open. The
// two kinds of open use separate blocks, p[0] and p[1], so that each can be tried and closed by
// itself.
TEST_F(StationsTest, AnExclusiveOpenHasTheFileToItself) {
  ChildStation child({OpenItems(),
                      [](Station& s, std::vector<PositionBlock>& p) { return s.Close(p[0]); },
                      [path = items_](Station& s, std::vector<PositionBlock>& p) {
                        return s.Open(p[1], path, kOpenExclusive);
                      },
                      [](Station& s, std::vector<PositionBlock>& p) { return s.Close(p[1]); }});
  Station station;
  PositionBlock mine, again;
  ASSERT_EQ(station.Open(mine, items_), kSuccess);
  // While another station has the file open, it cannot have it alone.
  ASSERT_EQ(child.Run(0), kSuccess);
  EXPECT_EQ(station.Open(again, items_, kOpenExclusive), kFileLocked);
  ASSERT_EQ(child.Run(1), kSuccess);
  // The station's own opens do not stand in its way; while it holds the file, no other
  // station opens it, exclusively or not.
  ASSERT_EQ(station.Open(again, items_, kOpenExclusive), kSuccess);
  // A refused open leaves its block not open, so the same two steps can be asked again further
  // down without a close in between.
  EXPECT_EQ(child.Run(0), kFileLocked);
  EXPECT_EQ(child.Run(2), kFileLocked);
  // Closing the exclusive open leaves the plain one: others may open, not have it alone.
  ASSERT_EQ(station.Close(again), kSuccess);
  EXPECT_EQ(child.Run(2), kFileLocked);
  ASSERT_EQ(station.Close(mine), kSuccess);
  EXPECT_EQ(child.Run(2), kSuccess);
  // The roles are now reversed: the child has the file to itself, and even a plain open here is
  // refused until step 3 closes it.
  EXPECT_EQ(station.Open(mine, items_), kFileLocked);
  ASSERT_EQ(child.Run(3), kSuccess);
  EXPECT_EQ(station.Open(mine, items_), kSuccess);
}

// The counterpart of the NextLockedRead case: here Get Next is a plain read, so the child moves to
// record 3 and updates that one while its lock on record 2 stays.
TEST_F(StationsTest, LockStaysThroughPlainReadsAndUpdatesOfTheHolder) {
  ChildStation child(
      {OpenItems(), Read(kLockEqual, 2), [](Station& s, std::vector<PositionBlock>& p) {
         if (int status = s.Get(kGetNext, p[0]); status != kSuccess) return status;
         return s.Update(p[0], Item(3, "G", "holder"));
       }});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);
  ASSERT_EQ(child.Run(2), kSuccess);
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kRecordLocked);
}

// LINES is opened only to have a second block in the same directory. The transaction covers the
// directory, so it can still be ended through p[1] after p[0], on which it was begun and the lock
// was taken, has been closed.
TEST_F(StationsTest, ALockTakenInATransactionIsHeldUntilItEnds) {
  fs::path lines = lines_;
  ChildStation child(
      {OpenItems(),
       [lines](Station& s, std::vector<PositionBlock>& p) { return s.Open(p[1], lines); },
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kBeginTransaction, p[0]); },
       Read(kLockEqual, 2),
       [](Station& s, std::vector<PositionBlock>& p) {
         // Both calls must succeed and yet not free the record, since a lock taken inside the
         // transaction lasts until its end. Close runs even if Unlock failed, and the first
         // failure is the one reported.
         int unlock = s.Simple(kUnlock, p[0]);
         int close = s.Close(p[0]);
         return unlock != kSuccess ? unlock : close;
       },
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kEndTransaction, p[1]); }});
  for (int step = 0; step <= 4; ++step) ASSERT_EQ(child.Run(step), kSuccess) << step;
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kRecordLocked);
  ASSERT_EQ(child.Run(5), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kSuccess);
}

TEST_F(StationsTest, ALockTakenInAnAbortedTransactionEndsWithIt) {
  ChildStation child(
      {OpenItems(),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kBeginTransaction, p[0]); },
       Read(kLockEqual, 2),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kAbortTransaction, p[0]); },
       Read(kLockEqual, 3)});
  for (int step = 0; step <= 3; ++step) ASSERT_EQ(child.Run(step), kSuccess) << step;
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kSuccess);
  // A lock taken after the transaction is the station's as usual.
  ASSERT_EQ(child.Run(4), kSuccess);
  // The refusal shows that the abort has left no transaction state behind in the child: a lock
  // taken now is not released early.
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(3)), kRecordLocked);
}

// Nothing is written in this transaction, so the lock is refused and then granted purely because
// of the record lock and not because of a change to the file.
TEST_F(StationsTest, ALockTakenInACommittedTransactionEndsWithIt) {
  ChildStation child(
      {OpenItems(),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kBeginTransaction, p[0]); },
       Read(kLockEqual, 2),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kEndTransaction, p[0]); }});
  for (int step = 0; step <= 2; ++step) ASSERT_EQ(child.Run(step), kSuccess) << step;
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kRecordLocked);
  ASSERT_EQ(child.Run(3), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(2)), kSuccess);
}

// The end of a unit gives back the records it locked, and only those: a record among them
// that another position block of the station holds outside the unit stays locked.
TEST_F(StationsTest, TheEndOfAUnitFreesItsLocksButNotTheOnesHeldOutsideIt) {
  // p[1] locks record 3 before the unit begins, and p[0] locks 2, 3, 4 and 5 inside it. Locking 3
  // twice works because both blocks belong to one station. Record 3 lies between the others, so a
  // release that simply covered everything from 2 to 5 would wrongly free it too.
  ChildStation child(
      {OpenItems(),
       [path = items_](Station& s, std::vector<PositionBlock>& p) { return s.Open(p[1], path); },
       Read(kLockEqual, 3, 1),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kBeginTransaction, p[0]); },
       Read(kLockEqual, 2), Read(kLockEqual, 3), Read(kLockEqual, 4), Read(kLockEqual, 5),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kEndTransaction, p[0]); }});
  for (int step = 0; step <= 8; ++step) ASSERT_EQ(child.Run(step), kSuccess) << step;
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  for (int code : {2, 4, 5}) EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(code)), kSuccess);
  EXPECT_EQ(station.Get(kLockEqual, pos, 0, Le16(3)), kRecordLocked);
}

// A unit that locks records of two files gives them all back at its end, and the files stay
// open at the station: another station still cannot have either of them alone.
TEST_F(StationsTest, TheEndOfAUnitOverTwoFilesFreesTheirRecordsAndKeepsTheOpens) {
  // LINES starts empty, so step 2 gives it the codes 1 to 3 before the unit begins at step 3.
  // Steps 4 to 7 lock two records in each file, and step 8 ends the unit through p[0] for both.
  ChildStation child(
      {OpenItems(),
       [path = lines_](Station& s, std::vector<PositionBlock>& p) { return s.Open(p[1], path); },
       [](Station& s, std::vector<PositionBlock>& p) {
         for (int code = 1; code <= 3; ++code) {
           if (int status = s.Insert(p[1], Item(code, "L")); status != kSuccess) return status;
         }
         // A lambda without a declared return type needs the same type in every return, so the
         // status is cast to the int that the loop returns.
         return static_cast<int>(kSuccess);
       },
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kBeginTransaction, p[0]); },
       Read(kLockEqual, 2), Read(kLockEqual, 5), Read(kLockEqual, 1, 1), Read(kLockEqual, 3, 1),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kEndTransaction, p[0]); }});
  for (int step = 0; step <= 8; ++step) ASSERT_EQ(child.Run(step), kSuccess) << step;
  Station station;
  PositionBlock items, lines, alone;
  ASSERT_EQ(station.Open(items, items_), kSuccess);
  ASSERT_EQ(station.Open(lines, lines_), kSuccess);
  for (int code : {2, 5}) EXPECT_EQ(station.Get(kLockEqual, items, 0, Le16(code)), kSuccess);
  for (int code : {1, 3}) EXPECT_EQ(station.Get(kLockEqual, lines, 0, Le16(code)), kSuccess);
  // The station's own plain opens do not stand in the way of an exclusive one, so these refusals
  // can come only from the child, whose opens must have survived the release of its record locks.
  EXPECT_EQ(station.Open(alone, items_, kOpenExclusive), kFileLocked);
  EXPECT_EQ(station.Open(alone, lines_, kOpenExclusive), kFileLocked);
}

// A locked read that meets another station's lock inside a unit leaves the station where it
// stood: asked again once the lock is gone, it gives that record, not the one after it.
TEST_F(StationsTest, ALockedReadRefusedInsideAUnitGivesTheSameRecordWhenAskedAgain) {
  ChildStation child(
      {OpenItems(), Read(kLockEqual, 3),
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kUnlock, p[0]); }});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  ASSERT_EQ(station.Simple(kBeginTransaction, pos), kSuccess);
  constexpr int kLockNext = kGetNext + kNoWaitLock;
  std::string record;
  ASSERT_EQ(station.Get(kGetFirst + kNoWaitLock, pos, 0, "", record), kSuccess);
  ASSERT_EQ(station.Get(kLockNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(testing::CodeOf(record), 2);
  // Asked twice on purpose. Had the first refusal moved the position on to record 3, the second
  // call would go on to record 4, which nobody holds, and succeed.
  EXPECT_EQ(station.Get(kLockNext, pos, 0, "", record), kRecordLocked);
  EXPECT_EQ(station.Get(kLockNext, pos, 0, "", record), kRecordLocked);
  ASSERT_EQ(child.Run(2), kSuccess);
  ASSERT_EQ(station.Get(kLockNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(testing::CodeOf(record), 3);
  ASSERT_EQ(station.Get(kLockNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(testing::CodeOf(record), 4);
  ASSERT_EQ(station.Simple(kEndTransaction, pos), kSuccess);
}

// No record is locked here. Each block reads its record before the child changes it, so the later
// writes must be refused because the record is no longer the one that was read.
TEST_F(StationsTest, UpdateOrDeleteOfARecordChangedElsewhereIsAConflictAndWritesNothing) {
  ChildStation child({OpenItems(), Read(kGetEqual, 2),
                      [](Station& s, std::vector<PositionBlock>& p) {
                        return s.Update(p[0], Item(2, "G", "theirs"));
                      },
                      Read(kGetEqual, 3),
                      [](Station& s, std::vector<PositionBlock>& p) { return s.Delete(p[0]); }});
  ASSERT_EQ(child.Run(0), kSuccess);
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(2)), kSuccess);
  // A block has one current record, so a second one is needed to keep record 3 as it was read
  // while pos stays on record 2.
  PositionBlock other;
  ASSERT_EQ(station.Open(other, items_), kSuccess);
  ASSERT_EQ(station.Get(kGetEqual, other, 0, Le16(3)), kSuccess);

  ASSERT_EQ(child.Run(1), kSuccess);
  ASSERT_EQ(child.Run(2), kSuccess);
  EXPECT_EQ(station.Update(pos, Item(2, "G", "mine")), kConflict);
  // The refused update did not refresh the current record, so the delete is a conflict as well.
  // Only the new read below brings pos up to date.
  EXPECT_EQ(station.Delete(pos), kConflict);
  std::string record;
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(2), record), kSuccess);
  EXPECT_EQ(TextOf(record), "theirs");

  ASSERT_EQ(child.Run(3), kSuccess);
  ASSERT_EQ(child.Run(4), kSuccess);
  // Updating a record that has been deleted must not bring it back: the key stays absent, and the
  // count is 5 - 1 = 4.
  EXPECT_EQ(station.Update(other, Item(3, "G", "mine")), kConflict);
  EXPECT_EQ(station.Get(kGetEqual, other, 0, Le16(3)), kKeyNotFound);
  EXPECT_EQ(station.Count(other), 4);
}

// SQLite lets one connection write at a time, so the child's open transaction keeps other stations
// from writing until step 2 ends it. The 50 ms limit keeps the two refused calls of the test
// short.
TEST_F(StationsTest, AWriteWaitingTooLongForAnotherStationsTransactionIsBusy) {
  ChildStation child(
      {OpenItems(),
       [](Station& s, std::vector<PositionBlock>& p) {
         int begin = s.Simple(kBeginTransaction, p[0]);
         return begin != kSuccess ? begin : s.Insert(p[0], Item(10, "T"));
       },
       [](Station& s, std::vector<PositionBlock>& p) { return s.Simple(kEndTransaction, p[0]); }});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);
  Station station(EngineOptions{.busyTimeoutMs = 50});
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  EXPECT_EQ(station.Insert(pos, Item(11, "T")), kFileLocked);
  EXPECT_EQ(station.Simple(kBeginTransaction, pos), kFileLocked);
  // Reading is not held up, and sees nothing of the open transaction.
  EXPECT_EQ(station.Count(pos), 5);
  // In WAL mode a reader works on the last committed state, so the child's uncommitted record 10
  // cannot be found yet.
  EXPECT_EQ(station.Get(kGetEqual, pos, 0, Le16(10)), kKeyNotFound);
  ASSERT_EQ(child.Run(2), kSuccess);
  EXPECT_EQ(station.Insert(pos, Item(11, "T")), kSuccess);
  // The five original records, the child's 10 and this station's 11. The refused insert left
  // nothing behind, otherwise the count would differ.
  EXPECT_EQ(station.Count(pos), 7);
}

TEST_F(StationsTest, AStationKilledInsideATransactionLeavesNoneOfIt) {
  fs::path lines = lines_;
  ChildStation child({OpenItems(), [lines](Station& s, std::vector<PositionBlock>& p) {
                        if (int status = s.Open(p[1], lines); status != kSuccess) return status;
                        if (int status = s.Simple(kBeginTransaction, p[0]); status != kSuccess)
                          return status;
                        // 300 records in each of two files, with codes well clear of the existing
                        // 1 to 5, so that the unit is large and any part of it that survived would
                        // show in the counts.
                        for (int code = 100; code < 400; ++code) {
                          if (int status = s.Insert(p[0], Item(code, "NEW")); status != kSuccess)
                            return status;
                          if (int status = s.Insert(p[1], Item(code, "LINE")); status != kSuccess)
                            return status;
                        }
                        // The locked read and the update put a record lock as well as a changed
                        // record inside the unit. The lock lasts to the end of the transaction, so
                        // it is still held when the child is killed.
                        if (int status = s.Get(kLockEqual, p[0], 0, Le16(1)); status != kSuccess)
                          return status;
                        if (int status = s.Update(p[0], Item(1, "G", "changed"));
                            status != kSuccess) {
                          return status;
                        }
                        if (int status = s.Get(kGetEqual, p[0], 0, Le16(2)); status != kSuccess)
                          return status;
                        // Deletes record 2, read just before. The step returns success without
                        // ending the transaction, so all its work is still uncommitted when Kill
                        // strikes.
                        return s.Delete(p[0]);
                      }});
  ASSERT_EQ(child.Run(0), kSuccess);
  ASSERT_EQ(child.Run(1), kSuccess);
  child.Kill();

  Station station(EngineOptions{.busyTimeoutMs = 50});
  PositionBlock items;
  PositionBlock lines2;
  ASSERT_EQ(station.Open(items, items_), kSuccess);
  ASSERT_EQ(station.Open(lines2, lines_), kSuccess);
  EXPECT_EQ(station.Count(items), 5);
  EXPECT_EQ(station.Count(lines2), 0);
  std::string record;
  // A locked read, so that one call checks both that the dead station's lock is gone and that its
  // update was undone.
  ASSERT_EQ(station.Get(kLockEqual, items, 0, Le16(1), record), kSuccess);
  EXPECT_EQ(TextOf(record), "original");
  EXPECT_EQ(station.Get(kGetEqual, items, 0, Le16(2)), kSuccess);
  // Neither its write lock nor its record lock outlived it.
  ASSERT_EQ(station.Get(kGetEqual, items, 0, Le16(1)), kSuccess);
  EXPECT_EQ(station.Update(items, Item(1, "G", "after")), kSuccess);
  EXPECT_EQ(station.Insert(lines2, Item(1, "LINE")), kSuccess);
}

TEST_F(StationsTest, AScanSeesWhatAnotherStationWroteAheadOfIt) {
  ChildStation child({OpenItems(), Read(kGetEqual, 4),
                      [](Station& s, std::vector<PositionBlock>& p) {
                        return s.Update(p[0], Item(4, "G", "rewritten"));
                      },
                      [](Station& s, std::vector<PositionBlock>& p) {
                        return s.Insert(p[0], Item(6, "G", "added"));
                      }});
  ASSERT_EQ(child.Run(0), kSuccess);
  Station station;
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, items_), kSuccess);
  std::string record;
  ASSERT_EQ(station.Get(kGetFirst, pos, 0, "", record), kSuccess);
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);  // 3, with 4 read ahead
  // From here the child rewrites record 4 and adds record 6 while pos stands on 3. Rows read ahead
  // before that are stale, and the next read has to notice the change and fetch anew.
  ASSERT_EQ(child.Run(1), kSuccess);
  ASSERT_EQ(child.Run(2), kSuccess);
  ASSERT_EQ(child.Run(3), kSuccess);
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(TextOf(record), "rewritten");
  // This read gives record 5 and the following one the new record 6, so a row added past the old
  // end of the file is reached by a scan already under way.
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);
  ASSERT_EQ(station.Get(kGetNext, pos, 0, "", record), kSuccess);
  EXPECT_EQ(TextOf(record), "added");
  EXPECT_EQ(station.Get(kGetNext, pos, 0, "", record), kEndOfFile);
}

}  // namespace
}  // namespace so::recman
