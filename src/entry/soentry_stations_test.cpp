// Order entry on two stations over one company: an update conflict on the same order, the
// order number counter and an order header locked by another station, a saved order's lock
// with the stations in two processes, and a station killed in the middle of a save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "frame/codec.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::EntryCompany;
using testing::KeyStep;
using testing::kServiceLine;

std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

constexpr char kHeader100[] = "100{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
constexpr char kHeader200[] = "200{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
constexpr char kLines[] =
    "{Alt+2}"
    "BOLT-SS-025{Enter}150{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Down}"
    "ROPE-NYL-50{Enter}4{Enter}{Enter}{Enter}{Enter}{Enter}"
    "FENDER-M{Enter}{Left}9{Enter}10{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Alt+1}";
// The first order read, in Change, the cursor on the buyer.
constexpr char kChangeFirstOrder[] = "{F2}{Alt+I}{F1}{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}";
// The first station adds the order and types ALICE as its buyer in Change, not yet saved.
const std::string kAliceTyping =
    "{Enter}" + std::string(kHeader100) + kLines + "{F1}" + kChangeFirstOrder + "ALICE";
// A second station signs on, reads the order and saves BOB as its buyer.
constexpr char kBobSaving[] = "{Enter}{Alt+I}{F1}{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}BOB{F1}";

TEST(OrderEntryStations, AnOrderChangedOnAnotherStationSinceItWasReadIsNotWritten) {
  EntryCompany company;
  std::unique_ptr<testing::EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr, kAliceTyping},
      // Meanwhile the second station reads the same order and changes it.
      {[&] {
         auto second = company.Station(kBobSaving, 2);
         second->Run();
         ASSERT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "BOB") << second->Dump();
       },
       "{F1}"},
      {[&] {
         EXPECT_TRUE(first->Showed("UPDATE CONFLICT - Must Re-Inquire & Update")) << first->Dump();
       },
       "{Enter}"},
  });
  first->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(Text(headers[0], OrderHeader::kBuyer), "BOB");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
}

TEST(OrderEntryStations, AnOrderChangedOnOneStationCanBeChangedOnAnotherStillInOrderEntry) {
  // The first station stays in order entry after its change: the lock its save took on the
  // header must not keep the second from saving the same order.
  EntryCompany company;
  std::unique_ptr<testing::EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr, kAliceTyping + "{F1}"},
      {[&] {
         ASSERT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "ALICE")
             << first->Dump();
         auto second = company.Station(kBobSaving, 2);
         second->Run();
         EXPECT_FALSE(second->Showed("LOCK ACTIVE")) << second->Dump();
         EXPECT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "BOB");
       },
       "{Esc}"},
  });
  first->Run();
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
}

TEST(OrderEntryStations, AnOrderWhoseLinesChangedElsewhereSinceItWasReadIsNotWritten) {
  // A line of the order changes on another station (as a posted line change does) while the
  // order is on this screen: saving the order as it was read would put the old line back.
  EntryCompany company;
  auto lines = company.Other("SOLIN");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, kAliceTyping},
      {[&] {
         ASSERT_EQ(lines->Read("00101"), 0);
         frame::PutText(lines->Record(), OrderLine::kQtyOrdered, "151");
         ASSERT_EQ(lines->Update(), 0);
       },
       "{F1}"},
      {[&] {
         EXPECT_TRUE(station->Showed("UPDATE CONFLICT - Must Re-Inquire & Update"))
             << station->Dump();
       },
       "{Enter}"},
  });
  station->Run();
  EXPECT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "") << station->Dump();
  const std::vector<std::string> stored = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(Text(stored[0], OrderLine::kQtyOrdered), "151");
}

TEST(OrderEntryStations, TwoStationsShownTheSameProposalGetTwoNumbersAndALockedCounterWaits) {
  EntryCompany company;
  auto control = company.Other("ARONE");
  std::unique_ptr<testing::EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + std::string(kHeader100) + kServiceLine},
      {[&] {
         // The second station, shown the same proposal 00101, adds first and gets it.
         auto second = company.Station("{Enter}" + std::string(kHeader200) + "{F1}", 2);
         second->Run();
         ASSERT_EQ(company.Records("SOHDR").size(), 1u) << second->Dump();
         // Then someone holds the counter record.
         ASSERT_EQ(control->Read("R9", true), 0);
       },
       "{F1}"},
      {[&] {
         EXPECT_TRUE(first->Showed("LOCK ACTIVE")) << first->Dump();
         EXPECT_EQ(company.Records("SOHDR").size(), 1u);
         control->Unlock();
       },
       "{Enter}"},
  });
  first->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 2u) << first->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kCustomerKey), "00200");
  EXPECT_EQ(Text(headers[1], OrderHeader::kOrderNumber), "00102");
  EXPECT_EQ(Text(headers[1], OrderHeader::kCustomerKey), "00100");
  EXPECT_EQ(company.NextOrderNumber(), 103);
}

TEST(OrderEntryStations, ANewOrderWaitsForTheCompanyWithoutHoldingTheCounter) {
  // Another station's unit holds the company and will want the counter (invoice printing
  // takes the next invoice number from the same record). The new order waits for the company
  // before it locks the counter: were it to lock the counter first, each station would wait
  // for the other until their retries ran out.
  EntryCompany company;
  auto control = company.Other("ARONE");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + std::string(kHeader100) + kServiceLine},
      {[&] { ASSERT_EQ(control->BeginUnit(), recman::kSuccess); }, "{F1}"},
      {[&] {
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(control->Read("R9", true), recman::kSuccess);
         EXPECT_EQ(control->EndUnit(), recman::kSuccess);
         control->Unlock();
       },
       "{Enter}"},
  });
  station->Run();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u) << station->Dump();
  EXPECT_EQ(Text(headers[0], OrderHeader::kOrderNumber), "00101");
  EXPECT_EQ(company.NextOrderNumber(), 102);
}

TEST(OrderEntryStations, AHeaderLockedElsewhereAbortsTheSaveAndRetryRunsItWhole) {
  EntryCompany company;
  auto other = company.Other("SOHDR");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, kAliceTyping},
      {[&] { ASSERT_EQ(other->Read("00101", true), 0); }, "{F1}"},
      {[&] {
         // The dialogue waits with nothing of the save written.
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "");
         EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
         other->Unlock();
       },
       "{Enter}"},
  });
  station->Run();
  EXPECT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "ALICE") << station->Dump();
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
}

// One byte between the two processes of a test; 0 when none came within the time.
void Send(int fd, char byte) {
  ASSERT_EQ(write(fd, &byte, 1), 1);
}
char Receive(int fd) {
  pollfd wait{fd, POLLIN, 0};
  char byte = 0;
  if (poll(&wait, 1, 30000) != 1 || read(fd, &byte, 1) != 1) return 0;
  return byte;
}

TEST(OrderEntryStations, ASavedOrderIsNotLeftLockedForAnotherStationsSave) {
  EntryCompany company;
  company
      .Station("{Enter}" + std::string(kHeader100) + kLines + "{F1}{F2}" + kHeader200 +
               kServiceLine + "{F1}")
      ->Run();
  ASSERT_EQ(company.Records("SOHDR").size(), 2u);
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  // The second station, in a process of its own: it reads order 00101 and changes its buyer,
  // then saves once the first station has saved the same order.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<testing::EntryStation> second;
    second = company.Station(
        std::vector<KeyStep>{
            {[&] { Receive(toChild[0]); }, "{Enter}{Alt+I}{F1}{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}BOB"},
            {[&] {
               Send(toParent[1], 'r');
               Receive(toChild[0]);
             },
             "{F1}"},
            // Waiting for a key after the save: what it was told, and it stays in order entry
            // until the first station has saved again.
            {[&] {
               const bool conflict = second->Showed("UPDATE CONFLICT - Must Re-Inquire & Update") &&
                                     !second->Showed("LOCK ACTIVE");
               Send(toParent[1], conflict ? 'c' : 'x');
               Receive(toChild[0]);
             },
             "{Enter}"},
        },
        2);
    second->Run();
    _exit(0);
  }
  char told = 0;
  std::unique_ptr<testing::EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + std::string(kChangeFirstOrder) + "ALICE"},
      {[&] {
         Send(toChild[1], 'g');
         EXPECT_EQ(Receive(toParent[0]), 'r');
       },
       // The save, then other orders read and the first again: the station stays in order
       // entry with order 00101 on screen.
       "{F1}{F2}{Alt+L}{F1}{Alt+F}{F1}"},
      {[&] {
         Send(toChild[1], 's');
         told = Receive(toParent[0]);
       },
       // The first station's next save of the same order, while the second station waits.
       std::string(kChangeFirstOrder) + "CAROL{F1}"},
      {[&] { Send(toChild[1], 'd'); }, ""},
  });
  first->Run();
  int exitStatus = 0;
  waitpid(child, &exitStatus, 0);
  EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
  EXPECT_EQ(told, 'c') << "the second station's save did not get the update conflict at once";
  EXPECT_FALSE(first->Showed("LOCK ACTIVE")) << first->Dump();
  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(Text(headers[0], OrderHeader::kBuyer), "CAROL") << first->Dump();
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST(OrderEntryStations, AnOrderSavedAndStillOnScreenCanBeChangedOnAnotherStation) {
  EntryCompany company;
  std::unique_ptr<testing::EntryStation> first;
  first = company.Station(std::vector<KeyStep>{
      {nullptr,
       "{Enter}" + std::string(kHeader100) + kLines + "{F1}" + kChangeFirstOrder + "ALICE{F1}"},
      // The first station keeps the order it changed on screen; the second changes it too.
      {[&] {
         ASSERT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "ALICE")
             << first->Dump();
         auto second = company.Station("{Enter}" + std::string(kChangeFirstOrder) + "BOB{F1}", 2);
         second->Run();
         EXPECT_FALSE(second->Showed("LOCK ACTIVE")) << second->Dump();
       },
       ""},
  });
  first->Run();
  EXPECT_EQ(Text(company.Records("SOHDR")[0], OrderHeader::kBuyer), "BOB");
  EXPECT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
}

TEST(OrderEntryCrash, AStationKilledInsideTheSaveLeavesTheOrderAsItWas) {
  // Lock retries wait 20 ms each: a save that meets a locked line stays inside its unit long
  // enough to be killed there.
  EntryCompany company("MANAGER", "lock.retries = 200\nlock.wait = 20000\n");
  company.Station("{Enter}" + std::string(kHeader100) + kLines + "{F1}")->Run();
  ASSERT_EQ(company.Records("SOLIN", 0, OrderLine::kLength).size(), 4u);
  // Another station holds the order's first line: the save rewrites the header, then waits
  // on that line while it deletes the old lines.
  auto lines = company.Other("SOLIN");
  ASSERT_EQ(lines->Read("00101", true), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto station = company.Station("{Enter}" + std::string(kChangeFirstOrder) + "ALICE{F1}");
    station->Station().SetPauseScale(1);
    station->Run();
    _exit(0);
  }
  // The child is inside its unit once it holds the header's lock.
  auto header = company.Other("SOHDR");
  int status = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    status = header->Read("00101", true);
    if (status == recman::kRecordLocked) break;
    if (status == recman::kSuccess) header->Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Past the header's rewrite, into the wait on the locked line (its retries last seconds).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGKILL);
  int exitStatus = 0;
  waitpid(child, &exitStatus, 0);
  ASSERT_EQ(status, recman::kRecordLocked) << "the save never began";
  ASSERT_TRUE(WIFSIGNALED(exitStatus));

  const std::vector<std::string> headers = company.Records("SOHDR");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(Text(headers[0], OrderHeader::kBuyer), "");
  const std::vector<std::string> stored = company.Records("SOLIN", 0, OrderLine::kLength);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(Text(stored[3], OrderLine::kItemKey), "FENDER-M");
  // Nothing of the dead station is held: the header can be locked again.
  EXPECT_EQ(header->Read("00101", true), recman::kSuccess);
}

}  // namespace
}  // namespace so::entry
