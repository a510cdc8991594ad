// Order selection beside other stations: an order changed since it was loaded is not
// written, a serial record locked elsewhere makes the unit wait and run again whole, and a
// station killed inside the unit leaves the order as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "records/order_records.h"
#include "sopick_fixture.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using records::OrderLine;
using testing::At;
using testing::Inquire;
using testing::KeyStep;
using testing::kSelectSignOnDate;
using testing::kToSelection;
using testing::SelectionCompany;
using testing::Text;

TEST(SelectionStations, AnOrderChangedInOrderEntrySinceTheLoadIsNotWritten) {
  SelectionCompany company;
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToSelection) + Inquire("00501")},
      // Meanwhile order entry on another station gives the first order a buyer.
      {[&] {
         auto entry =
             company.Station("{Enter}{Alt+I}{F1}{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}BOB{F1}", 2);
         entry->Run();
         ASSERT_EQ(Text(company.Header("00501"), OrderHeader::kBuyer), "BOB") << entry->Dump();
       },
       kSelectSignOnDate},
      {[&] {
         EXPECT_TRUE(station->Showed("UPDATE CONFLICT - Must Re-Inquire & Update"))
             << station->Dump();
       },
       "{Enter}"},
  });
  station->Run();
  const std::string header = company.Header("00501");
  EXPECT_EQ(Text(header, OrderHeader::kBuyer), "BOB");
  EXPECT_EQ(Text(header, OrderHeader::kSelectFlag), "");
  EXPECT_EQ(Text(header, OrderHeader::kShipDate), "");
  // The status lines show the order as it was read: not selected.
  EXPECT_EQ(At(*station, 23, 2, 20), "          UNSELECTED") << station->Dump();
}

TEST(SelectionStations, AHeaderOrLineChangedSinceTheLoadAbandonsTheWholeUnit) {
  struct Case {
    const char* name;
    std::function<void(SelectionCompany&)> change;
  };
  const Case cases[] = {
      {"the header changed, its lines not",
       [](SelectionCompany& company) {
         auto headers = company.Other("SOHDR");
         ASSERT_EQ(headers->Read("00501"), 0);
         frame::PutText(headers->Record(), OrderHeader::kBuyer, "CAROL");
         ASSERT_EQ(headers->Update(), 0);
       }},
      {"the remaining quantity of a line changed",
       [](SelectionCompany& company) {
         auto lines = company.Other("SOLIN");
         ASSERT_EQ(lines->Read("00501"), 0);
         frame::PutText(lines->Record(), OrderLine::kQtyRemaining, "9");
         ASSERT_EQ(lines->Update(), 0);
       }},
      {"a line deleted",
       [](SelectionCompany& company) {
         auto lines = company.Other("SOLIN");
         ASSERT_EQ(lines->Read("00501"), 0);
         ASSERT_EQ(lines->Delete(), 0);
       }},
      {"a line added",
       [](SelectionCompany& company) { company.Insert("SOLIN", company.Lines("00501")[2]); }},
  };
  for (const Case& c : cases) {
    SelectionCompany company;
    std::string before;
    std::unique_ptr<testing::EntryStation> station;
    station = company.Station(std::vector<KeyStep>{
        {nullptr, std::string(kToSelection) + Inquire("00501")},
        {[&] {
           c.change(company);
           before = company.Header("00501");
         },
         kSelectSignOnDate},
        {[&] {
           EXPECT_TRUE(station->Showed("UPDATE CONFLICT - Must Re-Inquire & Update"))
               << c.name << "\n"
               << station->Dump();
         },
         "{Enter}"},
    });
    station->Run();
    EXPECT_EQ(company.Header("00501"), before) << c.name;
    EXPECT_EQ(Text(company.Header("00501"), OrderHeader::kSelectFlag), "") << c.name;
  }
}

TEST(SelectionStations, ASerialRecordLockedElsewhereWaitsAndEnterRunsTheUnitAgain) {
  SelectionCompany company;
  auto serials = company.Other("SOSER");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, std::string(kToSelection) + Inquire("00506")},
      {[&] { ASSERT_EQ(serials->Read("00506", true), 0); }, "{Alt+U}{F1}"},
      {[&] {
         // The dialogue waits with nothing of the unit written.
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(Text(company.Header("00506"), OrderHeader::kSelectFlag), "S");
         EXPECT_EQ(company.Serials("00506").size(), 2u);
         serials->Unlock();
       },
       "{Enter}"},
  });
  station->Run();
  const std::string header = company.Header("00506");
  EXPECT_EQ(Text(header, OrderHeader::kSelectFlag), "U") << station->Dump();
  EXPECT_EQ(Text(header, OrderHeader::kPrintStatus), "P");
  EXPECT_TRUE(company.Serials("00506").empty());
}

TEST(SelectionCrash, AStationKilledInsideTheUnitLeavesTheOrderAsItWas) {
  // Lock retries wait 20 ms each: an Unselect that meets a locked serial record stays inside
  // its unit, past the header's rewrite, long enough to be killed there.
  SelectionCompany company("lock.retries = 200\nlock.wait = 20000\n");
  const std::string before = company.Header("00506");
  auto serials = company.Other("SOSER");
  ASSERT_EQ(serials->Read("00506", true), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto station = company.Station(std::string(kToSelection) + Inquire("00506") + "{Alt+U}{F1}");
    station->Station().SetPauseScale(1);
    station->Run();
    _exit(0);
  }
  // The child is inside its unit once its write holds the company's files: another write
  // there waits, and the record manager answers busy.
  auto customers = company.Other("ARCUST");
  int status = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    ASSERT_EQ(customers->Read("00300"), 0);
    status = customers->Update();
    if (status == recman::kFileLocked) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  int exitStatus = 0;
  waitpid(child, &exitStatus, 0);
  ASSERT_EQ(status, recman::kFileLocked) << "the unit never began";
  ASSERT_TRUE(WIFSIGNALED(exitStatus));

  EXPECT_EQ(company.Header("00506"), before);
  EXPECT_EQ(company.Serials("00506").size(), 2u);
  const std::vector<std::string> lines = company.Lines("00506");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Text(lines[0], OrderLine::kQtyShipped), "1");
  serials->Unlock();
}

}  // namespace
}  // namespace so::selection
