// The purge beside other stations: a record of the order held by another station, and a
// purging station killed at each step of one order's purge. An order is always either whole,
// with its lines and commitments, or gone with its commitments given back - never half of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/text/text.h"
#include "purge_fixture.h"

namespace so::purge {
namespace {

using testing::Committed;
using testing::ComponentText;
using testing::LineText;
using testing::Order;
using testing::OrderText;

// Cancelled order 00601 at MAIN: 40 bolts, and 3 of the tests' kits of 0.5 bolt and 2 dock lines
// each. Purged, it gives back 40 + 1.5 bolts (400 committed) and 6 dock lines (15 committed).
// Order 00600 before it holds nothing.
const std::string kOrders =
    testing::TestKitText() + OrderText(Order("00600", "C", "060191")) +
    OrderText(Order("00601", "C", "060191")) + LineText("00601", "BOLT-SS-025", "40") +
    LineText("00601", "KIT-TEST", "3") + ComponentText("KIT-TEST", "BOLT-SS-025", "0.5") +
    ComponentText("KIT-TEST", "ROPE-NYL-50", "2");

void ExpectWhole(const testing::EntryCompany& company, const std::string& when) {
  EXPECT_EQ(testing::OrderNumbers(company), (std::vector<std::string>{"00601"})) << when;
  EXPECT_EQ(testing::LineOrderNumbers(company), (std::vector<std::string>{"00601", "00601"}))
      << when;
  EXPECT_EQ(Committed(company, "BOLT-SS-025", "MAIN"), 400) << when;
  EXPECT_EQ(Committed(company, "ROPE-NYL-50", "MAIN"), 15) << when;
  EXPECT_EQ(Committed(company, "KIT-TEST", "MAIN"), 0) << when;
  EXPECT_EQ(company.OpenOrderMismatches(), "") << when;
}

void ExpectGone(const testing::EntryCompany& company, const std::string& when) {
  EXPECT_TRUE(testing::OrderNumbers(company).empty()) << when;
  EXPECT_TRUE(testing::LineOrderNumbers(company).empty()) << when;
  EXPECT_EQ(Committed(company, "BOLT-SS-025", "MAIN"), 358.5) << when;
  EXPECT_EQ(Committed(company, "ROPE-NYL-50", "MAIN"), 9) << when;
  EXPECT_EQ(Committed(company, "KIT-TEST", "MAIN"), 0) << when;
  EXPECT_EQ(company.OpenOrderMismatches(), "") << when;
}

// The records the purge of 00601 takes in turn: its first line, the bolts' location record, its
// second line, the kit's own location record and the dock lines' (the kit's bolts are held
// already).
struct Step {
  const char* what;
  const char* file;
  std::string key;
  int keyNumber;
};
const Step kSteps[] = {
    {"the first line", "SOLIN", "00601", 0},
    {"the bolts", "IVLOC", text::Padded("BOLT-SS-025", 18) + "MAIN", 0},
    {"the second line", "SOLIN", text::Padded("KIT-TEST", 18) + "00601", 1},
    {"the kit", "IVLOC", text::Padded("KIT-TEST", 18) + "MAIN", 0},
    {"the dock lines", "IVLOC", text::Padded("ROPE-NYL-50", 18) + "MAIN", 0},
};

TEST(PurgeStations, EscInTheLockDialogueLeavesTheOrderWholeAndEnterPurgesItOnce) {
  // The header, which the scan reads with the lock, and each record the unit of 00601 takes.
  std::vector<Step> steps = {{"the header", "SOHDR", "00601", 0}};
  steps.insert(steps.end(), std::begin(kSteps), std::end(kSteps));
  for (const Step& step : steps) {
    for (bool retry : {false, true}) {
      auto company = testing::Company(kOrders);
      auto other = company->Other(step.file);
      ASSERT_EQ(other->Read(step.key, true, step.keyNumber), recman::kSuccess) << step.what;
      std::unique_ptr<entry::testing::EntryStation> station;
      station = company->Station(std::vector<testing::KeyStep>{
          {nullptr, testing::PurgeKeys()},
          {[&] {
             // The dialogue waits outside the unit: nothing of 00601 is written, 00600 is gone.
             EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << step.what << "\n" << station->Dump();
             ExpectWhole(*company, step.what);
             if (retry) other->Unlock();
           },
           retry ? "{Enter}" : "{Esc}"},
      });
      station->Run();
      if (retry) {
        ExpectGone(*company, std::string(step.what) + ", retried");
        continue;
      }
      ExpectWhole(*company, std::string(step.what) + ", abandoned");
      // The recap of a purge stopped ends with the totals so far and says that it stopped; it
      // is shown as any recap is.
      const std::vector<std::string> recap =
          testing::ReportLines(testing::WorkFile(*company, "RECAP.OUT"));
      const std::vector<std::string> end = {
          "       00600 HARBOUR MARINE SUPPLY           06/01/91    CANCELLED     ", "",
          "Totals:", "    Orders Purged:      1",
          "*** PURGE STOPPED - RUN IT AGAIN TO PURGE THE REST ***"};
      EXPECT_NE(std::search(recap.begin(), recap.end(), end.begin(), end.end()), recap.end())
          << step.what;
      EXPECT_TRUE(station->Showed("VIEW: RECAP.OUT")) << step.what << station->Dump();
    }
  }
}

TEST(PurgeStations, AnOrderThePurgeKeepsIsFreeForOtherStationsWhileItWaitsForTheUser) {
  // Both dates 12/31/26; the orders in the scan's status order.
  struct Case {
    const char* what;
    std::vector<Order> orders;
    std::string keys;  // from the menu to where the purge waits
    const char* waitsAt;
    const char* kept;  // the order another station then locks
  };
  const Case cases[] = {
      {"nothing to purge",
       {Order("00701", "S", "010127")},
       testing::PurgeKeys(testing::kDefaultDates, ""),
       "NO ORDERS ON FILE TO PURGE",
       "00701"},
      {"the output selection, after a kept order",
       {Order("00701", "C", "010127"), Order("00702", "S", "060191")},
       testing::PurgeKeys(testing::kDefaultDates, ""),
       "OUTPUT SELECTION",
       "00701"},
      {"the viewer of the recap, after an order kept behind a purged one",
       {Order("00701", "C", "060191"), Order("00702", "S", "010127")},
       testing::PurgeKeys(testing::kDefaultDates, "{Down}{Enter}"),
       "PURGED ORDERS RECAP",
       "00702"},
  };
  for (const Case& c : cases) {
    std::string data;
    for (const Order& order : c.orders) data += OrderText(order);
    auto company = testing::Company(data);
    auto other = company->Other("SOHDR");
    std::unique_ptr<entry::testing::EntryStation> station;
    station = company->Station(std::vector<testing::KeyStep>{
        {nullptr, c.keys},
        {[&] {
           ASSERT_TRUE(station->Showed(c.waitsAt)) << c.what << "\n" << station->Dump();
           EXPECT_EQ(other->Read(c.kept, true), recman::kSuccess) << c.what;
           other->Unlock();
         },
         "{Esc}"},
    });
    station->Run();
  }
}

TEST(PurgeCrash, AStationKilledAtAnyStepOfAnOrdersPurgeLeavesItWhole) {
  for (const Step& step : kSteps) {
    // Lock retries wait 20 ms each: the purge waits on the held record inside its unit for
    // seconds, long enough to be killed there.
    auto company = testing::Company(kOrders, "lock.retries = 200\nlock.wait = 20000\n");
    auto other = company->Other(step.file);
    ASSERT_EQ(other->Read(step.key, true, step.keyNumber), recman::kSuccess) << step.what;
    // The child reaches the order when it holds the header's lock; soon after, it waits on the
    // held record inside the unit, through the steps before it.
    ASSERT_TRUE(entry::testing::KillWhileHolding(*company, "SOHDR", "00601", [&] {
      auto station = company->Station(testing::PurgeKeys());
      station->Station().SetPauseScale(1);
      station->Run();
    })) << step.what;
    ExpectWhole(*company, step.what);

    // The dead station holds nothing: a purge now takes the order whole.
    other->Unlock();
    company->Station(testing::PurgeKeys())->Run();
    ExpectGone(*company, std::string(step.what) + ", purged again");
  }
}

}  // namespace
}  // namespace so::purge
