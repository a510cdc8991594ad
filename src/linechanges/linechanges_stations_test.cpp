// The line change programs on two stations over one company: the option locks that keep them
// apart, a recording after another station changed the pending changes, a lock held on what
// a posting needs, and a station killed in the middle of a recording or of a change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "linechanges_fixture.h"
#include "open_orders_check.h"
#include "records/inventory.h"

namespace so::linechanges {
namespace {

using records::ItemLocation;
using records::LineChange;
using records::OrderLine;
using testing::ChangeText;
using testing::EntryStation;
using testing::KeyStep;
using testing::kToAmend;
using testing::kToApply;
using testing::LineChangeCompany;
using testing::Text;

constexpr char kPost[] = "{Down}{Enter}";

const std::string kBoltChange = ChangeText("00101", "BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45",
                                           "-5", "NH", "4000", "0000", "S");
const std::string kKitChange = ChangeText("00101", "KIT-MOORING", "MOORING KIT COMPLETE", "149",
                                          "1", "NH", "4010", "0000", "K");

double Committed(const LineChangeCompany& company, const std::string& item) {
  for (const std::string& record : company.Records("IVLOC", 0, ItemLocation::kLength)) {
    if (Text(record, ItemLocation::kItemKey) == item &&
        Text(record, ItemLocation::kLocation) == "MAIN") {
      return frame::GetNumber(record, ItemLocation::kCommittedQty);
    }
  }
  return -1;
}

std::vector<std::string> Ordered(const LineChangeCompany& company) {
  std::vector<std::string> ordered;
  for (const std::string& line : company.Lines()) {
    ordered.push_back(Text(line, OrderLine::kItemKey) + " " + Text(line, OrderLine::kQtyOrdered));
  }
  return ordered;
}

TEST(LineChangeStations, TheOptionLocksKeepTheTwoProgramsFromEachOtherAndThemselves) {
  LineChangeCompany company;
  std::unique_ptr<EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToAmend) + "1"},
      {[&] {
         for (const char* keys : {kToApply, kToAmend}) {
           auto second = company.Station(keys, 2);
           second->Run();
           EXPECT_TRUE(
               second->Showed("ACCESS DENIED - ENTER LINE CHANGES is currently in use by user"))
               << keys << second->Dump();
           EXPECT_FALSE(second->Showed("PRINT & POST OPTIONS"));
           EXPECT_FALSE(second->Showed("ENTER LINE ITEM CHANGES"));
         }
       },
       "{Esc}Y{Enter}"},
  });
  first->Run();
  EXPECT_TRUE(first->Showed("RETURNING TO MENU")) << first->Dump();
}

TEST(LineChangeStations, ARecordingAfterAnotherStationChangedThePendingChangesWritesNothing) {
  LineChangeCompany company(kBoltChange + kKitChange);
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToAmend) + "{Down}{Down}101{Enter}BOLT-SS-025{Enter}2{Enter}"},
      // Meanwhile another station takes the first change away.
      {[&] {
         auto other = company.Other("SOTRAN");
         ASSERT_EQ(other->Read("00101"), 0);
         ASSERT_EQ(other->Delete(), 0);
       },
       "{F1}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("LINE CHANGES NOT RECORDED")) << station->Dump();
  // What the other station left stands: neither the change it deleted nor this session's.
  const std::vector<std::string> changes = company.Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Text(changes[0], LineChange::kItemKey), "KIT-MOORING");
}

TEST(LineChangeStations, ALockHeldOnALineWaitsAndEscLeavesTheChangeUntouched) {
  LineChangeCompany company(kBoltChange);
  auto lines = company.Other("SOLIN");
  ASSERT_EQ(lines->Read("00101", true), 0);
  std::unique_ptr<EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToApply) + kPost},
      {[&] {
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(Ordered(company), (std::vector<std::string>{"BOLT-SS-025 10", "KIT-MOORING 2"}));
       },
       "{Esc}"},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("RETURNING TO MENU")) << station->Dump();
  EXPECT_EQ(company.Changes().size(), 1u);
  EXPECT_EQ(Ordered(company), (std::vector<std::string>{"BOLT-SS-025 10", "KIT-MOORING 2"}));
  EXPECT_EQ(Committed(company, "BOLT-SS-025"), 400);

  // Once the lock is gone, Enter applies the change whole.
  station.reset();
  lines->Unlock();
  company.Station(std::string(kToApply) + kPost)->Run();
  EXPECT_TRUE(company.Changes().empty());
  EXPECT_EQ(Ordered(company), (std::vector<std::string>{"BOLT-SS-025 5", "KIT-MOORING 2"}));
  EXPECT_EQ(Committed(company, "BOLT-SS-025"), 395);
}

// While the update waits for the user, every pending change is free for another station to
// lock: the posting at "LOCK ACTIVE" on a line another station holds, the listing at its
// output selection.
TEST(LineChangeStations, NoChangeIsHeldWhileTheUpdateWaitsForTheUser) {
  struct Case {
    const char* what;
    std::string keys;  // from the menu to where the update waits
    const char* waitsAt;
    const char* heldFile;  // a record another station holds meanwhile; nullptr: none
  };
  const Case cases[] = {
      {"the posting, at a line held", std::string(kToApply) + kPost, "LOCK ACTIVE", "SOLIN"},
      {"the listing, at its output selection", std::string(kToApply) + "{Enter}",
       "OUTPUT SELECTION", nullptr},
  };
  for (const Case& c : cases) {
    LineChangeCompany company(kBoltChange);
    auto held = c.heldFile ? company.Other(c.heldFile) : nullptr;
    if (held) {
      ASSERT_EQ(held->Read("00101", true), 0) << c.what;
    }
    auto changes = company.Other("SOTRAN");
    std::unique_ptr<EntryStation> station;
    station = company.Station(std::vector<KeyStep>{
        {nullptr, c.keys},
        {[&] {
           ASSERT_TRUE(station->Showed(c.waitsAt)) << c.what << "\n" << station->Dump();
           EXPECT_EQ(changes->Read("00101", true), 0) << c.what;
           changes->Unlock();
         },
         "{Esc}"},
    });
    station->Run();
    EXPECT_EQ(company.Changes().size(), 1u) << c.what;
  }
}

// Runs `keys` on a station in a child process and kills it once it is inside a unit (another
// station's write to the control file then waits: the child holds the company's write lock)
// and, some time later, stuck on a record another station holds. False when the child never
// got into a unit.
bool KillInsideAUnit(LineChangeCompany& company, const std::string& keys) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    auto station = company.Station(keys);
    station->Station().SetPauseScale(1);
    station->Run();
    _exit(0);
  }
  auto control = company.Other("ARONE");
  bool inside = false;
  for (int attempt = 0; attempt < 400 && !inside; ++attempt) {
    if (control->Read("R9") == 0 && control->Update() == recman::kFileLocked) inside = true;
    if (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Past the writes before the lock, into the wait on it (its retries last seconds).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGKILL);
  int exitStatus = 0;
  waitpid(child, &exitStatus, 0);
  return inside && WIFSIGNALED(exitStatus);
}

TEST(LineChangeCrash, AStationKilledInsideAChangeLeavesItUntouched) {
  struct Case {
    const char* what;
    std::string changes;
    const char* lockedItem;  // the item location held by another station
  };
  const Case cases[] = {
      {"after the line, before the commitment", kBoltChange, "BOLT-SS-025"},
      // The kit's components in key order: the bolts, the fenders, the lines.
      {"between two components of a kit", kKitChange, "FENDER-M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lock retries wait 20 ms each: a change that meets a locked record stays inside its unit
    // long enough to be killed there.
    LineChangeCompany company(c.changes, "lock.retries = 200\nlock.wait = 20000\n");
    // Signed on once, so that the kept open quantities are built before the child starts.
    company.Station("{Esc}")->Run();
    auto locations = company.Other("IVLOC");
    std::string key = c.lockedItem;
    key.resize(18, ' ');
    ASSERT_EQ(locations->Read(key + "MAIN ", true), 0);
    ASSERT_TRUE(KillInsideAUnit(company, std::string(kToApply) + kPost));
    EXPECT_EQ(company.Changes().size(), 1u);
    EXPECT_EQ(Ordered(company), (std::vector<std::string>{"BOLT-SS-025 10", "KIT-MOORING 2"}));
    EXPECT_EQ(Committed(company, "BOLT-SS-025"), 400);
    EXPECT_EQ(so::testing::OpenOrderMismatches(company.DataFile("").parent_path()),
              std::vector<std::string>{});
    // Nothing of the dead station is held: the change can be posted now.
    locations->Unlock();
    company.Station(std::string(kToApply) + kPost)->Run();
    EXPECT_TRUE(company.Changes().empty());
  }
}

TEST(LineChangeCrash, AStationKilledWhileRecordingLeavesThePendingChangesAsTheyWere) {
  LineChangeCompany company(kBoltChange + ChangeText("00102", "WINCH-200", "ANCHOR WINCH 200 LB",
                                                     "367.08", "1", "NH", "4010", "0000", "Y"),
                            "lock.retries = 200\nlock.wait = 20000\n");
  const std::vector<std::string> before = company.Changes();
  ASSERT_EQ(before.size(), 2u);
  // Another station holds the second change: the recording deletes the first, then waits.
  auto changes = company.Other("SOTRAN");
  ASSERT_EQ(changes->Read("00102", true), 0);
  ASSERT_TRUE(KillInsideAUnit(
      company, std::string(kToAmend) + "{Down}{Down}101{Enter}FENDER-M{Enter}1{Enter}{F1}"))
      << "the recording never began";
  EXPECT_EQ(company.Changes(), before);
}

}  // namespace
}  // namespace so::linechanges
