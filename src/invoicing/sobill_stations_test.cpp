// Invoice printing beside other stations: an order another station changes or holds while it
// prints gets no page, no number and no entry, and the next invoice number's record is held by
// a unit only.
// And a printing station killed anywhere in its pass: every order stays whole - as it was, or
// printed with a number no other order has - and the next pass lists each printed one once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "invoicing_fixture.h"

namespace so::invoicing {
namespace {

using testing::InvoiceCompany;
using testing::KeyStep;

TEST(InvoiceStations, AnOrderChangedBetweenItsPrintAndItsMarkGetsNoNumberAndNoEntry) {
  InvoiceCompany company({testing::OnlySelected({"00601", "00602", "00603"})});
  auto header = company.Company().Other("SOHDR");
  auto numbers = company.Company().Other("ARONE");
  // Another station holds order 00602 while this one prints it.
  ASSERT_EQ(header->Read("00602", true), recman::kSuccess);
  // What a second station's order entry does with "R9" meanwhile: it takes its next order
  // number under the record's lock, which the printing station holds inside its units only.
  auto takeOrderNumber = [&](double number) {
    ASSERT_EQ(numbers->Read("R9", true), recman::kSuccess);
    frame::PutNumber(numbers->Record(), records::NextNumbers::kNextOrderNumber, number);
    ASSERT_EQ(numbers->Update(), recman::kSuccess);
    numbers->Unlock();
  };
  std::unique_ptr<entry::testing::EntryStation> station;
  station = company.Company().Station(std::vector<KeyStep>{
      {nullptr, testing::StartKeys() + testing::DiskKeys()},
      {[&] {
         // The unit of 00602 waits for the lock, none of it written.
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         EXPECT_EQ(company.Mark("00602"), "N     ");
         takeOrderNumber(555);
         // The other station changes the order and lets it go; the unit runs again.
         frame::PutText(header->Record(), records::OrderHeader::kBuyer, "CHANGED");
         ASSERT_EQ(header->Update(), recman::kSuccess);
         header->Unlock();
       },
       "{Enter}"},
      {[&] {
         EXPECT_TRUE(station->Showed("ORDER 00602 CHANGED ELSEWHERE - NOT INVOICED"))
             << station->Dump();
         takeOrderNumber(556);
       },
       "{Enter}"},
      {nullptr, testing::kViewerAndLeave},
  });
  station->Run();

  EXPECT_EQ(company.Mark("00601"), "p01001");
  EXPECT_EQ(company.Mark("00602"), "N     ");
  EXPECT_EQ(frame::GetText(company.Header("00602"), records::OrderHeader::kBuyer),
            "CHANGED        ");
  // Nothing of 00602 went out, so its number is free: the next order takes it.
  EXPECT_EQ(company.Mark("00603"), "p01002");
  EXPECT_EQ(testing::InvoicesOnPaper(company.WorkFile("INV.OUT")), "01001 00601, 01002 00603, ");
  std::string listed;
  for (const records::InvoicePostingEntry& entry : company.Entries())
    listed += entry.orderNumber + " ";
  EXPECT_EQ(listed, "00601 00603 ");
  EXPECT_EQ(company.NextInvoice(), 1003);
  EXPECT_EQ(company.Company().NextOrderNumber(), 556);
  EXPECT_EQ(company.Company().OpenOrderMismatches(), "");
}

TEST(InvoiceStations, AnOrderLeftAtLockActiveLeavesNoPageWithANumberAnotherOrderGets) {
  InvoiceCompany company({testing::OnlySelected({"00601", "00602", "00603"})});
  auto header = company.Company().Other("SOHDR");
  // Another station holds order 00602 while this one prints it; Esc at "LOCK ACTIVE" leaves.
  ASSERT_EQ(header->Read("00602", true), recman::kSuccess);
  std::unique_ptr<entry::testing::EntryStation> station;
  station = company.Company().Station(std::vector<KeyStep>{
      {nullptr, testing::StartKeys() + testing::DiskKeys("FIRST")},
      {[&] { EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump(); }, "{Esc}"},
  });
  station->Run();
  EXPECT_EQ(company.Mark("00601"), "p01001");
  EXPECT_EQ(company.Mark("00602"), "N     ");
  EXPECT_EQ(company.NextInvoice(), 1002);
  // The other station takes 00602 out of the selection; the next pass prints 00603.
  frame::PutText(header->Record(), records::OrderHeader::kSelectFlag, " ");
  ASSERT_EQ(header->Update(), recman::kSuccess);
  header->Unlock();
  company.Run(testing::DiskRun("SECOND"));
  EXPECT_EQ(company.Mark("00603"), "p01002");

  // Each number on paper stands on the pages of one order: the first run left none of 00602.
  const std::string first = testing::InvoicesOnPaper(company.WorkFile("FIRST.OUT"));
  const std::string second = testing::InvoicesOnPaper(company.WorkFile("SECOND.OUT"));
  EXPECT_EQ(first, "01001 00601, ");
  EXPECT_EQ(second, "01002 00603, ");
  EXPECT_EQ(company.NextInvoice(), 1003);
  EXPECT_EQ(company.Company().OpenOrderMismatches(), "");
}

// Every order whole: as it was, or printed with a number of its own; "R9" past every number.
void ExpectWhole(const InvoiceCompany& company, const std::vector<std::string>& orders,
                 const std::string& when) {
  std::set<std::string> numbers;
  for (const std::string& order : orders) {
    const std::string mark = company.Mark(order);
    if (mark == "N     ") continue;
    ASSERT_EQ(mark.substr(0, 1), "p") << order << " " << when;
    EXPECT_TRUE(numbers.insert(mark.substr(1)).second) << mark << " twice, " << when;
    EXPECT_LT(std::stod(mark.substr(1)), company.NextInvoice()) << when;
  }
  EXPECT_EQ(company.Company().OpenOrderMismatches(), "") << when;
}

TEST(InvoiceCrash, AStationKilledAnywhereInAPassLeavesEveryOrderWholeAndListsEachOnce) {
  // Enough orders that thirty kills, each a few orders further, end inside the pass.
  InvoiceCompany company({testing::MoreOrders(606, 195)});
  std::vector<std::string> orders;
  for (int n = 601; n <= 800; ++n) orders.push_back("00" + std::to_string(n));
  const auto marked = [&] {
    int count = 0;
    for (const std::string& header : company.Company().Records("SOHDR")) {
      count += header[records::OrderHeader::kPrintStatus.position - 1] == 'p';
    }
    return count;
  };

  // Each kill falls a little further into the pass: once it has marked up to two more orders,
  // within the next half millisecond - inside an order's unit, between its commit and its
  // entry, while it prints, or while it lists the orders printed before.
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> further(0, 2);
  std::uniform_int_distribution<int> delay(0, 500);
  for (int kill = 1; kill <= 30; ++kill) {
    const int target = std::min(marked() + further(random), static_cast<int>(orders.size()));
    const pid_t child = fork();
    if (child == 0) {
      company.Run(testing::DiskRun());
      _exit(0);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (marked() < target && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ExpectWhole(company, orders, "after kill " + std::to_string(kill));
  }
  EXPECT_GT(marked(), 0);
  EXPECT_LT(marked(), static_cast<int>(orders.size())) << "every kill came after its pass";

  // A pass to its end now prints what is left and lists every order once.
  company.Run(testing::DiskRun());
  ExpectWhole(company, orders, "after the last pass");
  std::multiset<std::string> listed;
  for (const records::InvoicePostingEntry& entry : company.Entries()) {
    listed.insert(entry.orderNumber);
    EXPECT_EQ("p" + entry.invoiceNumber, company.Mark(entry.orderNumber));
  }
  EXPECT_EQ(listed, std::multiset<std::string>(orders.begin(), orders.end()));
}

}  // namespace
}  // namespace so::invoicing
