// Invoice printing through a real spooler: a print scheduler of the test's own (the cupsd of
// the Debian cups packages, in a scratch directory) with a raw queue "office" to a local
// listener. The job that arrives is byte for byte what the same run prints into a file; a
// queue that rejects jobs, is deleted, or whose scheduler hangs or is stopped is not
// listening; a paused queue holds the job; a job refused after the queue was asked names its
// invoices, which REPRINT INVOICES prints again. Where the scheduler cannot start, the tests
// say why and skip.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "invoicing_fixture.h"
#include "print_scheduler.h"

namespace so::invoicing {
namespace {

using so::testing::PrintScheduler;
using testing::InvoiceCompany;
using namespace std::chrono_literals;

// Generous: the machine may be busy with other builds and tests.
constexpr int kSpoolTimeout = 60;
constexpr auto kJobWait = 60s;

// PRINTER, then the second printer of the list: OFFICE LASER, on the queue "office".
constexpr char kOfficeLaser[] = "{Enter}{Down}{Enter}";

#define SKIP_WITHOUT(scheduler)                                \
  if (!(scheduler).Ready()) GTEST_SKIP() << (scheduler).Why(); \
  ASSERT_TRUE((scheduler).AddRawQueue("office"))

// The run of the demo's selected orders on the office laser printed into a file instead: the
// bytes a job of that run is to bring to the printer.
std::string RunIntoAFile(const std::vector<testing::Adjust>& adjust = {}) {
  InvoiceCompany filed(adjust, "port.LPT2 = file:LASER.OUT\n");
  filed.Run({testing::StartKeys() + kOfficeLaser + "N{Enter}", testing::kLeave});
  return filed.WorkFile("LASER.OUT");
}

TEST(RealSpooler, TheJobArrivesByteForByteAsTheRunPrintedIntoAFile) {
  PrintScheduler scheduler;
  SKIP_WITHOUT(scheduler);
  InvoiceCompany spooled({}, scheduler.Settings(kSpoolTimeout));
  auto station = spooled.Run({testing::StartKeys() + kOfficeLaser + "N{Enter}", testing::kLeave});
  EXPECT_TRUE(station->Showed("PRINT & POST OPTIONS")) << station->Dump();
  const std::vector<std::string> jobs = scheduler.Jobs(1, kJobWait);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string file = RunIntoAFile();
  ASSERT_NE(file.find("01005"), std::string::npos);
  EXPECT_EQ(jobs[0].size(), file.size());
  EXPECT_TRUE(jobs[0] == file);

  // An alignment form asked for is at the printer while the clerk is asked again.
  InvoiceCompany aligned({testing::OnlySelected({"00602"})}, scheduler.Settings(kSpoolTimeout));
  std::size_t jobsAtTheQuestion = 0;
  auto second = aligned.Company().Station({
      {nullptr, testing::StartKeys() + kOfficeLaser + "Y{Enter}"},
      {[&] { jobsAtTheQuestion = scheduler.Jobs(2, kJobWait).size(); }, "N{Enter}"},
      {nullptr, testing::kLeave},
  });
  second->Run();
  EXPECT_EQ(jobsAtTheQuestion, 2u);
  EXPECT_EQ(scheduler.Jobs(3, kJobWait).size(), 3u);
}

TEST(RealSpooler, AQueueThatTakesNoJobsIsNotListeningAndNothingIsPrinted) {
  struct Case {
    const char* name;
    std::function<void(PrintScheduler&)> make;
    const char* said;  // what the spooler said, shown with "NOT LISTENING"; "" not checked
  };
  const Case cases[] = {
      {"a queue that rejects jobs", [](PrintScheduler& s) { s.Command("cupsreject", "office"); },
       "not accepting requests"},
      {"a deleted queue", [](PrintScheduler& s) { s.Command("lpadmin", "-x office"); },
       "Invalid destination name in list \"office\""},
      {"a scheduler that hangs", [](PrintScheduler& s) { s.Signal(SIGSTOP); },
       "lpstat did not answer within 3 seconds"},
      {"a stopped scheduler", [](PrintScheduler& s) { s.Stop(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintScheduler scheduler;
    SKIP_WITHOUT(scheduler);
    c.make(scheduler);
    InvoiceCompany company({testing::OnlySelected({"00602"})}, scheduler.Settings(3));
    const std::string mark = company.Mark("00602");
    const auto start = std::chrono::steady_clock::now();
    // The destination list comes back after the message; Esc there leaves for the menu.
    auto station = company.Run({testing::StartKeys() + kOfficeLaser, "{Esc}"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    EXPECT_TRUE(station->Showed("PRINTER \\\\OFFICE\\LASER   NOT LISTENING")) << station->Dump();
    if (*c.said != '\0') {
      EXPECT_TRUE(station->Showed(c.said)) << station->Dump();
    }
    EXPECT_EQ(company.Mark("00602"), mark);  // not printed, no number
    scheduler.Signal(SIGCONT);
  }
}

TEST(RealSpooler, APausedQueueHoldsTheJobUntilItGoesOn) {
  PrintScheduler scheduler;
  SKIP_WITHOUT(scheduler);
  ASSERT_TRUE(scheduler.Command("cupsdisable", "office"));
  InvoiceCompany spooled({}, scheduler.Settings(kSpoolTimeout));
  auto station = spooled.Run({testing::StartKeys() + kOfficeLaser + "N{Enter}", testing::kLeave});
  EXPECT_FALSE(station->Showed("RUN-TIME ERROR")) << station->Dump();
  EXPECT_TRUE(station->Showed("PRINT & POST OPTIONS")) << station->Dump();
  EXPECT_TRUE(scheduler.Jobs(1, 2s).empty());
  std::string held;
  ASSERT_TRUE(scheduler.Command("lpstat", "-o office", &held));
  EXPECT_NE(held.find("office-"), std::string::npos) << held;
  ASSERT_TRUE(scheduler.Command("cupsenable", "office"));
  const std::vector<std::string> jobs = scheduler.Jobs(1, kJobWait);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0] == RunIntoAFile());
}

TEST(RealSpooler, AJobRefusedAfterTheQueueWasAskedNamesItsInvoicesToPrintAgain) {
  PrintScheduler scheduler;
  SKIP_WITHOUT(scheduler);
  InvoiceCompany company({testing::OnlySelected({"00602"})}, scheduler.Settings(kSpoolTimeout));
  auto station = company.Company().Station({
      // The queue accepted jobs when asked, and rejects them from the alignment question on.
      {nullptr, testing::StartKeys() + kOfficeLaser},
      {[&] { scheduler.Command("cupsreject", "office"); }, "N{Enter}"},
      {nullptr, "{Esc}"},    // the error window: the job is given up
      {nullptr, "{Enter}"},  // the notice of the invoices not printed
      // REPRINT INVOICES, every number, on the laser, which takes jobs again.
      {[&] { scheduler.Command("cupsaccept", "office"); },
       std::string("{Enter}{Enter}{Enter}") + kOfficeLaser + "N{Enter}"},
      {nullptr, testing::kLeave},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("RUN-TIME ERROR")) << station->Dump();
  // The spooler's own words in the error window.
  EXPECT_TRUE(station->Showed("is not accepting jobs.")) << station->Dump();
  EXPECT_TRUE(station->Showed("INVOICES NOT PRINTED")) << station->Dump();
  EXPECT_TRUE(station->Showed("01001")) << station->Dump();
  EXPECT_EQ(company.Mark("00602"), "p01001");
  const std::vector<std::string> jobs = scheduler.Jobs(1, kJobWait);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("01001"), std::string::npos);
}

}  // namespace
}  // namespace so::invoicing
